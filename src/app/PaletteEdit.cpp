/*
 * Lets entries of one picture's palette take colours of the base palette, as pending changes that
 * can be undone until OK. A left click chooses an entry, a right click picks a target, and Replace
 * writes the target's number into the entry's Map, while the entry's own colour stays untouched.
 * Because of that, Restore and Cancel merely reset Map to -1, and Ok alone copies colours over.
 * Whatever alters Map before OK ends in ShowPalette, so the picture follows. EditPaletteLayout
 * separately computes the dialog's rectangles.
 */
#include "app/PaletteEdit.h"

#include <algorithm>

#include "app/WindowState.h"
#include "engine/Colours.h"
#include "engine/PictureBuffers.h"
#include "platform/Twips.h"

namespace qor {

// The slot is read once here, so the dialog keeps working on the same palette even if the current
// slot changes. The AppState is held by reference and must outlive this object.
PaletteEdit::PaletteEdit(AppState& app) : m_app(app), m_slot(app.Game.CurrentSlot) {}

SlotPalette& PaletteEdit::Current() { return m_app.Palette(m_slot); }
const SlotPalette& PaletteEdit::Current() const { return m_app.Palette(m_slot); }

// Entry 0 may be chosen here, while CanTarget refuses it as a target.
bool PaletteEdit::CanChoose(int entry) const {
  if (entry < 0 || entry >= kPaletteSize) return false;
  const ColourEntry& e = Current()[entry];
  return e.Count >= 1 && e.State == EntryFree;
}

bool PaletteEdit::CanTarget(int entry) const {
  if (entry <= 0 || entry >= kPaletteSize) return false;
  if (entry == 1 && m_slot == kButtonsSlot) return false;
  return m_app.BasePalette()[entry].State < EntryReserved;
}

// Map is an index into the base palette when it is 0 or more: with Map 40 the entry shows base
// entry 40's colour, with -1 its own.
PackedColour PaletteEdit::ShownColour(int entry) const {
  const ColourEntry& e = Current()[entry];
  return e.Map >= 0 ? m_app.BasePalette()[e.Map].Colour : e.Colour;
}

PaletteCells PaletteEdit::CurrentCells() const {
  PaletteCells cells(kPaletteSize);
  for (int t = 0; t < kPaletteSize; ++t) {
    PaletteCell& cell = cells[static_cast<std::size_t>(t)];
    const bool usable = CanChoose(t);
    cell.Entry = t;
    cell.Colour = ShownColour(t);
    cell.Greyed = !usable;
    cell.Enabled = usable;
    cell.Chosen = usable && Current()[t].Map >= 0;
  }
  return cells;
}

PaletteCells PaletteEdit::BaseCells() const {
  PaletteCells cells(kPaletteSize);
  for (int t = 0; t < kPaletteSize; ++t) {
    PaletteCell& cell = cells[static_cast<std::size_t>(t)];
    const bool usable = CanTarget(t);
    cell.Entry = t;
    cell.Colour = m_app.BasePalette()[t].Colour;
    cell.Greyed = !usable;
    cell.Enabled = usable;
  }
  return cells;
}

void PaletteEdit::ShowPalette() {
  ApplySlotPalette(m_app, m_slot);
  m_app.NotifyPicture(m_slot, Redraw::Colours);
}

// Starts a fresh choice: the old target loses its frame and swatch, and Change stays off until a
// base cell is clicked, so a leftover m_target cannot be applied to the new entry. The old swatch
// takes the shown colour, which for a pending entry is the replacement.
void PaletteEdit::Choose(int entry) {
  m_framedTarget = -1;
  m_newSwatch.reset();
  m_oldSwatch = ShownColour(entry);
  m_selected = entry;
  m_changeEnabled = false;
}

// Leaves the undo list alone. After a double-click the entry therefore remains listed, and Undo
// removes its own step itself.
void PaletteEdit::Restore(int entry) {
  ColourEntry& e = Current()[entry];
  e.Map = -1;
  m_oldSwatch = e.Colour;
  ShowPalette();
}

// Callers make sure that an entry is chosen and the target is allowed. Replacing entry 5 by 20 and
// then by 30 leaves Map at 30 and a single 5 in the undo list, so one Undo brings back the entry's
// own colour, not 20.
void PaletteEdit::Replace(int target) {
  ColourEntry& e = Current()[m_selected];
  // Has to be read before Map is overwritten, as it decides whether the undo list gains a step.
  const bool pending = e.Map >= 0;
  e.Map = static_cast<std::int16_t>(target);
  m_oldSwatch = m_app.BasePalette()[target].Colour;
  ShowPalette();
  m_changeEnabled = false;
  if (!pending) {
    // An entry given back its colour and replaced again moves to the top rather than taking a
    // second place, so the list never holds more than one step per entry.
    std::erase(m_undo, m_selected);
    m_undo.push_back(m_selected);
  }
}

bool PaletteEdit::ClickCurrent(int entry) {
  if (!m_leftButtonDown || !CanChoose(entry)) return false;
  Choose(entry);
  return true;
}

bool PaletteEdit::DoubleClickCurrent(int entry) {
  if (!m_leftButtonDown || !CanChoose(entry)) return false;
  // The click before a double-click has chosen the entry already; a double-click alone, as
  // tests and some window systems send it, chooses it first.
  if (m_selected != entry) Choose(entry);
  Restore(entry);
  return true;
}

// Remembers the target and shows it in the new swatch; the palette and picture change only with
// Change or a double-click.
bool PaletteEdit::ClickBase(int entry) {
  if (!m_leftButtonDown || m_selected < 0 || !CanTarget(entry)) return false;
  m_framedTarget = entry;
  m_target = entry;
  m_newSwatch = m_app.BasePalette()[entry].Colour;
  m_changeEnabled = true;
  return true;
}

// Uses the entry that was double-clicked, not m_target, so it works without a click before it.
bool PaletteEdit::DoubleClickBase(int entry) {
  if (!m_leftButtonDown || m_selected < 0 || !CanTarget(entry)) return false;
  Replace(entry);
  return true;
}

bool PaletteEdit::Change() {
  if (!m_changeEnabled || m_selected < 0 || !CanTarget(m_target)) return false;
  Replace(m_target);
  return true;
}

// Choose runs first, because it sets the old swatch to the replacement colour and Restore then
// corrects it to the entry's own. If a double-click has already given the colour back, this step
// just chooses the entry and takes it off the list.
bool PaletteEdit::Undo() {
  if (m_undo.empty()) return false;
  const int entry = m_undo.back();
  Choose(entry);
  Restore(entry);
  m_undo.pop_back();
  return true;
}

// Matches against each entry's own colour, which pending replacements never alter, so running it
// twice gives the same result. Entries are listed in rising order, and Undo takes them back one at
// a time from the highest. The picture is refreshed once, after the loop.
void PaletteEdit::AutoChange() {
  SlotPalette& palette = Current();
  for (ColourEntry& e : palette.Entries) e.Map = -1;
  m_undo.clear();
  const SlotPalette& base = m_app.BasePalette();
  for (int i = 1; i < kPaletteSize; ++i) {
    if (!CanChoose(i)) continue;
    // From entry 2 on, so base entry 1 is never a target whatever the slot.
    const int b = NearestColour(base, palette[i].Colour, 255, EntryReserved, 1);
    // With no usable match the entry keeps its own colour and gets no undo step.
    if (b <= 0) continue;
    palette[i].Map = static_cast<std::int16_t>(b);
    m_oldSwatch = base[b].Colour;
    m_undo.push_back(i);
    m_changeEnabled = false;
  }
  ShowPalette();
}

// Copies both the separate components and the packed colour, so the two forms stay in agreement,
// and clears Map because the colour is now the entry's own. With nothing pending it returns before
// marking the picture or the blend as out of date.
void PaletteEdit::Ok() {
  SlotPalette& palette = Current();
  const SlotPalette& base = m_app.BasePalette();
  bool changed = false;
  for (ColourEntry& e : palette.Entries) {
    if (e.Map < 0) continue;
    const ColourEntry& chosen = base[e.Map];
    e.SetRgb(chosen.Red, chosen.Green, chosen.Blue);
    e.Colour = chosen.Colour;
    e.Map = -1;
    changed = true;
  }
  if (!changed) return;
  m_app.Game.PictureChanged.at(static_cast<std::size_t>(m_slot)) = true;
  m_app.Game.PictureChanged[0] = true;
  InvalidateBlend(m_app);
}

void PaletteEdit::Cancel() {
  for (ColourEntry& e : Current().Entries) e.Map = -1;
  ShowPalette();
}

// Places things from top to bottom, each from the rectangle before it, so the order of the steps
// matters. Where 60 twips are 4 pixels, the 12-pixel cells have a pitch of 16 and each grid is 256
// wide.
PaletteEditLayout EditPaletteLayout(int autoChangeText, int buttonHeight, int promptHeight) {
  PaletteEditLayout layout;
  const int pitch = CellPitch(kEditPaletteGrid);
  const int grid = kEditPaletteGrid.Columns * pitch;
  const int gridInset = PixelsX(60);
  const int promptWidth = kEditPaletteGrid.Columns * kEditPaletteGrid.CellSize;

  layout.CurrentPrompt = QRect(gridInset, PixelsY(60), promptWidth, promptHeight);
  layout.BasePrompt = QRect(grid + PixelsX(300), PixelsY(60), promptWidth, promptHeight);
  // The grid widgets start one inset before their first cell.
  const int gridTop = layout.CurrentPrompt.bottom() + 1;
  layout.CurrentGrid = QRect(QPoint(0, gridTop), GridExtent(kEditPaletteGrid));
  // Moving the widget one inset left of its heading puts its first cell exactly under the
  // heading's left edge.
  layout.BaseGrid =
      QRect(QPoint(layout.BasePrompt.left() - gridInset, gridTop), GridExtent(kEditPaletteGrid));

  const QSize button(autoChangeText + PixelsX(150), buttonHeight);
  layout.OkButton = QRect(QPoint(2 * grid + PixelsX(420), PixelsY(60)), button);
  layout.CancelButton =
      QRect(QPoint(layout.OkButton.left(), layout.OkButton.bottom() + 1 + PixelsY(60)), button);

  const QSize swatch(PixelsX(420), PixelsY(375));
  // The swatches share one pixel column, since the new one starts at the old one's right(), its
  // last column. Two 28-pixel swatches are thus 55 wide, and that width is what gets centred under
  // Cancel.
  const int pairWidth = 2 * swatch.width() - 1;
  const int swatchTop = layout.CancelButton.bottom() + 1 + PixelsY(120);
  const int pairLeft = layout.CancelButton.left() + (button.width() - pairWidth) / 2;
  layout.OldSwatch = QRect(QPoint(pairLeft, swatchTop), swatch);
  layout.NewSwatch = QRect(QPoint(layout.OldSwatch.right(), swatchTop), swatch);

  const QSize picture(PixelsX(320), PixelsY(320));
  const int inset = (swatch.width() - picture.width()) / 2;
  const int pictureTop = layout.OldSwatch.bottom() + 1 + PixelsY(120);
  layout.UndoButton = QRect(QPoint(layout.OldSwatch.left() + inset, pictureTop), picture);
  // Mirrors the Undo button: this one keeps the same inset from the pair's right edge as Undo does
  // from the left. The 1 added makes up for right() being the last column inside.
  layout.ChangeButton =
      QRect(QPoint(layout.NewSwatch.right() + 1 - inset - picture.width(), pictureTop), picture);
  layout.AutoChangeButton = QRect(
      QPoint(layout.OkButton.left(), layout.ChangeButton.bottom() + 1 + PixelsY(200)), button);

  // The buttons start 420 twips after the two grids, so the 480 here leaves a 60-twip margin to
  // their right.
  layout.Client = QSize(2 * grid + button.width() + PixelsX(480),
                        kEditPaletteGrid.Rows * pitch + promptHeight + PixelsY(160));
  // Buttons taller than the written ones still fit.
  layout.Client.setHeight(
      std::max(layout.Client.height(), layout.AutoChangeButton.bottom() + 1 + PixelsY(60)));
  return layout;
}

}  // namespace qor
