#include <gtest/gtest.h>

#include <numeric>

#include "engine/PictureBuffers.h"

namespace qor {
namespace {

// A w x h grid whose pixel (x, y) holds 10 * y + x.
std::vector<std::uint8_t> NumberedGrid(int w, int h) {
  std::vector<std::uint8_t> grid(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      grid[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>(10 * y + x);
  return grid;
}

void IdentityRemap(SlotPalette& palette) {
  for (int k = 0; k < kPaletteSize; ++k) palette[k].Remap = static_cast<std::uint8_t>(k);
}

TEST(CreateDIB, StrideIsTheRowRoundedUpToFourBytes) {
  AppState app;
  const std::pair<int, int> cases[] = {{1, 4}, {3, 4},  {4, 4},      {5, 8},
                                       {8, 8}, {9, 12}, {1023, 1024}};
  for (const auto& [width, stride] : cases) {
    const PictureBuffer buffer = CreateDIB(app, width, 2, 8, -1);
    EXPECT_EQ(buffer.Stride(), stride) << "width " << width;
    EXPECT_EQ(buffer.ImageSize(), static_cast<std::size_t>(2 * stride));
  }
}

TEST(CreateDIB, ColourTableTakesThePalettesOwnColoursOrStaysBlack) {
  AppState app;
  app.Palette(4)[9].SetRgb(10, 20, 30);
  app.Palette(4)[9].Map = 0;  // not consulted when creating
  const PictureBuffer coloured = CreateDIB(app, 2, 2, 8, 4);
  EXPECT_EQ(coloured.Colours()[9], (RgbQuad{30, 20, 10, 0}));
  const PictureBuffer black = CreateDIB(app, 2, 2, 8, -1);
  EXPECT_EQ(black.Colours()[9], RgbQuad{});
}

TEST(PictureBuffers, PixelsAreStoredBottomUpWithRowPadding) {
  AppState app;
  app.Buffer(3) = CreateDIB(app, 5, 3, 8, -1);
  WriteDIBPixels(app, 3, NumberedGrid(5, 3));

  const std::vector<std::uint8_t> memory = ReadDIBPixels(app, 3);
  ASSERT_EQ(memory.size(), 8u * 3u);
  // Memory row 0 is the bottom picture row (y = 2).
  const std::vector<std::uint8_t> expected = {20, 21, 22, 23, 24, 0, 0, 0,  //
                                              10, 11, 12, 13, 14, 0, 0, 0,  //
                                              0,  1,  2,  3,  4,  0, 0, 0};
  EXPECT_EQ(memory, expected);
  EXPECT_EQ(app.Buffer(3).At(4, 0), 4);
}

TEST(PictureBuffers, FillSetsPicturePixelsButNotThePadding) {
  AppState app;
  app.Buffer(1) = CreateDIB(app, 3, 2, 8, -1);
  FillDIB(app, 1, 77);
  const std::vector<std::uint8_t> memory = ReadDIBPixels(app, 1);
  EXPECT_EQ(memory, (std::vector<std::uint8_t>{77, 77, 77, 0, 77, 77, 77, 0}));
}

TEST(PictureBuffers, FreeReleasesOnceAndLeavesEmptyBuffersAlone) {
  AppState app;
  app.Buffer(2) = CreateDIB(app, 4, 4, 8, -1);
  FreeDIB(app, 2);
  EXPECT_TRUE(app.Buffer(2).IsEmpty());
  FreeDIB(app, 2);
  app.Buffer(5) = CreateDIB(app, 4, 4, 8, -1);
  FreeDIB(app, -1);
  for (const PictureBuffer& buffer : app.Buffers) EXPECT_TRUE(buffer.IsEmpty());
}

TEST(ApplySlotPalette, MapChoosesOwnOrBaseColour) {
  AppState app;
  app.BasePalette()[0].SetRgb(128, 128, 192);
  app.BasePalette()[12].SetRgb(1, 2, 3);
  SlotPalette& palette = app.Palette(6);
  for (int k = 0; k < kPaletteSize; ++k) {
    palette[k].SetRgb(200, 100, 50);
    palette[k].Map = -1;
  }
  palette[5].Map = 0;
  palette[7].Map = 12;
  app.Buffer(6) = CreateDIB(app, 1, 1, 8, -1);
  ApplySlotPalette(app, 6);
  const ColourTable& table = app.Buffer(6).Colours();
  EXPECT_EQ(table[5], (RgbQuad{192, 128, 128, 0}));
  EXPECT_EQ(table[7], (RgbQuad{3, 2, 1, 0}));
  EXPECT_EQ(table[8], (RgbQuad{50, 100, 200, 0}));
  EXPECT_EQ(palette[5].Red, 200);  // the palette itself is unchanged
}

TEST(RemapDIB, MovesPixelsCountsAndResetsRemap) {
  AppState app;
  app.Buffer(2) = CreateDIB(app, 4, 2, 8, -1);
  WriteDIBPixels(app, 2, std::vector<std::uint8_t>{7, 7, 3, 1, 7, 0, 0, 0});
  SlotPalette& palette = app.Palette(2);
  IdentityRemap(palette);
  palette[7].Remap = 3;
  palette[100].Count = 55;  // stale counts are recounted

  RemapDIB(app, 2);

  EXPECT_TRUE(app.Game.PixelsRemapped);
  EXPECT_EQ(palette[7].Count, 0);
  EXPECT_EQ(palette[3].Count, 4);
  EXPECT_EQ(palette[0].Count, 3);
  EXPECT_EQ(palette[1].Count, 1);
  EXPECT_EQ(palette[100].Count, 0);
  EXPECT_EQ(palette[7].Remap, 7);
  EXPECT_EQ(app.Buffer(2).At(0, 0), 3);
  EXPECT_EQ(app.Buffer(2).At(0, 1), 3);
}

TEST(RemapDIB, IdentityRemapOnlyRecounts) {
  AppState app;
  app.Buffer(4) = CreateDIB(app, 3, 1, 8, -1);
  WriteDIBPixels(app, 4, std::vector<std::uint8_t>{9, 9, 2});
  IdentityRemap(app.Palette(4));
  app.Game.PixelsRemapped = true;
  RemapDIB(app, 4);
  EXPECT_FALSE(app.Game.PixelsRemapped);
  EXPECT_EQ(app.Palette(4)[9].Count, 2);
  EXPECT_EQ(app.Palette(4)[2].Count, 1);
}

TEST(RemapDIB, ScratchBufferAccumulatesCountsAndKeepsRemap) {
  AppState app;
  SlotPalette& base = app.BasePalette();
  IdentityRemap(base);
  base[53].Remap = 20;

  app.Buffer(0) = CreateDIB(app, 2, 2, 8, -1);
  WriteDIBPixels(app, 0, std::vector<std::uint8_t>{53, 53, 8, 9});
  RemapDIB(app, 0);
  EXPECT_TRUE(app.Game.PixelsRemapped);

  app.Buffer(0) = CreateDIB(app, 3, 1, 8, -1);
  WriteDIBPixels(app, 0, std::vector<std::uint8_t>{8, 8, 20});
  RemapDIB(app, 0);
  EXPECT_FALSE(app.Game.PixelsRemapped);

  EXPECT_EQ(base[20].Count, 3);
  EXPECT_EQ(base[8].Count, 3);
  EXPECT_EQ(base[9].Count, 1);
  EXPECT_EQ(base[53].Count, 0);
  EXPECT_EQ(base[53].Remap, 20);
}

TEST(PictureBuffers, NumbersOutsideTheTableAreErrors) {
  AppState app;
  EXPECT_THROW(FreeDIB(app, 16), QorError);
  EXPECT_THROW(RemapDIB(app, -2), QorError);
  app.Buffer(1) = CreateDIB(app, 2, 2, 8, -1);
  EXPECT_THROW(FillDIB(app, 1, 256), QorError);
  EXPECT_THROW(WriteDIBPixels(app, 1, std::vector<std::uint8_t>(3)), QorError);
}

}  // namespace
}  // namespace qor

namespace qor {
namespace {

// Counting takes whole eight-pixel runs in one step; every mix of runs and single pixels must
// still give each entry's exact number.
TEST(CountEntryUse, EqualsAPlainCountForRunsAndMixedPixels) {
  const struct {
    int width;
    int height;
    int (*pixel)(int x, int y);
  } cases[] = {
      {1, 1, [](int, int) { return 7; }},
      {64, 3, [](int, int) { return 200; }},
      {61, 5, [](int x, int) { return x < 30 ? 4 : 9; }},
      {40, 4, [](int x, int y) { return (x / 8 + y) % 3; }},
      {37, 6, [](int x, int y) { return (x / 5 + y) % 4; }},
      {33, 3, [](int x, int y) { return (x * 31 + y * 17) % 256; }},
      {24, 2, [](int x, int) { return x == 16 ? 1 : 0; }},
  };
  for (const auto& c : cases) {
    Dib dib(c.width, c.height);
    std::array<std::int64_t, 256> expected{};
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        dib.At(x, y) = static_cast<std::uint8_t>(c.pixel(x, y));
        ++expected[static_cast<std::size_t>(c.pixel(x, y))];
      }
    }
    EXPECT_EQ(CountEntryUse(dib), expected) << c.width << " x " << c.height;
  }
}

}  // namespace
}  // namespace qor
