#pragma once
// Every user-visible text, looked up by its fixed index, with the language names and the
// help file the current language chose.

#include <QString>
#include <QStringList>
#include <array>

#include "model/TextId.h"

namespace qor {

// Entries from 123 on are the program's own additions: language files made before them end
// at 122, and such entries then show in English.
constexpr int kLanguageEntries = 151;

struct LanguageTable {
  std::array<QString, kLanguageEntries> Texts;
  QStringList Names;  // index 0 "English", index 1 "Deutsch"
  // The second language's file is beside the program, so it can be chosen; English is built in.
  bool SecondOffered = false;
  int CurrentIndex = 0;
  QString HelpFile;  // empty until a language file was read

  const QString& operator[](int index) const { return Texts.at(static_cast<std::size_t>(index)); }
  QString& operator[](int index) { return Texts.at(static_cast<std::size_t>(index)); }
  const QString& operator[](TextId id) const { return (*this)[TextIndex(id)]; }
  QString& operator[](TextId id) { return (*this)[TextIndex(id)]; }
};

}  // namespace qor
