// The command states are worked out from the game, the view and the history alone: the same
// state gives the same commands, however it was reached.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "GameFixture.h"
#include "app/WindowState.h"

namespace qor {
namespace {

using test::GameFixture;

class CommandStatesTest : public GameFixture {};

struct ModeCase {
  const char* name;
  const char* edition;
  // Takes the freshly opened game to the state under test. The two opening cases do nothing here.
  std::function<void(AppState&)> reach;
  EditorMode pressed;
  bool rizEzezi;  // the RizEzezi Logo mode is offered
};

// Pressed and enabled are separate: the current mode's button stays enabled and pressed, while its
// menu item is disabled because choosing it would change nothing.
TEST_F(CommandStatesTest, ModeButtonsFollowTheModeOnShowAndTheEdition) {
  const std::vector<ModeCase> cases = {
      {"OrnAtOpening", "ORN", [](AppState&) {}, EditorMode::Background, false},
      {"ZarAtOpening", "ZAR", [](AppState&) {}, EditorMode::Background, true},
      {"Buttons", "ZAR", [](AppState& a) { SwitchMode(a, EditorMode::Buttons); },
       EditorMode::Buttons, true},
      {"Preview", "ZAR", [](AppState& a) { SwitchMode(a, EditorMode::Preview); },
       EditorMode::Preview, true},
      {"BackFromPreview", "ZAR",
       [](AppState& a) {
         SwitchMode(a, EditorMode::Preview);
         SwitchMode(a, EditorMode::LeftDecoration);
       },
       EditorMode::LeftDecoration, true},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Open(MakeGame(QString::fromLatin1(c.edition), false, false, QString::fromLatin1(c.name)));
    ASSERT_TRUE(app.Game.GameOpen);
    c.reach(app);
    // Taken after the mode switches, since the states describe the moment of the call.
    const CommandStates commands = app.Commands();
    // Modes are numbered from 1, so the loop includes kModeCount.
    for (int n = 1; n <= kModeCount; ++n) {
      SCOPED_TRACE(n);
      const CommandStates::Mode& mode = commands.ModeAt(n);
      const auto m = static_cast<EditorMode>(n);
      // Logo and Mousepointer are not offered in either edition; the RizEzezi Logo depends on the
      // case.
      const bool offered = m != EditorMode::Logo && m != EditorMode::Mousepointer &&
                           (m != EditorMode::RizEzeziLogo || c.rizEzezi);
      EXPECT_EQ(mode.ButtonEnabled, offered);
      EXPECT_EQ(mode.ButtonPressed, m == c.pressed);
      EXPECT_EQ(mode.ItemEnabled, offered && m != c.pressed);
    }
    // Preview turns these two the opposite way from the other modes: no Edit menu, but its picture
    // can be saved.
    const bool preview = c.pressed == EditorMode::Preview;
    EXPECT_EQ(commands.IsMenuEnabled(Menu::Edit), !preview);
    EXPECT_EQ(commands.IsEnabled(Action::SavePreviewAsPng), preview);
    // The next case opens its own game, so this one is closed first.
    CloseGameCommand(app);
  }
}

TEST_F(CommandStatesTest, OpeningOffersNoBlendAndAnEditDoes) {
  Open(MakeGame(QStringLiteral("ZAR")));
  ASSERT_TRUE(app.Game.GameOpen);
  EXPECT_TRUE(app.Game.BlendNeeded);
  // A blend being needed is not enough. The command also waits for a changed picture, and a game
  // just opened has none.
  EXPECT_FALSE(app.Commands().IsEnabled(Action::BlendColourPalettes));
  EXPECT_FALSE(app.Commands().IsEnabled(Action::SaveToGame));
  EXPECT_FALSE(app.Commands().IsEnabled(Action::NormalSize));

  app.Game.PictureChanged[kBackgroundSlot] = app.Game.PictureChanged[0] = true;
  InvalidateBlend(app);
  EXPECT_TRUE(app.Commands().IsEnabled(Action::BlendColourPalettes));
  EXPECT_TRUE(app.Commands().IsEnabled(Action::SaveToGame));
  EXPECT_TRUE(app.Commands().IsEnabled(Action::ExportStyle));

  // Any zoom other than the normal one makes the way back available; at opening it was off.
  app.Game.ZoomLevel = 150;
  EXPECT_TRUE(app.Commands().IsEnabled(Action::NormalSize));

  // Closing leaves only what needs no game, whatever was on before.
  app.View.FitToScreen = true;
  app.Game.PictureChanged.fill(false);
  CloseGameCommand(app);
  const CommandStates closed = app.Commands();
  for (int a = 0; a < kActionCount; ++a) {
    const auto action = static_cast<Action>(a);
    // Being listed here only exempts a command from the check below; it does not claim that the
    // command is enabled. Edit and View commands are listed because they are judged by
    // availability instead. LanguageSecond is left out of the exemption and so must be disabled.
    const bool withoutGame =
        action == Action::OpenGame || action == Action::Exit ||
        MenuOf(action) == Menu::Edit || MenuOf(action) == Menu::View ||
        (action >= Action::LanguageFirst && action != Action::LanguageSecond) ||
        action == Action::Undo || action == Action::Redo;
    if (!withoutGame) {
      EXPECT_FALSE(closed.IsEnabled(action)) << a;
    }
    if (MenuOf(action) == Menu::Edit || MenuOf(action) == Menu::View) {
      EXPECT_FALSE(closed.IsAvailable(action)) << a;
    }
  }
  EXPECT_FALSE(closed.IsChecked(Action::FitToScreen));
  EXPECT_FALSE(closed.BarsEnabled);
  EXPECT_FALSE(closed.ZoomEnabled);
}

}  // namespace
}  // namespace qor
