/*
 * Works out where the cells, buttons and windows of the palette dialogs go, and applies what their
 * clicks, OK and Cancel do to the palettes. CellRect and CellAt share one pitch and inset, so
 * drawing and hit testing agree. Transparent marks live in the Map field of the current slot's
 * palette: ToggleTransparentMark sets or clears them, then ConfirmTransparentMarks or
 * CancelTransparentMarks has to end the round, since both leave no Map at 0 beyond entry 0.
 * ShadePick keeps its own cells and swatch, and passes its result back as decimal text.
 */
#include "app/PaletteDialogs.h"

#include "app/WindowState.h"
#include "engine/PictureBuffers.h"
#include "platform/Twips.h"

namespace qor {
namespace {

constexpr int kGridInsetTwips = 60;
// Beyond this a measured frame is taken for a fault of the window system, not a border.
constexpr int kWidestPlausibleFrame = 64;

int GridInset() { return PixelsX(kGridInsetTwips); }

PaletteDialogLayout LayoutBeside(CellGrid grid, int buttonWidth, int frameWidth,
                                 int rightMarginTwips) {
  PaletteDialogLayout layout;
  // With 16-pixel cells the pitch is 16 * 15 + 60 = 300 twips, so sixteen columns take 4800. The
  // margins are added in twips and the sum is converted once, which keeps rounding from building
  // up per column; buttonWidth is already in pixels and joins after the conversion.
  const int pitchTwips = grid.CellSize * 15 + 60;
  layout.Client = QSize(PixelsX(grid.Columns * pitchTwips + 40 + rightMarginTwips) + buttonWidth,
                        PixelsY(grid.Rows * pitchTwips + 40));
  // The inset before the first cell equals the gap between cells, so the grid's extent ends
  // exactly at the last cell's right edge. frameWidth is thus the whole gap between grid and
  // controls.
  layout.ControlsLeft = GridExtent(grid).width() + frameWidth;
  return layout;
}

const SlotPalette& CurrentPalette(const AppState& app) { return app.Palette(app.Game.CurrentSlot); }

}  // namespace

int CellPitch(CellGrid grid) { return grid.CellSize + PixelsX(60); }

// Expects a cell from 0 up and a grid with at least one column, as neither is checked. Where 60
// twips are 4 pixels, cell 17 of the 16 x 16 grid is row 1, column 1, and starts at 4 + 20 = 24
// both ways.
QRect CellRect(CellGrid grid, int cell) {
  const int row = cell / grid.Columns;
  const int column = cell % grid.Columns;
  const int pitch = CellPitch(grid);
  return QRect(GridInset() + column * pitch, GridInset() + row * pitch, grid.CellSize,
               grid.CellSize);
}

// The inverse of CellRect: takes off the inset, divides by the pitch to find row and column, then
// uses the remainder to reject the gaps.
int CellAt(CellGrid grid, QPoint point) {
  const QPoint inside = point - QPoint(GridInset(), GridInset());
  // Has to come before the divisions: they round towards zero, so a point 3 pixels left of the
  // grid would otherwise count as column 0.
  if (inside.x() < 0 || inside.y() < 0) return -1;
  const int pitch = CellPitch(grid);
  const int column = inside.x() / pitch;
  const int row = inside.y() / pitch;
  if (column >= grid.Columns || row >= grid.Rows) return -1;
  // With a pitch of 20 and 16-pixel cells, remainders 0 to 15 lie on the cell and 16 to 19 in the
  // gap after it.
  if (inside.x() % pitch >= grid.CellSize || inside.y() % pitch >= grid.CellSize) return -1;
  return row * grid.Columns + column;
}

QSize GridExtent(CellGrid grid) {
  const int pitch = CellPitch(grid);
  return QSize(grid.Columns * pitch, grid.Rows * pitch);
}

// The result is both side borders together: 816 outside and 800 inside give 16. A difference of
// zero, below zero or above 64 falls back to the nominal width; 64 itself is still accepted.
int DialogFrameWidth(const QRect& frame, const QRect& inside) {
  const int width = frame.width() - inside.width();
  return width > 0 && width <= kWidestPlausibleFrame ? width : kNominalFrameWidth;
}

PaletteDialogLayout TransparentColourLayout(int buttonWidth, int frameWidth) {
  return LayoutBeside(kPaletteGrid, buttonWidth, frameWidth, 120);
}

PaletteDialogLayout ShowPaletteLayout(int buttonWidth, int frameWidth) {
  return LayoutBeside(kPaletteGrid, buttonWidth, frameWidth, 150);
}

PaletteDialogLayout ShadePickLayout(int buttonWidth, int frameWidth) {
  return LayoutBeside(kShadeGrid, buttonWidth, frameWidth, 120);
}

QSize PaletteButtonSize(QSize textNeeds) {
  return textNeeds.expandedTo(QSize(PixelsX(1215), PixelsY(375)));
}

// The first button starts 60 twips down. With 25-pixel buttons, and 60 and 120 twips being 4 and 8
// pixels, the tops are 4, 37 and 70.
QRect StackedButtonRect(int left, QSize button, int index) {
  return QRect(QPoint(left, PixelsY(60) + index * (button.height() + PixelsY(120))), button);
}

int ShowOptionWidth(int widestText) { return widestText + PixelsX(350); }

int ShowControlWidth(int optionWidth) { return optionWidth + PixelsX(200); }

// QRect::bottom() is the last row inside the rectangle, so the 1 added steps to the first row
// below it before the gap is counted.
QRect ShowCloseButtonRect(const QRect& group, QSize button) {
  return QRect(QPoint(group.left(), group.bottom() + 1 + PixelsY(120)), button);
}

QRect ShadeSwatchRect(const QRect& cancelButton) {
  return QRect(cancelButton.left() + (cancelButton.width() - kSwatchSize) / 2,
               cancelButton.bottom() + 1 + PixelsY(120), kSwatchSize, kSwatchSize);
}

// On the right-hand side the dialog's right edge stays 200 twips inside the main window's. As that
// needs at least 250 twips to spare, some 50 or more remain on the left; a dialog wider than the
// main window has a negative spare and takes the left-hand position.
QPoint PaletteDialogPosition(const QRect& mainFrame, int dialogWidth) {
  const int spare = mainFrame.width() - dialogWidth;
  const int left = static_cast<float>(spare) * kTwipsPerPixelX >= 250.0f
                       ? mainFrame.left() + spare - PixelsX(200)
                       : mainFrame.left() + PixelsX(150);
  return QPoint(left, mainFrame.top() + PixelsY(150));
}

QPoint ShadePickPosition(const QRect& mainFrame) {
  return mainFrame.topLeft() + QPoint(PixelsX(150), PixelsY(150));
}

// The range test comes first because it guards the palette index after it, so callers may pass any
// number, including the -1 that CellAt returns.
bool CanMarkTransparent(const AppState& app, int entry) {
  if (entry <= 0 || entry >= kPaletteSize) return false;
  return CurrentPalette(app)[entry].Count >= 1;
}

PaletteCells TransparentCells(const AppState& app) {
  const SlotPalette& palette = CurrentPalette(app);
  PaletteCells cells(kPaletteSize);
  for (int t = 0; t < kPaletteSize; ++t) {
    PaletteCell& cell = cells[static_cast<std::size_t>(t)];
    const bool markable = CanMarkTransparent(app, t);
    cell.Entry = t;
    cell.Colour = palette[t].Colour;
    cell.Greyed = !markable;
    cell.Enabled = markable;
    cell.Chosen = markable && palette[t].Map == 0;
  }
  return cells;
}

// The order matters: lend the colour to base entry 0, flip the mark, rebuild and announce the
// picture, then give the colour back. Restoring any earlier would build the table with the wrong
// colour for marked entries.
bool ToggleTransparentMark(AppState& app, int entry) {
  if (!CanMarkTransparent(app, entry)) return false;
  const int slot = app.Game.CurrentSlot;
  SlotPalette& palette = app.Palette(slot);
  ColourEntry& base = app.BasePalette()[0];
  const ColourEntry kept = base;
  // Marked entries show in base entry 0's colour; for the picture to show what entry 0 will
  // really look like, base entry 0 takes the current palette's colour while the table is built.
  const ColourEntry& own = palette[0];
  base.Red = own.Red;
  base.Green = own.Green;
  base.Blue = own.Blue;
  base.Colour = own.Colour;

  ColourEntry& marked = palette[entry];
  // Any Map other than 0 becomes 0, so an entry at -1 is marked by one click and returns to -1
  // with the next.
  marked.Map = marked.Map != 0 ? 0 : -1;
  ApplySlotPalette(app, slot);
  app.NotifyPicture(slot, Redraw::Colours);

  // Just the four lent colour fields are put back; the other fields of the base entry are not
  // touched here.
  base.Red = kept.Red;
  base.Green = kept.Green;
  base.Blue = kept.Blue;
  base.Colour = kept.Colour;
  return true;
}

// Turns each pending mark into a Remap to entry 0 and clears its Map. This has to precede
// RemapDIB, which moves the pixels, and ApplySlotPalette, which would still see the marks
// otherwise. Without a mark the changed flags stay as they are.
void ConfirmTransparentMarks(AppState& app) {
  const int slot = app.Game.CurrentSlot;
  SlotPalette& palette = app.Palette(slot);
  bool marked = false;
  for (int i = 1; i < kPaletteSize; ++i) {
    ColourEntry& entry = palette[i];
    if (entry.Map != 0) continue;
    entry.Map = -1;
    entry.Remap = 0;
    marked = true;
  }
  if (marked) {
    app.Game.PictureChanged.at(static_cast<std::size_t>(slot)) = true;
    app.Game.PictureChanged[0] = true;
    InvalidateBlend(app);
  }
  RemapDIB(app, slot);
  ApplySlotPalette(app, slot);
  app.NotifyPicture(slot, Redraw::Colours);
}

// Drops marks by setting Map from 0 back to -1 and leaves other Map values alone. No changed flag
// is set, because marking altered no pixel.
void CancelTransparentMarks(AppState& app) {
  const int slot = app.Game.CurrentSlot;
  SlotPalette& palette = app.Palette(slot);
  for (int i = 1; i < kPaletteSize; ++i) {
    if (palette[i].Map == 0) palette[i].Map = -1;
  }
  ApplySlotPalette(app, slot);
  app.NotifyPicture(slot, Redraw::Colours);
}

PaletteCells ShowPaletteCells(const AppState& app, PaletteShow show) {
  const SlotPalette& palette = CurrentPalette(app);
  PaletteCells cells(kPaletteSize);
  for (int t = 0; t < kPaletteSize; ++t) {
    PaletteCell& cell = cells[static_cast<std::size_t>(t)];
    cell.Entry = t;
    cell.Colour = palette[t].Colour;
    cell.Greyed = show == PaletteShow::Used && palette[t].Count <= 0;
  }
  return cells;
}

// Packs the shades without gaps: if entries 3 and 7 are the first with a colour, they fill cells 0
// and 1. Shades past the last cell are left out, and unfilled cells keep Entry -1, which makes
// them invisible.
PaletteCells ShadeCells(const SlotPalette& shades) {
  PaletteCells cells(static_cast<std::size_t>(kShadeGrid.Count()));
  std::size_t next = 0;
  for (int entry = 0; entry < kPaletteSize && next < cells.size(); ++entry) {
    if (shades[entry].Colour == 0) continue;
    PaletteCell& cell = cells[next++];
    cell.Entry = entry;
    cell.Colour = shades[entry].Colour;
    cell.Enabled = true;
  }
  return cells;
}

ShadePick::ShadePick(const SlotPalette& shades) : m_cells(ShadeCells(shades)) {}

void ShadePick::Activate() {
  if (m_selectedColor.isEmpty()) return;
  bool ok = false;
  const PackedColour colour = m_selectedColor.trimmed().toInt(&ok);
  // The caller only ever writes a packed colour here; other text has no colour to show.
  if (!ok) return;
  // Set before the search, so the swatch shows the colour even when no cell has it.
  m_swatchColour = colour;
  for (std::size_t k = 0; k < m_cells.size(); ++k) {
    const PaletteCell& cell = m_cells[k];
    // Unfilled cells also hold Colour 0, so without the visibility test a selected colour of 0
    // would match one of them. When two shades share a colour, the lower entry wins.
    if (!cell.Visible() || cell.Colour != colour) continue;
    m_paletteEntry = QString::number(cell.Entry);
    m_swatchEntry = cell.Entry;
    m_cells[k].Chosen = true;
    return;
  }
}

// Choose indexes the cells unchecked, so the range and visibility tests here are what keep its
// argument valid.
bool ShadePick::Click(int cell) {
  if (cell < 0 || cell >= static_cast<int>(m_cells.size())) return false;
  if (!m_cells[static_cast<std::size_t>(cell)].Visible()) return false;
  Choose(cell);
  return true;
}

// Clears every circle first so that one cell at most carries it, then brings the swatch and both
// result texts in line with the cell.
void ShadePick::Choose(int cell) {
  for (PaletteCell& each : m_cells) each.Chosen = false;
  PaletteCell& chosen = m_cells[static_cast<std::size_t>(cell)];
  m_swatchColour = chosen.Colour;
  m_swatchEntry = chosen.Entry;
  m_paletteEntry = QString::number(chosen.Entry);
  m_selectedColor = QString::number(chosen.Colour);
  chosen.Chosen = true;
}

void ShadePick::Ok() {
  m_paletteEntry = m_swatchEntry >= 0 ? QString::number(m_swatchEntry) : QString();
  // The swatch colour is optional rather than 0 for none, so a packed colour of 0 gives the text
  // "0" and not the empty text that means no change.
  m_selectedColor = m_swatchColour ? QString::number(*m_swatchColour) : QString();
}

// Needed because a click has already written both results; emptying them tells the caller that
// nothing was picked.
void ShadePick::Cancel() {
  m_selectedColor.clear();
  m_paletteEntry.clear();
}

}  // namespace qor
