// A decoded picture becoming a slot's picture: duplicates merged, entry 0 emptied, a
// picture's transparent entry moved onto entry 0, the Buttons moved onto the shades, the
// canvas colour chosen and the selection reset.

#include <gtest/gtest.h>

#include <QSize>
#include <QSizeF>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/Colours.h"
#include "engine/PictureBuffers.h"
#include "engine/PictureImport.h"
#include "platform/QorError.h"

namespace qor {
namespace {

constexpr float kT = 15.0f;

// A w x h picture whose table gives entry k the colour (k, 255 - k, 7) unless set otherwise,
// and whose pixels cycle through the given entries.
Dib Picture(int w, int h, const std::vector<std::uint8_t>& entries) {
  Dib picture(w, h);
  for (int k = 0; k < kPaletteSize; ++k) {
    picture.Colours()[static_cast<std::size_t>(k)] =
        RgbQuad{7, static_cast<std::uint8_t>(255 - k), static_cast<std::uint8_t>(k), 0};
  }
  int i = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x, ++i) {
      picture.At(x, y) = entries[static_cast<std::size_t>(i) % entries.size()];
    }
  }
  return picture;
}

void SetTableColour(Dib& picture, int entry, PackedColour colour) {
  picture.Colours()[static_cast<std::size_t>(entry)] =
      RgbQuad{BlueOf(colour), GreenOf(colour), RedOf(colour), 0};
}

class PictureImportTest : public ::testing::Test {
 protected:
  PictureImportTest() {
    model.Game.Edition = kEditionZar;
    model.Game.GameOpen = true;
    SlotPalette& base = model.BasePalette();
    for (int k = 0; k < kPaletteSize; ++k) {
      base[k].Map = -1;
      base[k].Remap = static_cast<std::uint8_t>(k);
    }
    SetReservedEntries(model, kDefaultDisplayTransparent);
    SetButtonShades(model);
    for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
      model.Slot(n).CanvasWidth = 40 * kT;
      model.Slot(n).CanvasHeight = 30 * kT;
      model.Game.FromGame[static_cast<std::size_t>(n)] = true;
    }
  }

  std::int64_t PixelsAt(int slot, int entry) const {
    return CountEntryUse(model.Buffer(slot))[static_cast<std::size_t>(entry)];
  }

  Model model;
};

TEST_F(PictureImportTest, DuplicateColoursAreMergedIntoTheLowerEntry) {
  Dib picture = Picture(20, 10, {3, 9, 4});
  SetTableColour(picture, 9, PackColour(3, 252, 7));  // entry 3's colour
  ImportPicture(model, kBackgroundSlot, std::move(picture));
  EXPECT_EQ(PixelsAt(1, 9), 0);
  EXPECT_EQ(model.Palette(1)[9].Count, 0);
  EXPECT_EQ(PixelsAt(1, 3), 134);
  EXPECT_EQ(model.Palette(1)[3].Count, 134);
}

TEST_F(PictureImportTest, BackgroundEntryZeroMovesToTheFirstUnusedEntry) {
  ImportPicture(model, kBackgroundSlot, Picture(20, 10, {0, 1, 2}));
  const SlotPalette& palette = model.Palette(1);
  EXPECT_EQ(PixelsAt(1, 0), 0);
  EXPECT_EQ(palette[0].Count, 0);
  // Entry 3 was the first free one: it took entry 0's colour and pixels.
  EXPECT_EQ(palette[3].Colour, PackColour(0, 255, 7));
  EXPECT_EQ(PixelsAt(1, 3), 67);
  EXPECT_EQ(palette[0].Colour, model.BasePalette()[0].Colour);
  // The least-used entry from 1 up is an unused one: the lowest, 4.
  EXPECT_EQ(model.Slot(1).CanvasColorIndex, 4);
  EXPECT_EQ(model.Slot(1).CanvasColor, palette[4].Colour);
}

TEST_F(PictureImportTest, BackgroundWithEveryEntryUsedSendsEntryZeroToTheNearestColour) {
  std::vector<std::uint8_t> all(256);
  for (int k = 0; k < 256; ++k) all[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k);
  // 256 x 2 pixels, entry k used twice; entries 1 to 9 take one pixel each from 101 to 109.
  Dib picture = Picture(256, 2, all);
  for (int k = 1; k <= 9; ++k) picture.At(100 + k, 1) = static_cast<std::uint8_t>(k);
  ImportPicture(model, kBackgroundSlot, std::move(picture));
  const SlotPalette& palette = model.Palette(1);
  EXPECT_EQ(PixelsAt(1, 0), 0);
  // (0, 255, 7) is nearest to entry 1's (1, 254, 7).
  EXPECT_EQ(palette[1].Count, 3 + 2);
  // No entry is free: the fewest pixels, the lowest entry on ties.
  EXPECT_EQ(model.Slot(1).CanvasColorIndex, 101);
}

