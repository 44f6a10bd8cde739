/*
 * Checks the container file that holds a game's pictures: building its index, restoring entries
 * into picture slots and saving them back. Each test writes a small generated container and calls
 * PopulateGraphics first, because SetupSlot, RestoreImage and SaveImage rely on the index it
 * fills. SetupSlot then ties a slot to an entry and sizes it, RestoreImage reads the pixels and
 * derives palette counts, canvas colour and changed flags, and SaveImage puts the pixels back in
 * the same place. Failures are followed through the model's error list, whose length shows whether
 * a refusal was silent or reported.
 */
#include <gtest/gtest.h>

#include <QtEndian>

#include "engine/PictureBuffers.h"
#include "gamefiles/SpriteContainer.h"
#include "app/Messages.h"
#include "samplegen/GameFiles.h"
#include "support/TempGame.h"

namespace qor {
namespace {

using samplegen::BuildContainer;
using samplegen::ContainerEntry;

// Pixel values climb from `first` and start again after 40 steps, so with the small starts used
// here they stay below 42. That leaves entries such as 53 and 250 free for tests that need an
// unused value.
ContainerEntry Picture(int w, int h, std::uint8_t first = 0) {
  ContainerEntry entry{true, w, h, 11, -22, {}};
  entry.pixels.resize(static_cast<std::size_t>(w * h));
  for (std::size_t i = 0; i < entry.pixels.size(); ++i) {
    entry.pixels[i] = static_cast<std::uint8_t>(first + i % 40);
  }
  return entry;
}

ContainerEntry Absent() { return ContainerEntry{false, 0, 0, 0, 0, {}}; }

class SpriteContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model.Game.ContainerPath = folder.File(QStringLiteral("guimain.rx"));
    // Every entry gets its own shade of red, so a colour found later names the entry it came from,
    // and a remap onto itself, so pixels arrive unchanged unless a test alters the table.
    for (int k = 0; k < kPaletteSize; ++k) {
      model.BasePalette()[k].SetRgb(static_cast<std::uint8_t>(k), 0, 0);
      model.BasePalette()[k].Remap = static_cast<std::uint8_t>(k);
      model.BasePalette()[k].Map = -1;
    }
  }

  void Write(const QByteArray& bytes) { samplegen::WriteFile(model.Game.ContainerPath, bytes); }
  void Write(const std::vector<ContainerEntry>& entries) { Write(BuildContainer(entries)); }
  QByteArray Container() const { return test::ReadAll(model.Game.ContainerPath); }

  // Reads entry e into slot s as opening does.
  void Read(int slot, int entry) {
    // The slot has to be set up first, since that ties it to the entry RestoreImage reads. The
    // index must already be filled.
    SetupSlot(model, slot, entry);
    ASSERT_TRUE(RestoreImage(model, slot));
  }

  test::TempFolder folder;
  Model model;
};

TEST_F(SpriteContainerTest, AbsentEntriesTakeNoSpace) {
  Write({Picture(10, 10), Absent(), Picture(3, 2)});
  ASSERT_TRUE(PopulateGraphics(model));
  // The index lists only entries that are present, so the third entry of the file has index 1.
  ASSERT_EQ(model.Game.ContainerIndex.size(), 2u);
  const RxEntry& second = model.Game.ContainerIndex[1];
  // 4 bytes of count, one presence byte for each of the 3 entries, then the first record with its
  // 12 byte header and 10 * 10 pixels: the next record starts at 119. The absent entry adds
  // nothing but its presence byte.
  EXPECT_EQ(second.RecordOffset, 4 + 3 + 12 + 100);
  EXPECT_EQ(second.Width, 3);
  EXPECT_EQ(second.Height, 2);
  EXPECT_EQ(second.Value1, 11);
  EXPECT_EQ(second.Value2, -22);
  EXPECT_TRUE(model.Errors.empty());
}

