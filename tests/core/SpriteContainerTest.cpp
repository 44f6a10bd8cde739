#include <gtest/gtest.h>

#include <QtEndian>

#include "app/Messages.h"
#include "engine/PictureBuffers.h"
#include "gamefiles/SpriteContainer.h"
#include "samplegen/GameFiles.h"
#include "support/ScriptedUi.h"
#include "support/TempGame.h"

namespace qor {
namespace {

using samplegen::BuildContainer;
using samplegen::ContainerEntry;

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
    app.SetUserInterface(&ui);
    app.Game.ContainerPath = folder.File(QStringLiteral("guimain.rx"));
    for (int k = 0; k < kPaletteSize; ++k) {
      app.BasePalette()[k].SetRgb(static_cast<std::uint8_t>(k), 0, 0);
      app.BasePalette()[k].Remap = static_cast<std::uint8_t>(k);
      app.BasePalette()[k].Map = -1;
    }
  }

  void Write(const QByteArray& bytes) { samplegen::WriteFile(app.Game.ContainerPath, bytes); }
  void Write(const std::vector<ContainerEntry>& entries) { Write(BuildContainer(entries)); }
  QByteArray Container() const { return test::ReadAll(app.Game.ContainerPath); }

  // Reads entry e into slot s as opening does.
  void Read(int slot, int entry) {
    SetupSlot(app, slot, entry);
    ASSERT_TRUE(RestoreImage(app, slot));
  }

  test::TempFolder folder;
  test::ScriptedUi ui;
  AppState app;
};

TEST_F(SpriteContainerTest, AbsentEntriesTakeNoSpace) {
  Write({Picture(10, 10), Absent(), Picture(3, 2)});
  ASSERT_TRUE(PopulateGraphics(app));
  ASSERT_EQ(app.Game.ContainerIndex.size(), 2u);
  const RxEntry& second = app.Game.ContainerIndex[1];
  EXPECT_EQ(second.RecordOffset, 4 + 3 + 12 + 100);
  EXPECT_EQ(second.Width, 3);
  EXPECT_EQ(second.Height, 2);
  EXPECT_EQ(second.Value1, 11);
  EXPECT_EQ(second.Value2, -22);
  EXPECT_TRUE(ui.messages.empty());
}

// Malformed containers are refused without a message of their own: opening reports them.
TEST_F(SpriteContainerTest, MalformedIndexesAreRefusedSilently) {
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
    app.Game.ContainerIndex.clear();
    EXPECT_FALSE(PopulateGraphics(app)) << c.name;
    EXPECT_TRUE(app.Game.ContainerIndex.empty()) << c.name;
  }
  EXPECT_TRUE(ui.messages.empty());

  QFile::remove(app.Game.ContainerPath);
  EXPECT_FALSE(PopulateGraphics(app));
  EXPECT_TRUE(ui.messages.empty());
}

// A count equal to the file length passes the size check; such a file has room for no
// record, so it ends at the check for present entries, which is reported.
TEST_F(SpriteContainerTest, CountEqualToTheFileLengthPassesTheSizeCheck) {
  QByteArray bytes(12, '\0');
  qToLittleEndian<std::int32_t>(12, bytes.data());
  Write(bytes);
  EXPECT_FALSE(PopulateGraphics(app));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.endsWith(QStringLiteral("modImages_PopulateGraphics")));
  EXPECT_EQ(ui.messages[0].style, kStyleCritical);

  qToLittleEndian<std::int32_t>(13, bytes.data());
  Write(bytes);
  EXPECT_FALSE(PopulateGraphics(app));
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(SpriteContainerTest, SetupSlotTakesTheEntrySizeInTwips) {
  Write({Picture(10, 10), Picture(20, 8)});
  ASSERT_TRUE(PopulateGraphics(app));
  app.Slot(0).TransparencyAllowed = true;
  app.Slot(3).ScrollSet = 1;
  app.Slot(3).TargetLeft = 99;

  SetupSlot(app, 3, 1);
  SetupSlot(app, 1, 1);
  SetupSlot(app, 0, 1);

  const PictureSlot& slot = app.Slot(3);
  EXPECT_EQ(slot.CanvasWidth, 300.0f);
  EXPECT_EQ(slot.CanvasHeight, 120.0f);
  EXPECT_EQ(slot.SourceWidth, 300.0f);
  EXPECT_EQ(slot.TargetHeight, 120.0f);
  EXPECT_EQ(slot.TargetLeft, 0.0f);
  EXPECT_EQ(slot.ScrollSet, 0.0f);
  EXPECT_EQ(slot.EntryIndex, 1);
  EXPECT_TRUE(app.Slot(3).TransparencyAllowed);
  EXPECT_FALSE(app.Slot(1).TransparencyAllowed);
  EXPECT_TRUE(app.Slot(0).TransparencyAllowed);
}