TEST_F(PictureImportTest, BackgroundNotUsingEntryZeroKeepsItsColour) {
  ImportPicture(model, kBackgroundSlot, Picture(20, 10, {5, 6}));
  EXPECT_EQ(model.Palette(1)[0].Colour, PackColour(0, 255, 7));
  EXPECT_EQ(model.Palette(1)[5].Count, 100);
}

TEST_F(PictureImportTest, LogoKeepsItsOwnEntryZeroColourAsCanvasColour) {
  Dib picture = Picture(20, 10, {5, 6});
  SetTableColour(picture, 0, PackColour(255, 0, 255));
  ImportPicture(model, kLogoSlot, std::move(picture));
  EXPECT_EQ(model.Slot(3).CanvasColorIndex, 0);
  EXPECT_EQ(model.Slot(3).CanvasColor, PackColour(255, 0, 255));
  EXPECT_TRUE(model.Slot(3).TransparencyAllowed);
}

struct TransparentEntryCase {
  const char* name;
  std::vector<std::uint8_t> entries;  // the pixels cycle through these
  int transparent;
  std::vector<std::pair<int, PackedColour>> colours;  // table entries set otherwise
};

// The decoder colours the transparent entry as the display colour (base entry 0's), which a
// real colour of the picture may equal as well.
const TransparentEntryCase kTransparentEntryCases[] = {
    {"OnEntryZero", {0, 5, 6}, 0, {{0, PackColour(1, 2, 3)}, {5, PackColour(1, 2, 3)}}},
    // Entry 0 holds a real colour; a later entry has the transparent entry's colour.
    {"LaterTwin",
     {0, 9, 5, 12},
     9,
     {{9, kDefaultDisplayTransparent}, {12, kDefaultDisplayTransparent}}},
    // An earlier entry has the transparent entry's colour.
    {"EarlierTwin",
     {0, 9, 5},
     9,
     {{9, kDefaultDisplayTransparent}, {5, kDefaultDisplayTransparent}}},
    // Entry 0's real colour equals the transparent entry's.
    {"EntryZeroTwin",
     {0, 9, 5},
     9,
     {{9, kDefaultDisplayTransparent}, {0, kDefaultDisplayTransparent}}},
};

std::vector<std::uint8_t> EveryEntry() {
  std::vector<std::uint8_t> all(256);
  for (int k = 0; k < 256; ++k) all[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k);
  return all;
}

// The transparent entry's pixels end on entry 0, shown in the display colour; every other
// pixel keeps its exact colour on an entry other than 0, whatever colour it shares.
TEST_F(PictureImportTest, TransparentEntryEndsOnEntryZeroAndNoRealColourJoinsIt) {
  std::vector<TransparentEntryCase> cases(std::begin(kTransparentEntryCases),
                                          std::end(kTransparentEntryCases));
  // All 256 entries in use leave none free for entry 0's real colour.
  cases.push_back({"EveryEntryUsed", EveryEntry(), 9, {{9, kDefaultDisplayTransparent}}});
  for (const TransparentEntryCase& c : cases) {
    for (const int slot : {kLogoSlot, kRizEzeziLogoSlot}) {
      SCOPED_TRACE(std::string(c.name) + " in slot " + std::to_string(slot));
      Dib picture = Picture(32, 16, c.entries);
      for (const auto& [entry, colour] : c.colours) SetTableColour(picture, entry, colour);
      const Dib source = picture;
      ImportPicture(model, slot, std::move(picture), c.transparent);
      const PictureBuffer& imported = model.Buffer(slot);
      const SlotPalette& palette = model.Palette(slot);
      EXPECT_EQ(palette[0].Colour, kDefaultDisplayTransparent);
      EXPECT_EQ(model.Slot(slot).CanvasColor, kDefaultDisplayTransparent);
      EXPECT_EQ(model.Slot(slot).CanvasColorIndex, 0);
      for (int y = 0; y < source.Height(); ++y) {
        for (int x = 0; x < source.Width(); ++x) {
          const int was = source.At(x, y);
          const int now = imported.At(x, y);
          if (was == c.transparent) {
            ASSERT_EQ(now, 0) << x << "," << y;
            continue;
          }
          ASSERT_NE(now, 0) << x << "," << y;
          const RgbQuad& own = source.Colours()[static_cast<std::size_t>(was)];
          ASSERT_EQ(palette[now].Colour, PackColour(own.Red, own.Green, own.Blue)) << x << "," << y;
        }
      }
    }
  }
}

