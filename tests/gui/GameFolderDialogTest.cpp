// The game folder dialog shows what GameFolderChoice says and hands the user's choices back to
// it; its layout keeps every control whole at any font size.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "app/AppState.h"
#include "app/Language.h"
#include "dialogs/DialogTitle.h"
#include "dialogs/GameFolderDialog.h"
#include "samplegen/SampleGame.h"
#include "support/ScriptedUi.h"
#include "support/TempGame.h"

namespace qor {
namespace {

// HOME pointed at a folder of the test's own while it lives; QDir::homePath() follows it.
class HomeFolder {
 public:
  // The members are initialised before the body runs, so the old value is read before qputenv
  // replaces it.
  explicit HomeFolder(const QString& home)
      : m_wasSet(qEnvironmentVariableIsSet("HOME")), m_old(qgetenv("HOME")) {
    // mkpath also succeeds when the folder is already there, so a home filled beforehand is kept.
    QDir().mkpath(home);
    // The environment takes bytes, and encodeName gives the path in the encoding used for file
    // names.
    qputenv("HOME", QFile::encodeName(home));
  }
  // A variable that was not set is removed again rather than left empty, since programs can tell
  // the two apart.
  ~HomeFolder() {
    if (m_wasSet) {
      qputenv("HOME", m_old);
    } else {
      qunsetenv("HOME");
    }
  }
  // A copy would put HOME back a second time, possibly while the first object still needs its own
  // value there.
  HomeFolder(const HomeFolder&) = delete;
  HomeFolder& operator=(const HomeFolder&) = delete;

 private:
  // qgetenv returns an empty array both for a missing variable and for an empty one, so this flag
  // is needed to tell them apart.
  bool m_wasSet;
  QByteArray m_old;
};

// A program folder with its own settings file and the built-in English texts; the dialog is
// made without a main window.
class GameFolderDialogTest : public ::testing::Test {
 protected:
  // The path of the temporary folder ends in a slash, which chopped(1) takes off for
  // ProgramFolder. The settings file lies in the same folder, so what one test stores does not
  // reach another. The texts are loaded here because the tests build their dialogs from app
  // afterwards.
  GameFolderDialogTest() {
    app.ProgramFolder = folder.Path().chopped(1);
    app.SettingsFile = folder.File(QStringLiteral("QorStyleEditor.ini"));
    SetDefaultLanguage(app);
    app.SetUserInterface(&ui);
  }

