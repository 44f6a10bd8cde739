#pragma once
// Filling the language table: from the language file the settings name, or the built-in
// English texts.

#include <QString>

#include "app/AppState.h"

namespace qor {

// Start-up: marks no game open, fills the language names and loads the stored language.
void InitLanguage(AppState& app);

// Fills entries 3 to 122 from the named language's file and chooses the help file.
bool ReadLanguage(AppState& app, const QString& name);

// All 123 entries from the built-in English texts; the current language becomes English.
void SetDefaultLanguage(AppState& app);

}  // namespace qor
