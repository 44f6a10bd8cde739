/*
 * Checks the 8-bit picture buffers of a model at the level of bytes and palette entries: row
 * layout, colour tables, filling, freeing, remapping and use counts. The buffer tests build a
 * fresh Model, put a buffer from CreateDIB into a numbered slot and write top-down pixels into it.
 * They then run one operation by slot number and read back the raw memory, single pixels or the
 * palette. Remapping links the two sides, since a palette's Remap moves the pixels and its Count
 * fields receive the result. The counting test works on a bare Dib and needs no model.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "engine/PictureBuffers.h"

namespace qor {
namespace {

// A w x h grid whose pixel (x, y) holds 10 * y + x.
std::vector<std::uint8_t> NumberedGrid(int w, int h) {
  // The value must fit a byte, and pixels stay distinct only up to ten columns; the 5 x 3 grid
  // used here ends at 24.
  std::vector<std::uint8_t> grid(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      grid[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>(10 * y + x);
  return grid;
}

// Makes every entry map to itself, so that only entries a test changes afterwards can move pixels.
void IdentityRemap(SlotPalette& palette) {
  for (int k = 0; k < kPaletteSize; ++k) palette[k].Remap = static_cast<std::uint8_t>(k);
}

TEST(CreateDIB, StrideIsTheRowRoundedUpToFourBytes) {
  Model model;
  // Widths on both sides of a multiple of four: 4 needs no padding, while 5 needs three bytes and
  // gives a stride of 8.
  const std::pair<int, int> cases[] = {{1, 4}, {3, 4},  {4, 4},      {5, 8},
                                       {8, 8}, {9, 12}, {1023, 1024}};
  for (const auto& [width, stride] : cases) {
    const PictureBuffer buffer = CreateDIB(model, width, 2, 8, -1);
    EXPECT_EQ(buffer.Stride(), stride) << "width " << width;
    EXPECT_EQ(buffer.ImageSize(), static_cast<std::size_t>(2 * stride));
  }
}

TEST(CreateDIB, ColourTableTakesThePalettesOwnColoursOrStaysBlack) {
  Model model;
  model.Palette(4)[9].SetRgb(10, 20, 30);
  model.Palette(4)[9].Map = 0;  // not consulted when creating
  const PictureBuffer coloured = CreateDIB(model, 2, 2, 8, 4);
  // RgbQuad lists blue first, so red 10, green 20, blue 30 reads {30, 20, 10, 0}.
  EXPECT_EQ(coloured.Colours()[9], (RgbQuad{30, 20, 10, 0}));
  const PictureBuffer black = CreateDIB(model, 2, 2, 8, -1);
  EXPECT_EQ(black.Colours()[9], RgbQuad{});
}

TEST(PictureBuffers, PixelsAreStoredBottomUpWithRowPadding) {
  Model model;
  model.Buffer(3) = CreateDIB(model, 5, 3, 8, -1);
  // The input is packed top-down without padding, 15 values here, while reading back gives all 24
  // bytes of the three padded rows.
  WriteDIBPixels(model, 3, NumberedGrid(5, 3));

  const std::vector<std::uint8_t> memory = ReadDIBPixels(model, 3);
  ASSERT_EQ(memory.size(), 8u * 3u);
  // Memory row 0 is the bottom picture row (y = 2).
  const std::vector<std::uint8_t> expected = {20, 21, 22, 23, 24, 0, 0, 0,  //
                                              10, 11, 12, 13, 14, 0, 0, 0,  //
                                              0,  1,  2,  3,  4,  0, 0, 0};
  EXPECT_EQ(memory, expected);
  // At counts y from the top of the picture, so row 0 is found in the last memory row.
  EXPECT_EQ(model.Buffer(3).At(4, 0), 4);
}

TEST(PictureBuffers, FillSetsPicturePixelsButNotThePadding) {
  Model model;
  model.Buffer(1) = CreateDIB(model, 3, 2, 8, -1);
  FillDIB(model, 1, 77);
  const std::vector<std::uint8_t> memory = ReadDIBPixels(model, 1);
  EXPECT_EQ(memory, (std::vector<std::uint8_t>{77, 77, 77, 0, 77, 77, 77, 0}));
}

TEST(PictureBuffers, FreeReleasesOnceAndLeavesEmptyBuffersAlone) {
  Model model;
  model.Buffer(2) = CreateDIB(model, 4, 4, 8, -1);
  FreeDIB(model, 2);
  EXPECT_TRUE(model.Buffer(2).IsEmpty());
  // Freeing a buffer that is already empty must be harmless.
  FreeDIB(model, 2);
  model.Buffer(5) = CreateDIB(model, 4, 4, 8, -1);
  // Slot -1 means every buffer; buffer 5 is still filled at this point.
  FreeDIB(model, -1);
  for (const PictureBuffer& buffer : model.Buffers) EXPECT_TRUE(buffer.IsEmpty());
}

TEST(ApplySlotPalette, MapChoosesOwnOrBaseColour) {
  Model model;
  model.BasePalette()[0].SetRgb(128, 128, 192);
  model.BasePalette()[12].SetRgb(1, 2, 3);
  SlotPalette& palette = model.Palette(6);
  for (int k = 0; k < kPaletteSize; ++k) {
    palette[k].SetRgb(200, 100, 50);
    palette[k].Map = -1;
  }
  // Map 0 is a real reference to base entry 0; it is -1 that keeps the entry's own colour, as
  // entry 8 shows.
  palette[5].Map = 0;
  palette[7].Map = 12;
  model.Buffer(6) = CreateDIB(model, 1, 1, 8, -1);
  ApplySlotPalette(model, 6);
  const ColourTable& table = model.Buffer(6).Colours();
  EXPECT_EQ(table[5], (RgbQuad{192, 128, 128, 0}));
  EXPECT_EQ(table[7], (RgbQuad{3, 2, 1, 0}));
  EXPECT_EQ(table[8], (RgbQuad{50, 100, 200, 0}));
  EXPECT_EQ(palette[5].Red, 200);  // the palette itself is unchanged
}

TEST(RemapDIB, MovesPixelsCountsAndResetsRemap) {
  Model model;
  model.Buffer(2) = CreateDIB(model, 4, 2, 8, -1);
  // The rows are 7 7 3 1 and 7 0 0 0. Sending 7 to 3 gives 3 3 3 1 and 3 0 0 0, hence the counts
  // of four, three and one below.
  WriteDIBPixels(model, 2, std::vector<std::uint8_t>{7, 7, 3, 1, 7, 0, 0, 0});
  SlotPalette& palette = model.Palette(2);
  IdentityRemap(palette);
  palette[7].Remap = 3;
  palette[100].Count = 55;  // stale counts are recounted

  RemapDIB(model, 2);

  EXPECT_TRUE(model.Game.PixelsRemapped);
  EXPECT_EQ(palette[7].Count, 0);
  EXPECT_EQ(palette[3].Count, 4);
  EXPECT_EQ(palette[0].Count, 3);
  EXPECT_EQ(palette[1].Count, 1);
  EXPECT_EQ(palette[100].Count, 0);
  // Remap returns to identity once applied, so a second call would not move the pixels again.
  EXPECT_EQ(palette[7].Remap, 7);
  EXPECT_EQ(model.Buffer(2).At(0, 0), 3);
  EXPECT_EQ(model.Buffer(2).At(0, 1), 3);
}

TEST(RemapDIB, IdentityRemapOnlyRecounts) {
  Model model;
  model.Buffer(4) = CreateDIB(model, 3, 1, 8, -1);
  WriteDIBPixels(model, 4, std::vector<std::uint8_t>{9, 9, 2});
  IdentityRemap(model.Palette(4));
  // Set beforehand so that the check below proves the call clears the flag.
  model.Game.PixelsRemapped = true;
  RemapDIB(model, 4);
  EXPECT_FALSE(model.Game.PixelsRemapped);
  EXPECT_EQ(model.Palette(4)[9].Count, 2);
  EXPECT_EQ(model.Palette(4)[2].Count, 1);
}

TEST(RemapDIB, ScratchBufferAccumulatesCountsAndKeepsRemap) {
  Model model;
  SlotPalette& base = model.BasePalette();
  IdentityRemap(base);
  base[53].Remap = 20;

  model.Buffer(0) = CreateDIB(model, 2, 2, 8, -1);
  WriteDIBPixels(model, 0, std::vector<std::uint8_t>{53, 53, 8, 9});
  RemapDIB(model, 0);
  EXPECT_TRUE(model.Game.PixelsRemapped);

  // Replacing the buffer leaves the base counts standing. The first picture gave entry 20 two and
  // entries 8 and 9 one each; this one adds two to entry 8 and one to entry 20.
  model.Buffer(0) = CreateDIB(model, 3, 1, 8, -1);
  WriteDIBPixels(model, 0, std::vector<std::uint8_t>{8, 8, 20});
  RemapDIB(model, 0);
  // Entry 53 still maps to 20, but no pixel here uses it, so nothing moved.
  EXPECT_FALSE(model.Game.PixelsRemapped);

  EXPECT_EQ(base[20].Count, 3);
  EXPECT_EQ(base[8].Count, 3);
  EXPECT_EQ(base[9].Count, 1);
  EXPECT_EQ(base[53].Count, 0);
  EXPECT_EQ(base[53].Remap, 20);
}

TEST(PictureBuffers, NumbersOutsideTheTableAreErrors) {
  Model model;
  EXPECT_THROW(FreeDIB(model, 16), QorError);
  EXPECT_THROW(RemapDIB(model, -2), QorError);
  model.Buffer(1) = CreateDIB(model, 2, 2, 8, -1);
  // Entries are bytes, so 256 is the first value that cannot be stored.
  EXPECT_THROW(FillDIB(model, 1, 256), QorError);
  // A 2 x 2 picture needs exactly four values.
  EXPECT_THROW(WriteDIBPixels(model, 1, std::vector<std::uint8_t>(3)), QorError);
}

}  // namespace
}  // namespace qor

namespace qor {
namespace {

// Counting takes whole eight-pixel runs in one step; every mix of runs and single pixels must
// still give each entry's exact number.
TEST(CountEntryUse, EqualsAPlainCountForRunsAndMixedPixels) {
  // The widths cover rows shorter than eight, whole multiples, and leftovers such as 61 = 7 * 8 +
  // 5. The patterns change entry inside a run, at x = 30, or exactly between runs, with x / 8.
  // Pixel functions must return 0 to 255, because the result also indexes the expected counts.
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
        // Tallied from the pattern itself while drawing, so the expectation does not depend on the
        // function under test.
        ++expected[static_cast<std::size_t>(c.pixel(x, y))];
      }
    }
    EXPECT_EQ(CountEntryUse(dib), expected) << c.width << " x " << c.height;
  }
}

}  // namespace
}  // namespace qor
