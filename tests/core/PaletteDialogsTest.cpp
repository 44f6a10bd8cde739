// The palette dialogs' rules: which colours can be made transparent and what marking, OK and
// Cancel do to the palettes and pixels; which cells the palette view greys; the shade pick's
// cells and results; and where cells, controls and windows go.

#include <gtest/gtest.h>

#include <vector>

#include "app/Language.h"
#include "app/PaletteDialogs.h"
#include "engine/Colours.h"
#include "engine/PictureBuffers.h"
#include "support/ScriptedUi.h"

namespace qor {
namespace {

// Compares eight fields one by one, so a restored entry has to match in its count, map and state
// as well as in its colour.
bool SameEntry(const ColourEntry& a, const ColourEntry& b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Colour == b.Colour &&
         a.Remap == b.Remap && a.Count == b.Count && a.Map == b.Map && a.State == b.State;
}

// A picture's colour table holds RgbQuad values, with blue first and a zero fourth byte, so
// palette colours are converted before the two are compared.
RgbQuad QuadOf(PackedColour colour) {
  return RgbQuad{BlueOf(colour), GreenOf(colour), RedOf(colour), 0};
}

// Remembers what the picture looked like each time the document said to draw it again.
class RecordingUi : public test::ScriptedUi {
 public:
  // The table and base entry 0 are copied inside the signal handler, because base entry 0 is
  // changed only while the picture is being drawn and is back to normal when the click returns.
  // The connection names no receiver, so it lasts as long as app does: app must not emit once this
  // recorder is gone.
  explicit RecordingUi(const AppState& app) : m_app(app) {
    QObject::connect(&app, &StyleDocument::PictureChanged, [this](int slot, Redraw) {
      shownTables.push_back(m_app.Buffer(slot).Colours());
      shownBaseZero.push_back(m_app.BasePalette()[0]);
    });
  }
  // Both lists grow by one for each redraw, so their size is also the number of redraws and the
  // same index in both means the same redraw.
  std::vector<ColourTable> shownTables;
  std::vector<ColourEntry> shownBaseZero;

 private:
  const AppState& m_app;
};

constexpr int kSlot = kLogoSlot;
// 10 x 6 gives 60 pixels, exactly the sum of the counts in kUse (12 + 20 + 9 + 18 + 1). Change one
// and the other must follow, or the fill in the fixture leaves pixels over or runs past the
// picture.
constexpr int kWidth = 10;
constexpr int kHeight = 6;
// The entries the picture uses and on how many pixels each.
constexpr struct {
  int entry;
  int pixels;
} kUse[] = {{0, 12}, {5, 20}, {7, 9}, {9, 18}, {200, 1}};

// Red is t itself, so no two entries share a colour and a table entry taken from the wrong place
// shows up. Entry 200 gives 200, 55, 88, as 600 & 0xFF is 88.
PackedColour OwnColour(int t) { return PackColour(t, 255 - t, (t * 3) & 0xFF); }

// The Logo slot shows a picture using entries 0, 5, 7, 9 and 200; its entry 0 and the base
// palette's entry 0 (the display colour of transparency) differ.
class TransparentColourTest : public ::testing::Test {
 protected:
  TransparentColourTest() : ui(app) {
    app.SetUserInterface(&ui);
    app.Game.GameOpen = true;
    app.Game.CurrentSlot = kSlot;
    for (int t = 0; t < kPaletteSize; ++t) {
      app.BasePalette()[t].SetColour(PackColour(t, t, t));
      // Map -1 means unmarked, and a Remap equal to the entry's own index leaves its pixels where
      // they are.
      app.BasePalette()[t].Map = -1;
      app.BasePalette()[t].Remap = static_cast<std::uint8_t>(t);
      ColourEntry& entry = app.Palette(kSlot)[t];
      entry.SetColour(OwnColour(t));
      entry.Map = -1;
      entry.Remap = static_cast<std::uint8_t>(t);
    }
    // Base entry 0 gets a state and an unusual count besides its colour, so that SameEntry notices
    // a restore that brings back the colour alone.
    app.BasePalette()[0].SetColour(kDefaultDisplayTransparent);
    app.BasePalette()[0].State = EntrySystem;
    app.BasePalette()[0].Count = 77;
    app.Palette(kSlot)[0].SetColour(PackColour(0, 200, 0));

    app.Buffer(kSlot) = PictureBuffer(kWidth, kHeight);
    int pixel = 0;
    for (const auto& use : kUse) {
      for (int n = 0; n < use.pixels; ++n, ++pixel) {
        // The entries fill the picture row by row in the order of kUse: entry 0 takes pixels 0 to
        // 11, entry 5 takes 12 to 31, and so on up to entry 200 on the last pixel, at (9, 5).
        app.Buffer(kSlot).At(pixel % kWidth, pixel / kWidth) = static_cast<std::uint8_t>(use.entry);
      }
    }
    // The slot's counts are not set by hand above, yet the tests read them (20 for entry 5), so
    // the remap has to run after the pixels are written. The copy in original comes last and holds
    // the picture before any mark.
    RemapDIB(app, kSlot);
    ApplySlotPalette(app, kSlot);
    original = app.Buffer(kSlot);
  }
  // ui is declared after app and so is destroyed before it; the pointer is taken out of app first.
  ~TransparentColourTest() override { app.SetUserInterface(nullptr); }

