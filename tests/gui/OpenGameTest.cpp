// Opening, closing and restoring generated games through the real main window and the real
// game folder dialog, as a user clicks them.

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "WindowTestSupport.h"
#include "app/Settings.h"
#include "dialogs/GameFolderDialog.h"
#include "platform/GamePath.h"
#include "samplegen/SampleGame.h"
#include "support/SampleGameFiles.h"

namespace qor::test {
namespace {

// Each test writes a sample game to a temporary folder, opens it in a shown window, then drives
// the window through actions, signals or keys. Results are read from two places: app, which holds
// the open game's state, and the game's files on disk. An answer to a dialog or message box is
// arranged before the action that raises it, because a modal box keeps trigger() from returning
// until it is answered. Bytes meant to stand for the untouched game have to be read before the
// first opening, which rewrites the container.
class OpenGameTest : public ::testing::Test, public WindowFixture {
 protected:
  // The folder is named after the edition, so "ZAR" gives a path ending in "ZAR/"; a second call
  // with the same edition in one test would write into the same folder.
  QString MakeGame(const QString& edition, bool upperCase = false) {
    samplegen::SampleOptions options;
    options.edition = edition;
    options.upperCaseNames = upperCase;
    const QString game = games.File(edition) + QLatin1Char('/');
    samplegen::WriteSampleGame(game, options);
    return game;
  }

  // Pending events are run before returning, so callers can check the outcome at once. A disabled
  // action ignores trigger(), so a test has to check that something happened.
  void Trigger(MainWindow& window, Action action) {
    window.Actions()->Get(action)->trigger();
    QApplication::processEvents();
  }

  // The choice is arranged first because the folder dialog runs inside the trigger. Nothing is
  // asserted here: callers check GameOpen themselves. They pass an empty resolution for ZAR and
  // for a second opening.
  void OpenThroughWindow(MainWindow& window, const QString& game, const QString& resolution) {
    ChooseInNextFolderDialog(&window, game, resolution);
    Trigger(window, Action::OpenGame);
  }

  // Panels are found by object name, "statusPanel2" for panel 2. The label has to exist, as
  // findChild gives null for an unknown name.
  QString StatusText(MainWindow& window, int panel) {
    return window.findChild<QLabel*>(QStringLiteral("statusPanel%1").arg(panel))->text();
  }

  // The upper-case game is asked for with the same spelling as the others, so finding the real
  // file name is left to ResolveIn.
  QByteArray Bytes(const QString& game, const QString& relative) {
    return ReadAll(ResolveIn(game, relative));
  }

  // GoogleTest builds a new fixture object for each test, so games made by one test are not seen
  // by the next.
  TempFolder games;
};

// One row of the opening test. The container is a path relative to the game folder, and canvas is
// the exact text expected in status panel 2.
struct OpenCase {
  const char* edition;
  const char* resolution;
  const char* container;
  const char* canvas;
  bool upperCase;
  // GoogleTest finds this by argument type and prints "ORNLow" where it would otherwise dump raw
  // bytes.
  friend void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.edition << c.resolution; }
};

class OpenEachEdition : public OpenGameTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenEachEdition, FirstOpeningKeepsCopiesAndWritesTheStateFile) {
  const OpenCase& c = GetParam();
  const QString game = MakeGame(QString::fromLatin1(c.edition), c.upperCase);
  const QString container = QString::fromLatin1(c.container);
  // Has to come before the opening: afterwards the container differs, and the copy could no longer
  // be compared with the original.
  const QByteArray originalContainer = Bytes(game, container);
  const QByteArray originalPalette = Bytes(game, kPalette);

  auto window = ShowWindow();
  OpenThroughWindow(*window, game, QString::fromLatin1(c.resolution));

