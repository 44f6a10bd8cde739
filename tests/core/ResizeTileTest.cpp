/*
 * Tests the operations that rebuild a slot's picture to suit its canvas: scaling it, tiling a
 * selection, and spreading copies of a selection over the canvas colour. The first half calls the
 * engine functions on a bare Model and compares every pixel with one worked out independently,
 * then the placement, the change flags and the palette. The second half runs the matching commands
 * on an AppState and checks the blend state, the redraw signal, the status texts and which
 * commands remain enabled. Sizes in the tables are pixels, while a slot stores twips.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/EditCommands.h"
#include "app/WindowState.h"
#include "engine/PictureBuffers.h"
#include "engine/ResizeTile.h"
#include "platform/QorError.h"
#include "support/ScriptedUi.h"

namespace qor {
namespace {

// Twips per pixel: a canvas 8 pixels wide is stored as 120.
constexpr float kTwips = 15.0f;
constexpr int kSlot = 1;
// PatternAt gives 0 to 239, so a pixel of 250 can only be canvas colour.
constexpr std::uint8_t kCanvasEntry = 250;

// Pixel (x, y) of every picture made here: distinct enough over a tile that a copy from the
// wrong place shows, and never the canvas entry.
std::uint8_t PatternAt(int x, int y) { return static_cast<std::uint8_t>((x + 7 * y) % 240); }

// Palette entries with colours of their own, so a changed or rebuilt palette shows.
void FillPalette(SlotPalette& palette) {
  for (int k = 0; k < kPaletteSize; ++k) {
    // Red rises while green falls, so entry 10 is (10, 245, 5) and no two entries are alike.
    // Entries that were moved or sorted would be noticed.
    palette[k].SetRgb(static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(255 - k),
                      static_cast<std::uint8_t>(k / 2));
    palette[k].Count = k;
    palette[k].Map = -1;
  }
}

// Slot 1 with a w x h picture and its palette; the canvas and selection are the case's.
void SetPicture(Model& model, int w, int h) {
  // The palette is filled before the picture is created, because the picture gets its colours from
  // the slot's palette. ExpectPaletteKept relies on the same thing when it builds a 1 x 1 picture
  // to compare with.
  FillPalette(model.Palette(kSlot));
  model.Buffer(kSlot) = CreateDIB(model, w, h, 8, kSlot);
  // One byte per pixel, row after row without padding: pixel (x, y) is at y * w + x.
  std::vector<std::uint8_t> grid(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) grid[static_cast<std::size_t>(y * w + x)] = PatternAt(x, y);
  WriteDIBPixels(model, kSlot, grid);
}

// Canvas and selection in pixels; halves of a pixel are allowed.
void SetCanvas(PictureSlot& slot, double left, double top, double w, double h) {
  // Halves survive the conversion exactly: 2.5 pixels are 37.5 twips, which a float holds without
  // rounding.
  slot.CanvasLeft = static_cast<float>(left * kTwips);
  slot.CanvasTop = static_cast<float>(top * kTwips);
  slot.CanvasWidth = static_cast<float>(w * kTwips);
  slot.CanvasHeight = static_cast<float>(h * kTwips);
  slot.CanvasColorIndex = kCanvasEntry;
}
void SetSelection(PictureSlot& slot, double left, double top, double w, double h) {
  slot.SourceLeft = static_cast<float>(left * kTwips);
  slot.SourceTop = static_cast<float>(top * kTwips);
  slot.SourceWidth = static_cast<float>(w * kTwips);
  slot.SourceHeight = static_cast<float>(h * kTwips);
  // 999 and 1 are marks that no test expects to see afterwards. An operation that forgets to set
  // the target position or to reset ScrollSet leaves them in place and fails.
  slot.TargetLeft = 999;
  slot.TargetTop = 999;
  slot.ScrollSet = 1;
}

// Compares each entry field by field with the palette saved before the call, so a rebuilt palette
// with the right colours but new counts or mappings still fails.
void ExpectPaletteKept(const Model& model, const SlotPalette& before) {
  for (int k = 0; k < kPaletteSize; ++k) {
    const ColourEntry& now = model.Palette(kSlot)[k];
    const ColourEntry& then = before[k];
    ASSERT_TRUE(now.Colour == then.Colour && now.Count == then.Count && now.Map == then.Map &&
                now.Red == then.Red && now.Green == then.Green && now.Blue == then.Blue)
        << "entry " << k;
  }
  // The new picture shows the palette's own colours.
  EXPECT_EQ(model.Buffer(kSlot).Colours(), CreateDIB(model, 1, 1, 8, kSlot).Colours());
}

// Entry 0 is set along with the slot's own entry. The other slots, 2 to 8, must stay unmarked.
void ExpectChanged(const Model& model) {
  EXPECT_TRUE(model.Game.PictureChanged[kSlot]);
  EXPECT_TRUE(model.Game.PictureChanged[0]);
  for (int n = 2; n <= 8; ++n) EXPECT_FALSE(model.Game.PictureChanged[static_cast<std::size_t>(n)]);
}

TEST(RoundUp, GivesTheSmallestWholeNumberNotBelow) {
  // 800 / 30 is 26.67 and gives 27, a whole number stays as it is, and 7.000001 already gives 8,
  // so there is no tolerance. Negative values go towards zero: -1.5 gives -1.
  const std::pair<double, int> cases[] = {{800.0 / 30, 27}, {20.0, 20}, {0.2, 1},
                                          {7.000001, 8},    {-1.5, -1}, {-2.0, -2}};
  for (const auto& [x, expected] : cases) EXPECT_EQ(RoundUp(x), expected) << x;
}

struct ResizeCase {
  const char* name;
  int width, height;                 // picture, pixels
  double canvasWidth, canvasHeight;  // pixels
  ResizeMode mode;
  int newWidth, newHeight;
  // The part of the new picture that the canvas can show: in each direction the smaller of the new
  // size and the canvas size.
  double selectionWidth, selectionHeight;  // pixels
};

// The factor in the row names is old size over canvas size. For a 4 x 3 picture on an 8 x 9 canvas
// these are 0.5 and 0.33. Fill divides by the smaller, giving 12 x 9, which covers the canvas. Fit
// divides by the larger, giving 8 x 6, which stays inside it.
TEST(ResizePicture, ScalesToCoverOrFitAndSelectsTheCanvasCorner) {
  const ResizeCase cases[] = {
      {"fit halves a picture twice as wide", 16, 6, 8, 6, ResizeMode::Fit, 8, 3, 8, 3},
      {"fill leaves a picture covering the canvas", 16, 6, 8, 6, ResizeMode::Fill, 16, 6, 8, 6},
      {"fill enlarges by the smaller factor", 4, 3, 8, 9, ResizeMode::Fill, 12, 9, 8, 9},
      {"fit enlarges by the larger factor", 4, 3, 8, 9, ResizeMode::Fit, 8, 6, 8, 6},
      // s = 0.5: 2.5 and 1.5 pixels both round to 2.
      {"halves go to even", 5, 3, 2.5, 3, ResizeMode::Fit, 2, 2, 2, 2},
  };
  for (const ResizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Model model;
    SetPicture(model, c.width, c.height);
    PictureSlot& slot = model.Slot(kSlot);
    SetCanvas(slot, 2, 3, c.canvasWidth, c.canvasHeight);
    // A selection that no row expects back, so the operation has to replace it with one starting
    // at the picture's corner.
    SetSelection(slot, 1, 1, 1, 1);
    // Picture and palette are taken before the call, which replaces the picture in the slot; the
    // checks need the old pixels as their source.
    const PictureBuffer old = model.Buffer(kSlot);
    const SlotPalette palette = model.Palette(kSlot);

    ResizePicture(model, kSlot, c.mode);

    const PictureBuffer& picture = model.Buffer(kSlot);
    ASSERT_EQ(picture.Width(), c.newWidth);
    ASSERT_EQ(picture.Height(), c.newHeight);
    // Nearest pixel: each new pixel takes the old one under its centre.
    for (int y = 0; y < c.newHeight; ++y) {
      for (int x = 0; x < c.newWidth; ++x) {
        // The centre of new pixel x lies at (x + 0.5) * width / newWidth in the old picture.
        // Doubling both parts keeps this in whole numbers: from 4 to 12 pixels, x = 5 gives 11 * 4
        // / 24 = 1.
        const int sx = (2 * x + 1) * c.width / (2 * c.newWidth);
        const int sy = (2 * y + 1) * c.height / (2 * c.newHeight);
        ASSERT_EQ(picture.At(x, y), old.At(sx, sy)) << x << ", " << y;
      }
    }
    EXPECT_FLOAT_EQ(slot.TargetLeft, 2 * kTwips);
    EXPECT_FLOAT_EQ(slot.TargetTop, 3 * kTwips);
    EXPECT_FLOAT_EQ(slot.SourceLeft, 0);
    EXPECT_FLOAT_EQ(slot.SourceTop, 0);
    EXPECT_FLOAT_EQ(slot.SourceWidth, static_cast<float>(c.selectionWidth * kTwips));
    EXPECT_FLOAT_EQ(slot.SourceHeight, static_cast<float>(c.selectionHeight * kTwips));
    // Target and source have the same size, so the picture is shown without further scaling.
    EXPECT_FLOAT_EQ(slot.TargetWidth, slot.SourceWidth);
    EXPECT_FLOAT_EQ(slot.TargetHeight, slot.SourceHeight);
    EXPECT_FLOAT_EQ(slot.ScrollSet, 0);
    ExpectChanged(model);
    ExpectPaletteKept(model, palette);
  }
}

TEST(ResizePicture, FullSizeFitHalvesAWidePicture) {
  Model model;
  SetPicture(model, 1600, 600);
  PictureSlot& slot = model.Slot(kSlot);
  // The factors are 1600 / 800 = 2 and 600 / 600 = 1. Fit takes 2 and gives 800 x 300, selected
  // whole: 800 * 15 = 12000 and 300 * 15 = 4500 twips.
  SetCanvas(slot, 0, 0, 800, 600);
  ResizePicture(model, kSlot, ResizeMode::Fit);
  EXPECT_EQ(model.Buffer(kSlot).Width(), 800);
  EXPECT_EQ(model.Buffer(kSlot).Height(), 300);
  EXPECT_FLOAT_EQ(slot.SourceWidth, 12000);
  EXPECT_FLOAT_EQ(slot.SourceHeight, 4500);

  // Starts from the 800 x 300 picture just made, not from the first one. The factors are now 1 and
  // 0.5, so Fill doubles it to 1600 x 600. The selection is cut to the canvas, 600 * 15 = 9000
  // twips high.
  ResizePicture(model, kSlot, ResizeMode::Fill);
  EXPECT_EQ(model.Buffer(kSlot).Width(), 1600);
  EXPECT_EQ(model.Buffer(kSlot).Height(), 600);
  EXPECT_FLOAT_EQ(slot.SourceWidth, 12000);
  EXPECT_FLOAT_EQ(slot.SourceHeight, 9000);
}

struct TileCase {
  const char* name;
  int width, height;                                     // picture, pixels
  double selLeft, selTop, selWidth, selHeight;           // pixels
  double canvasWidth, canvasHeight;                      // pixels
  // The selection rounded to whole pixels, and how many times it is repeated across and down.
  int tileLeft, tileTop, tileWidth, tileHeight, nx, ny;  // whole pixels
  // Half of what the tiles exceed the canvas by, which centres the visible part: 27 tiles of 30
  // pixels make 810, so 10 too many on an 800 canvas give 5.
  double sourceLeft, sourceTop;                          // pixels
};

// Each count is canvas over tile, rounded up. The 3 x 2 selection on a 7 x 5 canvas needs 3 by 3
// tiles, so the picture is 9 x 6, larger than the canvas by 2 and 1 pixels, and the source starts
// at (1, 0.5).
TEST(TileSelection, RepeatsTheSelectionUntilTheCanvasIsCovered) {
  const TileCase cases[] = {
      {"tiles fit exactly", 40, 20, 0, 0, 40, 20, 800, 600, 0, 0, 40, 20, 20, 30, 0, 0},
      {"last column overhangs", 30, 30, 0, 0, 30, 30, 800, 600, 0, 0, 30, 30, 27, 20, 5, 0},
      {"selection as large as the canvas", 8, 6, 0, 0, 8, 6, 8, 6, 0, 0, 8, 6, 1, 1, 0, 0},
      {"selection inside the picture", 10, 8, 2, 1, 3, 2, 7, 5, 2, 1, 3, 2, 3, 3, 1, 0.5},
      // 1.5 -> 2, 3.5 -> 4, 0.5 -> 0, 2.5 -> 2.
      {"halves go to even", 10, 8, 1.5, 0.5, 3.5, 2.5, 8, 4, 2, 0, 4, 2, 2, 2, 0, 0},
  };
  for (const TileCase& c : cases) {
    SCOPED_TRACE(c.name);
    Model model;
    SetPicture(model, c.width, c.height);
    PictureSlot& slot = model.Slot(kSlot);
    SetCanvas(slot, 4, 5, c.canvasWidth, c.canvasHeight);
    SetSelection(slot, c.selLeft, c.selTop, c.selWidth, c.selHeight);
    const PictureBuffer old = model.Buffer(kSlot);
    const SlotPalette palette = model.Palette(kSlot);

    TileSelection(model, kSlot);

    const PictureBuffer& picture = model.Buffer(kSlot);
    // The picture is made of whole tiles and may be larger than the canvas. The overhang is hidden
    // by the source rectangle and not cut off.
    ASSERT_EQ(picture.Width(), c.nx * c.tileWidth);
    ASSERT_EQ(picture.Height(), c.ny * c.tileHeight);
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        // The remainder folds each position back into the first tile, and the tile's corner then
        // leads to the old pixel it must have come from.
        ASSERT_EQ(picture.At(x, y),
                  old.At(c.tileLeft + x % c.tileWidth, c.tileTop + y % c.tileHeight))
            << x << ", " << y;
      }
    }
    EXPECT_FLOAT_EQ(slot.TargetLeft, 4 * kTwips);
    EXPECT_FLOAT_EQ(slot.TargetTop, 5 * kTwips);
    EXPECT_FLOAT_EQ(slot.TargetWidth, slot.CanvasWidth);
    EXPECT_FLOAT_EQ(slot.TargetHeight, slot.CanvasHeight);
    EXPECT_FLOAT_EQ(slot.SourceLeft, static_cast<float>(c.sourceLeft * kTwips));
    EXPECT_FLOAT_EQ(slot.SourceTop, static_cast<float>(c.sourceTop * kTwips));
    // The source is as large as the canvas even when the picture is larger, so it is shown at its
    // own size with the overhang split between both sides.
    EXPECT_FLOAT_EQ(slot.SourceWidth, slot.CanvasWidth);
    EXPECT_FLOAT_EQ(slot.SourceHeight, slot.CanvasHeight);
    EXPECT_FLOAT_EQ(slot.ScrollSet, 0);
    ExpectChanged(model);
    ExpectPaletteKept(model, palette);
  }
}

struct DistributeCase {
  const char* name;
  int width, height;                            // picture, pixels
  double selLeft, selTop, selWidth, selHeight;  // pixels
  double canvasWidth, canvasHeight;             // pixels
  int newWidth, newHeight;
  int tileLeft, tileTop, tileWidth, tileHeight;
  // Number of copies, gap between two copies and margin before the first, across and then down, in
  // whole pixels.
  int nx, gx, ox, ny, gy, oy;
};

// For the first row, 20 pixels, a fifth of the tile, are reserved per copy: (800 - 20) / (100 +
// 20) = 6.5 rounds to the even 6. The 200 pixels left over are shared by 7 spaces, which gives a
// gap of 29. What then remains, 200 - 5 * 29 = 55, is halved to 27.5 and rounded to a margin of
// 28.
TEST(DistributeSelection, SpreadsCopiesEvenlyOverTheCanvasColour) {
  const DistributeCase cases[] = {
      // 780 / 120 = 6.5 -> 6; 200 / 7 -> 29; 27.5 -> 28; 580 / 120 -> 5; 100 / 6 -> 17; 16.
      {"evenly spaced grid",
       100,
       100,
       0,
       0,
       100,
       100,
       800,
       600,
       800,
       600,
       0,
       0,
       100,
       100,
       6,
       29,
       28,
       5,
       17,
       16},
      {"selection inside the picture",
       6,
       6,
       1,
       2,
       2,
       2,
       10,
       10,
       10,
       10,
       1,
       2,
       2,
       2,
       4,
       0,
       1,
       4,
       0,
       1},
      // Gap 0.5 and both margins 0.5 all round to 0.
      {"gaps and margins round halves to even",
       4,
       4,
       0,
       0,
       2,
       2,
       3,
       9,
       3,
       9,
       0,
       0,
       2,
       2,
       1,
       0,
       0,
       4,
       0,
       0},
      // A canvas of half pixels: 10.5 -> 10 and 9.5 -> 10 pixels.
      {"canvas of half pixels", 4, 4, 0, 0, 2, 2, 10.5, 9.5, 10, 10, 0, 0, 2, 2, 4, 0, 1, 4, 0, 1},
      // (8 - 2) / 12 = 0.5 rounds to 0: no copy across, so none at all.
      {"tile too wide for the canvas",
       12,
       4,
       0,
       0,
       10,
       2,
       8,
       8,
       8,
       8,
       0,
       0,
       10,
       2,
       0,
       8,
       8,
       3,
       0,
       1},
  };
  for (const DistributeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Model model;
    SetPicture(model, c.width, c.height);
    PictureSlot& slot = model.Slot(kSlot);
    SetCanvas(slot, 4, 5, c.canvasWidth, c.canvasHeight);
    SetSelection(slot, c.selLeft, c.selTop, c.selWidth, c.selHeight);
    const PictureBuffer old = model.Buffer(kSlot);
    const SlotPalette palette = model.Palette(kSlot);

    DistributeSelection(model, kSlot);

    const PictureBuffer& picture = model.Buffer(kSlot);
    ASSERT_EQ(picture.Width(), c.newWidth);
    ASSERT_EQ(picture.Height(), c.newHeight);
    // The expected picture starts as plain canvas colour and the copies are laid over it. With no
    // copies across, as in the last row, it simply stays that way.
    std::vector<std::uint8_t> expected(static_cast<std::size_t>(c.newWidth * c.newHeight),
                                       kCanvasEntry);
    for (int i = 0; i < c.ny; ++i) {
      for (int j = 0; j < c.nx; ++j) {
        for (int y = 0; y < c.tileHeight; ++y) {
          for (int x = 0; x < c.tileWidth; ++x) {
            // Start of copy j plus the pixel inside it. In the first row the second copy begins at
            // (100 + 29) * 1 + 28 = 157.
            const int px = (c.tileWidth + c.gx) * j + c.ox + x;
            const int py = (c.tileHeight + c.gy) * i + c.oy + y;
            // Rounded gaps and margins may add up to more than the canvas. A pixel beyond the
            // right or bottom edge is left out, so it can neither wrap into the next row nor be
            // written past the end.
            if (px >= c.newWidth || py >= c.newHeight) continue;
            expected[static_cast<std::size_t>(py * c.newWidth + px)] =
                old.At(c.tileLeft + x, c.tileTop + y);
          }
        }
      }
    }
    for (int y = 0; y < c.newHeight; ++y) {
      for (int x = 0; x < c.newWidth; ++x) {
        ASSERT_EQ(picture.At(x, y), expected[static_cast<std::size_t>(y * c.newWidth + x)])
            << x << ", " << y;
      }
    }
    EXPECT_FLOAT_EQ(slot.TargetLeft, 4 * kTwips);
    EXPECT_FLOAT_EQ(slot.TargetTop, 5 * kTwips);
    EXPECT_FLOAT_EQ(slot.TargetWidth, slot.CanvasWidth);
    EXPECT_FLOAT_EQ(slot.TargetHeight, slot.CanvasHeight);
    // The new picture already has the size of the canvas rounded to whole pixels, so the source
    // starts at its corner, unlike after tiling, where an overhang has to be centred.
    EXPECT_FLOAT_EQ(slot.SourceLeft, 0);
    EXPECT_FLOAT_EQ(slot.SourceTop, 0);
    EXPECT_FLOAT_EQ(slot.SourceWidth, slot.CanvasWidth);
    EXPECT_FLOAT_EQ(slot.SourceHeight, slot.CanvasHeight);
    EXPECT_FLOAT_EQ(slot.ScrollSet, 0);
    ExpectChanged(model);
    ExpectPaletteKept(model, palette);
  }
}

TEST(ResizeTile, AFailureLeavesPictureAndSelectionAsTheyWere) {
  struct Case {
    const char* name;
    std::function<void(Model&)> run;
  };
  const Case cases[] = {
      {"fill", [](Model& m) { ResizePicture(m, kSlot, ResizeMode::Fill); }},
      {"fit", [](Model& m) { ResizePicture(m, kSlot, ResizeMode::Fit); }},
      {"tile", [](Model& m) { TileSelection(m, kSlot); }},
      {"distribute", [](Model& m) { DistributeSelection(m, kSlot); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No picture at all.
    Model empty;
    // Canvas and selection are valid, so the missing picture is the one reason left to fail.
    SetCanvas(empty.Slot(kSlot), 0, 0, 8, 6);
    SetSelection(empty.Slot(kSlot), 0, 0, 2, 2);
    EXPECT_THROW(c.run(empty), QorError);
    // Still the 30 twips set above: an operation must not alter the placement before it knows that
    // it can finish.
    EXPECT_FLOAT_EQ(empty.Slot(kSlot).SourceWidth, 2 * kTwips);
    EXPECT_FALSE(empty.Game.PictureChanged[0]);
  }
  // A selection under half a pixel makes an empty tile; the old picture stays.
  for (const Case& c : {cases[2], cases[3]}) {
    // Just the two operations that work from the selection. The results expected of ResizePicture
    // do not depend on it.
    SCOPED_TRACE(c.name);
    Model model;
    SetPicture(model, 4, 4);
    SetCanvas(model.Slot(kSlot), 0, 0, 8, 6);
    // A width of 0.4 pixels rounds to 0 while the height stays 2, so one empty side is enough for
    // the failure.
    SetSelection(model.Slot(kSlot), 0, 0, 0.4, 2);
    EXPECT_THROW(c.run(model), QorError);
    EXPECT_EQ(model.Buffer(kSlot).Width(), 4);
    EXPECT_EQ(model.Buffer(kSlot).At(3, 2), PatternAt(3, 2));
    EXPECT_FALSE(model.Game.PictureChanged[kSlot]);
  }
}


// A game open on the Background with a blend up to date and every picture command offered.
class OpenPicture {
 public:
  // Starts from a state in which all four commands apply: a 4 x 4 picture, a 2 x 2 selection and a
  // 10 x 10 canvas. The connected lambdas hold this object's address, so it must stay where it was
  // built and not be copied or moved.
  OpenPicture() {
    app.SetUserInterface(&ui);
    // What the document tells the views about the slot's picture.
    QObject::connect(&app, &StyleDocument::PictureChanged,
                     [this](int slot, Redraw redraw) { redraws.emplace_back(slot, redraw); });
    QObject::connect(&app, &StyleDocument::Changed, [this] { ++changes; });
    app.Game.GameOpen = true;
    app.Game.CurrentSlot = kSlot;
    SetPicture(app, 4, 4);
    SetCanvas(app.Slot(kSlot), 0, 0, 10, 10);
    SetSelection(app.Slot(kSlot), 0, 0, 2, 2);
    // Cleared after the picture is in place, so a value of true later can only come from the
    // command under test.
    app.Game.BlendNeeded = false;
    // Marker texts. A command that makes the blend out of date has to empty both entries.
    app.StatusText[12] = QStringLiteral("12");
    app.StatusText[13] = QStringLiteral("13");
    app.Game.BlendOffered = false;
  }

  void ExpectBlendOutOfDateAndViewShown() {
    EXPECT_TRUE(app.Game.BlendNeeded);
    EXPECT_TRUE(app.Commands().IsEnabled(Action::BlendColourPalettes));
    EXPECT_TRUE(app.StatusText[12].isEmpty());
    EXPECT_TRUE(app.StatusText[13].isEmpty());
    // Exactly one redraw is allowed, for this slot and laid out from the top left. The general
    // change signal just has to come at least once.
    EXPECT_EQ(redraws, (Redraws{{kSlot, Redraw::LayoutFromTopLeft}}));
    EXPECT_TRUE(app.Game.PictureChanged[kSlot]);
    EXPECT_TRUE(app.Game.PictureChanged[0]);
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(ui.messages.empty());
  }

  AppState app;
  test::ScriptedUi ui;
  using Redraws = std::vector<std::pair<int, Redraw>>;
  Redraws redraws;
  int changes = 0;
};

// Gives each test an open picture of its own. OpenPicture is kept apart from the gtest base so
// that the loops below can build a new one for each command.
class PictureCommandTest : public testing::Test, public OpenPicture {};

TEST_F(PictureCommandTest, TileInvalidatesTheBlendAndLeavesNothingMoreToTile) {
  TileSelectionCommand(app);
  ExpectBlendOutOfDateAndViewShown();
  // The selection is 2 pixels wide, so 5 tiles cover the 10-pixel canvas exactly and nothing
  // overhangs.
  EXPECT_EQ(app.Buffer(kSlot).Width(), 10);
  // The selection is now the canvas.
  EXPECT_FALSE(app.Commands().IsEnabled(Action::TileSelection));
  EXPECT_FALSE(app.Commands().IsEnabled(Action::DistributeSelection));
  EXPECT_FALSE(app.Commands().IsMenuEnabled(Menu::ResizePicture));
  // Both texts read the canvas size, since the selection and the whole picture now have it.
  EXPECT_EQ(app.StatusText[5], QStringLiteral("10 x 10"));
  EXPECT_EQ(app.StatusText[8], QStringLiteral("10 x 10"));
}

TEST(PictureCommands, ResizeInvalidatesTheBlendAndShowsTheNewSize) {
  for (const auto command : {FillCanvasCommand, FitCanvasCommand}) {
    // Built anew for each command, because the first one leaves the picture matching the canvas
    // with nothing to resize for the second.
    OpenPicture fresh;
    command(fresh.app);
    fresh.ExpectBlendOutOfDateAndViewShown();
    // Picture and canvas are both square, so the two factors are equal and Fill and Fit both turn
    // 4 x 4 into 10 x 10.
    EXPECT_EQ(fresh.app.Buffer(kSlot).Width(), 10);
    EXPECT_EQ(fresh.app.StatusText[8], QStringLiteral("10 x 10"));
    // The picture now matches the canvas, so there is nothing left to resize.
    EXPECT_FALSE(fresh.app.Commands().IsMenuEnabled(Menu::ResizePicture));
  }
}

TEST_F(PictureCommandTest, DistributeTurnsOffFurtherTilingAndResizing) {
  // A canvas of half pixels is a whole-pixel picture of another size, which on its own would
  // leave Select All and Resize Picture offered.
  SetCanvas(app.Slot(kSlot), 0, 0, 10.5, 9.5);
  DistributeSelectionCommand(app);
  ExpectBlendOutOfDateAndViewShown();
  // The commands must be held off explicitly here. The picture became 10 x 10 while the canvas is
  // 10.5 x 9.5, so comparing the sizes would still find a difference.
  EXPECT_FALSE(app.Commands().IsEnabled(Action::SelectAll));
  EXPECT_FALSE(app.Commands().IsEnabled(Action::TileSelection));
  EXPECT_FALSE(app.Commands().IsEnabled(Action::DistributeSelection));
  EXPECT_FALSE(app.Commands().IsMenuEnabled(Menu::ResizePicture));
  EXPECT_FALSE(app.Commands().IsAvailable(Action::FillCanvas));
  EXPECT_FALSE(app.Commands().IsAvailable(Action::FitCanvas));
  // Once the placement changes, the rules apply again.
  app.Slot(kSlot).SourceWidth -= 15;
  // The selection was just made 15 twips, one pixel, narrower. That is enough to end the hold,
  // with no command run in between.
  EXPECT_TRUE(app.Commands().IsEnabled(Action::TileSelection));
  EXPECT_TRUE(app.Commands().IsMenuEnabled(Menu::ResizePicture));
}

TEST(PictureCommands, AFailureIsReportedAndChangesNothing) {
  const std::vector<void (*)(AppState&)> commands = {
      FillCanvasCommand, FitCanvasCommand, TileSelectionCommand, DistributeSelectionCommand};
  for (const auto command : commands) {
    OpenPicture fresh;
    // Takes the picture away while the rest of the state still offers the commands, so each one
    // starts and fails inside the engine.
    FreeDIB(fresh.app, kSlot);
    command(fresh.app);
    // The error must reach the user once and go no further. The blend stays valid, no redraw is
    // sent, and tiling is still offered because the placement did not change.
    EXPECT_EQ(fresh.ui.messages.size(), 1u);
    EXPECT_FALSE(fresh.app.Game.BlendNeeded);
    EXPECT_TRUE(fresh.redraws.empty());
    EXPECT_TRUE(fresh.app.Commands().IsEnabled(Action::TileSelection));
  }
}

TEST_F(PictureCommandTest, WithoutAPictureSlotNothingRuns) {
  // No picture slot is current, so the commands return without doing anything. Unlike a failure
  // this shows no message, and the picture in slot 1 keeps its width of 4.
  app.Game.CurrentSlot = 0;
  for (const auto command :
       {FillCanvasCommand, FitCanvasCommand, TileSelectionCommand, DistributeSelectionCommand}) {
    command(app);
  }
  EXPECT_FALSE(app.Game.BlendNeeded);
  EXPECT_EQ(app.Buffer(kSlot).Width(), 4);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(redraws.empty());
}

}  // namespace
}  // namespace qor
