// The edit colour palette dialog's rules: which entries each side offers, Auto Change's
// choices, replacing, restoring and undoing, and what OK and Cancel leave in the palette, the
// pixels and the flags.

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "app/PaletteEdit.h"
#include "engine/Colours.h"
#include "engine/PictureBuffers.h"
#include "support/ScriptedUi.h"

namespace qor {
namespace {

// Compares the eight fields one by one, so an entry whose colour came back but whose Map, State or
// Count did not still counts as different.
bool SameEntry(const ColourEntry& a, const ColourEntry& b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Colour == b.Colour &&
         a.Remap == b.Remap && a.Count == b.Count && a.Map == b.Map && a.State == b.State;
}

// Takes the index bytes only. The colour table is left out, so two pictures can match here and
// still show different colours.
std::vector<std::uint8_t> PixelsOf(const PictureBuffer& picture) {
  return {picture.Bits(), picture.Bits() + picture.ImageSize()};
}

// Keeps the picture's colour table as it stands at each PictureChanged signal. The number of
// tables in shown is therefore the number of updates, and the last one is what the user saw last.
class ShownUi : public test::ScriptedUi {
 public:
  explicit ShownUi(const AppState& app) : m_app(app) {
    QObject::connect(&app, &StyleDocument::PictureChanged, [this](int slot, Redraw) {
      shown.push_back(m_app.Buffer(slot).Colours());
    });
  }
  std::vector<ColourTable> shown;

 private:
  const AppState& m_app;
};

// The base palette is a red ramp (t, 0, 0) from entry 2 to 249 with two off-ramp colours at
// 60 and 61 and reserved blues from 250 on; entry 1 is black. The picture's entries:
//   0   used and free (only a manual choice may change it)
//   5   exactly base 100's colour
//   7   nearest to base 150
//   9   equally far from base 60 and 61
//   12  free but unused
//   13  used but a shade
//   200 black, which base 1 matches exactly but may not give
//   201 a reserved base colour exactly, so the nearest unreserved one
constexpr struct {
  int entry;
  // The counts add up to 60, exactly the 10 x 6 picture that Open fills, so a changed count needs
  // another one or the picture size changed with it. Entry 12 is not listed, which is what makes
  // it unused.
  int pixels;
} kUse[] = {{0, 10}, {5, 12}, {7, 9}, {9, 8}, {13, 7}, {200, 6}, {201, 8}};

class PaletteEditTest : public ::testing::Test {
 protected:
  // ui connects to app before Open runs, so an update sent while opening would land in shown. The
  // test that expects one update after Auto Change relies on there being none.
  PaletteEditTest() : ui(app) {
    app.SetUserInterface(&ui);
    app.Game.GameOpen = true;
    Open(kLogoSlot);
  }
  // This body runs before the members are destroyed, and ui goes before app because it is declared
  // after it. Without the reset app would hold a pointer to a destroyed ui.
  ~PaletteEditTest() override { app.SetUserInterface(nullptr); }