  ASSERT_TRUE(app.Game.GameOpen);
  EXPECT_EQ(app.Game.CurrentSlot, kBackgroundSlot);
  EXPECT_EQ(StatusText(*window, 2), QString::fromLatin1(c.canvas));
  // The Low and High cases read different containers, but both are compared with the same copy
  // name.
  EXPECT_EQ(Bytes(game, kContainerCopy), originalContainer);
  EXPECT_EQ(Bytes(game, kPaletteCopy), originalPalette);
  EXPECT_EQ(ReadSetting(app, app.Game.GameFolder), QStringLiteral("True"));
  const QByteArray state = Bytes(game, kState);
  // Stops the test on a wrong size, because mid() shortens a slice that runs past the end: with an
  // empty file, the two slices compared last would both be empty and so equal.
  ASSERT_EQ(state.size(), 1039);
  // Offsets count from 0: bytes 5 to 12 are zero after the first opening, and the pair at 3 and 4
  // is repeated at 13 and 14.
  EXPECT_EQ(state.mid(5, 8), QByteArray(8, '\0'));
  EXPECT_EQ(state.mid(3, 2), state.mid(13, 2));

  // This slot is filled and its mode button enabled for ZAR; for ORN the buffer stays empty and
  // the button disabled.
  const bool net = QLatin1String(c.edition) == QLatin1String("ZAR");
  EXPECT_EQ(app.Commands().ModeAt(kRizEzeziLogoSlot).ButtonEnabled, net);
  EXPECT_EQ(app.Buffer(kRizEzeziLogoSlot).IsEmpty(), !net);
  EXPECT_TRUE(window->Actions()->Get(Action::RestoreGame)->isEnabled());

