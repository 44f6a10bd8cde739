/*
 * Fetches and stores single text values in one INI section. Each call works out the path and loads
 * the file again, so nothing is cached here and a reader sees what the last successful write left.
 * The True/False readers go through ReadSetting, while LeadingNumber works on text its caller
 * already has. WriteSetting loads, changes one key and saves; app.SettingsFailureShown, shared by
 * all keys, limits its failures to one message.
 */
#include "app/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/Messages.h"
#include "model/BuiltinTexts.h"
#include "platform/IniFile.h"
#include "platform/QorError.h"

namespace qor {
namespace {

bool IsWritableFolder(const QString& folder) {
  const QFileInfo info(folder);
  return info.isDir() && info.isWritable();
}

// ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

QString SettingsFileFor(const QString& programFolder, bool programFolderWritable) {
  if (!programFolderWritable) {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Without a configuration folder the path falls back to the program's folder, even though that
    // is unwritable.
    if (!config.isEmpty()) {
      return QDir(config).filePath(QStringLiteral("QorStyleEditor/") + kSettingsFileName);
    }
  }
  return QDir(programFolder).filePath(kSettingsFileName);
}

QString SettingsFilePath(const AppState& app) {
  if (!app.SettingsFile.isEmpty()) return app.SettingsFile;
  if (app.ProgramFolder.isEmpty()) return {};
  // An installed program's folder is not the user's even when the user may write it.
  return SettingsFileFor(app.ProgramFolder, app.Layout == ProgramLayout::Portable &&
                                                IsWritableFolder(app.ProgramFolder));
}

QString ReadSetting(const AppState& app, const QString& key) {
  const QString path = SettingsFilePath(app);
  if (path.isEmpty()) return {};
  const std::optional<QString> value = IniFile::Load(path).Value(kSettingsSection, key);
  if (!value) return {};
  // The limit counts UTF-16 units: a pair at units 254 and 255 is cut in two, and the result then
  // has 253.
  QString text = value->left(kSettingLengthLimit);
  // Never end on half of a character that needs two UTF-16 units.
  if (!text.isEmpty() && text.back().isHighSurrogate()) text.chop(1);
  return text;
}

bool WriteSetting(AppState& app, const QString& key, const std::optional<QString>& value) {
  const QString path = SettingsFilePath(app);
  if (path.isEmpty()) return false;
  // A full disk fails every setting written after it; one message says it all.
  const auto tellOnce = [&app, &path](const QString& reason) {
    if (app.SettingsFailureShown) return;
    // Set before the message opens, so a write that fails while it is up adds no second one.
    app.SettingsFailureShown = true;
    // Settings are written before any language is loaded, too.
    QString text = app.Language[TextId::SettingsNotSaved];
    if (text.isEmpty()) text = BuiltinText(TextId::SettingsNotSaved);
    // Both texts go in by one arg call, so a "%2" inside the path is not taken for a placeholder.
    ShowMessage(app, text.arg(QDir::toNativeSeparators(path), reason), MessageStyle::Exclamation);
  };
  IniFile ini = IniFile::Load(path);
  // A file that exists but cannot be read is left alone rather than replaced by one key.
  if (!ini.Readable()) {
    tellOnce(QStringLiteral("the file cannot be read"));
    return false;
  }
  // When SetValue reports false the save is skipped and the setting counts as stored.
  if (!ini.SetValue(kSettingsSection, key, value)) return true;
  try {
    ini.Save(path);
    return true;
  } catch (const QorError& error) {
    tellOnce(error.Description());
    return false;
  }
}

bool FollowUpSetting(const AppState& app, const QString& key) {
  const QString value = ReadSetting(app, key);
  // The comparison is case-sensitive: "true" turns the setting off.
  return value.isEmpty() || value == QStringLiteral("True");
}

bool OptInSetting(const AppState& app, const QString& key) {
  return ReadSetting(app, key) == QStringLiteral("True");
}

double LeadingNumber(const QString& text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  const qsizetype start = i;
  if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
  const qsizetype integerStart = i;
  while (i < n && IsDigit(text[i])) ++i;
  bool hasDigits = i > integerStart;
  if (i < n && text[i] == QLatin1Char('.')) {
    const qsizetype fractionStart = ++i;
    while (i < n && IsDigit(text[i])) ++i;
    hasDigits = hasDigits || i > fractionStart;
  }
  if (!hasDigits) return 0;
  if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
    // A separate index looks ahead, so an "e" without digits stays outside the number: "2e+" gives
    // 2, "-1.5e2px" gives -150.
    qsizetype e = i + 1;
    if (e < n && (text[e] == QLatin1Char('+') || text[e] == QLatin1Char('-'))) ++e;
    if (e < n && IsDigit(text[e])) {
      while (e < n && IsDigit(text[e])) ++e;
      i = e;
    }
  }
  bool ok = false;
  const double value = text.mid(start, i - start).toDouble(&ok);
  // A number too large for a double, such as "1e999", clears ok and gives 0 rather than infinity.
  return ok ? value : 0;
}

}  // namespace qor