  // Rebuilds the base palette, the slot's palette and its picture from scratch, so a test may call
  // it again for another slot. The change flags are not reset here.
  void Open(int slot) {
    app.Game.CurrentSlot = slot;
    SlotPalette& base = app.BasePalette();
    for (int t = 0; t < kPaletteSize; ++t) {
      base[t] = ColourEntry{};
      base[t].SetColour(PackColour(t, 0, 0));
      // -1 means that no replacement is chosen.
      base[t].Map = -1;
      base[t].Remap = static_cast<std::uint8_t>(t);
    }
    base[0].State = EntrySystem;
    base[1].SetColour(PackColour(0, 0, 0));
    base[1].State = EntrySystem;
    // Sets up the tie for entry 9: from (10, 105, 105) both 60 and 61 differ by 95 in green, 95 in
    // blue and nothing in red. Entry 61 is also the unreserved colour nearest to the pure blue of
    // entry 201.
    base[60].SetColour(PackColour(10, 200, 10));
    base[61].SetColour(PackColour(10, 10, 200));
    base[61].State = EntryShade;
    for (int t = 250; t < kPaletteSize; ++t) {
      base[t].SetColour(PackColour(0, 0, 255));
      base[t].State = EntryReserved;
    }

    SlotPalette& palette = app.Palette(slot);
    for (int t = 0; t < kPaletteSize; ++t) {
      palette[t] = ColourEntry{};
      palette[t].SetColour(PackColour(255 - t, 255, t));
      palette[t].Map = -1;
      palette[t].Remap = static_cast<std::uint8_t>(t);
    }
    palette[5].SetColour(PackColour(100, 0, 0));
    // Only 4 away from base 150, in green; 149 and 151 are the same 4 away plus a step in red, so
    // there is no tie.
    palette[7].SetColour(PackColour(150, 4, 0));
    palette[9].SetColour(PackColour(10, 105, 105));
    palette[13].State = EntryShade;
    // Base 0 and 1 are both black but are system entries, so the nearest colour left to give is
    // base 2, (2, 0, 0).
    palette[200].SetColour(PackColour(0, 0, 0));
    palette[201].SetColour(PackColour(0, 0, 255));

    PictureBuffer& picture = app.Buffer(slot);
    picture = PictureBuffer(10, 6);
    int pixel = 0;
    for (const auto& use : kUse) {
      for (int n = 0; n < use.pixels; ++n, ++pixel) {
        // Fills row by row: entry 0 takes the whole of row 0, then entry 5 takes pixels 10 to 21,
        // which is row 1 and the first two pixels of row 2.
        picture.At(pixel % 10, pixel / 10) = static_cast<std::uint8_t>(use.entry);
      }
    }
    RemapDIB(app, slot);
    ApplySlotPalette(app, slot);
    // Taken last, so whatever RemapDIB and ApplySlotPalette write belongs to the state that Cancel
    // and Undo are measured against.
    original = picture;
    originalPalette = palette;
  }

  const SlotPalette& Palette() const { return app.Palette(app.Game.CurrentSlot); }
  // Compares whole entries, so a leftover Map fails as well as a wrong colour. The flag looked at
  // is the logo slot's, so call this only while that slot is the open one.
  void ExpectPaletteAsOpened() const {
    for (int t = 0; t < kPaletteSize; ++t) {
      EXPECT_TRUE(SameEntry(Palette()[t], originalPalette[t])) << "entry " << t;
    }
    EXPECT_FALSE(app.Game.PictureChanged[kLogoSlot]);
    EXPECT_FALSE(app.Game.BlendNeeded);
  }
  const PictureBuffer& Picture() const { return app.Buffer(app.Game.CurrentSlot); }
  PackedColour Base(int t) const { return app.BasePalette()[t].Colour; }
  // Reads the colour table of the picture, not the palette, since a pending replacement is visible
  // there before OK writes it into the palette entry.
  PackedColour Shown(int entry) const {
    const RgbQuad quad = Picture().Colours()[static_cast<std::size_t>(entry)];
    return PackColour(quad.Red, quad.Green, quad.Blue);
  }

  // A left click, then a double-click when asked, on a cell of either side.
  static void ClickLeft(PaletteEdit& edit, int entry) {
    edit.MouseDown(true);
    edit.ClickCurrent(entry);
  }
  // The left entry comes first because the base side refuses clicks until one is chosen, and each
  // click has its own press, as with a real mouse. The results are dropped, so callers check Map
  // or the undo list.
  static void ReplaceBy(PaletteEdit& edit, int entry, int target) {
    ClickLeft(edit, entry);
    edit.MouseDown(true);
    edit.ClickBase(target);
    edit.MouseDown(true);
    edit.DoubleClickBase(target);
  }
  // A double-click on the left side takes the entry's replacement back.
  static void RestoreByDoubleClick(PaletteEdit& edit, int entry) {
    ClickLeft(edit, entry);
    edit.MouseDown(true);
    edit.DoubleClickCurrent(entry);
  }

