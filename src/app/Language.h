#pragma once
// Filling the language table: from the language file the settings name, or the built-in
// English texts; switching the language and choosing the help pages.

#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include "app/AppState.h"

namespace qor {

// The program's name: the main window's title and the start of every other window's.
inline const QString kProgramTitle = QStringLiteral("Qor Style Editor");

// A window's title: the program's name, " - " and the language table's text.
QString WindowTitle(const LanguageTable& language, TextId title);

// Start-up: marks no game open, fills the language names and loads the stored language.
void InitLanguage(AppState& app);

// Fills entries 3 to 122 from the named language's file and chooses the help file.
bool ReadLanguage(AppState& app, const QString& name);
// The same on the bytes of the file at path, read already; path only names it in errors.
bool ReadLanguage(AppState& app, const QString& name, const QString& path, QByteArrayView bytes);

// All 123 entries from the built-in English texts; the current language becomes English.
void SetDefaultLanguage(AppState& app);

// The language name of a language menu item: the names list entry without "&".
QString LanguageName(const AppState& app, int index);

// The locale of Qt's own texts for the standard dialogs in the current language ("de" for
// Deutsch); empty for English, Qt's own.
QString QtTextsLocale(const AppState& app);

// "Language/<name>.lng" in the program's folder.
QString LanguageFilePath(const AppState& app, const QString& name);

// The language's help file, or the English one when the language has none.
QString HelpFileFor(const AppState& app, const QString& name);

// What the window still has to do after a choice in the language menu.
enum class LanguageChange {
  None,      // the chosen language was already the current one
  Switched,  // close the game, check the new item and apply every text again
  Refused,   // the previous language (or English) is back; check the current item again
};

// The language menu's choice of item index: reads that language, tells its note, and
// remembers it in the settings.
LanguageChange SetLanguage(AppState& app, int index);

// The three help commands, by the tab code the help viewer is opened on.
enum class HelpTopic : int { Contents = 0, Index = -2, Search = -1 };

// The help page to show: the help file itself for the contents, its "_index" and "_search"
// companions for the others when present. Empty while no language file chose a help file.
QUrl HelpPage(const AppState& app, HelpTopic topic);

}  // namespace qor
