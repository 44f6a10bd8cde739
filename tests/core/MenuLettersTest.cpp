// Access letters: how a menu text names its letter, and the clashes a language table has, menu
// by menu.

#include <gtest/gtest.h>

#include "app/AppState.h"
#include "app/Language.h"
#include "model/MenuLetters.h"

namespace qor {
namespace {

TEST(MenuLetter, IsTheCharacterAfterTheFirstLoneAmpersand) {
  const std::pair<const char*, char16_t> cases[] = {
      {"&Open Game", u'O'}, {"E&xit", u'X'},  {"Fish && Chips", 0}, {"A && &B", u'B'},
      {"plain", 0},         {"trailing&", 0}, {"&&&c", u'C'},
  };
  for (const auto& [text, letter] : cases) {
    EXPECT_EQ(MenuLetter(QString::fromUtf8(text)), letter ? QChar(letter) : QChar()) << text;
  }
  EXPECT_EQ(MenuLetter(QStringLiteral("&\u00e4rger")), QChar(0x00C4));
}

TEST(MenuLetterClashes, NoneInTheBuiltInEnglishAndEachOneNamedByMenu) {
  AppState app;
  SetDefaultLanguage(app);
  EXPECT_TRUE(MenuLetterClashes(app.Language).empty());

  // The written program's letters for Normal Size and Show Colour Palette.
  app.Language[TextId::NormalSize] = QStringLiteral("Normal Si&ze");
  app.Language[TextId::ShowColourPalette] = QStringLiteral("Show &Colour Palette");
  const std::vector<LetterClash> clashes = MenuLetterClashes(app.Language);
  ASSERT_EQ(clashes.size(), 2u);
  EXPECT_EQ(clashes[0].Menu, QStringLiteral("View"));
  EXPECT_EQ(clashes[0].Letter, QLatin1Char('Z'));
  EXPECT_EQ(clashes[0].Items, (QList<TextId>{TextId::NormalSize, TextId::ZoomMenu}));
  EXPECT_EQ(clashes[1].Menu, QStringLiteral("picture context menu"));
  EXPECT_EQ(clashes[1].Letter, QLatin1Char('C'));
  EXPECT_EQ(clashes[1].Items, (QList<TextId>{TextId::ClearPicture, TextId::ShowColourPalette}));
}

}  // namespace
}  // namespace qor
