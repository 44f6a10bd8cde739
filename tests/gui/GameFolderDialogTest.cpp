// The game folder dialog shows what GameFolderChoice says and hands the user's choices back to
// it; its layout keeps every control whole at any font size.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "app/AppState.h"
#include "app/Language.h"
#include "dialogs/GameFolderDialog.h"
#include "support/ScriptedUi.h"
#include "support/TempGame.h"

namespace qor {
namespace {

// A program folder with its own settings file and the built-in English texts; the dialog is
// made without a main window.
class GameFolderDialogTest : public ::testing::Test {
 protected:
  GameFolderDialogTest() {
    app.ProgramFolder = folder.Path().chopped(1);
    app.SettingsFile = folder.File(QStringLiteral("QorStyleEditor.ini"));
    SetDefaultLanguage(app);
    app.SetUserInterface(&ui);
  }

  template <typename T>
  T* Control(const GameFolderDialog& dialog, const char* name) {
    auto* control = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  // Lets the choice show the resolution group, both options free.
  void ShowResolution(GameFolderDialog& dialog) {
    GameFolderChoice& choice = dialog.Choice();
    choice.ResolutionVisible = true;
    choice.ResolutionEnabled = true;
    dialog.BindChoice();
  }

  test::TempFolder folder;
  AppState app;
  test::ScriptedUi ui;
};

TEST_F(GameFolderDialogTest, CaptionsComeFromTheLanguageTable) {
  GameFolderDialog dialog(app, nullptr);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Qor Style Editor - Select Game Folder"));
  EXPECT_EQ(Control<QPushButton>(dialog, "okButton")->text(), QStringLiteral("OK"));
  EXPECT_EQ(Control<QPushButton>(dialog, "cancelButton")->text(), QStringLiteral("Cancel"));
  EXPECT_EQ(Control<QGroupBox>(dialog, "resolutionGroup")->title(), QStringLiteral("Resolution"));
  EXPECT_EQ(Control<QWidget>(dialog, "folderTree")->toolTip(), QStringLiteral("Select Folder"));
  EXPECT_EQ(Control<QWidget>(dialog, "upButton")->toolTip(), QStringLiteral("Move Up"));
  EXPECT_EQ(Control<QWidget>(dialog, "placeCombo")->toolTip(), QStringLiteral("Select Drive"));
  EXPECT_EQ(Control<QRadioButton>(dialog, "lowResOption")->text(), QStringLiteral("  800 x 600"));
  EXPECT_EQ(Control<QRadioButton>(dialog, "highResOption")->text(), QStringLiteral("1024 x 768"));
  EXPECT_FALSE(Control<QToolButton>(dialog, "upButton")->icon().isNull());
  EXPECT_TRUE(dialog.Choice().Ready);
  EXPECT_TRUE(dialog.Places().contains(QStringLiteral("/")));
  dialog.reject();
}

// The old fixed size is the smallest; a large font grows the dialog rather than cutting
// controls, and the arrangement stays: places and folders on the left, buttons and the
// resolution on the right.
TEST_F(GameFolderDialogTest, LayoutKeepsEveryControlWhole) {
  struct Case {
    int pointSize;
    bool oldSize;  // the dialog opens at exactly its old size
  };
  for (const Case c : {Case{0, true}, Case{24, false}}) {
    SCOPED_TRACE(c.pointSize);
    GameFolderDialog dialog(app, nullptr);
    if (c.pointSize > 0) {
      QFont large = dialog.font();
      large.setPointSize(c.pointSize);
      dialog.setFont(large);
    }
    dialog.show();
    ShowResolution(dialog);
    QApplication::processEvents();

    const QSize smallest(339, 260);
    if (c.oldSize) {
      EXPECT_EQ(dialog.size(), smallest);
    }
    EXPECT_EQ(dialog.minimumSize(), dialog.minimumSize().expandedTo(smallest));
    EXPECT_FALSE(dialog.minimumSize() == dialog.maximumSize()) << "the dialog is resizable";

    auto* places = Control<QWidget>(dialog, "placeCombo");
    auto* up = Control<QWidget>(dialog, "upButton");
    auto* tree = Control<QWidget>(dialog, "folderTree");
    auto* ok = Control<QWidget>(dialog, "okButton");
    auto* cancel = Control<QWidget>(dialog, "cancelButton");
    auto* group = Control<QWidget>(dialog, "resolutionGroup");
    for (QWidget* control : {places, up, tree, ok, cancel, group}) {
      EXPECT_TRUE(dialog.rect().contains(control->geometry()))
          << control->objectName().toStdString();
      EXPECT_GE(control->width(), control->minimumSizeHint().width())
          << control->objectName().toStdString();
      EXPECT_GE(control->height(), control->minimumSizeHint().height())
          << control->objectName().toStdString();
    }
    for (auto* option :
         {Control<QWidget>(dialog, "lowResOption"), Control<QWidget>(dialog, "highResOption")}) {
      EXPECT_TRUE(group->rect().contains(option->geometry()));
      EXPECT_GE(option->width(), option->sizeHint().width());
    }
    EXPECT_LT(places->geometry().bottom(), tree->geometry().top());
    EXPECT_LT(places->geometry().right(), up->geometry().left());
    EXPECT_LT(up->geometry().right(), ok->geometry().left());
    EXPECT_LT(tree->geometry().right(), group->geometry().left());
    EXPECT_LT(ok->geometry().bottom(), cancel->geometry().top());
    EXPECT_LT(cancel->geometry().bottom(), group->geometry().top());

    // Hiding the resolution group moves nothing else.
    const QRect treeBefore = tree->geometry();
    const QRect cancelBefore = cancel->geometry();
    dialog.Choice().ResolutionVisible = false;
    dialog.BindChoice();
    QApplication::processEvents();
    EXPECT_FALSE(group->isVisible());
    EXPECT_EQ(tree->geometry(), treeBefore);
    EXPECT_EQ(cancel->geometry(), cancelBefore);
    dialog.reject();
  }
}

TEST_F(GameFolderDialogTest, ResolutionGroupFollowsTheChoice) {
  struct Case {
    bool visible, enabled, low, high;
  };
  GameFolderDialog dialog(app, nullptr);
  dialog.show();
  auto* group = Control<QGroupBox>(dialog, "resolutionGroup");
  auto* low = Control<QRadioButton>(dialog, "lowResOption");
  auto* high = Control<QRadioButton>(dialog, "highResOption");
  for (const Case c : {Case{true, true, false, true}, Case{true, false, true, false},
                       Case{true, false, false, false}, Case{false, true, false, true}}) {
    GameFolderChoice& choice = dialog.Choice();
    choice.ResolutionVisible = c.visible;
    choice.ResolutionEnabled = c.enabled;
    choice.LowResolutionChecked = c.low;
    choice.HighResolutionChecked = c.high;
    dialog.BindChoice();
    EXPECT_EQ(group->isVisible(), c.visible);
    EXPECT_EQ(group->isEnabled(), c.enabled);
    for (QRadioButton* option : {low, high}) EXPECT_EQ(option->isEnabled(), c.enabled);
    EXPECT_EQ(low->isChecked(), c.low);
    EXPECT_EQ(high->isChecked(), c.high);
  }
  dialog.reject();
}

TEST_F(GameFolderDialogTest, FocusGoesWhereTheChoiceSays) {
  using Focus = GameFolderChoice::Focus;
  const std::pair<Focus, const char*> cases[] = {{Focus::Ok, "okButton"},
                                                 {Focus::Cancel, "cancelButton"},
                                                 {Focus::LowResolution, "lowResOption"},
                                                 {Focus::HighResolution, "highResOption"}};
  GameFolderDialog dialog(app, nullptr);
  dialog.show();
  ShowResolution(dialog);
  for (const auto& [target, name] : cases) {
    dialog.Choice().FocusTarget = target;
    dialog.BindChoice();
    EXPECT_EQ(dialog.focusWidget(), Control<QWidget>(dialog, name)) << name;
  }
  dialog.reject();
}

TEST_F(GameFolderDialogTest, OptionButtonsAreReadBackBeforeOk) {
  GameFolderDialog dialog(app, nullptr);
  dialog.show();
  ShowResolution(dialog);
  auto* low = Control<QRadioButton>(dialog, "lowResOption");
  auto* high = Control<QRadioButton>(dialog, "highResOption");
  QTest::mouseClick(low, Qt::LeftButton);
  EXPECT_TRUE(low->isChecked());
  EXPECT_FALSE(high->isChecked());

  QTest::mouseClick(Control<QPushButton>(dialog, "okButton"), Qt::LeftButton);
  EXPECT_TRUE(dialog.Choice().LowResolutionChecked);
  EXPECT_FALSE(dialog.Choice().HighResolutionChecked);
  if (dialog.isVisible()) dialog.reject();
}

// OK on a folder without a game is refused: a beep, the dialog stays and Cancel takes focus.
TEST_F(GameFolderDialogTest, OkOnAFolderWithoutAGameStaysOpen) {
  QDir(folder.Path()).mkpath(QStringLiteral("Empty"));
  GameFolderDialog dialog(app, nullptr);
  dialog.show();
  dialog.ShowFolder(folder.Path() + QStringLiteral("Empty"));
  QTest::mouseClick(Control<QPushButton>(dialog, "okButton"), Qt::LeftButton);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.Choice().Closed);
  EXPECT_EQ(dialog.focusWidget(), Control<QWidget>(dialog, "cancelButton"));
  dialog.reject();
}

TEST_F(GameFolderDialogTest, CancelEmptiesTheFolderAndCloses) {
  GameFolderDialog dialog(app, nullptr);
  dialog.show();
  app.Game.GameFolder = QStringLiteral("/somewhere/");
  QTest::mouseClick(Control<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
  EXPECT_TRUE(app.Game.GameFolder.isEmpty());
  EXPECT_TRUE(dialog.Choice().Closed);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// A closed choice closes the dialog, accepted only with a game folder chosen.
TEST_F(GameFolderDialogTest, ClosesWhenTheChoiceSays) {
  const std::pair<const char*, QDialog::DialogCode> cases[] = {{"", QDialog::Rejected},
                                                               {"/games/qor/", QDialog::Accepted}};
  for (const auto& [gameFolder, result] : cases) {
    GameFolderDialog dialog(app, nullptr);
    dialog.show();
    app.Game.GameFolder = QString::fromLatin1(gameFolder);
    dialog.Choice().Closed = true;
    dialog.BindChoice();
    EXPECT_FALSE(dialog.isVisible()) << gameFolder;
    EXPECT_EQ(dialog.result(), result) << gameFolder;
  }
}

TEST_F(GameFolderDialogTest, WalksFoldersAndReportsEachChange) {
  QDir(folder.Path()).mkpath(QStringLiteral("Games/Qor/Data"));
  QDir(folder.Path()).mkpath(QStringLiteral("Games/Other"));
  GameFolderDialog dialog(app, nullptr);
  dialog.show();
  const QString games = folder.Path() + QStringLiteral("Games");

  dialog.ShowFolder(games + QLatin1Char('/'));
  EXPECT_EQ(dialog.FolderShown(), games);
  auto* list = Control<QTreeWidget>(dialog, "folderTree");
  QTreeWidgetItem* current = list->currentItem();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->text(0), QStringLiteral("Games"));
  ASSERT_EQ(current->childCount(), 2);
  EXPECT_EQ(current->child(0)->text(0), QStringLiteral("Other"));
  EXPECT_EQ(current->child(1)->text(0), QStringLiteral("Qor"));

  // Opening a subfolder moves the list there; the game state hears of the change.
  Q_EMIT list->itemActivated(current->child(1), 0);
  EXPECT_EQ(dialog.FolderShown(), games + QStringLiteral("/Qor"));
  EXPECT_TRUE(app.Game.GameFolder.startsWith(games + QStringLiteral("/Qor")));

  QTest::mouseClick(Control<QToolButton>(dialog, "upButton"), Qt::LeftButton);
  EXPECT_EQ(dialog.FolderShown(), games);
  EXPECT_EQ(dialog.focusWidget(), Control<QWidget>(dialog, "okButton"));

  // A folder that is gone shows the nearest one above it.
  dialog.ShowFolder(games + QStringLiteral("/Missing/Deeper"));
  EXPECT_EQ(dialog.FolderShown(), games);
  dialog.reject();
}

}  // namespace
}  // namespace qor