  // A second opening reads the state file, not the other pictures.
  Trigger(*window, Action::CloseGame);
  ASSERT_FALSE(app.Game.GameOpen);
  OpenThroughWindow(*window, game, {});
  ASSERT_TRUE(app.Game.GameOpen);
  EXPECT_TRUE(app.Buffer(kScratchSlot).IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Editions, OpenEachEdition,
    ::testing::Values(OpenCase{"ORN", "Low", "data/gfx/res/guimain.rx", "800 x 600", false},
                      OpenCase{"ORN", "High", "data/gfx/res/guimainh.rx", "1024 x 768", false},
                      OpenCase{"ZAR", "", "data/gfx/res/guimain.rx", "800 x 600", false},
                      OpenCase{"ZAR", "", "data/gfx/res/guimain.rx", "800 x 600", true}),
    [](const ::testing::TestParamInfo<OpenCase>& param) {
      // Test names must be unique within the suite. The two ZAR rows differ just in upperCase, so
      // the suffix separates "ZAR" from "ZARUpperCase".
      return std::string(param.param.edition) + param.param.resolution +
             (param.param.upperCase ? "UpperCase" : "");
    });

TEST_F(OpenGameTest, CancelToTheSaveQuestionKeepsTheGameOpen) {
  const QString game = MakeGame(QStringLiteral("ORN"));
  auto window = ShowWindow();
  OpenThroughWindow(*window, game, QStringLiteral("Low"));
  ASSERT_TRUE(app.Game.GameOpen);
  // A slot that is changed and not from the game counts as unsaved. The flags are set once, so
  // each later round relies on Cancel having left them alone.
  app.Game.PictureChanged[kLeftDecorationSlot] = true;
  app.Game.FromGame[kLeftDecorationSlot] = false;

  // The close box stands where no action is.
  const std::pair<const char*, std::optional<Action>> ways[] = {{"Close Game", Action::CloseGame},
                                                                {"Open Game", Action::OpenGame},
                                                                {"Exit", Action::Exit},
                                                                {"close box", std::nullopt}};
  for (const auto& [name, action] : ways) {
    // A fresh record each round, so that a box seen in an earlier round cannot pass for this one.
    SeenBox seen;
    AnswerNextBox(window.get(), QMessageBox::Cancel, &seen);
    if (!action) {
      window->close();
      QApplication::processEvents();
    } else {
      Trigger(*window, *action);
    }
    EXPECT_TRUE(seen.shown) << name;
    EXPECT_EQ(seen.text, app.Language[TextId::UnsavedStyle]) << name;
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << name;
    EXPECT_TRUE(app.Game.GameOpen) << name;
    EXPECT_TRUE(window->isVisible()) << name;
  }
}

TEST_F(OpenGameTest, RestorePutsTheGameFilesBackAndForgetsTheGame) {
  const QString game = MakeGame(QStringLiteral("ZAR"));
  const QByteArray container = Bytes(game, kLowContainer);
  const QByteArray palette = Bytes(game, kPalette);
  auto window = ShowWindow();
  OpenThroughWindow(*window, game, {});
  ASSERT_TRUE(app.Game.GameOpen);
  // Copied because the path is needed as the setting's name after the restore has closed the game.
  const QString gameFolder = app.Game.GameFolder;
  // Restore asks first, saying that unsaved changes go too, with No as the default answer;
  // it asks nothing else, as the style no longer belongs to the restored files.
  app.Game.PictureChanged[kLogoSlot] = true;
  app.Game.FromGame[kLogoSlot] = false;

  SeenBox question;
  AnswerNextBox(window.get(), QMessageBox::No, &question);
  Trigger(*window, Action::RestoreGame);
  ASSERT_TRUE(question.shown);
  EXPECT_EQ(question.message, app.Language[TextId::RestoreGameQuestion]);
  EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(question.defaultButton, QMessageBox::No);
  EXPECT_TRUE(app.Game.GameOpen);
  // Shows that opening had changed the container and that No left it so; without this, the
  // comparison after Yes would also pass if nothing had ever been rewritten.
  EXPECT_NE(Bytes(game, kLowContainer), container);

  AnswerNextBox(window.get(), QMessageBox::Yes, &question);
  Trigger(*window, Action::RestoreGame);

  EXPECT_FALSE(app.Game.GameOpen);
  EXPECT_EQ(Bytes(game, kLowContainer), container);
  EXPECT_EQ(Bytes(game, kPalette), palette);
  for (const char* name : {"MNX.dat", "data/gfx/res/RollBack.mnx", "data/gfx/RollBack.mnx"}) {
    EXPECT_FALSE(FileExists(ResolveIn(game, QString::fromLatin1(name)))) << name;
  }
  // Opening stores "True" under the game's folder; after a restore the entry reads as empty.
  EXPECT_TRUE(ReadSetting(app, gameFolder).isEmpty());
}

// The title names the open game and marks unsaved changes; a save says so in the status bar.
TEST_F(OpenGameTest, TheTitleNamesTheGameAndShowsUnsavedChanges) {
  const QString game = MakeGame(QStringLiteral("ZAR"));
  auto window = ShowWindow();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Qor Style Editor"));
  OpenThroughWindow(*window, game, {});
  ASSERT_TRUE(app.Game.GameOpen);
  // Qt keeps the [*] placeholder in windowTitle() and draws the mark in its place while the window
  // is modified, so the mark itself is checked through isWindowModified().
  EXPECT_EQ(window->windowTitle(), QStringLiteral("ZAR[*] - Qor Style Editor"));
  EXPECT_FALSE(window->isWindowModified());

  Trigger(*window, Action::ClearPicture);
  EXPECT_TRUE(window->isWindowModified());

  Trigger(*window, Action::SaveToGame);
  EXPECT_FALSE(window->isWindowModified());
  EXPECT_EQ(window->statusBar()->currentMessage(), app.Language[TextId::StyleSaved]);

  // No answer is arranged here: the save has just cleared the changes, so closing has nothing to
  // ask.
  Trigger(*window, Action::CloseGame);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Qor Style Editor"));
  EXPECT_FALSE(window->isWindowModified());
}

// The busy text hides the view while a blend or the preview is built; the keyboard focus
// comes back to the view, not to the zoom box the hiding passed it to.
TEST_F(OpenGameTest, FocusReturnsToTheViewAfterABlendAndThePreview) {
  const QString game = MakeGame(QStringLiteral("ORN"));
  auto window = ShowWindow();
  OpenThroughWindow(*window, game, QStringLiteral("Low"));
  ASSERT_TRUE(app.Game.GameOpen);
  // focusWidget() gives null while no window of the application is active.
  QApplication::setActiveWindow(window.get());
  window->FocusSelection();
  QApplication::processEvents();
  // A child of the view holding the focus counts as well; no focus at all does not.
  const auto inView = [&] {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == window->View() || window->View()->isAncestorOf(focus));
  };
  ASSERT_TRUE(inView()) << (QApplication::focusWidget()
                                ? QApplication::focusWidget()->objectName().toStdString()
                                : std::string("none"));