TEST_F(SpriteContainerTest, RestoreReadsThePictureTopRowFirst) {
  ContainerEntry entry = Picture(3, 2);
  entry.pixels = {1, 2, 3, 4, 5, 6};
  Write({Picture(1, 1), entry});
  ASSERT_TRUE(PopulateGraphics(app));
  Read(4, 1);
  const PictureBuffer& buffer = app.Buffer(4);
  EXPECT_EQ(buffer.Width(), 3);
  EXPECT_EQ(buffer.At(0, 0), 1);
  EXPECT_EQ(buffer.At(2, 1), 6);
  EXPECT_EQ(app.Palette(4)[5].Count, 1);
  EXPECT_EQ(buffer.Colours()[5], (RgbQuad{0, 0, 5, 0}));
}

TEST_F(SpriteContainerTest, BackgroundLosesTheTransparentEntryOtherSlotsKeepIt) {
  ContainerEntry entry = Picture(2, 2);
  entry.pixels = {0, 0, 7, 1};
  Write({entry});
  ASSERT_TRUE(PopulateGraphics(app));

  Read(1, 0);
  EXPECT_EQ(app.Buffer(1).At(0, 0), 1);
  EXPECT_EQ(app.Palette(1)[0].Count, 0);
  EXPECT_EQ(app.Palette(1)[1].Count, 3);
  EXPECT_EQ(app.Palette(1)[0].Remap, 0);

  Read(4, 0);
  EXPECT_EQ(app.Buffer(4).At(0, 0), 0);
  EXPECT_EQ(app.Palette(4)[0].Count, 2);
  EXPECT_FALSE(app.Game.PixelsRemapped);
  EXPECT_EQ(app.Slot(4).CanvasColorIndex, 0);
  EXPECT_EQ(app.Slot(4).CanvasColor, app.Palette(4)[0].Colour);
}

TEST_F(SpriteContainerTest, BasePaletteRemapMovesReservedPixels) {
  app.BasePalette()[53].Remap = 60;
  ContainerEntry entry = Picture(2, 1);
  entry.pixels = {53, 9};
  Write({entry});
  ASSERT_TRUE(PopulateGraphics(app));
  Read(5, 0);
  EXPECT_TRUE(app.Game.PixelsRemapped);
  EXPECT_EQ(app.Buffer(5).At(0, 0), 60);
  EXPECT_EQ(app.Palette(5)[53].Remap, 53);
  EXPECT_EQ(app.BasePalette()[53].Remap, 60);
}