// The Background and the Buttons have no transparency: a transparent entry counts as any
// other colour there.
TEST_F(PictureImportTest, SlotsWithoutTransparencyTakeTheTransparentEntryAsAColour) {
  for (const int slot : {kBackgroundSlot, kButtonsSlot}) {
    SCOPED_TRACE(slot);
    Dib picture = Picture(20, 10, {0, 9, 5});
    SetTableColour(picture, 9, kDefaultDisplayTransparent);
    ImportPicture(model, slot, picture);
    const PictureBuffer plain = model.Buffer(slot);
    const SlotPalette plainPalette = model.Palette(slot);
    ImportPicture(model, slot, std::move(picture), 9);
    EXPECT_EQ(ReadDIBPixels(model, slot),
              std::vector<std::uint8_t>(plain.Bits(), plain.Bits() + plain.ImageSize()));
    for (int k = 0; k < kPaletteSize; ++k) {
      ASSERT_EQ(model.Palette(slot)[k].Colour, plainPalette[k].Colour) << k;
    }
  }
}

TEST_F(PictureImportTest, DecorationUsingEntryZeroShowsTheBaseColourThere) {
  ImportPicture(model, kLeftDecorationSlot, Picture(20, 10, {0, 5}));
  EXPECT_EQ(PixelsAt(4, 0), 0);
  EXPECT_EQ(model.Slot(4).CanvasColor, model.BasePalette()[0].Colour);
}

TEST_F(PictureImportTest, ButtonsEndOnShadeEntriesHoldingExactlyTheirShades) {
  Dib picture = Picture(30, 20, {0, 1, 2, 40, 90, 200, 250});
  ImportPicture(model, kButtonsSlot, std::move(picture));
  const SlotPalette& palette = model.Palette(2);
  const SlotPalette& shades = model.ButtonShades;
  EXPECT_EQ(palette[0].Count, 0);
  EXPECT_EQ(palette[1].Count, 0);
  std::int64_t used = 0;
  for (int k = 0; k < kPaletteSize; ++k) {
    if (palette[k].Count == 0) {
      EXPECT_EQ(palette[k].Colour, model.BasePalette()[k].Colour) << k;
      continue;
    }
    used += palette[k].Count;
    EXPECT_NE(shades[k].Colour, 0) << k;
    EXPECT_EQ(palette[k].Colour, shades[k].Colour) << k;
  }
  EXPECT_EQ(used, 600);
  // The canvas colour is the least-used shade, the lowest such entry.
  const int canvas = model.Slot(2).CanvasColorIndex;
  ASSERT_NE(shades[canvas].Colour, 0);
  for (int k = 2; k < kPaletteSize; ++k) {
    if (shades[k].Colour == 0) continue;
    EXPECT_TRUE(palette[k].Count > palette[canvas].Count ||
                (palette[k].Count == palette[canvas].Count && k >= canvas))
        << k;
  }
  EXPECT_FALSE(model.Slot(2).TransparencyAllowed);
}

TEST_F(PictureImportTest, SelectionCoversTheCanvasFromTheTopLeftCorner) {
  const struct {
    QSize picture;
    QSizeF selected;  // pixels
  } cases[] = {{{100, 100}, {40, 30}}, {{20, 50}, {20, 30}}, {{16, 16}, {16, 16}}};
  for (const auto& c : cases) {
    model.Slot(1).TargetLeft = model.Slot(1).SourceTop = 99;
    ImportPicture(model, kBackgroundSlot, Picture(c.picture.width(), c.picture.height(), {5}));
    const PictureSlot& slot = model.Slot(1);
    EXPECT_EQ(slot.SourceWidth, static_cast<float>(c.selected.width()) * kT);
    EXPECT_EQ(slot.SourceHeight, static_cast<float>(c.selected.height()) * kT);
    EXPECT_EQ(slot.TargetWidth, slot.SourceWidth);
    EXPECT_EQ(slot.TargetLeft, 0.0f);
    EXPECT_EQ(slot.SourceTop, 0.0f);
    EXPECT_TRUE(model.Game.PictureChanged[1]);
    EXPECT_TRUE(model.Game.PictureChanged[0]);
    EXPECT_FALSE(model.Game.FromGame[1]);
  }
}

TEST_F(PictureImportTest, PictureBeyondTheSizeLimitLeavesTheSlotAsItWas) {
  model.Buffer(1) = Picture(20, 10, {5});
  model.Slot(1).SourceWidth = 123;
  // Seven canvases of 40 x 30 pixels are 7 x 600 x 450 square twips.
  const std::int64_t canvases = 7LL * 600 * 450;
  const std::int64_t limit = 2147483647LL - canvases;
  EXPECT_NO_THROW(CheckPictureSize(model, 1, static_cast<int>(limit - 1)));
  try {
    CheckPictureSize(model, 1, static_cast<int>(limit));
    FAIL() << "no error";
  } catch (const QorError& error) {
    EXPECT_EQ(error.Number(), kErrInvalidPicture);
  }
  EXPECT_EQ(model.Buffer(1).Width(), 20);
  EXPECT_EQ(model.Slot(1).SourceWidth, 123);
}

}  // namespace
}  // namespace qor