  // app must stay above ui: members are built in the order of declaration, and ui connects to app
  // in its constructor.
  AppState app;
  ShownUi ui;
  PictureBuffer original;
  SlotPalette originalPalette;
};

TEST_F(PaletteEditTest, EachSideOffersOnlyItsUsableEntries) {
  const struct {
    int slot;
    int entry;
    bool choose;  // left
    bool target;  // right
  } cases[] = {
      {kLogoSlot, 0, true, false},       {kLogoSlot, 1, false, true},
      {kLogoSlot, 5, true, true},        {kLogoSlot, 12, false, true},
      {kLogoSlot, 13, false, true},      {kLogoSlot, 61, false, true},
      {kLogoSlot, 201, true, true},      {kLogoSlot, 250, false, false},
      {kLogoSlot, 255, false, false},    {kLogoSlot, -1, false, false},
      {kLogoSlot, 256, false, false},    {kButtonsSlot, 1, false, false},
      {kButtonsSlot, 2, false, true},    {kButtonsSlot, 0, true, false},
      {kBackgroundSlot, 1, false, true},
  };
  // Each row opens its slot anew and makes a new dialog. Entry 1 shows why the slot matters: it
  // may be a target for the logo and the background but not for the buttons.
  for (const auto& c : cases) {
    Open(c.slot);
    PaletteEdit edit(app);
    EXPECT_EQ(edit.CanChoose(c.entry), c.choose) << c.slot << " " << c.entry;
    EXPECT_EQ(edit.CanTarget(c.entry), c.target) << c.slot << " " << c.entry;
    // -1 and 256 may be asked about but have no cell, so indexing the cells with them would run
    // out of bounds.
    if (c.entry < 0 || c.entry >= kPaletteSize) continue;
    const PaletteCell left = edit.CurrentCells()[static_cast<std::size_t>(c.entry)];
    const PaletteCell right = edit.BaseCells()[static_cast<std::size_t>(c.entry)];
    EXPECT_EQ(left.Enabled, c.choose);
    EXPECT_EQ(left.Greyed, !c.choose);
    EXPECT_EQ(right.Enabled, c.target);
    EXPECT_EQ(right.Greyed, !c.target);
    // A greyed base cell still carries its own colour.
    EXPECT_EQ(right.Colour, Base(c.entry));
  }
}

TEST_F(PaletteEditTest, AutoChangeTakesAnExactColourFirstElseTheLowestNearest) {
  PaletteEdit edit(app);
  edit.AutoChange();
  const struct {
    int entry;
    int map;
  } expected[] = {{0, -1},  {5, 100}, {7, 150},  {9, 60},  {12, -1},
                  {13, -1}, {200, 2}, {201, 61}, {255, -1}};
  for (const auto& e : expected) {
    EXPECT_EQ(Palette()[e.entry].Map, e.map) << e.entry;
    // None of the expected targets is entry 0, so a Map above 0 is the same as a replacement here.
    if (e.map > 0) {
      EXPECT_EQ(Shown(e.entry), Base(e.map)) << e.entry;
    }
    EXPECT_EQ(edit.CurrentCells()[static_cast<std::size_t>(e.entry)].Chosen, e.map > 0);
  }
  // Auto Change adds its steps in ascending order of entry.
  EXPECT_EQ(edit.UndoList(), (std::vector<int>{5, 7, 9, 200, 201}));
  EXPECT_TRUE(edit.UndoEnabled());
  EXPECT_FALSE(edit.ChangeEnabled());
  // Five replacements reach the picture as a single update.
  EXPECT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(PixelsOf(Picture()), PixelsOf(original));
}

TEST_F(PaletteEditTest, AutoChangeDiscardsEarlierChoicesAndTheirUndo) {
  PaletteEdit edit(app);
  ReplaceBy(edit, 5, 30);
  ReplaceBy(edit, 0, 40);
  // Steps chosen by hand stand in the order they were made, not sorted by entry.
  ASSERT_EQ(edit.UndoList(), (std::vector<int>{5, 0}));
  edit.AutoChange();
  EXPECT_EQ(Palette()[5].Map, 100);
  // Auto Change never picks a colour for entry 0, so the choice of 40 is dropped and nothing takes
  // its place, while entry 5 goes from 30 to its exact match 100.
  EXPECT_EQ(Palette()[0].Map, -1);
  EXPECT_EQ(edit.UndoList(), (std::vector<int>{5, 7, 9, 200, 201}));
}

TEST_F(PaletteEditTest, ChoosingBothSidesThenChangeReplacesTheColour) {
  PaletteEdit edit(app);
  ClickLeft(edit, 7);
  EXPECT_EQ(edit.SelectedEntry(), 7);
  EXPECT_EQ(edit.OldSwatch(), Palette()[7].Colour);
  // The new swatch stays empty until a target is framed, and Change needs both sides.
  EXPECT_FALSE(edit.NewSwatch());
  EXPECT_FALSE(edit.ChangeEnabled());

  edit.MouseDown(true);
  ASSERT_TRUE(edit.ClickBase(30));
  EXPECT_EQ(edit.FramedTarget(), 30);
  EXPECT_EQ(edit.NewSwatch(), Base(30));
  EXPECT_TRUE(edit.ChangeEnabled());
  EXPECT_EQ(Palette()[7].Map, -1) << "a click only chooses";

  ASSERT_TRUE(edit.Change());
  EXPECT_EQ(Palette()[7].Map, 30);
  EXPECT_EQ(Shown(7), Base(30));
  // The old swatch follows the colour now shown, so it matches the target after the change.
  EXPECT_EQ(edit.OldSwatch(), Base(30));
  EXPECT_EQ(edit.CurrentCells()[7].Colour, Base(30));
  EXPECT_TRUE(edit.CurrentCells()[7].Chosen);
  EXPECT_FALSE(edit.ChangeEnabled());
  // The framed target is already in force, so a second Change does nothing and adds no undo step.
  EXPECT_FALSE(edit.Change());
  EXPECT_EQ(edit.UndoList(), std::vector<int>{7});

  // A new left choice drops the target's frame and the new swatch.
  ClickLeft(edit, 9);
  EXPECT_EQ(edit.FramedTarget(), -1);
  EXPECT_FALSE(edit.NewSwatch());
}

TEST_F(PaletteEditTest, OnlyALeftPressLetsCellsActButTheButtonsActAfterAnyPress) {
  PaletteEdit edit(app);
  // false stands for a press that is not the left button; the click after it is refused and
  // selects nothing.
  edit.MouseDown(false);
  EXPECT_FALSE(edit.ClickCurrent(5));
  EXPECT_EQ(edit.SelectedEntry(), -1);
  edit.MouseDown(true);
  EXPECT_FALSE(edit.ClickBase(30)) << "no left entry chosen yet";
  ClickLeft(edit, 5);
  edit.MouseDown(true);
  edit.ClickBase(30);
  edit.MouseDown(false);
  EXPECT_FALSE(edit.DoubleClickBase(40));
  EXPECT_FALSE(edit.ClickBase(40));
  // The refused clicks on 40 leave the earlier target framed, which is why Change below still
  // gives 30.
  EXPECT_EQ(edit.FramedTarget(), 30);
  EXPECT_TRUE(edit.Change());
  EXPECT_EQ(Palette()[5].Map, 30);
  edit.MouseDown(false);
  EXPECT_TRUE(edit.Undo());
  EXPECT_EQ(Palette()[5].Map, -1);
  // Cells that are not usable take nothing even after a left press.
  edit.MouseDown(true);
  EXPECT_FALSE(edit.ClickCurrent(12));
  ClickLeft(edit, 5);
  edit.MouseDown(true);
  // 250 is reserved and 0 is a system entry, so neither may be given.
  EXPECT_FALSE(edit.ClickBase(250));
  EXPECT_FALSE(edit.DoubleClickBase(0));
}

TEST_F(PaletteEditTest, RestoreKeepsTheUndoStepAndUndoGoesBackInOrder) {
  PaletteEdit edit(app);
  ReplaceBy(edit, 5, 30);
  ReplaceBy(edit, 7, 31);
  RestoreByDoubleClick(edit, 5);
  EXPECT_EQ(Palette()[5].Map, -1);
  EXPECT_EQ(Shown(5), Palette()[5].Colour);
  EXPECT_EQ(edit.OldSwatch(), Palette()[5].Colour);
  EXPECT_FALSE(edit.CurrentCells()[5].Chosen);
  // Restoring 5 takes its Map back but leaves its step in the list.
  EXPECT_EQ(edit.UndoList(), (std::vector<int>{5, 7}));

  // Undoing the restored entry shows no change; then 7 comes back.
  const std::size_t shownBefore = ui.shown.size();
  EXPECT_TRUE(edit.Undo());
  EXPECT_EQ(edit.UndoList(), std::vector<int>{5});
  EXPECT_EQ(Palette()[7].Map, -1);
  EXPECT_EQ(edit.SelectedEntry(), 7);
  EXPECT_EQ(edit.OldSwatch(), Palette()[7].Colour);
  EXPECT_TRUE(edit.Undo());
  EXPECT_EQ(edit.SelectedEntry(), 5);
  EXPECT_EQ(Palette()[5].Map, -1);
  EXPECT_FALSE(edit.UndoEnabled());
  EXPECT_FALSE(edit.Undo());
  // Two undos give two updates, even though the second finds entry 5 already restored. The third
  // finds an empty list and sends none.
  EXPECT_EQ(ui.shown.size(), shownBefore + 2);
  EXPECT_EQ(ui.shown.back(), original.Colours());
}

TEST_F(PaletteEditTest, TheUndoListHoldsOneStepPerEntryTheLatest) {
  PaletteEdit edit(app);
  ReplaceBy(edit, 5, 30);
  ReplaceBy(edit, 7, 31);
  // Each round restores 5 and replaces it again, with targets running from 32 to 131. One step
  // kept per replacement would leave over 600; the list must still hold one, moved to the end
  // because it is now the latest.
  for (int round = 0; round < 600; ++round) {
    RestoreByDoubleClick(edit, 5);
    ReplaceBy(edit, 5, 32 + round % 100);
  }
  // Replacing a pending entry again adds nothing either.
  ReplaceBy(edit, 7, 33);
  // Entry 7 was still replaced when it got 33, so it keeps its place before 5. Its undo goes
  // straight back to no replacement, not to 31.
  EXPECT_EQ(edit.UndoList(), (std::vector<int>{7, 5}));
  EXPECT_TRUE(edit.Undo());
  EXPECT_TRUE(edit.Undo());
  EXPECT_FALSE(edit.UndoEnabled());
  EXPECT_EQ(Palette()[5].Map, -1);
  EXPECT_EQ(Palette()[7].Map, -1);
}

TEST_F(PaletteEditTest, OkChangesTheColoursButNoPixel) {
  PaletteEdit edit(app);
  ReplaceBy(edit, 5, 30);
  ReplaceBy(edit, 9, 60);
  edit.Ok();
  for (const auto& [entry, target] : {std::pair{5, 30}, std::pair{9, 60}}) {
    const ColourEntry& e = Palette()[entry];
    const ColourEntry& b = app.BasePalette()[target];
    EXPECT_EQ(e.Colour, b.Colour);
    EXPECT_EQ(std::tuple(e.Red, e.Green, e.Blue), std::tuple(b.Red, b.Green, b.Blue));
    // OK copies the target's colour into the entry and clears the choice, but Count stays, since
    // the same pixels still use the entry.
    EXPECT_EQ(e.Map, -1);
    EXPECT_EQ(e.Count, originalPalette[entry].Count);
  }
  EXPECT_TRUE(SameEntry(Palette()[7], originalPalette[7]));
  EXPECT_EQ(PixelsOf(Picture()), PixelsOf(original));
  EXPECT_EQ(Shown(5), Base(30)) << "the picture already showed the new colours";
  EXPECT_TRUE(app.Game.PictureChanged[kLogoSlot]);
  // The flag of slot 0 is set along with that of the edited slot.
  EXPECT_TRUE(app.Game.PictureChanged[0]);
  EXPECT_TRUE(app.Game.BlendNeeded);
}

TEST_F(PaletteEditTest, OkWithoutAReplacementChangesNothing) {
  PaletteEdit edit(app);
  ReplaceBy(edit, 5, 30);
  // Entry 5 still has its undo step after this, so a step in the list must not be enough for OK to
  // count as a change.
  RestoreByDoubleClick(edit, 5);
  edit.Ok();
  ExpectPaletteAsOpened();
  EXPECT_FALSE(app.Game.PictureChanged[0]);
}

TEST_F(PaletteEditTest, CancelAfterAutoChangeBringsBackEveryColour) {
  PaletteEdit edit(app);
  ReplaceBy(edit, 0, 40);
  edit.AutoChange();
  // Entry 0 was already given up by Auto Change; Cancel has to undo the automatic choices and show
  // the opening colours again.
  edit.Cancel();
  ExpectPaletteAsOpened();
  EXPECT_EQ(ui.shown.back(), original.Colours());
  EXPECT_EQ(PixelsOf(Picture()), PixelsOf(original));
}

TEST(PaletteEditLayout, FollowsTheCellPitchAndTheAutoChangeText) {
  // Pitch 16 pixels: 12-pixel cells and a 60-twip gap.
  const PaletteEditLayout layout = EditPaletteLayout(70, 25, 15);
  EXPECT_EQ(layout.CurrentPrompt, QRect(4, 4, 192, 15));
  EXPECT_EQ(layout.BasePrompt, QRect(276, 4, 192, 15));
  EXPECT_EQ(layout.CurrentGrid, QRect(0, 19, 256, 256));
  EXPECT_EQ(layout.BaseGrid, QRect(272, 19, 256, 256));
  // The first cells sit 60 twips below the headings.
  EXPECT_EQ(layout.CurrentGrid.topLeft() + CellRect(kEditPaletteGrid, 0).topLeft(), QPoint(4, 23));
  EXPECT_EQ(layout.BaseGrid.topLeft() + CellRect(kEditPaletteGrid, 0).topLeft(), QPoint(276, 23));
  EXPECT_EQ(layout.OkButton, QRect(540, 4, 80, 25));
  EXPECT_EQ(layout.CancelButton, QRect(540, 33, 80, 25));
  // A pair of 28 x 25 swatches overlapping by a pixel, centred under Cancel.
  EXPECT_EQ(layout.OldSwatch, QRect(552, 66, 28, 25));
  EXPECT_EQ(layout.NewSwatch, QRect(579, 66, 28, 25));
  EXPECT_EQ(layout.UndoButton, QRect(555, 99, 21, 21));
  EXPECT_EQ(layout.ChangeButton, QRect(583, 99, 21, 21));
  EXPECT_EQ(layout.AutoChangeButton, QRect(540, 133, 80, 25));
  EXPECT_EQ(layout.Client, QSize(512 + 80 + 32, 256 + 15 + 11));

  // Large fonts: the window grows to hold the buttons.
  const PaletteEditLayout large = EditPaletteLayout(150, 60, 30);
  EXPECT_EQ(large.OkButton.width(), 160);
  // QRect::bottom() is the last row inside the rectangle, so the height needed is one more.
  EXPECT_GE(large.Client.height(), large.AutoChangeButton.bottom() + 1);
  EXPECT_EQ(large.Client.width(), 512 + 160 + 32);
}

}  // namespace
}  // namespace qor
