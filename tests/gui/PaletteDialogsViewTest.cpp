// The palette dialogs on screen: mouse clicks on their cells, their buttons, Escape and the
// window's close button reach the palette and the results the way the core rules say.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "app/PaletteDialogs.h"
#include "dialogs/EditPaletteDialog.h"
#include "dialogs/ShadePickDialog.h"
#include "dialogs/ShowPaletteDialog.h"
#include "dialogs/TransparentColourDialog.h"
#include "engine/Colours.h"
#include "engine/PictureBuffers.h"
#include "gui/WindowTestSupport.h"

namespace qor {
namespace {

// Drives four palette dialogs with simulated mouse and key events, then checks the cells they draw
// and the application state they leave behind. A shared fixture paints a known picture and palette
// into the current slot and keeps a copy, so each test can compare pixels, entry counts and
// colours before and after. Clicks leave a pending value in an entry's Map field: 0 marks it
// transparent, a higher number names the base entry that replaces it, and -1 means nothing is
// pending. OK turns pending values into a real change, while leaving any other way must put them
// back to -1.
constexpr int kUsedEntries = 100;

// A fake game whose Background uses entries 0 to 99, shown against a plain owner window.
class PaletteDialogsViewTest : public ::testing::Test {
 protected:
  PaletteDialogsViewTest() {
    test::OpenFakeGame(fx.app, kEditionZar);
    SetButtonShades(fx.app);
    // The dialogs are given only the application, never a slot number, so the checks follow the
    // slot that is current after the game is opened.
    slot = fx.app.Game.CurrentSlot;
    PictureBuffer& picture = fx.app.Buffer(slot);
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        // The index runs along the row and shifts by 3 on each line: (5, 0) holds 5, and (98, 1)
        // holds 101 % 100 = 1. Entries 100 and up therefore occur in no pixel.
        picture.At(x, y) = static_cast<std::uint8_t>((x + 3 * y) % kUsedEntries);
      }
    }
    for (int t = 0; t < kPaletteSize; ++t) {
      ColourEntry& entry = fx.app.Palette(slot)[t];
      // The first component is the entry number itself, so no two entries share a colour and a
      // pixel read from a cell shows which entry was drawn. Entry 5 becomes (5, 250, 40).
      entry.SetColour(PackColour(t, 255 - t, 40));
      // -1 has to be the starting value, because 0 already counts as a transparent mark and would
      // upset MapZeroEntries.
      entry.Map = -1;
      entry.Remap = static_cast<std::uint8_t>(t);
    }
    RemapDIB(fx.app, slot);
    ApplySlotPalette(fx.app, slot);
    // Copied only after the remapping and the palette are applied, so later differences come from
    // the dialog under test and not from this setup.
    original = picture;
    owner.setGeometry(120, 80, 900, 650);
    // Tests create their dialogs as locals with this window as parent. They are destroyed before
    // the fixture, and a destroyed Qt child takes itself off its parent's list, so nothing is
    // deleted twice.
    owner.show();
  }

