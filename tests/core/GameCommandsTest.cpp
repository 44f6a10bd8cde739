/*
 * Runs the game commands (opening, closing, saving, restoring, exiting) against generated sample
 * games and checks three things: the files on disk, the state in app, and what the user was shown.
 * MakeGame writes a game folder, Open leads the editor through opening it, and the scripted ui
 * queues answers and records messages, busy texts and dialogs. A first opening keeps copies of the
 * container and palette, rewrites the container and writes MNX.dat; later openings rely on that
 * file, and a restore undoes it all. The ui's records pile up over a test, so a test clears them
 * before the step it wants to judge.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtEndian>
#include <functional>

#include "GameFixture.h"
#include "app/PictureCommands.h"
#include "engine/Colours.h"
#include "engine/PictureBuffers.h"
#include "samplegen/GameFiles.h"

namespace qor {
namespace {

using test::GameFixture;
using test::kContainerCopy;
using test::kHighContainer;
using test::kLowContainer;
using test::kPalette;
using test::kPaletteCopy;
using test::Patch;
using test::TemporaryFiles;

// Every file below the folder whose name marks it as a leftover temporary file.
class GameCommandsTest : public GameFixture {
 protected:
  // The editor holds a change the game does not have yet.
  void ChangePicture(int slot) {
    // Only flags change here, not pixels or files, so a test can still compare the container byte
    // for byte afterwards. Flag 0 is raised together with the slot's own.
    app.Game.PictureChanged[static_cast<std::size_t>(slot)] = true;
    app.Game.PictureChanged[0] = true;
    app.Game.FromGame[static_cast<std::size_t>(slot)] = false;
  }
};

TEST_F(GameCommandsTest, FirstOpeningKeepsCopiesAndWritesTheStateFile) {
  struct Case {
    const char* edition;
    const char* resolution;
    QString container;
    std::uint8_t editionByte;
    std::uint8_t resolutionByte;
  };
  // The last two columns are the bytes expected in MNX.dat: edition at offset 0, resolution at
  // offset 2. ZAR is opened with no resolution and expects 0 there, the same as Low.
  const Case cases[] = {
      {"ORN", "Low", kLowContainer, 0, 0},
      {"ORN", "High", kHighContainer, 0, 1},
      {"ZAR", "", kLowContainer, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + c.resolution);
    const QString edition = QString::fromLatin1(c.edition);
    // The folder is named after edition and resolution (ORNLow, ORNHigh, ZAR), so each case starts
    // from a game that was never opened.
    const QString folder =
        MakeGame(edition, false, false, edition + QString::fromLatin1(c.resolution));
    // Read before the opening, because preparing rewrites the container; the copies are compared
    // with these bytes further down.
    const QByteArray container = Bytes(folder, c.container);
    const QByteArray palette = Bytes(folder, kPalette);
    ui.busy.clear();

    Open(folder, QString::fromLatin1(c.resolution));

    ASSERT_TRUE(ui.messages.empty()) << ui.messages.front().text.toStdString();
    ASSERT_TRUE(app.Game.GameOpen);
    EXPECT_FALSE(app.Game.FirstOpen);
    EXPECT_FALSE(ui.busyShown);
    // Two busy texts in this order mark a first opening. A later one shows the opening text alone,
    // which other tests use to tell the two apart.
    EXPECT_EQ(ui.busy, QStringList({app.Language[TextId::BusyPreparing],
                                    app.Language[TextId::BusyOpening]}));
    EXPECT_TRUE(app.Commands().IsAvailable(Action::RestoreGame));
    EXPECT_EQ(app.Game.ContainerPath, folder + c.container);

    EXPECT_EQ(Bytes(folder, kContainerCopy), container);
    EXPECT_EQ(Bytes(folder, kPaletteCopy), palette);
    EXPECT_NE(Bytes(folder, c.container), container) << "preparing rewrites remapped pictures";
    EXPECT_EQ(Marker(folder), QStringLiteral("True"));

    const QByteArray state = Bytes(folder, QStringLiteral("MNX.dat"));
    // The layout adds up to 15 + 4 * 256 = 1039 bytes: edition, remapped and resolution bytes, a
    // two-byte check value at 3, eight slot flags at 5 to 12, the check value again at 13, and
    // from 15 on a 32-bit count for each palette colour.
    ASSERT_EQ(state.size(), 1039);
    EXPECT_EQ(static_cast<std::uint8_t>(state[0]), c.editionByte);
    EXPECT_EQ(static_cast<std::uint8_t>(state[1]), 1) << "the sample game needs remapping";
    EXPECT_EQ(static_cast<std::uint8_t>(state[2]), c.resolutionByte);
    EXPECT_EQ(state.mid(5, 8), QByteArray(8, '\0'));
    // The check value is stored twice and both must agree; an opening refuses a file where they
    // differ.
    EXPECT_EQ(state.mid(3, 2), state.mid(13, 2));
    const auto check = qFromLittleEndian<std::int16_t>(state.constData() + 3);
    EXPECT_GE(check, 0);
    EXPECT_LT(check, 32000);
    std::int64_t counted = 0;
    for (int k = 0; k < 256; ++k) {
      // Counts are little-endian and follow the palette order: colour 0 at offset 15, colour 255
      // at 15 + 1020 = 1035, ending exactly at the file's end.
      const auto count = qFromLittleEndian<std::int32_t>(state.constData() + 15 + 4 * k);
      EXPECT_EQ(count, app.BasePalette()[k].Count) << k;
      counted += count;
    }
    // Without this, a file full of zeros beside an uncounted palette would pass the comparison
    // above.
    EXPECT_GT(counted, 0);

    // Slot 7 has a picture in the ZAR edition only, so for ORN its buffer has to stay empty.
    const int lastSlot = edition == kEditionZar ? 7 : 6;
    for (int slot = 1; slot <= 7; ++slot) {
      EXPECT_EQ(app.Buffer(slot).IsEmpty(), slot > lastSlot) << slot;
    }
    EXPECT_EQ(app.Slot(kMousepointerSlot).EntryIndex, 0);
    EXPECT_EQ(app.Slot(kBackgroundSlot).EntryIndex, 1);
    if (edition == kEditionZar) {
      EXPECT_EQ(app.Slot(kRizEzeziLogoSlot).EntryIndex, 16);
    }
    EXPECT_EQ(app.Game.CurrentSlot, kBackgroundSlot);

    CloseGameCommand(app);
    EXPECT_FALSE(app.Game.GameOpen);
  }
  // Looks below the parent of all the case folders, so one check after the loop covers the three
  // openings.
  EXPECT_TRUE(TemporaryFiles(games.Path()).isEmpty());
}

TEST_F(GameCommandsTest, TransparentPixelsShowInTheColourOfTheSetting) {
  const QString folder = MakeGame(QStringLiteral("ZAR"));
  struct Case {
    const char* setting;
    PackedColour expected;
  };
  // 65280 is 255 * 256, which is full green with no red or blue. The word is not a number, so the
  // default colour has to appear instead of an error or black.
  const Case cases[] = {
      {"65280", PackColour(0, 255, 0)},
      {"grey", PackColour(128, 128, 192)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    // The setting has to be written before the opening, which puts the colour into entry 0 of the
    // base palette. Both cases share one folder, so the first goes through a first opening and the
    // second through a later one.
    WriteSetting(app, kDisplayTransparentKey, QString::fromLatin1(c.setting));
    Open(folder);
    ASSERT_TRUE(app.Game.GameOpen);
    EXPECT_EQ(app.BasePalette()[0].Colour, c.expected);
    CloseGameCommand(app);
  }
}

// The picture colour panel counts the pictures whose mode button shows; the one beside it
// every picture the game keeps.
TEST_F(GameCommandsTest, OpeningCountsTheColoursOfTheShownPictures) {
  Open(MakeGame(QStringLiteral("ZAR")));
  ASSERT_TRUE(app.Game.GameOpen);
  // Indexed by slot, with slots 1, 2, 4, 5 and 7 shown. The two status texts are then recomputed
  // with this set and with the full set.
  const SlotFlags shown{false, true, true, false, true, true, false, true, false};
  EXPECT_EQ(ShownSlots(app), shown);
  EXPECT_EQ(app.StatusText[12], QString::number(CountPictureColours(app, 1, false, shown)));
  EXPECT_EQ(app.StatusText[13], QString::number(CountPictureColours(app, 0, false, kEverySlot)));
}

TEST_F(GameCommandsTest, OnlyTheChosenContainerIsCopied) {
  const QString folder = MakeGame(QStringLiteral("ORN"));
  const QByteArray high = Bytes(folder, kHighContainer);
  Open(folder, QStringLiteral("Low"));
  ASSERT_TRUE(app.Game.GameOpen);
  EXPECT_EQ(Bytes(folder, kHighContainer), high);
  // The copy has the same name whichever container was chosen, so its contents are what tells that
  // the low one was taken.
  EXPECT_NE(Bytes(folder, kContainerCopy), high);
}

TEST_F(GameCommandsTest, LaterOpeningsReadTheStateFileInsteadOfOtherPictures) {
  const QString folder = MakeGame(QStringLiteral("ZAR"));
  Open(folder);
  ASSERT_TRUE(app.Game.GameOpen);
  // Copied out by value, because the next opening fills the same base palette again.
  const std::array<std::int32_t, 256> counts = [&] {
    std::array<std::int32_t, 256> c{};
    for (int k = 0; k < 256; ++k) c[static_cast<std::size_t>(k)] = app.BasePalette()[k].Count;
    return c;
  }();
  // Slots 2 and 8 hold what an earlier save wrote.
  Patch(StateFilePath(folder), 6, QByteArray("\1", 1));
  // The flag of slot n is at offset 4 + n, which gives 6 for slot 2 and 12 for slot 8.
  Patch(StateFilePath(folder), 12, QByteArray("\1", 1));
  // Taken after the patches, so the comparison at the end shows that a later opening rewrites
  // neither the state file nor the container.
  const QByteArray state = Bytes(folder, QStringLiteral("MNX.dat"));
  const QByteArray container = Bytes(folder, kLowContainer);
  ui.busy.clear();

  Open(folder);

  ASSERT_TRUE(ui.messages.empty());
  ASSERT_TRUE(app.Game.GameOpen);
  EXPECT_EQ(ui.busy, QStringList({app.Language[TextId::BusyOpening]}));
  EXPECT_TRUE(app.Buffer(kScratchSlot).IsEmpty()) << "no picture from entry 24 on was read";
  EXPECT_TRUE(app.Game.GameRemapped);
  // Flag 0 is expected along with 2 and 8 although the file has no byte for it: the opening
  // derives it from the others.
  const SlotFlags modified{true, false, true, false, false, false, false, false, true};
  EXPECT_EQ(app.Game.GameModified, modified);
  for (int k = 0; k < 256; ++k) {
    // Reading the editable pictures recounts nothing in the base palette.
    EXPECT_EQ(app.BasePalette()[k].Count, counts[static_cast<std::size_t>(k)]) << k;
  }
  EXPECT_EQ(Bytes(folder, QStringLiteral("MNX.dat")), state);
  EXPECT_EQ(Bytes(folder, kLowContainer), container);
  EXPECT_FALSE(app.Buffer(kRizEzeziLogoSlot).IsEmpty());
}

TEST_F(GameCommandsTest, AnInvalidStateFileRefusesTheOpening) {
  struct Case {
    const char* name;
    int offset;
    QByteArray bytes;
    TextId message;
  };
  // The first case overwrites the second check value with FF 7F, or 32767 in little-endian order.
  // Real check values stay below 32000, so it can't match the first one by chance. The second case
  // leaves the check values equal and contradicts the edition instead, which has a message of its
  // own.
  const Case cases[] = {
      {"check values differ", 13, QByteArray("\xFF\x7F", 2), TextId::OpenFailed},
      {"second-edition byte in a first-edition game", 0, QByteArray("\1", 1),
       TextId::StateFileInvalid},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder =
        MakeGame(QStringLiteral("ORN"), false, false, QStringLiteral("game%1").arg(n++));
    // This opening writes a valid state file, so the patch below damages one thing only.
    Open(folder);
    ASSERT_TRUE(app.Game.GameOpen);
    Patch(StateFilePath(folder), c.offset, c.bytes);
    const QByteArray state = Bytes(folder, QStringLiteral("MNX.dat"));
    ui.messages.clear();
    // Answers are used in the order they are queued: Ok for the refusal, No for the offer to
    // restore.
    ui.Answer(MessageResult::Ok);
    ui.Answer(MessageResult::No);

    Open(folder);

    EXPECT_FALSE(app.Game.GameOpen);
    EXPECT_FALSE(ui.busyShown);
    // The refusal, then the offer to put the originals back, declined.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, app.Language[c.message]);
    EXPECT_EQ(ui.messages[0].style, MessageStyle::Critical);
    EXPECT_EQ(ui.messages[1].text, app.Language[TextId::RestoreDamagedGame]);
    // Declining leaves the marker, the damaged state file and both copies in place, so the
    // originals can still be put back later.
    EXPECT_EQ(Marker(folder), QStringLiteral("True"));
    EXPECT_EQ(Bytes(folder, QStringLiteral("MNX.dat")), state);
    EXPECT_TRUE(Exists(folder, kContainerCopy));
    EXPECT_TRUE(Exists(folder, kPaletteCopy));
    EXPECT_TRUE(app.Buffer(kBackgroundSlot).IsEmpty());
  }
}

TEST_F(GameCommandsTest, AnUnreadablePaletteRefusesTheOpening) {
  const QString folder = MakeGame(QStringLiteral("ZAR"));
  Patch(GameFile(folder, kPalette), 0, "MROF");
  Open(folder);
  EXPECT_FALSE(app.Game.GameOpen);
  EXPECT_FALSE(ui.busyShown);
  // Only the refusal appears. Nothing had been copied yet, and the offer to put originals back
  // does not follow as it does for a damaged state file.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ShownMessage(TextId::OpenFailed, MessageStyle::Critical));
  EXPECT_FALSE(Exists(folder, kContainerCopy));
}

TEST_F(GameCommandsTest, AFailedCopyClosesAndShowsTheErrorBox) {
  const QString folder = MakeGame(QStringLiteral("ORN"));
  // A folder where the container's copy goes: the folder check does not see a file there.
  ASSERT_TRUE(QDir().mkpath(GameFile(folder, kContainerCopy)));
  Open(folder);
  EXPECT_FALSE(app.Game.GameOpen);
  EXPECT_FALSE(ui.busyShown);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ShownError(QStringLiteral("frmStyleEditor_mnuFileOpen")));
  // With no marker and no state file, the folder still counts as never opened, so a half-finished
  // preparation is not taken for a complete one.
  EXPECT_TRUE(Marker(folder).isEmpty());
  EXPECT_FALSE(Exists(folder, QStringLiteral("MNX.dat")));
  EXPECT_TRUE(TemporaryFiles(folder).isEmpty());
}

TEST_F(GameCommandsTest, CancellingTheFolderDialogKeepsThePreviousFolder) {
  const QString folder = MakeGame(QStringLiteral("ZAR"));
  Open(folder);
  ASSERT_TRUE(app.Game.GameOpen);
  ui.cancel = true;
  OpenGame(app);
  // One dialog from the first opening and one from the cancelled call. The open game is closed
  // before the dialog appears, so cancelling leaves no game open and only the folder is
  // remembered.
  EXPECT_EQ(ui.dialogs, 2);
  EXPECT_FALSE(app.Game.GameOpen);
  EXPECT_EQ(app.Game.GameFolder, folder);
  EXPECT_TRUE(app.Buffer(kBackgroundSlot).IsEmpty());
}

TEST_F(GameCommandsTest, CancelToTheSaveQuestionKeepsTheGameOpen) {
  struct Case {
    const char* name;
    std::function<bool(AppState&)> command;  // whether the window may close
  };
  // Close Game and Open Game have no result, so their lambdas return false to fit the shared
  // check; for those two the open game and the single message are the real test. The other two
  // report whether the window may close.
  const Case cases[] = {
      {"Close Game",
       [](AppState& a) {
         CloseGameCommand(a);
         return false;
       }},
      {"Open Game",
       [](AppState& a) {
         OpenGame(a);
         return false;
       }},
      {"Exit", [](AppState& a) { return ExitProgram(a); }},
      {"close box", [](AppState& a) { return QueryCloseWindow(a); }},
  };
  const QString folder = MakeGame(QStringLiteral("ORN"));
  Open(folder);
  ASSERT_TRUE(app.Game.GameOpen);
  ChangePicture(kLogoSlot);
  const QByteArray container = Bytes(folder, kLowContainer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    ui.Answer(MessageResult::Cancel);
    EXPECT_FALSE(c.command(app));
    EXPECT_TRUE(app.Game.GameOpen);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ShownMessage(TextId::UnsavedStyle, MessageStyle::ExclamationYesNoCancel));
    EXPECT_FALSE(app.Buffer(kBackgroundSlot).IsEmpty());
  }
  // Still only the dialog of the first opening: Open Game puts the save question first and goes no
  // further on Cancel.
  EXPECT_EQ(ui.dialogs, 1);
  EXPECT_EQ(ui.windowCloses, 0);

  // No closes without saving.
  ui.messages.clear();
  ui.Answer(MessageResult::No);
  EXPECT_TRUE(ExitProgram(app));
  EXPECT_EQ(ui.windowCloses, 1);
  EXPECT_FALSE(app.Game.GameOpen);
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(Bytes(folder, kLowContainer), container);
}

// An edit that leaves the slot marked as the game's own until the next blend still counts as
// unsaved: closing asks, and after a save it does not.
TEST_F(GameCommandsTest, ClosingAfterAnEditNotYetBlendedAsks) {
  const QString folder = MakeGame(QStringLiteral("ZAR"));
  Open(folder);
  ASSERT_TRUE(app.Game.GameOpen);
  EXPECT_FALSE(app.Game.HasUnsavedStyle());
  ClearPictureCommand(app);
  // The slot still counts as the game's own here, so HasUnsavedStyle can't rely on FromGame alone.
  // The command acts on the current slot, which is the background after an opening.
  ASSERT_TRUE(app.Game.FromGame[kBackgroundSlot]);
  EXPECT_TRUE(app.Game.HasUnsavedStyle());
  ui.messages.clear();
  ui.Answer(MessageResult::Cancel);
  CloseGameCommand(app);
  EXPECT_TRUE(app.Game.GameOpen);
  EXPECT_TRUE(ShownMessage(TextId::UnsavedStyle, MessageStyle::ExclamationYesNoCancel));

  // Possible because Cancel kept the game open; the save has to clear the unsaved state, or the
  // close below would ask again.
  SaveToGame(app);
  EXPECT_FALSE(app.Game.HasUnsavedStyle());
  ui.messages.clear();
  CloseGameCommand(app);
  EXPECT_FALSE(app.Game.GameOpen);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(GameCommandsTest, CloseGameResetsTheGameState) {
  const QString folder = MakeGame(QStringLiteral("ZAR"));
  Open(folder);
  ASSERT_TRUE(app.Game.GameOpen);
  // These values differ from what a closed game holds, so the checks below fail if the reset
  // misses one. GameModified tells what the game's files already contain, not what is unsaved, so
  // filling it must not bring up the save question.
  app.TextTemplate = Dib(10, 10);
  app.Game.ZoomLevel = 150;
  app.Game.GameModified.fill(true);
  const int layouts = ui.layouts;

  CloseGameCommand(app);

  const GameState& game = app.Game;
  EXPECT_TRUE(ui.messages.empty()) << "nothing was changed";
  EXPECT_FALSE(game.GameOpen);
  EXPECT_EQ(game.CurrentSlot, 0);
  EXPECT_EQ(game.ZoomLevel, 100);
  EXPECT_TRUE(game.BlendNeeded);
  EXPECT_FALSE(game.GameRemapped);
  for (const SlotFlags* flags : {&game.PictureChanged, &game.SaveNeeded, &game.GameModified,
                                 &game.ReloadAllowed, &game.FromGame}) {
    EXPECT_EQ(*flags, SlotFlags{});
  }
  for (int n = 0; n < kSlotCount; ++n) {
    EXPECT_TRUE(app.Buffer(n).IsEmpty()) << n;
    // Entry 7 stands for the whole palette of each slot.
    EXPECT_EQ(app.Palette(n)[7].Colour, 0) << n;
    EXPECT_EQ(app.Palette(n)[7].Count, 0) << n;
  }
  EXPECT_TRUE(app.TextTemplate.IsEmpty());
  EXPECT_FALSE(app.Commands().IsAvailable(Action::RestoreGame));
  EXPECT_TRUE(app.Commands().IsAvailable(Action::OpenGame));
  EXPECT_EQ(ui.layouts, layouts + 1);
  EXPECT_EQ(game.GameFolder, folder) << "the folder stays until the next choice";
}

TEST_F(GameCommandsTest, RestorePutsTheGameBackAsItWas) {
  const QString folder = MakeGame(QStringLiteral("ORN"));
  const QByteArray container = Bytes(folder, kHighContainer);
  const QByteArray palette = Bytes(folder, kPalette);
  Open(folder, QStringLiteral("High"));
  ASSERT_TRUE(app.Game.GameOpen);
  // Makes sure that preparing really changed the container; otherwise a restore that did nothing
  // would pass.
  ASSERT_NE(Bytes(folder, kHighContainer), container);
  // An unsaved change is pending on purpose: the restore closes the game and must discard it
  // without asking about saving.
  ChangePicture(kBackgroundSlot);
  const QByteArray edited = Bytes(folder, kHighContainer);

  // The command asks first, saying what goes; No changes nothing.
  ui.Answer(MessageResult::No);
  RestoreGameCommand(app);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ShownMessage(TextId::RestoreGameQuestion, MessageStyle::ExclamationYesNoDefaultNo));
  EXPECT_TRUE(app.Game.GameOpen);
  EXPECT_TRUE(app.Game.PictureChanged[kBackgroundSlot]);
  EXPECT_EQ(Bytes(folder, kHighContainer), edited);
  EXPECT_TRUE(Exists(folder, QStringLiteral("MNX.dat")));

  ui.messages.clear();
  ui.Answer(MessageResult::Yes);
  RestoreGameCommand(app);

  EXPECT_EQ(ui.messages.size(), 1u) << "no save question after a restore";
  EXPECT_FALSE(app.Game.GameOpen);
  EXPECT_EQ(Bytes(folder, kHighContainer), container);
  EXPECT_EQ(Bytes(folder, kPalette), palette);
  EXPECT_FALSE(Exists(folder, QStringLiteral("MNX.dat")));
  EXPECT_FALSE(Exists(folder, kContainerCopy));
  EXPECT_FALSE(Exists(folder, kPaletteCopy));
  // The marker has to go along with the copies and the state file, or the next opening would not
  // prepare the folder afresh.
  EXPECT_TRUE(Marker(folder).isEmpty());
  EXPECT_TRUE(TemporaryFiles(folder).isEmpty());

  // The folder is new to the editor again.
  ui.busy.clear();
  Open(folder, QStringLiteral("High"));
  EXPECT_TRUE(app.Game.GameOpen);
  EXPECT_EQ(ui.busy.front(), app.Language[TextId::BusyPreparing]);
}

TEST_F(GameCommandsTest, RestoreWithoutBothCopiesChangesNothing) {
  for (const QString& missing : {kContainerCopy, kPaletteCopy}) {
    SCOPED_TRACE(missing.toStdString());
    // Each round gets its own folder, so that exactly one copy is missing.
    const QString folder =
        MakeGame(QStringLiteral("ZAR"), false, false,
                 missing == kContainerCopy ? QStringLiteral("a") : QStringLiteral("b"));
    Open(folder);
    ASSERT_TRUE(app.Game.GameOpen);
    ASSERT_TRUE(QFile::remove(GameFile(folder, missing)));
    const QByteArray container = Bytes(folder, kLowContainer);
    const QByteArray palette = Bytes(folder, kPalette);
    const QByteArray state = Bytes(folder, QStringLiteral("MNX.dat"));
    ui.messages.clear();

    // Called directly rather than through RestoreGameCommand, so no question comes first and the
    // one message is the error.
    RestoreGame(app);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ShownError(QStringLiteral("frmStyleEditor_mnuFileRestore")));
    EXPECT_TRUE(app.Game.GameOpen);
    // Neither file may change even though one copy is still there: putting back only the container
    // or only the palette would leave a game made of two states.
    EXPECT_EQ(Bytes(folder, kLowContainer), container);
    EXPECT_EQ(Bytes(folder, kPalette), palette);
    EXPECT_EQ(Bytes(folder, QStringLiteral("MNX.dat")), state);
    EXPECT_TRUE(Exists(folder, missing == kContainerCopy ? kPaletteCopy : kContainerCopy));
    EXPECT_EQ(Marker(folder), QStringLiteral("True"));
    EXPECT_TRUE(TemporaryFiles(folder).isEmpty());
    CloseGameCommand(app);
  }
}

TEST_F(GameCommandsTest, UpperCaseGameOpensAndRestores) {
  const QString folder = MakeGame(QStringLiteral("ORN"), false, true);
  const QByteArray container = Bytes(folder, kLowContainer);
  Open(folder, QStringLiteral("Low"));
  ASSERT_TRUE(ui.messages.empty()) << ui.messages.front().text.toStdString();
  ASSERT_TRUE(app.Game.GameOpen);
  EXPECT_EQ(Bytes(folder, kContainerCopy), container);
  // The lookups ignore case, so the comparison above would pass for any spelling. This one shows
  // that the copy went into the game's existing upper-case folder and not into a second one
  // spelled differently.
  EXPECT_TRUE(GameFile(folder, kContainerCopy).contains(QStringLiteral("/DATA/GFX/RES/")));
  RestoreGame(app);
  EXPECT_EQ(Bytes(folder, kLowContainer), container);
  EXPECT_FALSE(Exists(folder, kContainerCopy));
}

TEST_F(GameCommandsTest, AContainerOfMoreThan256EntriesOpens) {
  const QString folder = MakeGame(QStringLiteral("ZAR"), true);
  Open(folder);
  ASSERT_TRUE(ui.messages.empty()) << ui.messages.front().text.toStdString();
  ASSERT_TRUE(app.Game.GameOpen);
  EXPECT_GT(app.Game.ContainerIndex.size(), 256u);
  // Preparing goes through the entries with the scratch slot, so its index ends on the last one.
  // An entry number held in a single byte would have wrapped round before that.
  EXPECT_EQ(app.Slot(kScratchSlot).EntryIndex,
            static_cast<int>(app.Game.ContainerIndex.size()) - 1);
  const QByteArray state = Bytes(folder, QStringLiteral("MNX.dat"));
  // The size does not grow with the container, because the counts are kept for each palette colour
  // and not for each entry.
  ASSERT_EQ(state.size(), 1039);
  EXPECT_EQ(state.mid(3, 2), state.mid(13, 2));
}

TEST_F(GameCommandsTest, ExitWithoutChangesClosesTheWindow) {
  // No game was opened, so there is nothing to ask about, and both ways of leaving agree to close.
  EXPECT_TRUE(ExitProgram(app));
  EXPECT_EQ(ui.windowCloses, 1);
  EXPECT_TRUE(QueryCloseWindow(app));
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace qor
