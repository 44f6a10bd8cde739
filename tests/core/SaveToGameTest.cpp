/*
 * Runs SaveToGame on a generated game and compares the container, the palette file and the state
 * file on disk with the bytes they held before. The fixture opens a fresh game for each test and
 * takes a snapshot. A test then fakes a blend, may damage a file or a picture, saves, and checks
 * the files, the messages and the flags in app.Game. Two kinds of failure are kept apart: an
 * unusable game file stops the whole save before anything is written, while a single picture that
 * fails is left out and the rest is still saved.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

#include "GameFixture.h"
#include "WriteRefusal.h"
#include "platform/BinaryFile.h"

namespace qor {
namespace {

using test::GameFixture;
using test::kLowContainer;
using test::kPalette;
using test::kState;
using test::RefusedWrites;

// The colour map takes 768 bytes from here, three for each of 256 entries, so it ends at byte 816.
constexpr int kColourMapOffset = 48;

class SaveToGameTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    folder = MakeGame(QStringLiteral("ORN"));
    // The resolution must be Low, because the helpers below read kLowContainer.
    Open(folder, QStringLiteral("Low"));
    ASSERT_TRUE(app.Game.GameOpen);
    ASSERT_TRUE(ui.messages.empty());
    // Taken after opening, so later comparisons show what the test's own steps did to the files.
    Snapshot();
  }

  void Snapshot() {
    container = Bytes(folder, kLowContainer);
    palette = Bytes(folder, kPalette);
    state = Bytes(folder, kState);
  }

  // What a blend that found nothing to change leaves behind.
  void BlendNothing() {
    // Both steps matter: no blend is left to run, and no slot from 1 to 7 is marked as holding a
    // new picture.
    app.Game.BlendNeeded = false;
    for (int n = 1; n <= 7; ++n) app.Game.FromGame[static_cast<std::size_t>(n)] = false;
  }

  // A blend's result in the given slots with every pixel on one entry.
  void FakeBlend(std::initializer_list<int> slots, int entry) {
    // The lambda ignores slot and position, so the whole picture gets one value; the cast to a
    // byte means entry must lie in 0 to 255.
    test::FakeBlend(app, slots,
                    [entry](int, int, int) { return static_cast<std::uint8_t>(entry); });
  }

  // Reads the pixels back from the container on disk, not from the editor's buffers, so it shows
  // what was really written. An entry number outside the index makes at() throw.
  QByteArray EntryPixels(int entry) const {
    const RxEntry& rx = app.Game.ContainerIndex.at(static_cast<std::size_t>(entry));
    BinaryFile file(GameFile(folder, kLowContainer), BinaryFile::Mode::Read);
    return file.ReadAt(rx.PixelOffset(), rx.PixelCount());
  }

  // The colour map the palette file should hold after saving the final palette.
  QByteArray ExpectedColourMap() const {
    QByteArray map;
    for (int k = 0; k < kPaletteSize; ++k) {
      const ColourEntry& blended = app.Palettes[kPreviewSlot][k];
      // A system entry keeps the colour the game's own palette file had; the others take the
      // blended colour.
      const ColourEntry& source = blended.State == EntrySystem ? app.Game.FilePalette[k] : blended;
      map.append(static_cast<char>(source.Red));
      map.append(static_cast<char>(source.Green));
      map.append(static_cast<char>(source.Blue));
    }
    return map;
  }

  // The game files as they were at the last snapshot, all but the one named.
  void ExpectFilesUnchanged(const QString& except = {}) {
    const std::pair<QString, const QByteArray*> files[] = {
        {kLowContainer, &container}, {kPalette, &palette}, {kState, &state}};
    // With no argument all three files are compared. The exception is for a test that has itself
    // cut, removed or replaced one of them.
    for (const auto& [file, bytes] : files) {
      if (file != except) {
        EXPECT_EQ(Bytes(folder, file), *bytes) << file.toStdString();
      }
    }
  }

  QString folder;
  QByteArray container;
  QByteArray palette;
  QByteArray state;
};

TEST_F(SaveToGameTest, NothingChangedSavesNothing) {
  BlendNothing();
  SaveToGame(app);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ShownMessage(TextId::NothingToSave, MessageStyle::Critical));
  EXPECT_FALSE(ui.busyShown);
  ExpectFilesUnchanged();
}

TEST_F(SaveToGameTest, WritesTheBlendedPicturesPaletteAndStateBytes) {
  // Entry 20 is the byte 0x14 expected below. The Logo is not blended, so its pixels, read before
  // the save, must come through unchanged.
  FakeBlend({kBackgroundSlot, kLeftDecorationSlot}, 20);
  const QByteArray logo = EntryPixels(app.Slot(kLogoSlot).EntryIndex);
  // Clears earlier busy texts, so that the list compared below holds just those of this save.
  ui.busy.clear();

  SaveToGame(app);

  // The text after the check is evaluated only when the check fails, so front() is not called on
  // an empty list.
  ASSERT_TRUE(ui.messages.empty()) << ui.messages.front().text.toStdString();
  EXPECT_EQ(ui.busy, QStringList({app.Language[TextId::BusySaving]}));
  EXPECT_FALSE(ui.busyShown);
  for (const int slot : {kBackgroundSlot, kLeftDecorationSlot}) {
    const QByteArray pixels = EntryPixels(app.Slot(slot).EntryIndex);
    EXPECT_EQ(pixels, QByteArray(pixels.size(), '\x14')) << slot;
  }
  EXPECT_EQ(EntryPixels(app.Slot(kLogoSlot).EntryIndex), logo);
  const QByteArray savedPalette = Bytes(folder, kPalette);
  EXPECT_EQ(savedPalette.size(), palette.size());
  EXPECT_EQ(savedPalette.mid(kColourMapOffset, 768), ExpectedColourMap());
  EXPECT_NE(savedPalette, palette);

  const QByteArray saved = Bytes(folder, kState);
  ASSERT_EQ(saved.size(), 1039);
  // The byte for slot n is at 4 + n: slot 1 sets byte 5 and slot 4 sets byte 8. The length 8 is
  // given because the text holds zero bytes, which would otherwise end it early.
  EXPECT_EQ(saved.mid(5, 8), QByteArray("\1\0\0\1\0\0\0\0", 8));
  EXPECT_EQ(saved.left(5), state.left(5));
  EXPECT_EQ(saved.mid(13), state.mid(13));

  const GameState& game = app.Game;
  EXPECT_TRUE(game.FromGame[1] && game.FromGame[4] && game.FromGame[8]);
  EXPECT_FALSE(game.FromGame[3]);
  EXPECT_TRUE(game.GameModified[0] && game.GameModified[1] && game.GameModified[4]);
  EXPECT_FALSE(game.GameModified[3]);
  EXPECT_FALSE(game.ReloadAllowed[1]);
  EXPECT_TRUE(game.ReloadAllowed[3]);
  EXPECT_TRUE(game.SaveNeeded[1]) << "saving keeps the flags for the next save";

  // A second save writes the same bytes again.
  Snapshot();
  // SaveNeeded is still set after the first save, so this one has pictures to write. The new
  // snapshot is needed because the first save changed the files.
  SaveToGame(app);
  ExpectFilesUnchanged();
  EXPECT_TRUE(ui.messages.empty());

  // The game holds the style now: closing asks nothing.
  CloseGameCommand(app);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(app.Game.GameOpen);
}

TEST_F(SaveToGameTest, TextColoursAloneWriteOnlyThePalette) {
  // No slot is blended, so the palette is the one thing to save; the two flags set next announce
  // the changed colours.
  FakeBlend({}, 0);
  app.Game.PictureChanged[kTextColoursFlag] = true;
  app.Game.PictureChanged[0] = true;
  SaveToGame(app);
  ASSERT_TRUE(ui.messages.empty()) << ui.messages.front().text.toStdString();
  EXPECT_EQ(Bytes(folder, kLowContainer), container);
  EXPECT_EQ(Bytes(folder, kPalette).mid(kColourMapOffset, 768), ExpectedColourMap());
  // The state bytes stay zero although the colours were saved; that is recorded in FromGame
  // instead.
  EXPECT_EQ(Bytes(folder, kState).mid(5, 8), QByteArray(8, '\0'));
  EXPECT_TRUE(app.Game.FromGame[kTextColoursFlag]);
}

TEST_F(SaveToGameTest, TheFirstEditionNeverWritesTheNetGamesLogo) {
  FakeBlend({kBackgroundSlot}, 30);
  app.Game.SaveNeeded[kRizEzeziLogoSlot] = true;  // buffer 15 stays empty in this edition
  SaveToGame(app);
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text.toStdString();
  const QByteArray pixels = EntryPixels(app.Slot(kBackgroundSlot).EntryIndex);
  EXPECT_EQ(pixels, QByteArray(pixels.size(), '\x1E'));
}

TEST_F(SaveToGameTest, AGameFileThatCannotBeWrittenStopsTheSaveBeforeAnyWrite) {
  struct Case {
    const char* name;
    QString file;
    bool folderInPlace;  // else the file is just deleted
  };
  const Case cases[] = {
      {"state file deleted", kState, false},
      {"folder in place of the state file", kState, true},
      {"folder in place of the container", kLowContainer, true},
  };
  // One blend serves all cases, because a save stopped before its first write must leave the
  // pictures still waiting to be saved.
  FakeBlend({kBackgroundSlot, kButtonsSlot}, 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = GameFile(folder, c.file);
    const QByteArray original = Bytes(folder, c.file);
    ASSERT_TRUE(QFile::remove(path));
    if (c.folderInPlace) {
      // A folder of the same name makes the path exist while it cannot be opened as a file.
      ASSERT_TRUE(QDir().mkdir(path));
    }
    ui.messages.clear();

    SaveToGame(app);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ShownError(QStringLiteral("frmStydleEditor_mnuFileSave")));
    // The busy notice must come down on the failing path too.
    EXPECT_FALSE(ui.busyShown);
    ExpectFilesUnchanged(c.file);
    if (c.folderInPlace) {
      // The folder has to go before the file can be written back under its name for the next case.
      ASSERT_TRUE(QDir().rmdir(path));
    }
    samplegen::WriteFile(path, original);
  }
  EXPECT_FALSE(app.Game.GameModified[0]);
}

// Every byte saving writes must land inside its file: a short file, which the write would
// grow, stops the save before any picture is written, as a read-only one does.
TEST_F(SaveToGameTest, AShortOrReadOnlyGameFileStopsTheSaveBeforeAnyWrite) {
  struct Case {
    const char* name;
    QString file;
    qint64 length;  // the file is cut to it; negative: the file is read-only instead
  };
  // Each length is one byte too short: 1038 of 1039 for the state file, and 815 where the colour
  // map ends at 816.
  const Case cases[] = {
      {"state file one byte short", kState, 1038},
      {"palette file ending inside its colour map", kPalette, 815},
      {"container ending inside its last picture", kLowContainer, container.size() - 1},
      {"read-only container", kLowContainer, -1},
      {"read-only palette file", kPalette, -1},
      {"read-only state file", kState, -1},
  };
  FakeBlend({kBackgroundSlot, kButtonsSlot}, 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = GameFile(folder, c.file);
    const QByteArray original = Bytes(folder, c.file);
    // Writes are refused as long as this object lives. It is reset right after the save, since the
    // file could not be put back otherwise.
    std::optional<RefusedWrites> readOnly;
    if (c.length < 0) {
      readOnly.emplace(QStringList{path});
    } else {
      ASSERT_TRUE(QFile::resize(path, c.length));
    }
    ui.messages.clear();

    SaveToGame(app);

    readOnly.reset();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ShownError(QStringLiteral("frmStydleEditor_mnuFileSave")));
    EXPECT_FALSE(ui.busyShown);
    ExpectFilesUnchanged(c.file);
    // A cut file must keep its cut length; growing it back would mean the save had written to it.
    EXPECT_EQ(Bytes(folder, c.file), c.length < 0 ? original : original.left(c.length));
    samplegen::WriteFile(path, original);
  }
  EXPECT_FALSE(app.Game.GameModified[0]);
}

// A picture SaveImage refuses was not written: the state file and the flags must not say so,
// or closing would not ask to save a style the game does not hold.
TEST_F(SaveToGameTest, APictureThatFailsToBeWrittenStaysUnsaved) {
  // Makes the working picture one pixel narrower than the container entry it should fill.
  const auto wrongSize = [](AppState& a) {
    PictureBuffer& logo = a.Buffer(kLogoSlot + kWorkingOffset);
    logo = Dib(logo.Width() - 1, logo.Height());
  };
  struct Case {
    const char* name;
    std::function<void(AppState&)> breakLogo;
    bool savedBefore;  // an earlier save wrote the Logo
  };
  const Case cases[] = {
      {"picture of another size than its entry", wrongSize, false},
      {"entry the container does not have",
       [](AppState& a) { a.Slot(kLogoSlot + kWorkingOffset).EntryIndex = 100000; }, false},
      {"picture an earlier save wrote", wrongSize, true},
  };
  constexpr int kLogoByte = 4 + kLogoSlot;
  constexpr int kBackgroundByte = 4 + kBackgroundSlot;
  // Read once for all cases, as none of the saves below may change the Logo in the container.
  const QByteArray logo = EntryPixels(app.Slot(kLogoSlot).EntryIndex);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeBlend({kBackgroundSlot, kLogoSlot}, 20);
    if (c.savedBefore) {
      // Fakes the traces of an earlier save, the state byte and the flags, without touching the
      // Logo's pixels.
      samplegen::WriteFile(GameFile(folder, kState),
                           Bytes(folder, kState).replace(kLogoByte, 1, "\1", 1));
      app.Game.GameModified[kLogoSlot] = app.Game.GameModified[0] = true;
    }
    // Comes after the blend, which fills the very buffer that is spoiled here.
    c.breakLogo(app);
    const bool reloadAllowed = app.Game.ReloadAllowed[kLogoSlot];
    ui.messages.clear();

    SaveToGame(app);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ShownError(QStringLiteral("modGraphics_SaveImage")));
    const QByteArray background = EntryPixels(app.Slot(kBackgroundSlot).EntryIndex);
    EXPECT_EQ(background, QByteArray(background.size(), '\x14'));
    // Goes through the Logo's own slot, whose entry number stays valid when a case breaks the one
    // in the working slot.
    EXPECT_EQ(EntryPixels(app.Slot(kLogoSlot).EntryIndex), logo);
    const QByteArray saved = Bytes(folder, kState);
    EXPECT_EQ(saved[kBackgroundByte], 1);
    // The bytes describe this save, which did not write the Logo.
    EXPECT_EQ(saved[kLogoByte], 0);
    const GameState& game = app.Game;
    EXPECT_TRUE(game.FromGame[kBackgroundSlot]);
    EXPECT_FALSE(game.FromGame[kLogoSlot]);
    // Unlike the state byte, this flag keeps what an earlier save set: a failed write neither sets
    // nor clears it.
    EXPECT_EQ(game.GameModified[kLogoSlot], c.savedBefore);
    EXPECT_EQ(game.ReloadAllowed[kLogoSlot], reloadAllowed);

    ui.messages.clear();
    // Cancel keeps the game open, which the next case needs; the question itself proves that the
    // style still counts as unsaved.
    ui.Answer(MessageResult::Cancel);
    EXPECT_FALSE(CloseGame(app));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ShownMessage(TextId::UnsavedStyle, MessageStyle::ExclamationYesNoCancel));
    EXPECT_TRUE(app.Game.GameOpen);
  }
}

}  // namespace
}  // namespace qor