  template <typename T>
  static T* Control(const QWidget& dialog, const char* name) {
    // The lookup goes by object name and type together, so renaming a control in a dialog fails
    // here. EXPECT is used because ASSERT needs a function that returns void; a missing control is
    // reported and null is returned.
    auto* control = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  static void ClickCell(PaletteGrid* grid, int cell, Qt::MouseButton button = Qt::LeftButton) {
    // The cell number is a position in the grid and not always a palette entry: the shade grid
    // starts at entry 128, so its callers subtract 128 first. Taking the rectangle from the grid's
    // own layout keeps the click right if cell sizes change.
    QTest::mouseClick(grid, button, {}, CellRect(grid->Grid(), cell).center());
  }

  static QColor PixelOfCell(PaletteGrid* grid, int cell, QPoint offset) {
    // grab() paints the widget into an image, so this reads what the grid draws rather than what
    // its cell data says. The offset counts from the cell's top left corner.
    return grid->grab().toImage().pixelColor(CellRect(grid->Grid(), cell).topLeft() + offset);
  }

  int MapZeroEntries() const {
    int marked = 0;
    // Each comparison adds 1 or 0. All entries are scanned, so a mark that landed on an unused
    // entry would be counted as well.
    for (const ColourEntry& entry : fx.app.Palette(slot).Entries) marked += entry.Map == 0;
    return marked;
  }

  static int ChosenCells(const PaletteGrid* grid) {
    int chosen = 0;
    // Counts the grid's own view of what is chosen; tests set it beside MapZeroEntries to see that
    // the dialog and the palette agree.
    for (const PaletteCell& cell : grid->Cells()) chosen += cell.Chosen ? 1 : 0;
    return chosen;
  }

  test::WindowFixture fx;
  QWidget owner;
  int slot = 0;
  // Pixels as they were before any dialog opened; tests read it and do not write to it.
  PictureBuffer original;
};

TEST_F(PaletteDialogsViewTest, TransparentClickMarksAndShowsTheCircle) {
  TransparentColourDialog dialog(fx.app, &owner);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Qor Style Editor - Set Transparent Colour"));
  PaletteGrid* grid = dialog.Grid();
  // The circle is expected in this palette role, so the colour is read from the widget instead of
  // being fixed, and the check holds under any desktop style.
  const QColor light = grid->palette().color(QPalette::Light);

  ClickCell(grid, 5);
  EXPECT_EQ(fx.app.Palette(slot)[5].Map, 0);
  EXPECT_TRUE(grid->Cells()[5].Chosen);
  // The same offset is read in two cells: in 5 it falls on the circle, while in the unmarked
  // neighbour 6 it still shows the entry's own colour.
  EXPECT_EQ(PixelOfCell(grid, 5, {8, 8}), light);
  EXPECT_EQ(PixelOfCell(grid, 6, {8, 8}), ToQColor(fx.app.Palette(slot)[6].Colour));
  // The picture shows the mark in the colour of the palette's own entry 0.
  EXPECT_EQ(fx.app.Buffer(slot).Colours()[5], fx.app.Buffer(slot).Colours()[0]);

  // Only the left button marks; entry 0 and unused entries take no click.
  ClickCell(grid, 6, Qt::RightButton);
  ClickCell(grid, 0);
  ClickCell(grid, 150);
  // Still 1 from the click on entry 5, which shows that none of the three clicks above added a
  // mark or removed that one.
  EXPECT_EQ(MapZeroEntries(), 1);
  EXPECT_EQ(ChosenCells(grid), 1);
  // An unused cell is filled with the button colour, so its palette colour is not seen at all.
  EXPECT_EQ(PixelOfCell(grid, 150, {1, 1}), grid->palette().color(QPalette::Button));

  // A second click on a marked cell takes the mark off again, and the circle gives way to the
  // entry's colour.
  ClickCell(grid, 5);
  EXPECT_EQ(MapZeroEntries(), 0);
  EXPECT_EQ(PixelOfCell(grid, 5, {8, 8}), ToQColor(fx.app.Palette(slot)[5].Colour));
}

TEST_F(PaletteDialogsViewTest, TransparentOkMovesTheMarkedPixelsToEntryZero) {
  TransparentColourDialog dialog(fx.app, &owner);
  dialog.show();
  ClickCell(dialog.Grid(), 5);
  // Two entries are marked, to show that OK moves every marked entry and not just the last one
  // clicked.
  ClickCell(dialog.Grid(), 9);
  QTest::mouseClick(Control<QPushButton>(dialog, "okButton"), Qt::LeftButton);

  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // OK uses the marks up: the pixels have moved, so no entry may still point at 0.
  EXPECT_EQ(MapZeroEntries(), 0);
  EXPECT_EQ(fx.app.Palette(slot)[5].Count, 0);
  EXPECT_EQ(fx.app.Palette(slot)[9].Count, 0);
  const PictureBuffer& picture = fx.app.Buffer(slot);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const int was = original.At(x, y);
      // The condition binds before the ?:, so pixels that were 5 or 9 must now be 0 and all others
      // must be unchanged: (5, 0) goes from 5 to 0, (6, 0) stays 6. ASSERT stops at the first
      // wrong pixel instead of reporting thousands.
      ASSERT_EQ(picture.At(x, y), was == 5 || was == 9 ? 0 : was) << x << "," << y;
    }
  }
  EXPECT_TRUE(fx.app.Game.PictureChanged[static_cast<std::size_t>(slot)]);
}

