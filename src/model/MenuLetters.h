#pragma once
// The access letters of the menus: which texts share a menu, and so must not share a letter,
// and the clashes a language table has. The language tool checks every shipped language with
// it, and the window builds its menus from the same texts.

#include <QChar>
#include <QList>
#include <QString>
#include <vector>

#include "model/LanguageTable.h"

namespace qor {

struct MenuTexts {
  QString Name;  // as the language tool reports it
  std::vector<TextId> Items;
};

// Every menu of the main window, the menu bar and the two pop-up menus included.
const std::vector<MenuTexts>& MenusByText();

// The access letter of a menu text: the character after its first lone "&", in upper case;
// null when there is none ("&&" is a plain "&").
QChar MenuLetter(const QString& text);

struct LetterClash {
  QString Menu;
  QChar Letter;
  QList<TextId> Items;
};

// The letters more than one item of a menu has, menu by menu.
std::vector<LetterClash> MenuLetterClashes(const LanguageTable& language);

}  // namespace qor
