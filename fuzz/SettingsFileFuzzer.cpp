// The settings file: the values the editor reads, a change written back, and the change read
// again from the written text.

#include <cstdint>

#include "FuzzSupport.h"
#include "app/Settings.h"
#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qor;
  const IniFile ini = IniFile::FromBytes(fuzz::Copy(data, size));
  for (const QString& key : {kDisplayTransparentKey, kAutoTileKey, kAutoSetTransparentKey}) {
    if (const auto value = ini.Value(kSettingsSection, key)) LeadingNumber(*value);
  }

  // A game folder key, as opening a game writes one: any text, "=" and quotes included.
  const QString key = QStringLiteral("/games/\"Qor\" = 1/");
  const QString value = QStringLiteral("True");
  IniFile changed = ini;
  changed.SetValue(kSettingsSection, key, value);
  const IniFile reread = IniFile::FromBytes(changed.ToBytes());
  if (reread.Value(kSettingsSection, key) != value) __builtin_trap();
  changed.SetValue(kSettingsSection, key, std::nullopt);
  if (IniFile::FromBytes(changed.ToBytes()).Value(kSettingsSection, key)) __builtin_trap();
  return 0;
}