// Cancel, the window's close button and Escape all drop the pending marks.
TEST_F(PaletteDialogsViewTest, TransparentCancelCloseAndEscapeDropTheMarks) {
  const struct {
    const char* way;
    // The lambdas capture nothing, which is what lets them convert to plain function pointers in
    // this table.
    void (*leave)(TransparentColourDialog&);
  } ways[] = {
      {"Cancel",
       [](TransparentColourDialog& dialog) {
         QTest::mouseClick(Control<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
       }},
      {"close button", [](TransparentColourDialog& dialog) { dialog.close(); }},
      {"Escape", [](TransparentColourDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
  };
  for (const auto& way : ways) {
    // Each way gets a new dialog on the same application, so a mark left by one way would make the
    // count of 2 fail in the next pass.
    TransparentColourDialog dialog(fx.app, &owner);
    dialog.show();
    ClickCell(dialog.Grid(), 7);
    ClickCell(dialog.Grid(), 42);
    ASSERT_EQ(MapZeroEntries(), 2) << way.way;
    way.leave(dialog);

    EXPECT_FALSE(dialog.isVisible()) << way.way;
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << way.way;
    EXPECT_EQ(MapZeroEntries(), 0) << way.way;
    // The entry's count must again match the untouched picture, which shows that no pixel was
    // moved before the dialog was left.
    EXPECT_EQ(fx.app.Palette(slot)[7].Count, original.CountEntries()[7]) << way.way;
    const ColourEntry& seven = fx.app.Palette(slot)[7];
    // The picture's colour table holds blue first, then green and red. For entry 7, set up as (7,
    // 248, 40), the expected row is {40, 248, 7, 0}.
    EXPECT_EQ(fx.app.Buffer(slot).Colours()[7], (RgbQuad{seven.Blue, seven.Green, seven.Red, 0}))
        << way.way;
    // Dropping marks must not count as an edit; only the OK path above sets this flag.
    EXPECT_FALSE(fx.app.Game.PictureChanged[static_cast<std::size_t>(slot)]) << way.way;
  }
}

TEST_F(PaletteDialogsViewTest, ShowPaletteSwitchesBetweenUsedAndAll) {
  ShowPaletteDialog dialog(fx.app, &owner);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Qor Style Editor - Show Colour Palette"));
  auto* all = Control<QRadioButton>(dialog, "allOption");
  auto* used = Control<QRadioButton>(dialog, "usedOption");
  EXPECT_TRUE(used->isChecked());
  EXPECT_FALSE(all->isChecked());
  const auto greyed = [&] {
    int count = 0;
    for (const PaletteCell& cell : dialog.Grid()->Cells()) count += cell.Greyed ? 1 : 0;
    return count;
  };
  // With 100 entries in use, 256 - 100 = 156 cells are greyed while the used option is on.
  EXPECT_EQ(greyed(), 256 - kUsedEntries);

  // On the option's mark: past its text an option takes no click.
  const auto clickOption = [](QRadioButton* option) {
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
  };
  clickOption(all);
  EXPECT_EQ(greyed(), 0);
  // Entry 200 is in no pixel, so its colour can be seen here only because the all option lifts the
  // greying.
  EXPECT_EQ(PixelOfCell(dialog.Grid(), 200, {8, 8}), ToQColor(fx.app.Palette(slot)[200].Colour));
  clickOption(used);
  EXPECT_EQ(greyed(), 256 - kUsedEntries);

  // The cells take no clicks and nothing changes.
  ClickCell(dialog.Grid(), 5);
  EXPECT_EQ(MapZeroEntries(), 0);
  EXPECT_EQ(ChosenCells(dialog.Grid()), 0);

  QTest::mouseClick(Control<QPushButton>(dialog, "closeButton"), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PaletteDialogsViewTest, DialogsArePlacedAgainstTheMainWindow) {
  // These dialogs are placed in their constructors and never shown here, so the width of the
  // window frame is worked out from the owner, which is already on screen.
  const int frame = DialogFrameWidth(owner.frameGeometry(), owner.geometry());
  TransparentColourDialog transparent(fx.app, &owner);
  EXPECT_EQ(transparent.pos(),
            PaletteDialogPosition(owner.frameGeometry(), transparent.width() + frame));
  ShowPaletteDialog show(fx.app, &owner);
  EXPECT_EQ(show.pos(), PaletteDialogPosition(owner.frameGeometry(), show.width() + frame));
  EXPECT_EQ(show.size().height(), transparent.size().height());

  // The shade pick is opened from another dialog, and still placed against the main window.
  QDialog between(&owner);
  // Moved well away from the owner, so that placing against the direct parent would give a
  // different position and fail the next check.
  between.move(owner.pos() + QPoint(300, 200));
  ShadePickDialog pick(fx.app, &between);
  EXPECT_EQ(pick.pos(), ShadePickPosition(owner.frameGeometry()));
  // Every control lies inside the dialog and right of its grid.
  for (QDialog* dialog : std::initializer_list<QDialog*>{&transparent, &show, &pick}) {
    const int gridRight = GridExtent(dialog->findChild<PaletteGrid*>()->Grid()).width();
    // Only direct children are taken, because a child's geometry is relative to its own parent and
    // can be compared with the dialog's rectangle at this level alone.
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      const std::string name = child->objectName().toStdString();
      EXPECT_TRUE(dialog->rect().contains(child->geometry())) << name;
      if (!qobject_cast<PaletteGrid*>(child)) {
        EXPECT_GE(child->x(), gridRight) << name;
      }
    }
  }
}

TEST_F(PaletteDialogsViewTest, ShadePickClickThenOkReturnsTheShade) {
  const PackedColour shade150 = fx.app.ButtonShades[150].Colour;
  const PackedColour shade168 = fx.app.ButtonShades[168].Colour;
  ShadePickDialog dialog(fx.app, &owner);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Qor Style Editor - Select Colour"));
  dialog.SetSelectedColor(QString::number(shade150));
  bool chosenAtOpening = false;
  QColor swatchAtOpening;
  // exec() blocks, so the clicks are queued first and run once its event loop starts. The lambda
  // has to close the dialog, or exec() would not return; the locals it captures by reference
  // outlive that call.
  QTimer::singleShot(0, &dialog, [&] {
    // Cell 0 of this grid is entry 128, so entry 150 is cell 22 and entry 168, clicked below, is
    // cell 40.
    chosenAtOpening = dialog.Grid()->Cells()[150 - 128].Chosen;
    swatchAtOpening = Control<QLabel>(dialog, "chosenSwatch")->palette().color(QPalette::Window);
    // Any button picks a shade.
    ClickCell(dialog.Grid(), 168 - 128, Qt::RightButton);
    QTest::mouseClick(Control<QPushButton>(dialog, "okButton"), Qt::LeftButton);
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);

  EXPECT_TRUE(chosenAtOpening);
  EXPECT_EQ(swatchAtOpening, ToQColor(shade150));
  // The colour comes back as a decimal string of the packed value, in the same form that
  // SetSelectedColor takes.
  EXPECT_EQ(dialog.SelectedColor(), QString::number(shade168));
  EXPECT_EQ(dialog.PaletteEntry(), QStringLiteral("168"));
  // The earlier choice, cell 22, has to be cleared when cell 40 is picked.
  EXPECT_EQ(ChosenCells(dialog.Grid()), 1);
  EXPECT_EQ(Control<QLabel>(dialog, "chosenSwatch")->palette().color(QPalette::Window),
            ToQColor(shade168));
}

TEST_F(PaletteDialogsViewTest, ShadePickCancelAndEscapeEmptyTheCloseButtonKeeps) {
  // The shade under cell 2, which is clicked below: 128 + 2 = 130.
  const PackedColour shade130 = fx.app.ButtonShades[130].Colour;
  const struct {
    const char* way;
    void (*leave)(ShadePickDialog&);
    bool kept;
  } ways[] = {
      {"Cancel",
       [](ShadePickDialog& dialog) {
         QTest::mouseClick(Control<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
       },
       false},
      {"Escape", [](ShadePickDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }, false},
      {"close button", [](ShadePickDialog& dialog) { dialog.close(); }, true},
  };
  for (const auto& way : ways) {
    ShadePickDialog dialog(fx.app, &owner);
    // A colour that is no shade is shown but chooses no cell.
    dialog.SetSelectedColor(QString::number(PackColour(1, 2, 3)));
    dialog.show();
    EXPECT_EQ(ChosenCells(dialog.Grid()), 0) << way.way;
    EXPECT_EQ(Control<QLabel>(dialog, "chosenSwatch")->palette().color(QPalette::Window),
              QColor(1, 2, 3))
        << way.way;
    ClickCell(dialog.Grid(), 2);
    way.leave(dialog);

    EXPECT_FALSE(dialog.isVisible()) << way.way;
    // Cancel and Escape return an empty string and not the colour set before opening, so a caller
    // must treat empty as no choice. Closing the window keeps the clicked shade.
    EXPECT_EQ(dialog.SelectedColor(), way.kept ? QString::number(shade130) : QString()) << way.way;
    EXPECT_EQ(dialog.PaletteEntry(), way.kept ? QStringLiteral("130") : QString()) << way.way;
  }
}

// --- Edit colour palette ---------------------------------------------------------------------

class EditPaletteViewTest : public PaletteDialogsViewTest {
 protected:
  // Base entries the right grid offers, from 10 on.
  std::vector<int> Targets(const EditPaletteDialog& dialog) const {
    std::vector<int> targets;
    for (int t = 10; t < kPaletteSize; ++t) {
      // The dialog itself decides which base entries may be used, so the tests do not fix entry
      // numbers that depend on the game's palette.
      if (dialog.Edit().CanTarget(t)) targets.push_back(t);
    }
    return targets;
  }
  PackedColour Base(int t) const { return fx.app.BasePalette()[t].Colour; }
  PackedColour Shown(int entry) const {
    // Reads the colour table of the picture, which changes while a replacement is pending. The
    // palette entry's own Colour stays as it was until OK.
    const RgbQuad quad = fx.app.Buffer(slot).Colours()[static_cast<std::size_t>(entry)];
    return PackColour(quad.Red, quad.Green, quad.Blue);
  }
  static void DoubleClickCell(PaletteGrid* grid, int cell) {
    QTest::mouseDClick(grid, Qt::LeftButton, {}, CellRect(grid->Grid(), cell).center());
  }
  int PendingEntries() const {
    int pending = 0;
    // Counts every value from 0 up, unlike MapZeroEntries, because here Map holds the number of
    // the base entry that replaces this one.
    for (const ColourEntry& entry : fx.app.Palette(slot).Entries) pending += entry.Map >= 0;
    return pending;
  }
};

TEST_F(EditPaletteViewTest, ClicksChooseBothSidesAndChangeOrADoubleClickReplaces) {
  EditPaletteDialog dialog(fx.app, &owner);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Qor Style Editor - Edit Palette"));
  const std::vector<int> targets = Targets(dialog);
  // Two different targets are indexed below, so the test stops here if the base palette offers
  // fewer.
  ASSERT_GE(targets.size(), 2u);
  auto* change = Control<QPushButton>(dialog, "changeButton");
  auto* undo = Control<QPushButton>(dialog, "undoButton");
  EXPECT_EQ(change->toolTip(), QStringLiteral("Change Colour"));
  EXPECT_EQ(undo->toolTip(), QStringLiteral("Undo"));
  EXPECT_FALSE(change->isEnabled());
  EXPECT_FALSE(undo->isEnabled());
  // Unused entries of the picture take no click.
  ClickCell(dialog.CurrentGrid(), 150);
  EXPECT_EQ(dialog.Edit().SelectedEntry(), -1);

  ClickCell(dialog.CurrentGrid(), 5);
  ClickCell(dialog.BaseGrid(), targets[0]);
  EXPECT_EQ(dialog.CurrentGrid()->FramedCell(), 5);
  EXPECT_EQ(dialog.BaseGrid()->FramedCell(), targets[0]);
  EXPECT_EQ(Control<QLabel>(dialog, "newSwatch")->palette().color(QPalette::Window),
            ToQColor(Base(targets[0])));
  // The button comes on only once an entry is chosen on the left and a target on the right.
  ASSERT_TRUE(change->isEnabled());
  QTest::mouseClick(change, Qt::LeftButton);
  EXPECT_EQ(fx.app.Palette(slot)[5].Map, targets[0]);
  EXPECT_EQ(Shown(5), Base(targets[0]));
  EXPECT_EQ(PixelOfCell(dialog.CurrentGrid(), 5, {3, 3}), ToQColor(Base(targets[0])));
  EXPECT_FALSE(change->isEnabled());
  EXPECT_TRUE(undo->isEnabled());

  // A right click on a cell chooses nothing.
  ClickCell(dialog.CurrentGrid(), 9, Qt::RightButton);
  EXPECT_EQ(dialog.Edit().SelectedEntry(), 5);

  // A double-click on the right replaces at once, and leaves Change Colour off.
  ClickCell(dialog.CurrentGrid(), 9);
  DoubleClickCell(dialog.BaseGrid(), targets[1]);
  EXPECT_EQ(fx.app.Palette(slot)[9].Map, targets[1]);
  EXPECT_FALSE(change->isEnabled());
  // The list keeps entries in the order they were replaced, and Undo works from its end.
  EXPECT_EQ(dialog.Edit().UndoList(), (std::vector<int>{5, 9}));
  EXPECT_TRUE(dialog.CurrentGrid()->Cells()[9].Chosen);

  // A double-click on the left gives the entry back its colour; Undo then goes back from 9.
  DoubleClickCell(dialog.CurrentGrid(), 5);
  EXPECT_EQ(fx.app.Palette(slot)[5].Map, -1);
  EXPECT_EQ(Shown(5), fx.app.Palette(slot)[5].Colour);
  QTest::mouseClick(undo, Qt::LeftButton);
  EXPECT_EQ(fx.app.Palette(slot)[9].Map, -1);
  EXPECT_EQ(dialog.CurrentGrid()->FramedCell(), 9);
  // Entry 5 already has its colour back, but the double-click did not take it off the list. A
  // second Undo is needed to empty the list and switch the button off.
  EXPECT_TRUE(undo->isEnabled()) << "5 stays on the list";
  QTest::mouseClick(undo, Qt::LeftButton);
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_EQ(PendingEntries(), 0);
}

TEST_F(EditPaletteViewTest, OkKeepsTheNewColoursAndNoPixelChanges) {
  EditPaletteDialog dialog(fx.app, &owner);
  dialog.show();
  const int target = Targets(dialog).front();
  ClickCell(dialog.CurrentGrid(), 7);
  DoubleClickCell(dialog.BaseGrid(), target);
  // The replacement sent the focus to OK, so Enter confirms.
  EXPECT_EQ(dialog.focusWidget(), Control<QPushButton>(dialog, "okButton"));
  QTest::keyClick(&dialog, Qt::Key_Return);

  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // While pending, only Map pointed at the target; OK copies the base colour into the entry and
  // sets Map back to -1.
  EXPECT_EQ(fx.app.Palette(slot)[7].Colour, Base(target));
  EXPECT_EQ(PendingEntries(), 0);
  const PictureBuffer& picture = fx.app.Buffer(slot);
  // The index bytes must be identical: this dialog changes what an entry looks like, while the
  // transparent dialog above moves pixels to another entry.
  EXPECT_TRUE(std::equal(picture.Bits(), picture.Bits() + picture.ImageSize(), original.Bits()));
  EXPECT_TRUE(fx.app.Game.PictureChanged[static_cast<std::size_t>(slot)]);
  EXPECT_TRUE(fx.app.Game.BlendNeeded);
}

// Cancel, the window's close button and Escape all drop every replacement, Auto Change's too;
// Escape never runs Auto Change.
TEST_F(EditPaletteViewTest, CancelCloseAndEscapeBringBackEveryColour) {
  const struct {
    const char* way;
    void (*leave)(EditPaletteDialog&);
  } ways[] = {
      {"Cancel",
       [](EditPaletteDialog& dialog) {
         QTest::mouseClick(Control<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
       }},
      {"close button", [](EditPaletteDialog& dialog) { dialog.close(); }},
      {"Escape", [](EditPaletteDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
  };
  // Taken once before the loop, so every way must bring back the very first table and not just the
  // one its own dialog opened with.
  const ColourTable before = fx.app.Buffer(slot).Colours();
  for (const auto& way : ways) {
    EditPaletteDialog dialog(fx.app, &owner);
    dialog.show();
    QTest::mouseClick(Control<QPushButton>(dialog, "autoChangeButton"), Qt::LeftButton);
    ASSERT_EQ(PendingEntries(), kUsedEntries - 1) << way.way << ": every used entry but 0";
    EXPECT_NE(fx.app.Buffer(slot).Colours(), before) << way.way;
    way.leave(dialog);

    EXPECT_FALSE(dialog.isVisible()) << way.way;
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << way.way;
    EXPECT_EQ(PendingEntries(), 0) << way.way;
    EXPECT_EQ(fx.app.Buffer(slot).Colours(), before) << way.way;
    EXPECT_FALSE(fx.app.Game.PictureChanged[static_cast<std::size_t>(slot)]) << way.way;
  }
  // A last dialog with nothing pending: if Escape set off Auto Change, the count below would be 99
  // and not 0.
  EditPaletteDialog dialog(fx.app, &owner);
  dialog.show();
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(PendingEntries(), 0);
}

TEST_F(EditPaletteViewTest, PlacedAgainstTheMainWindowWithEveryControlInside) {
  const int frame = DialogFrameWidth(owner.frameGeometry(), owner.geometry());
  EditPaletteDialog dialog(fx.app, &owner);
  EXPECT_EQ(dialog.pos(), PaletteDialogPosition(owner.frameGeometry(), dialog.width() + frame));
  const QRect right = dialog.BaseGrid()->geometry();
  for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const std::string name = child->objectName().toStdString();
    EXPECT_TRUE(dialog.rect().contains(child->geometry())) << name;
    if (qobject_cast<QPushButton*>(child) || child->objectName().endsWith(u"Swatch")) {
      // QRect::right() is the last column inside the grid, so a control beside it must start
      // strictly further right.
      EXPECT_GT(child->x(), right.right()) << name;
    }
  }
  EXPECT_FALSE(dialog.CurrentGrid()->geometry().intersects(right));
}
}  // namespace
}  // namespace qor
