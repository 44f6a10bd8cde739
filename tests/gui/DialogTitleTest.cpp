// Every dialog is wide enough at its default size for the window manager to show its whole
// title.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "WindowTestSupport.h"
#include "app/ButtonTextColours.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/ButtonTextDialog.h"
#include "dialogs/DialogTitle.h"
#include "dialogs/EditPaletteDialog.h"
#include "dialogs/GameFolderDialog.h"
#include "dialogs/SettingsDialog.h"
#include "dialogs/ShadePickDialog.h"
#include "dialogs/ShowPaletteDialog.h"
#include "dialogs/TransparentColourDialog.h"

namespace qor {
namespace {

// Opens a fake game, then builds, shows and measures the dialogs one after another, comparing each
// one's width with what TitleBarWidth asks for its title. A table pairs a name for the failure
// messages with a factory, so a dialog exists only during its own turn of the loop. The game and
// the colours have to be in place before the loop starts, because the factories capture them by
// reference and use them when they run.
class DialogTitleTest : public ::testing::Test, public test::WindowFixture {};

TEST_F(DialogTitleTest, EveryDialogShowsItsWholeTitle) {
  test::OpenFakeGame(app, QStringLiteral("ZAR"));
  ButtonTextColours colours(app);
  const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> dialogs[] = {
      {"about", [&] { return std::make_unique<AboutDialog>(app, nullptr); }},
      {"button text", [&] { return std::make_unique<ButtonTextDialog>(app, colours, nullptr); }},
      {"edit palette", [&] { return std::make_unique<EditPaletteDialog>(app, nullptr); }},
      {"game folder", [&] { return std::make_unique<GameFolderDialog>(app, nullptr); }},
      {"settings", [&] { return std::make_unique<SettingsDialog>(app, nullptr); }},
      {"shade pick", [&] { return std::make_unique<ShadePickDialog>(app, nullptr); }},
      {"show palette", [&] { return std::make_unique<ShowPaletteDialog>(app, nullptr); }},
      {"transparent", [&] { return std::make_unique<TransparentColourDialog>(app, nullptr); }},
  };
  for (const auto& [name, make] : dialogs) {
    std::unique_ptr<QDialog> dialog = make();
    dialog->show();
    // The width is read only after the pending events have run, so that it is the size the dialog
    // settled on when shown.
    QApplication::processEvents();
    // Without a title the width check below would prove nothing, so the test stops at the first
    // dialog that lacks one.
    ASSERT_FALSE(dialog->windowTitle().isEmpty()) << name;
    EXPECT_GE(dialog->width(), TitleBarWidth(dialog->windowTitle()))
        << name << ": " << dialog->windowTitle().toStdString();
    dialog->reject();
  }
}

}  // namespace
}  // namespace qor
