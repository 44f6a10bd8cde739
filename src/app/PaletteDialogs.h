#pragma once
// The rules of the three small palette dialogs: marking colours of the current picture as
// transparent, showing the palette in use, and picking one of the edition's button shades.
// The dialogs draw the cells described here and hand clicks back; what a click, OK or Cancel
// does to the palettes, and where every cell, button and window goes, is decided here.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>
#include <optional>
#include <vector>

#include "app/AppState.h"
#include "model/TextId.h"

namespace qor {

// --- Cells -----------------------------------------------------------------------------------

constexpr int kCellSize = 16;

// Equal square colour cells numbered row by row from the top-left one.
struct CellGrid {
  int Rows = 0;
  int Columns = 0;
  int CellSize = kCellSize;  // pixels
  constexpr int Count() const { return Rows * Columns; }
};

// The whole palette: entry t in row t / 16, column t % 16.
constexpr CellGrid kPaletteGrid{16, 16};
// The button shades, eleven to a row; no edition has more than 88.
constexpr CellGrid kShadeGrid{8, 11};
// The palette editor shows two palettes side by side, so its cells are smaller.
constexpr CellGrid kEditPaletteGrid{16, 16, 12};

// The distance from one cell to the next, in pixels: a cell and a 60-twip gap.
int CellPitch(CellGrid grid = kPaletteGrid);

// Cell's square in the dialog's pixels; the grid starts 60 twips in from the dialog's corner.
QRect CellRect(CellGrid grid, int cell);

// The cell under point (dialog pixels), or -1 between and outside the cells.
int CellAt(CellGrid grid, QPoint point);

// The room the grid takes from the dialog's top-left corner: one pitch per row and column.
QSize GridExtent(CellGrid grid);

// What one cell shows.
struct PaletteCell {
  int Entry = -1;  // palette entry the cell stands for; -1 for a cell not shown at all
  PackedColour Colour = 0;
  bool Greyed = false;   // button face under the hatched mark: the entry is not available
  bool Enabled = false;  // takes clicks
  bool Chosen = false;   // carries the circle mark