  // An edit offers the blend.
  Trigger(*window, Action::ClearPicture);
  window->FocusSelection();
  ASSERT_TRUE(inView());
  Trigger(*window, Action::BlendColourPalettes);
  // Proves that the blend ran; otherwise the focus check after it would pass without having tested
  // anything.
  ASSERT_FALSE(app.Game.BlendNeeded);
  EXPECT_TRUE(inView()) << QApplication::focusWidget()->objectName().toStdString();

  window->Actions()->ModeButton(EditorMode::Preview)->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(app.Game.PreviewActive);
  EXPECT_TRUE(inView()) << QApplication::focusWidget()->objectName().toStdString();
}

// Whatever mode button is pressed, and while the button text dialog is up, at most one mode
// button shows pressed.
TEST_F(OpenGameTest, NeverTwoModeButtonsArePressed) {
  const QString game = MakeGame(QStringLiteral("ZAR"));
  auto window = ShowWindow();
  OpenThroughWindow(*window, game, {});
  ASSERT_TRUE(app.Game.GameOpen);
  const auto pressed = [&] {
    int count = 0;
    for (int n = 1; n <= kModeCount; ++n)
      count += window->Actions()->ModeButton(Mode(n))->isChecked();
    return count;
  };
  int mostWhileModal = 0;
  int modals = 0;
  QTimer watch;
  watch.setInterval(5);
  // A mode button that opens a dialog blocks in trigger(), but the dialog's own event loop still
  // runs this timer. The tick counts the pressed buttons while the dialog is up, then rejects it
  // so the loop below can go on.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      mostWhileModal = std::max(mostWhileModal, pressed());
      ++modals;
      modal->reject();
    }
  });
  watch.start();
  // The order covers changing modes, coming back to one (8, 9, 8) and pressing the same button
  // twice running (1, 1 and 9, 9). Buttons that are hidden or disabled at that moment are skipped.
  for (const int n : {2, 8, 9, 8, 1, 1, 7, 9, 9}) {
    SCOPED_TRACE(n);
    QAction* button = window->Actions()->ModeButton(Mode(n));
    if (!button->isVisible() || !button->isEnabled()) continue;
    button->trigger();
    QApplication::processEvents();
    EXPECT_EQ(pressed(), 1);
  }
  // Makes sure the timer really met dialogs, so that the maximum below rests on real counts.
  EXPECT_GE(modals, 2);
  EXPECT_EQ(mostWhileModal, 1);
}

