#pragma once
// The grid of colour cells the palette dialogs share. It draws the cells it is given (colour,
// hatched mark for an entry that is not available, circle for a chosen one, and a frame over
// one cell) and reports presses and clicks on enabled cells; what they mean is up to the
// dialog's core rules.

#include <QPushButton>
#include <QWidget>

#include "app/PaletteDialogs.h"

namespace qor {

class PaletteGrid : public QWidget {
  Q_OBJECT
 public:
  // Cells are laid out from the widget's own corner as from the dialog's, so the grid is
  // placed at the dialog's top-left.
  PaletteGrid(CellGrid grid, Qt::MouseButtons clickButtons, QWidget* parent);

  void SetCells(PaletteCells cells);
  // The cell under the highlight frame; -1 for none.
  void SetFramedCell(int cell);
  int FramedCell() const { return m_framedCell; }
  // With double-clicks reported, the second press of a double-click is a double-click only;
  // otherwise it counts as one more click.
  void SetReportsDoubleClicks(bool reports) { m_reportsDoubleClicks = reports; }
  const PaletteCells& Cells() const { return m_cells; }
  CellGrid Grid() const { return m_grid; }

  QSize sizeHint() const override;

 Q_SIGNALS:
  // A press and release on the same enabled cell with one of the click buttons.
  void CellClicked(int cell);
  // Any press on an enabled cell, whatever the button.
  void CellPressed(int cell, Qt::MouseButton button);
  void CellDoubleClicked(int cell);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // The cell under point when it takes clicks, else -1.
  int ClickableCellAt(QPoint point) const;

  CellGrid m_grid;
  Qt::MouseButtons m_clickButtons;
  PaletteCells m_cells;
  int m_pressedCell = -1;
  int m_framedCell = -1;
  bool m_reportsDoubleClicks = false;
};

// The window a dialog is placed against: the outermost one above owner, which for a dialog
// opened from another dialog is still the main window.
QWidget* MainWindowOf(QWidget* owner);

// The frame width the dialogs' written sizes count with: the main window's, or a usual one
// when there is none.
int FrameWidthOf(const QWidget* main);

// One size for a column of buttons: the larger of the two buttons' needs.
QSize ButtonSizeFor(const QPushButton* first, const QPushButton* second);

}  // namespace qor