TEST_F(SpriteContainerTest, RestoreMarksTheCurrentSlotAsTheGamesAndDisablesReload) {
  Write({Picture(2, 2)});
  ASSERT_TRUE(PopulateGraphics(app));
  app.Game.GameOpen = true;
  app.Game.CurrentSlot = 4;
  app.Game.PictureChanged[4] = true;
  app.Game.PictureChanged[0] = true;
  app.Game.PictureChanged[2] = false;
  app.Commands.Enable(Command::mnuEditReload);
  app.StatusText[12] = QStringLiteral("42");

  Read(4, 0);
  EXPECT_FALSE(app.Game.PictureChanged[4]);
  EXPECT_FALSE(app.Game.PictureChanged[0]);
  EXPECT_TRUE(app.Game.FromGame[4]);
  EXPECT_TRUE(app.Game.BlendNeeded);
  EXPECT_TRUE(app.Commands.IsEnabled(Command::mnuEditBlend));
  EXPECT_TRUE(app.StatusText[12].isEmpty());
  EXPECT_FALSE(app.Commands.IsEnabled(Command::mnuEditReload));

  app.Game.PictureChanged[8] = true;
  Read(4, 0);
  EXPECT_TRUE(app.Game.PictureChanged[0]);
}

TEST_F(SpriteContainerTest, CanvasColoursOfBackgroundAndButtons) {
  // Background: every entry used but 200 and 30 (both unused): the lowest unused wins.
  ContainerEntry background = Picture(16, 16);
  for (int i = 0; i < 256; ++i) background.pixels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  background.pixels[200] = 201;
  background.pixels[30] = 31;
  // Buttons: shades at 128..131 used 3, 1, 1, 2 times, shade 132 used twice.
  ContainerEntry buttons{true, 9, 1, 0, 0, {128, 128, 128, 129, 130, 131, 131, 132, 132}};
  Write({background, buttons});
  ASSERT_TRUE(PopulateGraphics(app));
  for (int k = 128; k <= 132; ++k) app.ButtonShades[k].SetColour(PackColour(k, 1, 1));

  Read(1, 0);
  EXPECT_EQ(app.Slot(1).CanvasColorIndex, 30);
  EXPECT_EQ(app.Slot(1).CanvasColor, app.Palette(1)[30].Colour);

  Read(2, 1);
  EXPECT_EQ(app.Slot(2).CanvasColorIndex, 129);

  app.ButtonShades.Clear();
  Read(2, 1);
  EXPECT_EQ(app.Slot(2).CanvasColorIndex, 0);
}

TEST_F(SpriteContainerTest, SavingAnUntouchedPictureLeavesTheContainerIdentical) {
  Write({Picture(5, 3, 1), Absent(), Picture(7, 4, 2), Picture(3, 3)});
  ASSERT_TRUE(PopulateGraphics(app));
  const QByteArray before = Container();
  Read(3, 1);
  ASSERT_TRUE(SaveImage(app, 3));
  EXPECT_EQ(Container(), before);
}

TEST_F(SpriteContainerTest, SavingChangesExactlyThePixelsOfTheEntry) {
  Write({Picture(5, 3, 1), Picture(7, 4, 2), Picture(3, 3)});
  ASSERT_TRUE(PopulateGraphics(app));
  const QByteArray before = Container();
  Read(4, 1);
  FillDIB(app, 4, 250);  // no pixel of the entry holds 250
  ASSERT_TRUE(SaveImage(app, 4));

  const QByteArray after = Container();
  ASSERT_EQ(after.size(), before.size());
  const std::int64_t start = app.Game.ContainerIndex[1].PixelOffset();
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
  ASSERT_TRUE(PopulateGraphics(app));
  const QByteArray before = Container();
  Read(4, 1);
  app.Buffer(4) = CreateDIB(app, 6, 4, 8, -1);
  EXPECT_FALSE(SaveImage(app, 4));
  EXPECT_EQ(Container(), before);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.endsWith(QStringLiteral("modGraphics_SaveImage")));
}

TEST_F(SpriteContainerTest, ReadFailuresAreReportedAndTheCallerGoesOn) {
  Write({Picture(5, 3)});
  ASSERT_TRUE(PopulateGraphics(app));
  SetupSlot(app, 4, 0);
  QFile::remove(app.Game.ContainerPath);
  EXPECT_FALSE(RestoreImage(app, 4));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("53")));
  EXPECT_TRUE(ui.messages[0].text.endsWith(QStringLiteral("modImages_RestoreImage")));
}

}  // namespace
}  // namespace qor