// Ctrl+Z takes a loaded picture back, byte for byte, and Ctrl+Shift+Z and Ctrl+Y bring it
// again; the Edit menu names the step.
TEST_F(OpenGameTest, UndoAndRedoALoadedPictureWithTheKeys) {
  const QString game = MakeGame(QStringLiteral("ZAR"));
  QImage photo(900, 700, QImage::Format_RGB32);
  for (int y = 0; y < photo.height(); ++y) {
    // Red and green start again every 256 pixels: the pixel at x 300, y 520 gets red 44, green 8
    // and blue 60.
    for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x % 256, y % 256, 60));
  }
  const QString path = games.File(QStringLiteral("photo.png"));
  ASSERT_TRUE(photo.save(path));
  auto window = ShowWindow();
  OpenThroughWindow(*window, game, {});
  ASSERT_TRUE(app.Game.GameOpen);
  QApplication::setActiveWindow(window.get());
  // Joins what undo has to bring back into one byte string: the pixels, the palette, the slot's
  // record and the changed and from-game flags of every slot. Two states are then compared with a
  // single ==.
  const auto slotBytes = [&] {
    const PictureBuffer& picture = app.Buffer(kBackgroundSlot);
    QByteArray bytes(reinterpret_cast<const char*>(picture.Bits()),
                     static_cast<qsizetype>(picture.ImageSize()));
    bytes += QByteArray(reinterpret_cast<const char*>(app.Palette(kBackgroundSlot).Entries.data()),
                        sizeof(ColourEntry) * kPaletteSize);
    PictureSlot record = app.Slot(kBackgroundSlot);
    // Zeroed in a local copy, so a different scroll position does not count as a difference and
    // the real slot stays untouched.
    record.ScrollX = record.ScrollY = record.ScrollSet = 0;
    bytes += QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
    for (const bool flag : app.Game.PictureChanged) bytes += char(flag);
    for (const bool flag : app.Game.FromGame) bytes += char(flag);
    return bytes;
  };
  const QByteArray before = slotBytes();
  QAction* undo = window->Actions()->Get(Action::Undo);
  EXPECT_FALSE(undo->isEnabled());

  // Emits the view's signal directly, standing in for a file dropped on it.
  Q_EMIT window->View()->PictureDropped(path);
  QApplication::processEvents();
  const QByteArray loaded = slotBytes();
  ASSERT_NE(loaded, before);
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_EQ(undo->text(), QStringLiteral("&Undo \"Load Picture from file\""));
  EXPECT_EQ(undo->toolTip(), QStringLiteral("Undo \"Load Picture from file\""));
  EXPECT_TRUE(window->isWindowModified());

  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(slotBytes(), before);
  EXPECT_FALSE(undo->isEnabled());
  // Back at the opening's clean point: nothing is unsaved.
  EXPECT_FALSE(window->isWindowModified());
  // The keys go back and forth between the two states, so each redo starts from a proven undo:
  // loaded, before, loaded again with Ctrl+Y.
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(slotBytes(), loaded);
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(slotBytes(), before);
  QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(slotBytes(), loaded);
  EXPECT_TRUE(app.Game.BlendNeeded);
}

TEST_F(OpenGameTest, RestoreWithAMissingCopyChangesNothingAndSaysSo) {
  const QString game = MakeGame(QStringLiteral("ORN"));
  auto window = ShowWindow();
  OpenThroughWindow(*window, game, QStringLiteral("High"));
  ASSERT_TRUE(app.Game.GameOpen);
  // Read after the opening, unlike in the other restore test: a failed restore must leave the
  // files as they were just before it, not as the game shipped them.
  const QByteArray container = Bytes(game, kHighContainer);
  const QByteArray palette = Bytes(game, kPalette);
  // Can be removed only now, since the opening is what makes the copy.
  QFile::remove(ResolveIn(game, kPaletteCopy));

  SeenBox question;
  SeenBox seen;
  // Two boxes come in turn: the restore question, then the error message.
  AnswerNextBoxes(window.get(), {{QMessageBox::Yes, &question}, {QMessageBox::Ok, &seen}});
  Trigger(*window, Action::RestoreGame);

  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  // The container's copy is still there, so this fails if the restore puts one file back before
  // finding that the other copy is gone.
  EXPECT_EQ(Bytes(game, kHighContainer), container);
  EXPECT_EQ(Bytes(game, kPalette), palette);
  // The state file and the remaining copy must survive the failed attempt.
  EXPECT_TRUE(FileExists(ResolveIn(game, kState)));
  EXPECT_TRUE(FileExists(ResolveIn(game, kContainerCopy)));
}

}  // namespace
}  // namespace qor::test