// Malformed containers are refused without a message of their own: opening reports them.
TEST_F(SpriteContainerTest, MalformedIndexesAreRefusedSilently) {
  // The offsets patched below follow from this layout: count at 0, presence bytes at 4 and 5,
  // first record at 6 with width at 6 and height at 8, its 16 pixels from 18, second record at 34.
  // The whole file is 50 bytes long.
  const QByteArray good = BuildContainer({Picture(4, 4), Picture(2, 2)});
  auto withInt32 = [&](int offset, std::int32_t value) {
    QByteArray bytes = good;
    qToLittleEndian(value, bytes.data() + offset);
    return bytes;
  };
  auto withInt16 = [&](int offset, std::int16_t value) {
    QByteArray bytes = good;
    qToLittleEndian(value, bytes.data() + offset);
    return bytes;
  };
  QByteArray presenceTwo = good;
  presenceTwo[5] = 2;
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"presence byte 2", presenceTwo},
      {"count beyond the file", withInt32(0, static_cast<std::int32_t>(good.size()) + 1)},
      {"negative count", withInt32(0, -1)},
      {"negative width", withInt16(6, -4)},
      {"negative height", withInt16(6 + 2, -1)},
      {"truncated last record", good.left(good.size() - 1)},
      {"record header past the end", good.left(6 + 12 + 16 + 5)},
  };
  for (const auto& c : cases) {
    Write(c.bytes);
    // Emptied before each case so that the check afterwards sees only what this call left. In the
    // truncated files the first record is sound, yet it must not remain in the index either.
    model.Game.ContainerIndex.clear();
    EXPECT_FALSE(PopulateGraphics(model)) << c.name;
    EXPECT_TRUE(model.Game.ContainerIndex.empty()) << c.name;
  }
  EXPECT_TRUE(model.Errors.empty());

  // A missing container is refused as silently as a malformed one.
  QFile::remove(model.Game.ContainerPath);
  EXPECT_FALSE(PopulateGraphics(model));
  EXPECT_TRUE(model.Errors.empty());
}

// A count equal to the file length passes the size check; such a file has room for no
// record, so it ends at the check for present entries, which is reported.
TEST_F(SpriteContainerTest, CountEqualToTheFileLengthPassesTheSizeCheck) {
  QByteArray bytes(12, '\0');
  qToLittleEndian<std::int32_t>(12, bytes.data());
  Write(bytes);
  EXPECT_FALSE(PopulateGraphics(model));
  ASSERT_EQ(model.Errors.size(), 1u);
  EXPECT_TRUE(model.Errors[0].CodeSource == QStringLiteral("modImages_PopulateGraphics"));

  // One more than the 12 bytes of the file fails the size check, which is silent, so the error
  // count stays at 1.
  qToLittleEndian<std::int32_t>(13, bytes.data());
  Write(bytes);
  EXPECT_FALSE(PopulateGraphics(model));
  EXPECT_EQ(model.Errors.size(), 1u);
}

TEST_F(SpriteContainerTest, SetupSlotTakesTheEntrySizeInTwips) {
  Write({Picture(10, 10), Picture(20, 8)});
  ASSERT_TRUE(PopulateGraphics(model));
  model.Slot(0).TransparencyAllowed = true;
  // Leftovers from an earlier picture; setting the slot up has to reset both to 0.
  model.Slot(3).ScrollSet = 1;
  model.Slot(3).TargetLeft = 99;

  SetupSlot(model, 3, 1);
  SetupSlot(model, 1, 1);
  SetupSlot(model, 0, 1);

  const PictureSlot& slot = model.Slot(3);
  // One pixel is 15 twips: 20 * 15 = 300 wide and 8 * 15 = 120 high.
  EXPECT_EQ(slot.CanvasWidth, 300.0f);
  EXPECT_EQ(slot.CanvasHeight, 120.0f);
  EXPECT_EQ(slot.SourceWidth, 300.0f);
  EXPECT_EQ(slot.TargetHeight, 120.0f);
  EXPECT_EQ(slot.TargetLeft, 0.0f);
  EXPECT_EQ(slot.ScrollSet, 0.0f);
  EXPECT_EQ(slot.EntryIndex, 1);
  // The flag depends on the slot: the same entry turns out transparent in slot 3 but not in slot
  // 1. Slot 0 went in with the flag on and still has it.
  EXPECT_TRUE(model.Slot(3).TransparencyAllowed);
  EXPECT_FALSE(model.Slot(1).TransparencyAllowed);
  EXPECT_TRUE(model.Slot(0).TransparencyAllowed);
}