  const SlotPalette& Palette() const { return app.Palette(kSlot); }
  const ColourTable& Table() const { return app.Buffer(kSlot).Colours(); }
  // A Map of 0 is the mark itself: it sends the entry's pixels to entry 0 on OK.
  int MapZeroEntries() const {
    int marked = 0;
    for (const ColourEntry& entry : Palette().Entries) marked += entry.Map == 0 ? 1 : 0;
    return marked;
  }

  AppState app;
  RecordingUi ui;
  PictureBuffer original;
};

TEST_F(TransparentColourTest, OnlyUsedEntriesAfterEntryZeroCanBeMarked) {
  // Entry 0 is used by 12 pixels but is already the transparent one, so it is refused. A single
  // pixel is enough for entry 200, while 6 and 255 have none. The indices -1 and 256 lie just
  // outside the palette and must be refused too.
  const struct {
    int entry;
    bool markable;
  } cases[] = {{0, false},   {5, true},   {6, false},  {200, true},
               {255, false}, {-1, false}, {256, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(CanMarkTransparent(app, c.entry), c.markable) << c.entry;
  }
  const PaletteCells cells = TransparentCells(app);
  ASSERT_EQ(cells.size(), 256u);
  for (int t = 0; t < kPaletteSize; ++t) {
    const PaletteCell& cell = cells[static_cast<std::size_t>(t)];
    // The same condition decides both flags: a cell that cannot be clicked is also greyed.
    const bool used = t != 0 && Palette()[t].Count > 0;
    EXPECT_EQ(cell.Entry, t);
    EXPECT_EQ(cell.Colour, Palette()[t].Colour) << t;
    EXPECT_EQ(cell.Enabled, used) << t;
    EXPECT_EQ(cell.Greyed, !used) << t;
    EXPECT_FALSE(cell.Chosen) << t;
  }
}

// The mark lives in the palette entry's Map, which goes from -1 to 0 and back, and the cells are
// built from it afresh on each call. The result says whether the click did anything, and each
// click that did causes one redraw.
TEST_F(TransparentColourTest, AClickMarksAndASecondUnmarks) {
  EXPECT_TRUE(ToggleTransparentMark(app, 5));
  EXPECT_EQ(Palette()[5].Map, 0);
  EXPECT_TRUE(TransparentCells(app)[5].Chosen);
  EXPECT_TRUE(ToggleTransparentMark(app, 5));
  EXPECT_EQ(Palette()[5].Map, -1);
  EXPECT_FALSE(TransparentCells(app)[5].Chosen);
  EXPECT_EQ(ui.shownTables.size(), 2u);

  // Entry 0 and unused entries do not react at all.
  for (int entry : {0, 6, 255}) {
    const ColourEntry before = Palette()[entry];
    EXPECT_FALSE(ToggleTransparentMark(app, entry)) << entry;
    EXPECT_TRUE(SameEntry(Palette()[entry], before)) << entry;
  }
  EXPECT_EQ(ui.shownTables.size(), 2u);
}

TEST_F(TransparentColourTest, MarkedEntriesShowInTheCurrentEntryZerosColour) {
  const ColourEntry base = app.BasePalette()[0];
  // The slot's own entry 0 is green 200, unlike the base palette's, so the check below can tell
  // which of the two the marked entries took.
  const RgbQuad currentZero = QuadOf(Palette()[0].Colour);
  for (int entry : {5, 9, 200, 9}) {
    ASSERT_TRUE(ToggleTransparentMark(app, entry));
    // While the picture was shown base entry 0 had lent the current palette's colour...
    EXPECT_EQ(ui.shownBaseZero.back().Colour, Palette()[0].Colour);
    // ...and it has it back after every click.
    EXPECT_TRUE(SameEntry(app.BasePalette()[0], base)) << entry;
  }
  // 9 was clicked twice: only 5 and 200 are marked.
  for (int t = 0; t < kPaletteSize; ++t) {
    const bool marked = t == 5 || t == 200;
    EXPECT_EQ(Table()[static_cast<std::size_t>(t)],
              marked ? currentZero : QuadOf(Palette()[t].Colour))
        << t;
  }
  // The last redraw already saw the finished table, so the table has to be written before the
  // change is announced.
  EXPECT_EQ(ui.shownTables.back(), Table());
}

TEST_F(TransparentColourTest, OkMovesTheMarkedPixelsToEntryZero) {
  ToggleTransparentMark(app, 5);
  ToggleTransparentMark(app, 200);
  // Drops the two redraws caused by the marking clicks, so the count at the end belongs to OK
  // alone.
  ui.shownTables.clear();
  ConfirmTransparentMarks(app);

  EXPECT_EQ(MapZeroEntries(), 0);
  // Entry 0 keeps its own 12 pixels and gains 20 from entry 5 and 1 from entry 200, 33 in all. The
  // emptied entries fall to 0 and the others keep their counts.
  EXPECT_EQ(Palette()[0].Count, 12 + 20 + 1);
  EXPECT_EQ(Palette()[5].Count, 0);
  EXPECT_EQ(Palette()[200].Count, 0);
  EXPECT_EQ(Palette()[7].Count, 9);
  EXPECT_EQ(Palette()[9].Count, 18);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int was = original.At(x, y);
      const int expected = was == 5 || was == 200 ? 0 : was;
      EXPECT_EQ(app.Buffer(kSlot).At(x, y), expected) << x << "," << y;
    }
  }
  for (int t = 0; t < kPaletteSize; ++t) {
    // After the pixels have moved, every entry maps to itself and is unmarked again; a Remap left
    // at 0 would send pixels of entry 5 to entry 0 at a later remap.
    EXPECT_EQ(Palette()[t].Remap, t);
    EXPECT_EQ(Palette()[t].Map, -1);
    EXPECT_EQ(Table()[static_cast<std::size_t>(t)], QuadOf(Palette()[t].Colour)) << t;
  }
  // OK flags both the slot and index 0 as changed and asks for a new blend, which Cancel and an OK
  // without marks must not do.
  EXPECT_TRUE(app.Game.PictureChanged[kSlot]);
  EXPECT_TRUE(app.Game.PictureChanged[0]);
  EXPECT_TRUE(app.Game.BlendNeeded);
  EXPECT_EQ(ui.shownTables.size(), 1u);
}

TEST_F(TransparentColourTest, OkWithoutMarksChangesNothing) {
  // The second click takes the mark off again, so OK finds nothing to move even though the dialog
  // was used.
  ToggleTransparentMark(app, 7);
  ToggleTransparentMark(app, 7);
  ConfirmTransparentMarks(app);
  // Compares all the pixel bytes, ImageSize() of them, and not just the counts.
  EXPECT_EQ(std::vector<std::uint8_t>(app.Buffer(kSlot).Bits(),
                                      app.Buffer(kSlot).Bits() + original.ImageSize()),
            std::vector<std::uint8_t>(original.Bits(), original.Bits() + original.ImageSize()));
  EXPECT_FALSE(app.Game.PictureChanged[kSlot]);
  EXPECT_FALSE(app.Game.PictureChanged[0]);
  EXPECT_FALSE(app.Game.BlendNeeded);
}

TEST_F(TransparentColourTest, CancelDropsTheMarksAndShowsTheOwnColours) {
  ToggleTransparentMark(app, 5);
  ToggleTransparentMark(app, 9);
  ui.shownTables.clear();
  CancelTransparentMarks(app);

  EXPECT_EQ(MapZeroEntries(), 0);
  EXPECT_EQ(Palette()[5].Map, -1);
  EXPECT_EQ(Palette()[5].Count, 20);
  // Pixel (0, 2) is number 20 in the row by row fill and so belongs to entry 5, which was marked:
  // Cancel must leave it there.
  EXPECT_EQ(app.Buffer(kSlot).At(0, 2), original.At(0, 2));
  for (int t = 0; t < kPaletteSize; ++t) {
    EXPECT_EQ(Table()[static_cast<std::size_t>(t)], QuadOf(Palette()[t].Colour)) << t;
  }
  EXPECT_FALSE(app.Game.PictureChanged[kSlot]);
  EXPECT_FALSE(app.Game.BlendNeeded);
  EXPECT_EQ(ui.shownTables.size(), 1u);
}

TEST_F(TransparentColourTest, ShowPaletteGreysUnusedEntriesOnlyWithUsed) {
  // During the preview the current slot is the final game palette's.
  for (ColourEntry& entry : app.FinalPalette().Entries) {
    entry.SetColour(PackColour(1, 2, 3));
    entry.Count = 0;
  }
  app.FinalPalette()[40].SetColour(PackColour(40, 41, 42));
  app.FinalPalette()[40].Count = 3;

  for (int slot : {kSlot, kPreviewSlot}) {
    app.Game.CurrentSlot = static_cast<std::int16_t>(slot);
    const SlotPalette& palette = app.Palette(slot);
    for (PaletteShow show : {PaletteShow::Used, PaletteShow::All}) {
      const PaletteCells cells = ShowPaletteCells(app, show);
      ASSERT_EQ(cells.size(), 256u);
      int greyed = 0;
      for (int t = 0; t < kPaletteSize; ++t) {
        const PaletteCell& cell = cells[static_cast<std::size_t>(t)];
        EXPECT_EQ(cell.Entry, t);
        EXPECT_EQ(cell.Colour, palette[t].Colour) << slot << " " << t;
        EXPECT_EQ(cell.Greyed, show == PaletteShow::Used && palette[t].Count == 0)
            << slot << " " << t;
        // The cells here are for looking at only, so none is enabled, used or not.
        EXPECT_FALSE(cell.Enabled);
        greyed += cell.Greyed ? 1 : 0;
      }
      // Entry 0 counts as used here, unlike in the transparent colour dialog: the logo has 5 used
      // entries and 251 greyed, the preview 1 and 255. With All nothing is greyed.
      const int used = slot == kSlot ? 5 : 1;
      EXPECT_EQ(greyed, show == PaletteShow::Used ? 256 - used : 0) << slot;
    }
  }
}

// The ORN edition's 27 shades and ZAR's 88, in entry order from cell 0.
TEST(ShadePick, CellsTakeTheShadesInEntryOrder) {
  // ZAR's 88 shades fill entries 128 to 215 without a gap, so its cell k holds entry 128 + k.
  // ORN's 27 are spread between 70 and 239, so there a cell's entry has to be read from the cell
  // and not worked out.
  const struct {
    const char* edition;
    int shades;
    int firstEntry;
    PackedColour firstColour;
    int lastEntry;
    PackedColour lastColour;
  } cases[] = {
      {"ORN", 27, 70, 0x0B232B, 239, 0xE7E7E7},
      {"ZAR", 88, 128, 0x0F071B, 215, 0xC5C4C7},
  };
  for (const auto& c : cases) {
    Model model;
    model.Game.Edition = QString::fromLatin1(c.edition);
    SetButtonShades(model);
    const PaletteCells cells = ShadeCells(model.ButtonShades);
    // The list has 88 cells for either edition; those past the last shade stay in it but are
    // neither visible nor enabled.
    ASSERT_EQ(cells.size(), 88u);
    int shown = 0;
    int previous = -1;
    for (std::size_t k = 0; k < cells.size(); ++k) {
      const PaletteCell& cell = cells[k];
      EXPECT_EQ(cell.Visible(), static_cast<int>(k) < c.shades) << c.edition << " " << k;
      EXPECT_EQ(cell.Enabled, cell.Visible());
      EXPECT_FALSE(cell.Chosen);
      if (!cell.Visible()) continue;
      ++shown;
      EXPECT_GT(cell.Entry, previous);
      previous = cell.Entry;
      EXPECT_EQ(cell.Colour, model.ButtonShades[cell.Entry].Colour);
    }
    EXPECT_EQ(shown, c.shades);
    EXPECT_EQ(cells.front().Entry, c.firstEntry);
    EXPECT_EQ(cells.front().Colour, c.firstColour);
    EXPECT_EQ(cells[static_cast<std::size_t>(c.shades - 1)].Entry, c.lastEntry);
    EXPECT_EQ(cells[static_cast<std::size_t>(c.shades - 1)].Colour, c.lastColour);
  }
}

// With 256 candidates the cells take the first 88 in entry order, from entry 0 to entry 87, and
// the rest are left out.
TEST(ShadePick, NoMoreThan88CellsEvenWhenEveryEntryIsAShade) {
  SlotPalette shades;
  for (int t = 0; t < kPaletteSize; ++t) shades[t].SetColour(PackColour(t, 1, 1));
  const PaletteCells cells = ShadeCells(shades);
  ASSERT_EQ(cells.size(), 88u);
  EXPECT_EQ(cells.back().Entry, 87);
}

// Uses the ZAR edition, where all 88 cells are filled and entry = cell + 128, the sum behind the
// numbers in these tests.
class ShadePickTest : public ::testing::Test {
 protected:
  ShadePickTest() {
    model.Game.Edition = kEditionZar;
    SetButtonShades(model);
  }
  static int ChosenCells(const ShadePick& pick) {
    int chosen = 0;
    for (const PaletteCell& cell : pick.Cells()) chosen += cell.Chosen ? 1 : 0;
    return chosen;
  }
  Model model;
};

TEST_F(ShadePickTest, ActivationChoosesTheFirstCellOfExactlyTheCallersColour) {
  // Entry 150 sits in cell 150 - 128 = 22.
  const PackedColour shade150 = model.ButtonShades[150].Colour;
  const struct {
    QString text;
    std::optional<PackedColour> swatch;
    int cell;  // -1: none chosen
  } cases[] = {
      {QString::number(shade150), shade150, 150 - 128},
      // One off in red is no shade: the swatch shows it, nothing is chosen.
      {QString::number(shade150 + 1), shade150 + 1, -1},
      {QString(), std::nullopt, -1},
      {QStringLiteral("grey"), std::nullopt, -1},
  };
  for (const auto& c : cases) {
    ShadePick pick(model.ButtonShades);
    pick.SetSelectedColor(c.text);
    pick.Activate();
    EXPECT_EQ(pick.SwatchColour(), c.swatch) << c.text.toStdString();
    EXPECT_EQ(ChosenCells(pick), c.cell >= 0 ? 1 : 0) << c.text.toStdString();
    // Activate reads the caller's text but does not rewrite it, so even "grey" is still there
    // until OK, Cancel or a click.
    EXPECT_EQ(pick.SelectedColor(), c.text);
    if (c.cell >= 0) {
      EXPECT_TRUE(pick.Cells()[static_cast<std::size_t>(c.cell)].Chosen);
      EXPECT_EQ(pick.PaletteEntry(), QStringLiteral("150"));
      EXPECT_EQ(pick.SwatchEntry(), 150);
    } else {
      EXPECT_TRUE(pick.PaletteEntry().isEmpty());
      EXPECT_EQ(pick.SwatchEntry(), -1);
    }
    // OK returns what the swatch shows.
    pick.Ok();
    // OK replaces the caller's text. A colour that is no shade comes back as its number with an
    // empty palette entry, and text that is no number comes back empty.
    EXPECT_EQ(pick.SelectedColor(), c.swatch ? QString::number(*c.swatch) : QString())
        << c.text.toStdString();
    EXPECT_EQ(pick.PaletteEntry(), c.cell >= 0 ? QStringLiteral("150") : QString());
  }
}

TEST_F(ShadePickTest, AClickChoosesThatCellAlone) {
  ShadePick pick(model.ButtonShades);
  pick.SetSelectedColor(QString::number(model.ButtonShades[130].Colour));
  pick.Activate();
  // Entry 130 is cell 2; this choice must be gone after the click below.
  ASSERT_TRUE(pick.Cells()[2].Chosen);

  ASSERT_TRUE(pick.Click(40));
  EXPECT_EQ(ChosenCells(pick), 1);
  EXPECT_TRUE(pick.Cells()[40].Chosen);
  // Cell 40 is entry 168. Both results are set by the click already, and OK then leaves them as
  // they are.
  EXPECT_EQ(pick.SelectedColor(), QString::number(model.ButtonShades[168].Colour));
  EXPECT_EQ(pick.PaletteEntry(), QStringLiteral("168"));
  EXPECT_EQ(pick.SwatchColour(), model.ButtonShades[168].Colour);
  pick.Ok();
  EXPECT_EQ(pick.SelectedColor(), QString::number(model.ButtonShades[168].Colour));
  EXPECT_EQ(pick.PaletteEntry(), QStringLiteral("168"));
}

TEST_F(ShadePickTest, CancelEmptiesBothResults) {
  ShadePick pick(model.ButtonShades);
  pick.SetSelectedColor(QString::number(model.ButtonShades[200].Colour));
  pick.Activate();
  pick.Click(3);
  // Cancel also drops the colour the caller passed in, not just the clicked one. Since OK on an
  // unreadable text gives empty results as well, an empty result means no colour and does not
  // prove that the dialog was cancelled.
  pick.Cancel();
  EXPECT_TRUE(pick.SelectedColor().isEmpty());
  EXPECT_TRUE(pick.PaletteEntry().isEmpty());
}

TEST(ShadePick, CellsNoShadeFillsTakeNoClicks) {
  Model model;
  model.Game.Edition = kEditionOrn;
  SetButtonShades(model);
  ShadePick pick(model.ButtonShades);
  // ORN fills cells 0 to 26, so 27 is the first empty cell and 87 the last; 88 and -1 are outside
  // the grid. A refused click leaves both results empty.
  for (int cell : {27, 87, 88, -1}) EXPECT_FALSE(pick.Click(cell)) << cell;
  EXPECT_TRUE(pick.SelectedColor().isEmpty());
  EXPECT_TRUE(pick.PaletteEntry().isEmpty());
  EXPECT_TRUE(pick.Click(26));
  EXPECT_EQ(pick.PaletteEntry(), QStringLiteral("239"));
}

TEST(PaletteCells, SitOnA20PixelPitchFrom4PixelsIn) {
  EXPECT_EQ(CellPitch(), 20);
  // A cell starts at 4 + 20 x column and 4 + 20 x row, is 16 pixels wide and leaves a gap of 4.
  // The palette grid has 16 columns and the shade grid 11, so shade cell 87 is column 10 of row 7,
  // at 204 and 144.
  const struct {
    CellGrid grid;
    int cell;
    QRect rect;
  } cases[] = {
      {kPaletteGrid, 0, {4, 4, 16, 16}},       {kPaletteGrid, 17, {24, 24, 16, 16}},
      {kPaletteGrid, 255, {304, 304, 16, 16}}, {kShadeGrid, 10, {204, 4, 16, 16}},
      {kShadeGrid, 12, {24, 24, 16, 16}},      {kShadeGrid, 87, {204, 144, 16, 16}},
  };
  for (const auto& c : cases) EXPECT_EQ(CellRect(c.grid, c.cell), c.rect) << c.cell;
  // The extent counts the gap before the first cell but none after the last: cell 255 starts at
  // 304 and ends where 320 begins.
  EXPECT_EQ(GridExtent(kPaletteGrid), QSize(320, 320));
  EXPECT_EQ(GridExtent(kShadeGrid), QSize(220, 160));
}

TEST(PaletteCells, PointsHitCellsButNotTheGapsBetween) {
  // Pixel 19 is the last one in the first cell and 20 is already gap. The points at 324 and 224
  // lie one column past the right edge; they must miss, since column 16 of row 0 would otherwise
  // be counted as cell 16, the first of the next row.
  const struct {
    CellGrid grid;
    QPoint point;
    int cell;
  } cases[] = {
      {kPaletteGrid, {4, 4}, 0},       {kPaletteGrid, {19, 19}, 0},  {kPaletteGrid, {20, 4}, -1},
      {kPaletteGrid, {24, 4}, 1},      {kPaletteGrid, {3, 10}, -1},  {kPaletteGrid, {10, 3}, -1},
      {kPaletteGrid, {319, 319}, 255}, {kPaletteGrid, {324, 4}, -1}, {kShadeGrid, {224, 4}, -1},
      {kShadeGrid, {4, 164}, -1},      {kShadeGrid, {219, 159}, 87},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CellAt(c.grid, c.point), c.cell) << c.point.x() << "," << c.point.y();
  }
  for (CellGrid grid : {kPaletteGrid, kShadeGrid}) {
    for (int cell = 0; cell < grid.Count(); ++cell) {
      const QRect rect = CellRect(grid, cell);
      // QRect's bottomRight() is the last pixel inside the rectangle, so all three points have to
      // lead back to the cell they came from.
      for (QPoint corner : {rect.topLeft(), rect.bottomRight(), rect.center()}) {
        EXPECT_EQ(CellAt(grid, corner), cell);
      }
    }
  }
}