  // Finds a child by its object name and type; asking for QWidget is enough where only geometry,
  // focus or tooltip matter. A missing control is recorded as a failure but the null is still
  // returned, so the names used here have to change together with those in the dialog.
  template <typename T>
  T* Control(const GameFolderDialog& dialog, const char* name) {
    auto* control = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  // The row of the folder list standing for path.
  QTreeWidgetItem* Row(const GameFolderDialog& dialog, const QString& path) {
    auto* list = Control<QTreeWidget>(dialog, "folderTree");
    // The iterator goes through the whole tree and not only the top level. Each row's full path is
    // read from the user data of column 0, and it has to match exactly, without a slash at the
    // end.
    for (QTreeWidgetItemIterator it(list); *it; ++it) {
      if ((*it)->data(0, Qt::UserRole).toString() == path) return *it;
    }
    // ASSERT macros cannot be used in a function that returns a value, so the failure is added by
    // hand and callers check for null themselves.
    ADD_FAILURE() << "no row for " << path.toStdString();
    return nullptr;
  }

  // Clicks the middle of the row for path. The ASSERT leaves only this helper, so a calling test
  // runs on after a missing row and fails at its later checks.
  void ClickRow(const GameFolderDialog& dialog, const QString& path) {
    auto* list = Control<QTreeWidget>(dialog, "folderTree");
    QTreeWidgetItem* row = Row(dialog, path);
    ASSERT_NE(row, nullptr);
    // An item view receives its mouse events through the viewport, and visualItemRect is given in
    // the viewport's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
  }

  // Writes a sample game and hands the folder back as it was given, without the slash that is
  // added for the writer. The result can therefore be compared directly with FolderShown and
  // FolderChosen, while app.Game.GameFolder carries a slash at its end.
  QString MakeGame(const QString& game, const QString& edition = QStringLiteral("ZAR")) {
    samplegen::SampleOptions options;
    options.edition = edition;
    samplegen::WriteSampleGame(game + QLatin1Char('/'), options);
    return game;
  }

  // Lets the choice show the resolution group, both options free.
  void ShowResolution(GameFolderDialog& dialog) {
    // This is the dialog's own choice, not a copy; changes made to it reach the controls once
    // BindChoice runs.
    GameFolderChoice& choice = dialog.Choice();
    choice.ResolutionVisible = true;
    choice.ResolutionEnabled = true;
    dialog.BindChoice();
  }

  // Members are destroyed in reverse order, so the folder outlives app, whose paths point into it.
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
  // The leading spaces belong to the caption, so trimming the language table would fail here.
  EXPECT_EQ(Control<QRadioButton>(dialog, "lowResOption")->text(), QStringLiteral("  800 x 600"));
  EXPECT_EQ(Control<QRadioButton>(dialog, "highResOption")->text(), QStringLiteral("1024 x 768"));
  EXPECT_FALSE(Control<QToolButton>(dialog, "upButton")->icon().isNull());
  EXPECT_TRUE(dialog.Choice().Ready);
  // The root is expected among the places whatever else the machine offers.
  EXPECT_TRUE(dialog.Places().contains(QStringLiteral("/")));
  dialog.reject();
}

// The old fixed size is the smallest; a large font grows the dialog rather than cutting
// controls, and the arrangement stays: places and folders on the left, buttons and the
// resolution on the right.
TEST_F(GameFolderDialogTest, LayoutKeepsEveryControlWhole) {
  struct Case {
    // Zero keeps the dialog's own font.
    int pointSize;
    bool oldSize;  // the dialog opens at exactly its old size
  };
  for (const Case c : {Case{0, true}, Case{24, false}}) {
    SCOPED_TRACE(c.pointSize);
    GameFolderDialog dialog(app, nullptr);
    // A font needs a point size above zero, so the zero case must not reach setPointSize.
    if (c.pointSize > 0) {
      QFont large = dialog.font();
      large.setPointSize(c.pointSize);
      dialog.setFont(large);
    }
    dialog.show();
    // The group has to be visible while the layout is worked out, or its geometry below would mean
    // nothing.
    ShowResolution(dialog);
    QApplication::processEvents();

    // The old size, widened for the whole title.
    const QSize smallest = WithRoomForTitle(QSize(339, 260), dialog.windowTitle());
    if (c.oldSize) {
      EXPECT_EQ(dialog.size(), smallest);
    }
    // expandedTo takes the larger value in each direction, so a size equals its own expansion only
    // if it is at least smallest both ways. A minimum of 339 x 250 against 339 x 260 would expand
    // to 339 x 260 and fail.
    EXPECT_EQ(dialog.minimumSize(), dialog.minimumSize().expandedTo(smallest));
    // A dialog of fixed size has the same minimum and maximum.
    EXPECT_FALSE(dialog.minimumSize() == dialog.maximumSize()) << "the dialog is resizable";

    auto* places = Control<QWidget>(dialog, "placeCombo");
    auto* up = Control<QWidget>(dialog, "upButton");
    auto* path = Control<QWidget>(dialog, "pathEdit");
    auto* tree = Control<QWidget>(dialog, "folderTree");
    auto* ok = Control<QWidget>(dialog, "okButton");
    auto* cancel = Control<QWidget>(dialog, "cancelButton");
    auto* group = Control<QWidget>(dialog, "resolutionGroup");
    for (QWidget* control : {places, up, path, tree, ok, cancel, group}) {
      // geometry() is given in the parent's coordinates, so this comparison holds for controls
      // placed directly in the dialog. The option buttons are checked against the group below for
      // the same reason.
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
      // The full size hint is asked for here, not just the minimum, so that the caption of an
      // option is not cut.
      EXPECT_GE(option->width(), option->sizeHint().width());
    }
    // bottom() and right() name the last pixel inside a rectangle, so a strict comparison means
    // that two controls share no row or column. A control on rows 0 to 19 and one starting at row
    // 20 pass with 19 < 20.
    EXPECT_LT(places->geometry().bottom(), path->geometry().top());
    EXPECT_LT(path->geometry().bottom(), tree->geometry().top());
    EXPECT_LT(path->geometry().right(), ok->geometry().left());
    EXPECT_LT(places->geometry().right(), up->geometry().left());
    EXPECT_LT(up->geometry().right(), ok->geometry().left());
    EXPECT_LT(tree->geometry().right(), group->geometry().left());
    EXPECT_LT(ok->geometry().bottom(), cancel->geometry().top());
    EXPECT_LT(cancel->geometry().bottom(), group->geometry().top());

    // Hiding the resolution group moves nothing else.
    const QRect treeBefore = tree->geometry();
    // Cancel sits directly above the group and the list directly to its left, so these two would
    // move first if the layout gave the group's space away.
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
    // The first two values are set on the choice and expected of the group; the last two are the
    // checked states of the two options.
    bool visible, enabled, low, high;
  };
  GameFolderDialog dialog(app, nullptr);
  dialog.show();
  auto* group = Control<QGroupBox>(dialog, "resolutionGroup");
  auto* low = Control<QRadioButton>(dialog, "lowResOption");
  auto* high = Control<QRadioButton>(dialog, "highResOption");
  // One dialog goes through the cases in turn, so each binding also has to undo the one before.
  // The third case wants neither option checked right after the second had the low one checked, a
  // state that clicking exclusive radio buttons does not reach. The last hides the group while it
  // stays enabled, which shows that the two flags are independent.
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
    // isEnabled() on a child also reports a disabled parent, so this holds whether the options or
    // only their group are switched off.
    for (QRadioButton* option : {low, high}) EXPECT_EQ(option->isEnabled(), c.enabled);
    EXPECT_EQ(low->isChecked(), c.low);
    EXPECT_EQ(high->isChecked(), c.high);
  }
  dialog.reject();
}

TEST_F(GameFolderDialogTest, FocusGoesWhereTheChoiceSays) {
  using Focus = GameFolderChoice::Focus;
  // The two resolution targets are part of the table, so the group has to be shown before the
  // loop.
  const std::pair<Focus, const char*> cases[] = {{Focus::Ok, "okButton"},
                                                 {Focus::Cancel, "cancelButton"},
                                                 {Focus::LowResolution, "lowResOption"},
                                                 {Focus::HighResolution, "highResOption"}};
  GameFolderDialog dialog(app, nullptr);
  dialog.show();
  // A hidden or disabled control cannot take the focus, so the options must be visible and free
  // first.
  ShowResolution(dialog);
  for (const auto& [target, name] : cases) {
    dialog.Choice().FocusTarget = target;
    dialog.BindChoice();
    // focusWidget() names the child that last asked for the focus within the dialog, so the result
    // does not depend on the window being active.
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
  // Checking one option clears the other through the buttons themselves; the choice is looked at
  // only after OK.
  QTest::mouseClick(low, Qt::LeftButton);
  EXPECT_TRUE(low->isChecked());
  EXPECT_FALSE(high->isChecked());

  QTest::mouseClick(Control<QPushButton>(dialog, "okButton"), Qt::LeftButton);
  // Nothing here writes to the choice after the click on the option, so these values can only have
  // come from the controls.
  EXPECT_TRUE(dialog.Choice().LowResolutionChecked);
  EXPECT_FALSE(dialog.Choice().HighResolutionChecked);
  // Whether OK closes the dialog is not the point of this test, so both outcomes are accepted.
  if (dialog.isVisible()) dialog.reject();
}

// OK on a folder without a game is refused: a beep, the dialog stays, Cancel takes focus and
// the dialog says why until the user moves on.
TEST_F(GameFolderDialogTest, OkOnAFolderWithoutAGameStaysOpenAndSaysWhy) {
  QDir(folder.Path()).mkpath(QStringLiteral("Empty"));
  // A game's data without the programs that tell its edition.
  const QString noProgram = MakeGame(folder.File(QStringLiteral("NoProgram")));
  // entryList returns bare names, so the folder has to be put in front again before each file is
  // removed.
  for (const QString& name : QDir(noProgram).entryList({QStringLiteral("*.exe")}, QDir::Files)) {
    ASSERT_TRUE(QFile::remove(noProgram + QLatin1Char('/') + name));
  }
  // Each folder is paired with the text that has to explain its refusal, so the two reasons cannot
  // be mixed up.
  const std::pair<QString, TextId> cases[] = {
      {folder.Path() + QStringLiteral("Empty"), TextId::NoGameInFolder},
      {noProgram, TextId::UnknownGameEdition},
  };
  // The counter runs on across both cases because ui is shared by them: 1 is expected after the
  // first refusal and 2 after the second. A second beep for the same click would fail as well.
  int beeps = 0;
  for (const auto& [shown, why] : cases) {
    SCOPED_TRACE(shown.toStdString());
    GameFolderDialog dialog(app, nullptr);
    dialog.show();
    dialog.ShowFolder(shown);
    auto* label = Control<QLabel>(dialog, "refusalLabel");
    // Showing a folder without a game is not yet a refusal; the reason appears only after OK.
    EXPECT_FALSE(label->isVisible());
    QTest::mouseClick(Control<QPushButton>(dialog, "okButton"), Qt::LeftButton);
    EXPECT_EQ(ui.beeps, ++beeps);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Choice().Closed);
    EXPECT_EQ(dialog.focusWidget(), Control<QWidget>(dialog, "cancelButton"));
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), app.Language[why]);
    // Moving to another folder is what takes the message away, even though this one holds no game
    // either.
    dialog.ShowFolder(folder.Path());
    EXPECT_FALSE(label->isVisible());
    dialog.reject();
  }
}