TEST_F(SpriteContainerTest, RestoreReadsThePictureTopRowFirst) {
  ContainerEntry entry = Picture(3, 2);
  entry.pixels = {1, 2, 3, 4, 5, 6};
  Write({Picture(1, 1), entry});
  ASSERT_TRUE(PopulateGraphics(model));
  Read(4, 1);
  const PictureBuffer& buffer = model.Buffer(4);
  EXPECT_EQ(buffer.Width(), 3);
  EXPECT_EQ(buffer.At(0, 0), 1);
  // Column 2 of row 1 in a picture 3 wide is pixel 1 * 3 + 2 = 5, counted from 0, which holds the
  // value 6. Were the rows stored bottom first, the corner checked above would hold 4.
  EXPECT_EQ(buffer.At(2, 1), 6);
  EXPECT_EQ(model.Palette(4)[5].Count, 1);
  EXPECT_EQ(buffer.Colours()[5], (RgbQuad{0, 0, 5, 0}));
}

TEST_F(SpriteContainerTest, BackgroundLosesTheTransparentEntryOtherSlotsKeepIt) {
  ContainerEntry entry = Picture(2, 2);
  entry.pixels = {0, 0, 7, 1};
  Write({entry});
  ASSERT_TRUE(PopulateGraphics(model));

  Read(1, 0);
  // In the background slot both pixels of entry 0 move to entry 1, the closest shade, which with
  // its own pixel makes a count of 3. The same entry read into slot 4 below keeps them.
  EXPECT_EQ(model.Buffer(1).At(0, 0), 1);
  EXPECT_EQ(model.Palette(1)[0].Count, 0);
  EXPECT_EQ(model.Palette(1)[1].Count, 3);
  EXPECT_EQ(model.Palette(1)[0].Remap, 0);

  Read(4, 0);
  EXPECT_EQ(model.Buffer(4).At(0, 0), 0);
  EXPECT_EQ(model.Palette(4)[0].Count, 2);
  EXPECT_FALSE(model.Game.PixelsRemapped);
  EXPECT_EQ(model.Slot(4).CanvasColorIndex, 0);
  EXPECT_EQ(model.Slot(4).CanvasColor, model.Palette(4)[0].Colour);
}

TEST_F(SpriteContainerTest, BasePaletteRemapMovesReservedPixels) {
  model.BasePalette()[53].Remap = 60;
  ContainerEntry entry = Picture(2, 1);
  entry.pixels = {53, 9};
  Write({entry});
  ASSERT_TRUE(PopulateGraphics(model));
  Read(5, 0);
  EXPECT_TRUE(model.Game.PixelsRemapped);
  EXPECT_EQ(model.Buffer(5).At(0, 0), 60);
  // The slot's own palette maps 53 to itself again once its pixels have moved, while the base
  // palette keeps the rule for the next picture.
  EXPECT_EQ(model.Palette(5)[53].Remap, 53);
  EXPECT_EQ(model.BasePalette()[53].Remap, 60);
}

TEST_F(SpriteContainerTest, RestoreMarksTheCurrentSlotAsTheGamesAndTheBlendOutOfDate) {
  Write({Picture(2, 2)});
  ASSERT_TRUE(PopulateGraphics(model));
  model.Game.GameOpen = true;
  model.Game.CurrentSlot = 4;
  model.Game.PictureChanged[4] = true;
  // Index 0 sums up the pictures: it goes off with slot 4 because no other picture is marked as
  // changed.
  model.Game.PictureChanged[0] = true;
  model.Game.PictureChanged[2] = false;
  model.Game.BlendNeeded = false;

  Read(4, 0);
  EXPECT_FALSE(model.Game.PictureChanged[4]);
  EXPECT_FALSE(model.Game.PictureChanged[0]);
  EXPECT_TRUE(model.Game.FromGame[4]);
  EXPECT_TRUE(model.Game.BlendNeeded);

  // With slot 8 changed, restoring slot 4 works the summary out again and turns index 0 back on.
  model.Game.PictureChanged[8] = true;
  Read(4, 0);
  EXPECT_TRUE(model.Game.PictureChanged[0]);
}

