#pragma once
// The built-in English texts of the language table, the fallback when no language file can
// be read. language/English.txt holds the same texts as the readable source of English.lng.

#include <QString>
#include <array>
#include <string_view>

#include "model/LanguageTable.h"

namespace qor {

const std::array<std::string_view, kLanguageEntries>& BuiltinEnglishTexts();

// Entry index of the built-in table.
QString BuiltinText(int index);
inline QString BuiltinText(TextId id) { return BuiltinText(TextIndex(id)); }

}  // namespace qor