TEST_F(GameFolderDialogTest, CancelEmptiesTheFolderAndCloses) {
  GameFolderDialog dialog(app, nullptr);
  dialog.show();
  // The folder is set after the dialog is shown, because showing folders writes to the same field.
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
    // The test does not make this folder; the result follows from the state in app and not from a
    // look at the disk.
    app.Game.GameFolder = QString::fromLatin1(gameFolder);
    dialog.Choice().Closed = true;
    // Setting Closed does nothing by itself; BindChoice is the step that ends the dialog.
    dialog.BindChoice();
    EXPECT_FALSE(dialog.isVisible()) << gameFolder;
    EXPECT_EQ(dialog.result(), result) << gameFolder;
  }
}

TEST_F(GameFolderDialogTest, WalksFoldersAndReportsEachChange) {
  // Qor gets a subfolder of its own, but the list below Games must still count two children, since
  // only direct ones belong there.
  QDir(folder.Path()).mkpath(QStringLiteral("Games/Qor/Data"));
  QDir(folder.Path()).mkpath(QStringLiteral("Games/Other"));
  GameFolderDialog dialog(app, nullptr);
  dialog.show();
  const QString games = folder.Path() + QStringLiteral("Games");

  // The slash at the end is given on purpose: FolderShown is expected without it.
  dialog.ShowFolder(games + QLatin1Char('/'));
  EXPECT_EQ(dialog.FolderShown(), games);
  auto* list = Control<QTreeWidget>(dialog, "folderTree");
  QTreeWidgetItem* current = list->currentItem();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->text(0), QStringLiteral("Games"));
  ASSERT_EQ(current->childCount(), 2);
  // The subfolders come sorted by name, although Qor was made first.
  EXPECT_EQ(current->child(0)->text(0), QStringLiteral("Other"));
  EXPECT_EQ(current->child(1)->text(0), QStringLiteral("Qor"));

  // Opening a subfolder moves the list there; the game state hears of the change.
  Q_EMIT list->itemActivated(current->child(1), 0);
  EXPECT_EQ(dialog.FolderShown(), games + QStringLiteral("/Qor"));
  // Only the beginning is compared, because the game state keeps its folder with a slash at the
  // end.
  EXPECT_TRUE(app.Game.GameFolder.startsWith(games + QStringLiteral("/Qor")));

  QTest::mouseClick(Control<QToolButton>(dialog, "upButton"), Qt::LeftButton);
  EXPECT_EQ(dialog.FolderShown(), games);
  // Moving up leaves the focus on OK, so a following Enter acts on the folder now shown.
  EXPECT_EQ(dialog.focusWidget(), Control<QWidget>(dialog, "okButton"));

  // A folder that is gone shows the nearest one above it.
  dialog.ShowFolder(games + QStringLiteral("/Missing/Deeper"));
  // Neither Missing nor Deeper exists, so the dialog climbs two levels and ends at Games. A path
  // typed by the user is treated differently and is refused.
  EXPECT_EQ(dialog.FolderShown(), games);
  dialog.reject();
}

