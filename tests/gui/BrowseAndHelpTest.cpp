// The game folder dialog shows what BrowseState says and hands the user's choices back to it;
// the help commands open the right page of the help in the help viewer.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTreeWidget>

#include "dialogs/frmBrowse.h"
#include "gui/WindowTestSupport.h"

namespace qor {
namespace {

// Most tests here build frmBrowse directly on the fixture's app, without a main window.
class BrowseTest : public ::testing::Test, public test::WindowFixture {
 protected:
  // T may be a base class of the real control: Dir1 is fetched as a QWidget for its tool tip and
  // as a QTreeWidget for its items. A missing control is reported with EXPECT, as ASSERT cannot be
  // used in a function that returns a value.
  template <typename T>
  T* Control(const frmBrowse& dialog, const char* name) {
    auto* control = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
};

TEST_F(BrowseTest, CaptionsComeFromTheLanguageTable) {
  frmBrowse dialog(app, nullptr);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Qor Style Editor - Select Game Folder"));
  EXPECT_EQ(Control<QPushButton>(dialog, "cmdOK")->text(), QStringLiteral("OK"));
  EXPECT_EQ(Control<QPushButton>(dialog, "cmdCancel")->text(), QStringLiteral("Cancel"));
  EXPECT_EQ(Control<QGroupBox>(dialog, "fraResolution")->title(), QStringLiteral("Resolution"));
  EXPECT_EQ(Control<QWidget>(dialog, "Dir1")->toolTip(), QStringLiteral("Select Folder"));
  EXPECT_EQ(Control<QWidget>(dialog, "cmdUp")->toolTip(), QStringLiteral("Move Up"));
  EXPECT_EQ(Control<QWidget>(dialog, "Drive1")->toolTip(), QStringLiteral("Select Drive"));
  // The two leading spaces belong to the caption and must survive in the language table.
  EXPECT_EQ(Control<QRadioButton>(dialog, "optResLo")->text(), QStringLiteral("  800 x 600"));
  EXPECT_EQ(Control<QRadioButton>(dialog, "optResHi")->text(), QStringLiteral("1024 x 768"));
  EXPECT_EQ(dialog.size(), QSize(339, 260));
  EXPECT_TRUE(dialog.State().Ready);
  EXPECT_TRUE(dialog.Places().contains(QStringLiteral("/")));
  dialog.reject();
}

// Writes each case into the state, calls BindState and expects the controls to match.
TEST_F(BrowseTest, ResolutionFrameFollowsTheState) {
  struct Case {
    bool visible, enabled, lo, hi;
  };
  // One dialog serves all the cases, so each starts from the controls as the case before left
  // them.
  frmBrowse dialog(app, nullptr);
  dialog.show();
  auto* frame = Control<QGroupBox>(dialog, "fraResolution");
  auto* lo = Control<QRadioButton>(dialog, "optResLo");
  auto* hi = Control<QRadioButton>(dialog, "optResHi");
  // The order matters for the third case: lo is still checked from the second, and Qt will not let
  // the checked button of an exclusive group be unchecked directly, yet both must end up clear.
  // The last case shows that a hidden frame still takes its other values.
  for (const Case c : {Case{true, true, false, true}, Case{true, false, true, false},
                       Case{true, false, false, false}, Case{false, true, false, true}}) {
    BrowseState& state = dialog.State();
    state.ResolutionVisible = c.visible;
    state.ResolutionEnabled = c.enabled;
    state.ResLoChecked = c.lo;
    state.ResHiChecked = c.hi;
    dialog.BindState();
    EXPECT_EQ(frame->isVisible(), c.visible);
    EXPECT_EQ(frame->isEnabled(), c.enabled);
    for (QRadioButton* option : {lo, hi}) EXPECT_EQ(option->isEnabled(), c.enabled);
    EXPECT_EQ(lo->isChecked(), c.lo);
    EXPECT_EQ(hi->isChecked(), c.hi);
  }
  dialog.reject();
}

// The click changes the buttons; the state is checked after OK, which has to have copied them back
// by then.
TEST_F(BrowseTest, OptionButtonsAreReadBackBeforeOk) {
  frmBrowse dialog(app, nullptr);
  dialog.show();
  BrowseState& state = dialog.State();
  // The frame is shown and enabled first, because a disabled button would ignore the click.
  state.ResolutionVisible = true;
  state.ResolutionEnabled = true;
  dialog.BindState();
  auto* lo = Control<QRadioButton>(dialog, "optResLo");
  auto* hi = Control<QRadioButton>(dialog, "optResHi");
  QTest::mouseClick(lo, Qt::LeftButton);
  EXPECT_TRUE(lo->isChecked());
  EXPECT_FALSE(hi->isChecked());

  QTest::mouseClick(Control<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
  EXPECT_TRUE(dialog.State().ResLoChecked);
  EXPECT_FALSE(dialog.State().ResHiChecked);
  // OK may leave the dialog open, so it is closed here just when it is still up.
  if (dialog.isVisible()) dialog.reject();
}

TEST_F(BrowseTest, CancelEmptiesTheFolderAndCloses) {
  frmBrowse dialog(app, nullptr);
  dialog.show();
  // Set after the dialog is shown, so that the empty folder found below is the work of Cancel and
  // not of opening.
  app.Game.GameFolder = QStringLiteral("/somewhere/");
  QTest::mouseClick(Control<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
  EXPECT_TRUE(app.Game.GameFolder.isEmpty());
  EXPECT_TRUE(dialog.State().Closed);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Walks down by activating an item, up by the button, and then to a path that does not exist,
// checking the folder shown after each step.
TEST_F(BrowseTest, WalksFoldersAndReportsEachChange) {
  // The folders exist before the dialog is built. Qor is made first, yet the list is expected in
  // the order of names, which puts it at index 1.
  QDir(folder.Path()).mkpath(QStringLiteral("Games/Qor/Data"));
  QDir(folder.Path()).mkpath(QStringLiteral("Games/Other"));
  frmBrowse dialog(app, nullptr);
  dialog.show();
  const QString games = folder.Path() + QStringLiteral("Games");

  dialog.ShowFolder(games + QLatin1Char('/'));
  // The slash at the end of the path given is not part of the folder shown.
  EXPECT_EQ(dialog.FolderShown(), games);
  auto* list = Control<QTreeWidget>(dialog, "Dir1");
  QTreeWidgetItem* current = list->currentItem();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->text(0), QStringLiteral("Games"));
  ASSERT_EQ(current->childCount(), 2);
  EXPECT_EQ(current->child(0)->text(0), QStringLiteral("Other"));
  EXPECT_EQ(current->child(1)->text(0), QStringLiteral("Qor"));

  // Opening a subfolder moves the list there; the game state hears of the change.
  Q_EMIT list->itemActivated(current->child(1), 0);
  EXPECT_EQ(dialog.FolderShown(), games + QStringLiteral("/Qor"));
  // Compared by its beginning, which leaves room for a closing slash in the stored folder.
  EXPECT_TRUE(app.Game.GameFolder.startsWith(games + QStringLiteral("/Qor")));

  // From Games/Qor the button leads back to Games, which is also the folder expected after the
  // missing path below.
  QTest::mouseClick(Control<QToolButton>(dialog, "cmdUp"), Qt::LeftButton);
  EXPECT_EQ(dialog.FolderShown(), games);

  // A folder that is gone shows the nearest one above it.
  dialog.ShowFolder(games + QStringLiteral("/Missing/Deeper"));
  EXPECT_EQ(dialog.FolderShown(), games);
  dialog.reject();
}

// Provides a small help of two pages in the temporary folder and points the language table at it.
class HelpTest : public ::testing::Test, public test::WindowFixture {
 protected:
  void SetUp() override {
    QDir(folder.Path()).mkpath(QStringLiteral("Help"));
    // No search page is written, which is what sends the search command to the contents.
    for (const char* name : {"QorStyleEditor_English.html", "QorStyleEditor_English_index.html"}) {
      QFile file(folder.File(QStringLiteral("Help/") + QString::fromLatin1(name)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QByteArray("<html><body><h1>") + name + "</h1></body></html>");
    }
    // Names the contents page; the index page sits beside it under the same name with "_index"
    // added.
    app.Language.HelpFile = folder.File(QStringLiteral("Help/QorStyleEditor_English.html"));
  }
};

// The commands run one after another in a single window, so the viewer has to change its page
// while it is already open.
TEST_F(HelpTest, CommandsOpenTheirPageInTheViewer) {
  const std::pair<const char*, const char*> commands[] = {
      {"mnuHelpIndex", "QorStyleEditor_English_index.html"},
      {"mnuHelpContents", "QorStyleEditor_English.html"},
      // Without a search page of its own the help opens on its contents.
      {"mnuHelpSearch", "QorStyleEditor_English.html"},
  };
  auto window = ShowWindow();
  for (const auto& [command, page] : commands) {
    window->findChild<QAction*>(QString::fromLatin1(command))->trigger();
    // ASSERT stops the test here, as the lines below use the pointer.
    ASSERT_NE(window->Help(), nullptr) << command;
    EXPECT_TRUE(window->Help()->isVisible()) << command;
    EXPECT_EQ(window->Help()->Browser()->source().fileName(), QString::fromLatin1(page)) << command;
  }
  EXPECT_EQ(window->Help()->windowTitle(), QStringLiteral("Qor Style Editor - Help"));
}

TEST_F(HelpTest, NoHelpFileOpensNothing) {
  // Undoes what SetUp stored, before the window is made.
  app.Language.HelpFile.clear();
  auto window = ShowWindow();
  window->findChild<QAction*>(QStringLiteral("mnuHelpContents"))->trigger();
  // Null means that no viewer was created at all, not merely that it is hidden.
  EXPECT_EQ(window->Help(), nullptr);
}

}  // namespace
}  // namespace qor
