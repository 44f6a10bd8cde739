#include "gamefiles/GameFolder.h"

#include "gamefiles/StateFile.h"
#include "model/GameState.h"
#include "platform/BinaryFile.h"
#include "platform/GamePath.h"

namespace qor {
namespace {

// The second edition's executable of one release that must not be edited; its bytes at these
// offsets, written as decimal numbers one after the other, spell the fingerprint.
const QString kExcludedFingerprint = QStringLiteral("4946535232826976860370115032085067");
constexpr std::int64_t kFingerprintMinLength = 650288;  // only longer files are read
constexpr std::int64_t kFingerprintFirst = 650064;
constexpr std::int64_t kFingerprintFirstSize = 8;
constexpr std::int64_t kFingerprintSecond = 650276;
constexpr std::int64_t kFingerprintSecondSize = 11;

}  // namespace

bool HasGameLayout(const QString& folder) {
  for (const char* sub : {"Data/Gfx/", "Data/Gfx/Fonts/", "Data/Gfx/Res/"}) {
    if (!FolderExists(ResolveIn(folder, QString::fromLatin1(sub)))) return false;
  }
  for (int i = 0; i <= 5; ++i) {
    if (!FileExists(ResolveIn(folder, QStringLiteral("Data/Gfx/Pal%1.bbm").arg(i)))) return false;
  }
  return FileMatchExists(folder, QStringLiteral("Data/Gfx/Setup.?bm"));
}

QString DetectEdition(const QString& folder) {
  const bool zar = FileMatchExists(folder, QStringLiteral("QN_ZAR*.exe")) &&
                   FileExists(ResolveIn(folder, QStringLiteral("Data/Gfx/mapgold.lbm")));
  const bool orn = FileMatchExists(folder, QStringLiteral("Qor*_800.exe")) &&
                   FileMatchExists(folder, QStringLiteral("Qor*_1024.exe"));
  if (orn == zar) return kEditionUnknown;
  return orn ? kEditionOrn : kEditionZar;
}

bool IsExcludedRelease(const QString& folder) {
  const QString path = ResolveIn(folder, QStringLiteral("QN_ZAR.exe"));
  if (!FileExists(path)) return false;
  BinaryFile file(path, BinaryFile::Mode::Read);
  if (file.Length() <= kFingerprintMinLength) return false;
  const QByteArray bytes = file.ReadAt(kFingerprintFirst, kFingerprintFirstSize) +
                           file.ReadAt(kFingerprintSecond, kFingerprintSecondSize);
  return FingerprintDigits(bytes) == kExcludedFingerprint;
}

QString FingerprintDigits(const QByteArray& bytes) {
  QString digits;
  for (const char byte : bytes) digits += QString::number(static_cast<std::uint8_t>(byte));
  return digits;
}

std::optional<int> StoredResolution(const QString& folder) {
  const QString path = StateFilePath(folder);
  if (!FileExists(path)) return std::nullopt;
  // Browsing needs only the resolution and both check values; a file too short for the rest
  // is refused when the game is opened, not while the user walks past it.
  BinaryFile file(path, BinaryFile::Mode::Read);
  if (file.Length() < StateFile::kCheckCopyOffset + 2) return 0;
  const auto resolution = file.ReadValueAt<std::uint8_t>(StateFile::kResolutionOffset);
  const auto check = file.ReadValueAt<std::int16_t>(StateFile::kCheckOffset);
  const auto checkCopy = file.ReadValueAt<std::int16_t>(StateFile::kCheckCopyOffset);
  return check == checkCopy ? resolution : 0;
}

QString MenuPaletteName(const QString& folder) {
  for (const char* name : {"setup.bbm", "setup.lbm"}) {
    const QString file = QString::fromLatin1(name);
    if (FileExists(ResolveIn(folder, QStringLiteral("data/gfx/") + file))) return file;
  }
  return {};
}

}  // namespace qor