TEST(PaletteDialogLayouts, SizesFollowTheGridAndTheButtonColumn) {
  // At 15 twips to the pixel, 160 twips round to 11 pixels (320 + 11 = 331) and 190 to 13 (333).
  // The shade grid gives 11 x 20 + 11 = 231. The height is the grid's plus 3. The controls start
  // one frame width right of the grid, so 320 + 8 = 328.
  const struct {
    PaletteDialogLayout layout;
    QSize client;
    int controlsLeft;
  } cases[] = {
      // 16 pitches + 40 + 120 twips beside an 81-pixel button, frame 8.
      {TransparentColourLayout(81, 8), {331 + 81, 323}, 328},
      {TransparentColourLayout(100, 4), {331 + 100, 323}, 324},
      // 16 pitches + 40 + 150 twips.
      {ShowPaletteLayout(150, 8), {333 + 150, 323}, 328},
      // 11 pitches across, 8 down.
      {ShadePickLayout(81, 6), {231 + 81, 163}, 226},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.layout.Client, c.client);
    EXPECT_EQ(c.layout.ControlsLeft, c.controlsLeft);
  }
  // 81 x 25 is the least size of a button; a larger wish is kept.
  EXPECT_EQ(PaletteButtonSize(QSize(60, 20)), QSize(81, 25));
  EXPECT_EQ(PaletteButtonSize(QSize(100, 30)), QSize(100, 30));
  EXPECT_EQ(StackedButtonRect(328, QSize(81, 25), 0), QRect(328, 4, 81, 25));
  // Stacked buttons are 8 pixels apart: 4 + 25 + 8 = 37.
  EXPECT_EQ(StackedButtonRect(328, QSize(81, 25), 1), QRect(328, 37, 81, 25));
  EXPECT_EQ(ShowOptionWidth(100), 123);
  EXPECT_EQ(ShowControlWidth(123), 136);
  // The close button goes 8 pixels below the box of options: 4 + 70 + 8 = 82.
  EXPECT_EQ(ShowCloseButtonRect(QRect(328, 4, 136, 70), QSize(136, 25)), QRect(328, 82, 136, 25));
  const QRect cancel(226, 37, 81, 25);
  // The swatch is centred under Cancel and 8 pixels below it: (81 - 32) / 2 is 24 in whole pixels,
  // so it starts at 226 + 24 = 250 and at 37 + 25 + 8 = 70.
  EXPECT_EQ(ShadeSwatchRect(cancel), QRect(250, 70, 32, 32));
}