// Windows games on Linux sit below hidden folders. The dialog reaches one in "~/.wine" through
// the places list and through the path field, with Enter or straight with OK, and opens it.
TEST_F(GameFolderDialogTest, ReachesAGameInsideAHiddenWinePrefix) {
  const QString home = folder.File(QStringLiteral("home"));
  const QString driveC = home + QStringLiteral("/.wine/drive_c");
  const QString game = MakeGame(driveC + QStringLiteral("/Games/Qor"));
  // HOME has to be changed before a dialog is made, since the places and the "~" in the path field
  // depend on it. The object sits outside the loop so that it covers all three ways.
  const HomeFolder homeFolder(home);
  enum class Way { Places, PathAndEnter, PathAndOk };
  for (const Way way : {Way::Places, Way::PathAndEnter, Way::PathAndOk}) {
    SCOPED_TRACE(static_cast<int>(way));
    QFile::remove(app.SettingsFile);  // each dialog starts in the program's folder
    GameFolderDialog dialog(app, nullptr);
    dialog.show();
    // This start is checked because the wanted folder must be reached by the steps below and not
    // be remembered from the round before.
    ASSERT_EQ(dialog.FolderShown(), folder.Path().chopped(1));
    if (way == Way::Places) {
      auto* places = Control<QComboBox>(dialog, "placeCombo");
      // The entries carry their path as data, so the place is found by its folder and the caption
      // is checked separately.
      const int wine = places->findData(driveC);
      ASSERT_GE(wine, 0);
      EXPECT_EQ(places->itemText(wine), QStringLiteral("Wine (C:)"));
      // Changing the index in code does not send activated, which Qt reserves for the user's own
      // choice, so the signal is sent by hand afterwards.
      places->setCurrentIndex(wine);
      Q_EMIT places->activated(wine);
      EXPECT_EQ(dialog.FolderShown(), driveC);
      QTreeWidgetItem* games = Row(dialog, driveC + QStringLiteral("/Games"));
      ASSERT_NE(games, nullptr);
      Q_EMIT Control<QTreeWidget>(dialog, "folderTree")->itemActivated(games, 0);
      // The game is only picked here, not walked into, so OK has to take the chosen row rather
      // than the folder shown.
      ClickRow(dialog, game);
    } else {
      auto* path = Control<QLineEdit>(dialog, "pathEdit");
      path->setFocus();
      // With the old path selected, typing replaces it instead of adding to it.
      path->selectAll();
      // The path is typed in small letters while the folders are named Games and Qor. The checks
      // below expect the spelling on disk, so the lookup has to ignore case and give back the real
      // names.
      QTest::keyClicks(path, QStringLiteral("~/.wine/drive_c/games/qor"));
      // The third way leaves the typed path unconfirmed, so OK itself has to read the field.
      if (way == Way::PathAndEnter) {
        QTest::keyClick(path, Qt::Key_Return);
        EXPECT_EQ(dialog.FolderShown(), game);
        EXPECT_TRUE(dialog.isVisible()) << "Enter in the field goes there and opens nothing";
        EXPECT_EQ(path->text(), game);
      }
    }
    QTest::mouseClick(Control<QPushButton>(dialog, "okButton"), Qt::LeftButton);
    EXPECT_EQ(dialog.FolderChosen(), game);
    EXPECT_TRUE(dialog.Choice().Closed);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(app.Game.GameFolder, game + QLatin1Char('/'));
    EXPECT_EQ(app.Game.Edition, kEditionZar);
  }
  // The counts cover all three rounds, so no way of reaching the game may beep or bring up a
  // message.
  EXPECT_EQ(ui.beeps, 0);
  EXPECT_TRUE(ui.messages.empty());
}