TEST_F(SpriteContainerTest, CanvasColoursOfBackgroundAndButtons) {
  // Background: every entry used but 200 and 30 (both unused): the lowest unused wins.
  ContainerEntry background = Picture(16, 16);
  for (int i = 0; i < 256; ++i)
    background.pixels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  background.pixels[200] = 201;
  background.pixels[30] = 31;
  // Buttons: shades at 128..131 used 3, 1, 1, 2 times, shade 132 used twice.
  ContainerEntry buttons{true, 9, 1, 0, 0, {128, 128, 128, 129, 130, 131, 131, 132, 132}};
  Write({background, buttons});
  ASSERT_TRUE(PopulateGraphics(model));
  for (int k = 128; k <= 132; ++k) model.ButtonShades[k].SetColour(PackColour(k, 1, 1));

  Read(1, 0);
  // The result is 30 and not 0, although restoring a background also takes the pixels off entry 0.
  EXPECT_EQ(model.Slot(1).CanvasColorIndex, 30);
  EXPECT_EQ(model.Slot(1).CanvasColor, model.Palette(1)[30].Colour);

  Read(2, 1);
  // Shades 129 and 130 are tied at one use each, and the lower one is taken.
  EXPECT_EQ(model.Slot(2).CanvasColorIndex, 129);

  // Without known button shades there is nothing to choose among, so the same picture now gets
  // index 0.
  model.ButtonShades.Clear();
  Read(2, 1);
  EXPECT_EQ(model.Slot(2).CanvasColorIndex, 0);
}

TEST_F(SpriteContainerTest, SavingAnUntouchedPictureLeavesTheContainerIdentical) {
  Write({Picture(5, 3, 1), Absent(), Picture(7, 4, 2), Picture(3, 3)});
  ASSERT_TRUE(PopulateGraphics(model));
  const QByteArray before = Container();
  // Index 1 is the 7 by 4 picture, as the absent entry is not counted. Saving must find the same
  // record again for the bytes to match.
  Read(3, 1);
  ASSERT_TRUE(SaveImage(model, 3));
  EXPECT_EQ(Container(), before);
}

TEST_F(SpriteContainerTest, SavingChangesExactlyThePixelsOfTheEntry) {
  Write({Picture(5, 3, 1), Picture(7, 4, 2), Picture(3, 3)});
  ASSERT_TRUE(PopulateGraphics(model));
  const QByteArray before = Container();
  Read(4, 1);
  FillDIB(model, 4, 250);  // no pixel of the entry holds 250
  ASSERT_TRUE(SaveImage(model, 4));

  const QByteArray after = Container();
  ASSERT_EQ(after.size(), before.size());
  // Every changed byte must lie within the 28 pixel bytes of this entry. Since 250 differs from
  // each old pixel, exactly 28 bytes change; fewer would mean a partial write.
  const std::int64_t start = model.Game.ContainerIndex[1].PixelOffset();
  int changed = 0;
  for (qsizetype i = 0; i < after.size(); ++i) {
    if (after[i] == before[i]) continue;
    ++changed;
    EXPECT_GE(i, start);
    EXPECT_LT(i, start + 7 * 4);
  }
  EXPECT_EQ(changed, 7 * 4);
}

TEST_F(SpriteContainerTest, SavingAPictureOfAnotherSizeWritesNothing) {
  Write({Picture(5, 3), Picture(7, 4)});
  ASSERT_TRUE(PopulateGraphics(model));
  const QByteArray before = Container();
  Read(4, 1);
  // 6 by 4 makes 24 pixels where the record holds 28. The size is checked before writing, so the
  // container stays byte for byte the same and the failure is reported.
  model.Buffer(4) = CreateDIB(model, 6, 4, 8, -1);
  EXPECT_FALSE(SaveImage(model, 4));
  EXPECT_EQ(Container(), before);
  ASSERT_EQ(model.Errors.size(), 1u);
  EXPECT_TRUE(model.Errors[0].CodeSource == QStringLiteral("modGraphics_SaveImage"));
}

TEST_F(SpriteContainerTest, ReadFailuresAreReportedAndTheCallerGoesOn) {
  Write({Picture(5, 3)});
  ASSERT_TRUE(PopulateGraphics(model));
  SetupSlot(model, 4, 0);
  // Removed only after indexing and setup, so the index still describes a picture and it is the
  // reading of its pixels that fails.
  QFile::remove(model.Game.ContainerPath);
  EXPECT_FALSE(RestoreImage(model, 4));
  ASSERT_EQ(model.Errors.size(), 1u);
  EXPECT_TRUE(model.Errors[0].Error.Number() == 53);
  EXPECT_TRUE(model.Errors[0].CodeSource == QStringLiteral("modImages_RestoreImage"));
}

}  // namespace
}  // namespace qor