  bool Visible() const { return Entry >= 0; }
  friend bool operator==(const PaletteCell&, const PaletteCell&) = default;
};

using PaletteCells = std::vector<PaletteCell>;

// The mouse buttons a click on a cell counts with: the transparent colour grid reacts to the
// left button alone, so a right-click on the picture's colours never marks one by accident.
constexpr Qt::MouseButtons kTransparentClickButtons = Qt::LeftButton;
constexpr Qt::MouseButtons kShadeClickButtons = Qt::AllButtons;

// --- Dialog geometry -------------------------------------------------------------------------

// Frame width assumed when the window system reports none (offscreen, frameless or not yet
// shown), so the controls keep their gap to the grid everywhere.
constexpr int kNominalFrameWidth = 8;

// Width the window system's frame adds to a window, from its outer and inner rectangles. A
// dialog gets its frame only once shown, so the caller passes its owner's, which the same
// window manager draws.
int DialogFrameWidth(const QRect& frame, const QRect& inside);

// Inside size of a palette dialog and the left edge of the controls beside its grid.
struct PaletteDialogLayout {
  QSize Client;
  int ControlsLeft = 0;
};

// buttonWidth is the width of the column of controls to the right of the grid.
PaletteDialogLayout TransparentColourLayout(int buttonWidth, int frameWidth);
PaletteDialogLayout ShowPaletteLayout(int buttonWidth, int frameWidth);
PaletteDialogLayout ShadePickLayout(int buttonWidth, int frameWidth);

// The buttons' size: what their texts need, and never smaller than 1215 x 375 twips.
QSize PaletteButtonSize(QSize textNeeds);

// Button `index` of the column, from the top: each a 120-twip gap below the one before it.
QRect StackedButtonRect(int left, QSize button, int index);

// The show palette's options are as wide as their widest text plus 350 twips; its group box
// and Close button 200 twips wider still.
int ShowOptionWidth(int widestText);
int ShowControlWidth(int optionWidth);

// The Close button sits 120 twips below the group box.
QRect ShowCloseButtonRect(const QRect& group, QSize button);

// The shade pick's swatch of the chosen colour, centred under the Cancel button.
constexpr int kSwatchSize = 32;
QRect ShadeSwatchRect(const QRect& cancelButton);

// The top-left corner of the transparent colour or show palette dialog: 150 twips below the
// main window's top, and to the right inside it when it is at least 250 twips wider than the
// dialog, else 150 twips in from its left. Both rectangles are outer ones, in pixels.
QPoint PaletteDialogPosition(const QRect& mainFrame, int dialogWidth);

// The top-left corner of the shade pick: 150 twips below and right of the main window's.
QPoint ShadePickPosition(const QRect& mainFrame);

// --- Transparent colour ----------------------------------------------------------------------

// Entry 0 is the transparent entry itself, and an entry no pixel uses has nothing to make
// transparent.
bool CanMarkTransparent(const AppState& app, int entry);

// The 256 cells for the palette of the current slot; pending marks (Map 0) carry the circle.
PaletteCells TransparentCells(const AppState& app);

// A click on entry's cell: marks it (Map 0) or unmarks it (Map -1) and shows the picture with
// every marked entry in the colour of the current palette's entry 0. The base palette's entry
// 0 is lent for that and is back as it was on return. False, with nothing done, for an entry
// that cannot be marked.
bool ToggleTransparentMark(AppState& app, int entry);

// OK: the marked entries' pixels move to entry 0, the picture and the blend are out of date,
// and the palette is left without a pending mark.
void ConfirmTransparentMarks(AppState& app);

// Cancel, Escape or the window's close button: the marks are dropped and the picture shown in
// its own colours again.
void CancelTransparentMarks(AppState& app);

// --- Show palette ----------------------------------------------------------------------------

enum class PaletteShow { Used, All };

// The 256 cells for the palette of the current slot, which during the preview is the final
// game palette; none takes clicks. With Used every entry no pixel uses is greyed.
PaletteCells ShowPaletteCells(const AppState& app, PaletteShow show);

// --- Shade pick ------------------------------------------------------------------------------

// The cells the shades fill: entries 0 to 255 whose Colour is not 0, in order, into cells 0
// on; the remaining cells of the 88 are not shown.
PaletteCells ShadeCells(const SlotPalette& shades);

// The shade pick's state. Its caller sets SelectedColor before showing it and reads both
// SelectedColor and PaletteEntry after it closes; an empty SelectedColor means no change.
class ShadePick {
 public:
  explicit ShadePick(const SlotPalette& shades);

  // Decimal text of a packed colour; empty for none.
  const QString& SelectedColor() const { return m_selectedColor; }
  void SetSelectedColor(const QString& colour) { m_selectedColor = colour; }
  // Decimal text of the chosen shade's entry number; empty for none.
  const QString& PaletteEntry() const { return m_paletteEntry; }

  const PaletteCells& Cells() const { return m_cells; }
  // The colour the swatch shows and the entry it carries (-1 for none).
  std::optional<PackedColour> SwatchColour() const { return m_swatchColour; }
  int SwatchEntry() const { return m_swatchEntry; }

  // Each time the dialog becomes active: the swatch takes SelectedColor and the first cell of
  // exactly that colour is chosen. A colour that is no shade chooses nothing.
  void Activate();
  // A click on a cell chooses it at once. False for a cell no shade fills.
  bool Click(int cell);
  // OK: the results are what the swatch shows.
  void Ok();
  // Cancel: no colour chosen.
  void Cancel();

 private:
  void Choose(int cell);

  PaletteCells m_cells;
  QString m_selectedColor;
  QString m_paletteEntry;
  std::optional<PackedColour> m_swatchColour;
  int m_swatchEntry = -1;
};

}  // namespace qor