// Hidden folders are listed, after the others so the user's own folders still come first.
TEST_F(GameFolderDialogTest, HiddenFoldersAreListedAfterTheOthers) {
  // The folders are made in mixed order, so a listing that merely kept the order of creation would
  // fail.
  for (const char* name : {".wine", "b", ".a", "C"}) {
    QDir(folder.Path()).mkpath(QStringLiteral("home/") + QLatin1String(name));
  }
  GameFolderDialog dialog(app, nullptr);
  dialog.show();
  dialog.ShowFolder(folder.File(QStringLiteral("home")));
  QTreeWidgetItem* current = Control<QTreeWidget>(dialog, "folderTree")->currentItem();
  ASSERT_NE(current, nullptr);
  QStringList names;
  for (int i = 0; i < current->childCount(); ++i) names << current->child(i)->text(0);
  // Case is ignored within each group: by character code "C" (67) would come before "b" (98). The
  // hidden names follow as a group with an order of their own.
  EXPECT_EQ(names, QStringList({"b", "C", ".a", ".wine"}));
  dialog.reject();
}

// A path that names nothing is refused with a beep; the field keeps it to be corrected.
TEST_F(GameFolderDialogTest, AMissingTypedPathBeepsAndStays) {
  GameFolderDialog dialog(app, nullptr);
  dialog.show();
  // The folder is noted first, because a refused path must leave the list where it was.
  const QString shown = dialog.FolderShown();
  auto* path = Control<QLineEdit>(dialog, "pathEdit");
  // Not even the parent exists. ShowFolder would fall back to the nearest folder above, but a
  // typed path has to be refused as a whole.
  const QString missing = folder.File(QStringLiteral("Missing/Deeper"));
  path->setFocus();
  path->selectAll();
  QTest::keyClicks(path, missing);
  QTest::keyClick(path, Qt::Key_Return);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(path->text(), missing);
  EXPECT_EQ(dialog.FolderShown(), shown);
  // The focus stays in the field so that the path can be corrected at once, unlike a refused
  // folder, which sends it to Cancel.
  EXPECT_EQ(dialog.focusWidget(), path);

  // OK with the path still there is refused the same way.
  QTest::mouseClick(Control<QPushButton>(dialog, "okButton"), Qt::LeftButton);
  // OK must not fall back to the folder still shown in the list; the uncorrected text in the field
  // counts first.
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(path->text(), missing);
  dialog.reject();
}

