#include "dialogs/PaletteGrid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace qor {
namespace {

constexpr int kHatchInset = 2;
constexpr int kHatchSize = 12;
constexpr int kCircleInset = 4;
constexpr int kCircleSize = 8;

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

QSize PaletteGrid::sizeHint() const { return GridExtent(m_grid); }

int PaletteGrid::ClickableCellAt(QPoint point) const {
  const int cell = CellAt(m_grid, point);
  if (cell < 0 || cell >= static_cast<int>(m_cells.size())) return -1;
  const PaletteCell& shown = m_cells[static_cast<std::size_t>(cell)];
  return shown.Visible() && shown.Enabled ? cell : -1;
}

void PaletteGrid::mousePressEvent(QMouseEvent* event) {
  m_pressedCell =
      (m_clickButtons & event->button()) ? ClickableCellAt(event->position().toPoint()) : -1;
  event->accept();
}

void PaletteGrid::mouseReleaseEvent(QMouseEvent* event) {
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
    painter.setPen(QPen(colours.color(QPalette::WindowText), 1));
    painter.setBrush(cell.Greyed ? colours.color(QPalette::Button) : ToQColor(cell.Colour));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    if (cell.Greyed) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(QBrush(colours.color(QPalette::Highlight), Qt::DiagCrossPattern));
      painter.drawRect(
          QRect(rect.topLeft() + QPoint(kHatchInset, kHatchInset), QSize(kHatchSize, kHatchSize)));
    }
    if (cell.Chosen) {
      painter.setRenderHint(QPainter::Antialiasing, true);
      painter.setPen(QPen(colours.color(QPalette::WindowText), 1));
      painter.setBrush(colours.color(QPalette::Light));
      painter.drawEllipse(QRectF(rect.topLeft() + QPoint(kCircleInset, kCircleInset),
                                 QSizeF(kCircleSize, kCircleSize))
                              .adjusted(0.5, 0.5, -0.5, -0.5));
      painter.setRenderHint(QPainter::Antialiasing, false);
    }
  }
}

QWidget* MainWindowOf(QWidget* owner) {
  QWidget* window = owner ? owner->window() : nullptr;
  while (window && window->parentWidget()) window = window->parentWidget()->window();
  return window;
}

int FrameWidthOf(const QWidget* main) {
  return main ? DialogFrameWidth(main->frameGeometry(), main->geometry()) : kNominalFrameWidth;
}

QSize ButtonSizeFor(const QPushButton* first, const QPushButton* second) {
  return PaletteButtonSize(first->sizeHint().expandedTo(second->sizeHint()));
}

}  // namespace qor