TEST(PaletteDialogLayouts, FrameWidthIsTheOwnersOrANominalOne) {
  // The width is the whole difference between the outer and inner rectangles, 804 - 800 = 4, and
  // not one side of it. No difference at all, or one as large as 1000, gives the nominal width
  // instead.
  EXPECT_EQ(DialogFrameWidth(QRect(0, 0, 804, 630), QRect(2, 28, 800, 600)), 4);
  EXPECT_EQ(DialogFrameWidth(QRect(0, 0, 800, 600), QRect(0, 0, 800, 600)), kNominalFrameWidth);
  EXPECT_EQ(DialogFrameWidth(QRect(0, 0, 1800, 600), QRect(0, 0, 800, 600)), kNominalFrameWidth);
}

TEST(PaletteDialogPlacement, RightInsideAWideMainWindowElseNearItsLeft) {
  const struct {
    QRect main;
    int dialogWidth;
    QPoint at;
  } cases[] = {
      // 388 pixels to spare: 200 twips in from the right.
      {{100, 50, 800, 600}, 412, {100 + 388 - 13, 60}},
      // 17 pixels are 255 twips, enough; 16 are 240, not.
      {{100, 50, 429, 600}, 412, {100 + 17 - 13, 60}},
      {{100, 50, 428, 600}, 412, {110, 60}},
      {{-20, 0, 300, 200}, 412, {-10, 10}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PaletteDialogPosition(c.main, c.dialogWidth), c.at) << c.main.width();
  }
  // The shade pick's position takes no dialog width: it is 10 pixels in from the corner although
  // this main window is wide.
  EXPECT_EQ(ShadePickPosition(QRect(100, 50, 800, 600)), QPoint(110, 60));
}

TEST(PaletteDialogTitles, AreTheProgramsNameAndTheLanguageText) {
  AppState app;
  SetDefaultLanguage(app);
  // The program's name and " - " are put in front by WindowTitle; the language table holds only
  // the part after them.
  EXPECT_EQ(WindowTitle(app.Language, TextId::SetTransparentColourTitle),
            QStringLiteral("Qor Style Editor - Set Transparent Colour"));
  EXPECT_EQ(WindowTitle(app.Language, TextId::ShowColourPaletteTitle),
            QStringLiteral("Qor Style Editor - Show Colour Palette"));
  EXPECT_EQ(WindowTitle(app.Language, TextId::SelectColourTitle),
            QStringLiteral("Qor Style Editor - Select Colour"));
}

}  // namespace
}  // namespace qor
