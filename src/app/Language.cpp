/*
 * Fills the language table from a scrambled language file or from the built-in English texts, and
 * finds the help pages that go with it. A file is read whole, split into lines and checked by its
 * header before any entry is replaced. ReadLanguage never changes CurrentIndex, and after a
 * failure it may leave the texts empty. InitLanguage and SetLanguage therefore load another
 * language or the English texts when it returns false.
 */
#include "app/Language.h"

#include <QList>

#include "app/Messages.h"
#include "app/Settings.h"
#include "model/BuiltinTexts.h"
#include "model/LanguageFile.h"
#include "platform/BinaryFile.h"
#include "platform/GamePath.h"

namespace qor {
namespace {

const QString kCodeSource = QStringLiteral("modGeneral_ReadLanguage");
const QString kLanguageKey = QStringLiteral("Language");

// Entries from this one on come from the file; those before are the file's header lines.
constexpr int kFirstFileEntry = TextIndex(TextId::LanguageNote);

// Lines 1 and 2 and the language name on line 3.
constexpr int kHeaderLines = 3;

QByteArray ReadBytes(const QString& path) {
  BinaryFile file(path, BinaryFile::Mode::Read);
  return file.ReadAt(0, file.Length());
}

// Emptied first, so a file that failed cannot leave its error box half translated.
bool Refuse(AppState& app, const QorError& error) {
  app.Language.Texts = {};
  ReportError(app, error, kCodeSource);
  return false;
}

// The order matters: the scrambling is undone on the stored bytes, and only the result is
// Windows-1252 text.
QString Unscrambled(const QByteArray& stored) { return DecodeWindows1252(UnscrambleLine(stored)); }

QorError PastEnd(const QString& path) {
  return QorError(kErrPastEnd, QStringLiteral("Input past end of file: %1").arg(path));
}

// A stored index other than 0 or 1 names no language; English is then taken.
int StoredLanguageIndex(const QString& setting) {
  const double value = LeadingNumber(setting);
  // "1" selects Deutsch; "0", "2" or 1.5 all give English.
  return value == 1 ? 1 : 0;
}

QString HelpFolderFile(const AppState& app, const QString& name) {
  return ResolveIn(app.ProgramFolder, QStringLiteral("Help/") + name);
}

}  // namespace

void InitLanguage(AppState& app) {
  app.Game.GameOpen = false;
  app.Language.Names = {QStringLiteral("English"), QStringLiteral("Deutsch")};
  // Set before reading, as it names the file to read. If that fails, SetDefaultLanguage puts it
  // back to 0, while the stored setting stays for the next start.
  app.Language.CurrentIndex = StoredLanguageIndex(ReadSetting(app, kLanguageKey));
  if (!ReadLanguage(app, LanguageName(app, app.Language.CurrentIndex))) SetDefaultLanguage(app);
}

bool ReadLanguage(AppState& app, const QString& name) {
  const QString path = LanguageFilePath(app, name);
  QByteArray bytes;
  try {
    bytes = ReadBytes(path);
  } catch (const std::exception& error) {
    return Refuse(app, QorError::From(error));
  }
  return ReadLanguage(app, name, path, bytes);
}

bool ReadLanguage(AppState& app, const QString& name, const QString& path, QByteArrayView bytes) {
  const QList<QByteArray> lines = SplitLines(bytes);
  // Checked first because the header test below reads lines[2].
  if (lines.size() < kHeaderLines) return Refuse(app, PastEnd(path));

  // The third line must equal the requested name, so a language file renamed to another language's
  // name is refused.
  if (Unscrambled(lines[1]) != QLatin1String(kLanguageHeader2) ||
      Unscrambled(lines[0]) != QLatin1String(kLanguageHeader1) || Unscrambled(lines[2]) != name) {
    // When switching, the message still appears in the old language. At start-up the table may
    // have no text yet, so the built-in one steps in. The table is not emptied on this path.
    const QString& text = app.Language[TextId::CorruptLanguage];
    ShowMessage(app, text.isEmpty() ? BuiltinText(TextId::CorruptLanguage) : text,
                MessageStyle::Critical);
    return false;
  }

  // Tested after the header, so a foreign file is reported as corrupt rather than short, and
  // before the loop, so a short file never fills part of the table.
  if (lines.size() < kLanguageFileLines) return Refuse(app, PastEnd(path));
  // Line n of the file holds entry n - 1; entries the file does not reach yet stay English.
  for (int entry = kFirstFileEntry; entry < kLanguageEntries; ++entry) {
    app.Language[entry] = entry < lines.size() ? Unscrambled(lines[entry]) : BuiltinText(entry);
  }
  app.Language.HelpFile = HelpFileFor(app, name);
  return true;
}

void SetDefaultLanguage(AppState& app) {
  // HelpFile is not touched here.
  for (int entry = 0; entry < kLanguageEntries; ++entry) app.Language[entry] = BuiltinText(entry);
  app.Language.CurrentIndex = 0;
}

QString LanguageName(const AppState& app, int index) {
  if (index < 0 || index >= app.Language.Names.size()) return {};
  // Works on a copy, so the list keeps the "&" for the menu while the file name and header
  // comparison go without it.
  return QString(app.Language.Names[index]).remove(QLatin1Char('&'));
}

QString QtTextsLocale(const AppState& app) {
  if (LanguageName(app, app.Language.CurrentIndex) == QLatin1String("Deutsch")) {
    return QStringLiteral("de");
  }
  return {};
}

QString LanguageFilePath(const AppState& app, const QString& name) {
  return ResolveIn(app.ProgramFolder, QStringLiteral("Language/%1.lng").arg(name));
}

QString HelpFileFor(const AppState& app, const QString& name) {
  const QString own = HelpFolderFile(app, QStringLiteral("QorStyleEditor_%1.html").arg(name));
  if (FileExists(own)) return own;
  // Returned without checking that it exists.
  return HelpFolderFile(app, QStringLiteral("QorStyleEditor_English.html"));
}

LanguageChange SetLanguage(AppState& app, int index) {
  LanguageTable& language = app.Language;
  if (index == language.CurrentIndex || index < 0 || index >= language.Names.size()) {
    return LanguageChange::None;
  }
  if (ReadLanguage(app, LanguageName(app, index))) {
    if (!language[TextId::LanguageNote].isEmpty()) {
      ShowMessage(app, language[TextId::LanguageNote], MessageStyle::Information);
    }
    // The index and the setting change only once the file was read, so a refused language is not
    // remembered.
    language.CurrentIndex = index;
    WriteSetting(app, kLanguageKey, QString::number(index));
    return LanguageChange::Switched;
  }
  // The failed attempt may have emptied the table, so the previous language is read again; if that
  // fails too, English takes over.
  if (!ReadLanguage(app, LanguageName(app, language.CurrentIndex))) SetDefaultLanguage(app);
  return LanguageChange::Refused;
}

QUrl HelpPage(const AppState& app, HelpTopic topic) {
  const QString& helpFile = app.Language.HelpFile;
  if (helpFile.isEmpty()) return {};
  QString page = helpFile;
  if (topic != HelpTopic::Contents && helpFile.endsWith(QLatin1String(".html"))) {
    const QString suffix =
        topic == HelpTopic::Index ? QStringLiteral("_index.html") : QStringLiteral("_search.html");
    // Drops the five characters of ".html": "QorStyleEditor_Deutsch.html" becomes
    // "QorStyleEditor_Deutsch_index.html". When no such file exists, page stays the help file
    // itself.
    const QString companion = helpFile.chopped(5) + suffix;
    if (FileExists(companion)) page = ResolvePath(companion);
  }
  return QUrl::fromLocalFile(page);
}

QString WindowTitle(const LanguageTable& language, TextId title) {
  return kProgramTitle + QStringLiteral(" - ") + language[title];
}

}  // namespace qor