// A single click makes a row the folder OK opens, without walking into it or taking the
// focus from the list; a double click still walks in.
TEST_F(GameFolderDialogTest, ASingleClickChoosesTheFolder) {
  const QString games = folder.File(QStringLiteral("Games"));
  const QString other = games + QStringLiteral("/Other");
  const QString game = MakeGame(games + QStringLiteral("/Qor"));
  // Other stays empty, so picking it has to clear the edition found for its neighbour.
  QDir().mkpath(other);
  GameFolderDialog dialog(app, nullptr);
  dialog.show();
  dialog.ShowFolder(games);
  auto* list = Control<QTreeWidget>(dialog, "folderTree");
  auto* path = Control<QLineEdit>(dialog, "pathEdit");

  ClickRow(dialog, game);
  // The folder shown and the folder chosen part here: the list stays at Games while OK would open
  // Qor.
  EXPECT_EQ(dialog.FolderShown(), games);
  EXPECT_EQ(dialog.FolderChosen(), game);
  EXPECT_EQ(path->text(), game);
  EXPECT_EQ(app.Game.Edition, kEditionZar) << "the picked folder is checked";
  EXPECT_EQ(dialog.focusWidget(), list);

  // The arrow keys pick rows the same way.
  QTest::keyClick(list, Qt::Key_Up);
  // Rows are sorted by name, so Other is directly above Qor and one key press moves between them.
  EXPECT_EQ(dialog.FolderChosen(), other);
  // Each newly picked row is checked again, so nothing found for the previous one remains.
  EXPECT_TRUE(app.Game.Edition.isEmpty());
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(dialog.FolderChosen(), game);

  QTest::mouseClick(Control<QPushButton>(dialog, "okButton"), Qt::LeftButton);
  EXPECT_EQ(ui.beeps, 0);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(app.Game.GameFolder, game + QLatin1Char('/'));

  GameFolderDialog again(app, nullptr);
  again.show();
  again.ShowFolder(games);
  auto* againList = Control<QTreeWidget>(again, "folderTree");
  QTreeWidgetItem* row = Row(again, other);
  ASSERT_NE(row, nullptr);
  // The point is worked out once and used for both clicks, so the first click must not scroll or
  // rebuild the list under it.
  const QPoint centre = againList->visualItemRect(row).center();
  // A user's double click begins with a single one, which already picks the row; walking in has to
  // work from that state.
  QTest::mouseClick(againList->viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(againList->viewport(), Qt::LeftButton, {}, centre);
  EXPECT_EQ(again.FolderShown(), other);
  EXPECT_EQ(again.FolderChosen(), other);
  again.reject();
}

// Enter in the list walks into the row and no further: OK, which takes the focus, opens the
// game only with a second Enter.
TEST_F(GameFolderDialogTest, EnterInTheListWalksIntoTheRowOnly) {
  const QString games = folder.File(QStringLiteral("Games"));
  const QString game = MakeGame(games + QStringLiteral("/Qor"));
  GameFolderDialog dialog(app, nullptr);
  dialog.show();
  dialog.ShowFolder(games);
  auto* list = Control<QTreeWidget>(dialog, "folderTree");
  ClickRow(dialog, game);
  // The key acts on the list alone. If it also reached the dialog's default button, the game would
  // open at once and the next check would fail.
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(dialog.FolderShown(), game);
  EXPECT_TRUE(dialog.isVisible());
  // The test stops if the focus is elsewhere, since the second Enter is sent to whichever control
  // holds it.
  ASSERT_EQ(dialog.focusWidget(), Control<QWidget>(dialog, "okButton"));
  QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(app.Game.GameFolder, game + QLatin1Char('/'));
  EXPECT_EQ(ui.beeps, 0);
}

// Walking down to a game with double clicks, past folders without one, leaves Enter doing what
// OK does, wherever the choice put the focus.
TEST_F(GameFolderDialogTest, EnterOpensAGameReachedWithDoubleClicks) {
  for (const QString& edition : {QStringLiteral("ORN"), QStringLiteral("ZAR")}) {
    SCOPED_TRACE(edition.toStdString());
    // Each edition gets a tree of its own, for example ORN/Games/Qor, so the second round does not
    // meet the files of the first.
    const QString games = folder.File(edition + QStringLiteral("/Games"));
    const QString game = MakeGame(games + QStringLiteral("/Qor"), edition);
    // app lives through both rounds, so the game opened in the first one is cleared before the
    // next dialog is made.
    app.Game = GameState{};
    GameFolderDialog dialog(app, nullptr);
    dialog.show();
    // The dialog is made the active window so that focus and the Enter key behave as they do for a
    // user.
    QApplication::setActiveWindow(&dialog);
    // The walk starts two levels above the game, and neither this folder nor Games holds one.
    dialog.ShowFolder(folder.File(edition));
    // A refused OK puts the focus on Cancel first.
    QTest::mouseClick(Control<QPushButton>(dialog, "okButton"), Qt::LeftButton);
    ASSERT_EQ(dialog.focusWidget(), Control<QWidget>(dialog, "cancelButton"));
    auto* list = Control<QTreeWidget>(dialog, "folderTree");
    // The second row is looked up only after the first double click, because it has to be found in
    // the list as it stands after walking into Games.
    for (const QString& next : {games, game}) {
      QTreeWidgetItem* row = Row(dialog, next);
      ASSERT_NE(row, nullptr);
      const QPoint at = list->visualItemRect(row).center();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    ASSERT_EQ(dialog.FolderShown(), game);
    // Enter goes to whatever control has the focus, without naming it, since the test is about the
    // result and not about where the focus went.
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(app.Game.GameFolder, game + QLatin1Char('/'));
  }
}

TEST_F(GameFolderDialogTest, MoveUpStaysAtTheRoot) {
  GameFolderDialog dialog(app, nullptr);
  dialog.show();
  dialog.ShowFolder(QStringLiteral("/"));
  QTest::mouseClick(Control<QToolButton>(dialog, "upButton"), Qt::LeftButton);
  EXPECT_EQ(dialog.FolderShown(), QStringLiteral("/"));
  // The places list has to agree with the folder list after the step that led nowhere.
  EXPECT_EQ(Control<QComboBox>(dialog, "placeCombo")->currentData().toString(),
            QStringLiteral("/"));
  // The focus moves to OK even though the folder did not change.
  EXPECT_EQ(dialog.focusWidget(), Control<QWidget>(dialog, "okButton"));
  dialog.reject();
}

}  // namespace
}  // namespace qor
