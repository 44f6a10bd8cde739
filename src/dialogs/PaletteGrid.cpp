/*
 * Draws a grid of colour cells and turns mouse events into cell signals. SetCells and
 * SetFramedCell store what to show and schedule a repaint, which paintEvent does from that state.
 * Each mouse handler finds its cell through ClickableCellAt, so hidden and disabled cells stay
 * silent. A press leaves its cell in m_pressedCell, and the release compares against it to decide
 * on a click. The free functions at the end help dialogs with placement and button sizes.
 */
#include "dialogs/PaletteGrid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace qor {
namespace {

// The marks keep their distance from the cell's border whatever the cell's size.
constexpr int kHatchInset = 2;
constexpr int kCircleInset = 4;
constexpr int kFrameWidth = 3;

}  // namespace

PaletteGrid::PaletteGrid(CellGrid grid, Qt::MouseButtons clickButtons, QWidget* parent)
    : QWidget(parent), m_grid(grid), m_clickButtons(clickButtons) {
  setObjectName(QStringLiteral("paletteGrid"));
  resize(sizeHint());
}

void PaletteGrid::SetCells(PaletteCells cells) {
  m_cells = std::move(cells);
  update();
}

void PaletteGrid::SetFramedCell(int cell) {
  if (cell == m_framedCell) return;
  m_framedCell = cell;
  update();
}

QSize PaletteGrid::sizeHint() const { return GridExtent(m_grid); }

// Also rejects a grid position beyond the end of m_cells, as the list may be shorter than the
// grid.
int PaletteGrid::ClickableCellAt(QPoint point) const {
  const int cell = CellAt(m_grid, point);
  if (cell < 0 || cell >= static_cast<int>(m_cells.size())) return -1;
  const PaletteCell& shown = m_cells[static_cast<std::size_t>(cell)];
  return shown.Visible() && shown.Enabled ? cell : -1;
}

void PaletteGrid::mousePressEvent(QMouseEvent* event) {
  const int cell = ClickableCellAt(event->position().toPoint());
  // Other buttons still send CellPressed below, but storing -1 keeps their release from becoming a
  // click.
  m_pressedCell = (m_clickButtons & event->button()) ? cell : -1;
  event->accept();
  if (cell >= 0) Q_EMIT CellPressed(cell, event->button());
}

// Qt sends this event in place of the second press. Handled as a plain press, it lets the
// following release send a second CellClicked; when double-clicks are reported, clearing
// m_pressedCell makes that release send nothing.
void PaletteGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!m_reportsDoubleClicks) {
    mousePressEvent(event);
    return;
  }
  m_pressedCell = -1;
  event->accept();
  const int cell = ClickableCellAt(event->position().toPoint());
  if (cell < 0) return;
  Q_EMIT CellPressed(cell, event->button());
  if (m_clickButtons & event->button()) Q_EMIT CellDoubleClicked(cell);
}

void PaletteGrid::mouseReleaseEvent(QMouseEvent* event) {
  // Cleared before any signal goes out, so each press yields at most one click. Pressing cell 5
  // and releasing over cell 6 yields none.
  const int pressed = m_pressedCell;
  m_pressedCell = -1;
  event->accept();
  if (pressed < 0 || !(m_clickButtons & event->button())) return;
  if (ClickableCellAt(event->position().toPoint()) == pressed) Q_EMIT CellClicked(pressed);
}

void PaletteGrid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colours = palette();
  for (int k = 0; k < static_cast<int>(m_cells.size()) && k < m_grid.Count(); ++k) {
    const PaletteCell& cell = m_cells[static_cast<std::size_t>(k)];
    if (!cell.Visible()) continue;
    const QRect rect = CellRect(m_grid, k);
    const int hatch = m_grid.CellSize - 2 * kHatchInset;
    const int circle = m_grid.CellSize - 2 * kCircleInset;
    painter.setPen(QPen(colours.color(QPalette::WindowText), 1));
    painter.setBrush(cell.Greyed ? colours.color(QPalette::Button) : ToQColor(cell.Colour));
    // A one-pixel outline extends one pixel past the rectangle's width and height, so both are
    // reduced by one to stay inside the cell.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    if (cell.Greyed) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(QBrush(colours.color(QPalette::Highlight), Qt::DiagCrossPattern));
      painter.drawRect(
          QRect(rect.topLeft() + QPoint(kHatchInset, kHatchInset), QSize(hatch, hatch)));
    }
    if (cell.Chosen) {
      painter.setRenderHint(QPainter::Antialiasing, true);
      painter.setPen(QPen(colours.color(QPalette::WindowText), 1));
      painter.setBrush(colours.color(QPalette::Light));
      // The half-pixel inset centres the smoothed outline on whole pixels: a 12-pixel circle is
      // drawn from 0.5 to 11.5, and its line fills 0 to 12.
      painter.drawEllipse(
          QRectF(rect.topLeft() + QPoint(kCircleInset, kCircleInset), QSizeF(circle, circle))
              .adjusted(0.5, 0.5, -0.5, -0.5));
      painter.setRenderHint(QPainter::Antialiasing, false);
    }
  }
  // Painted after the cells so it lies on top, as four strips that leave the middle visible.
  // QRect's bottom and right are the last pixels inside, hence the +1: in a 20-pixel cell the
  // inner part covers 3 to 16 and the far strip starts at 17.
  if (m_framedCell >= 0 && m_framedCell < m_grid.Count()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.color(QPalette::Highlight));
    const QRect rect = CellRect(m_grid, m_framedCell);
    const QRect inner = rect.adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
    painter.drawRect(rect.left(), rect.top(), rect.width(), kFrameWidth);
    painter.drawRect(rect.left(), inner.bottom() + 1, rect.width(), kFrameWidth);
    painter.drawRect(rect.left(), inner.top(), kFrameWidth, inner.height());
    painter.drawRect(inner.right() + 1, inner.top(), kFrameWidth, inner.height());
  }
}

// Null when there is no owner, which callers must allow for.
QWidget* MainWindowOf(QWidget* owner) {
  QWidget* window = owner ? owner->window() : nullptr;
  while (window && window->parentWidget()) window = window->parentWidget()->window();
  return window;
}

int FrameWidthOf(const QWidget* main) {
  return main ? DialogFrameWidth(main->frameGeometry(), main->geometry()) : kNominalFrameWidth;
}

// Width and height are compared separately: needs of 80x24 and 60x30 combine to 80x30 before
// PaletteButtonSize is applied.
QSize ButtonSizeFor(const QPushButton* first, const QPushButton* second) {
  return PaletteButtonSize(first->sizeHint().expandedTo(second->sizeHint()));
}

}  // namespace qor
