/*
 * Paints the selected picture part at the box's size and lays child handles over it. SetPicture
 * and SetBorderColour only store values and request a repaint; paintEvent then stretches just the
 * exposed parts, and each resize puts the handles back in place through HandleRect.
 */
#include "editor/SelectionBox.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include "app/SelectionDrag.h"
#include "editor/Icons.h"
#include "platform/DibBlit.h"

namespace qor {

SelectionHandle::SelectionHandle(int number, QWidget* parent) : QWidget(parent), m_number(number) {
  setObjectName(QStringLiteral("selectionHandle%1").arg(number));
  // Qt skips erasing the background for this widget, so paintEvent has to fill the whole rectangle
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(HandleCursor(number));
}

void SelectionHandle::paintEvent(QPaintEvent*) {
  // Qt knows no title bar colours; the highlight pair is what the style draws active
  // selections and titles with.
  const QPalette& colours = palette();
  QPainter painter(this);
  painter.fillRect(rect(), colours.color(QPalette::Active, QPalette::Highlight));
  painter.setPen(colours.color(QPalette::Active, QPalette::HighlightedText));
  // A one-pixel outline from drawRect extends one pixel past the given width and height, so 7 x 7
  // frames an 8 x 8 widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

SelectionBox::SelectionBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(MoveCursor());
  for (int k = 0; k < kHandleCount; ++k) {
    m_handles[static_cast<std::size_t>(k)] = new SelectionHandle(k, this);
  }
  PlaceHandles();
}

SelectionHandle* SelectionBox::Handle(int number) const {
  if (number < 0 || number >= kHandleCount) return nullptr;
  return m_handles[static_cast<std::size_t>(number)];
}

// Only the pointer is kept, not a copy; with null or an empty picture paintEvent fills the box
// with the window colour.
void SelectionBox::SetPicture(const Dib* picture, QRect source) {
  m_picture = picture;
  m_source = source;
  update();
}

QImage SelectionBox::Rendered() const {
  QImage shown;
  if (m_picture) StretchToScreen(*m_picture, m_source, size(), rect(), shown);
  return shown;
}

void SelectionBox::SetBorderColour(const QColor& colour) {
  m_border = colour;
  update();
}

void SelectionBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceHandles();
}

void SelectionBox::PlaceHandles() {
  for (int k = 0; k < kHandleCount; ++k) {
    m_handles[static_cast<std::size_t>(k)]->setGeometry(HandleRect(k, size()));
  }
}

void SelectionBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Only what was exposed is drawn: at high zoom the box is far larger than the view.
  for (const QRect& part : event->region()) {
    if (m_picture && !m_picture->IsEmpty()) {
      StretchToScreen(*m_picture, m_source, size(), part, m_scratch);
      painter.drawImage(part.topLeft(), m_scratch);
    } else {
      painter.fillRect(part, palette().color(QPalette::Window));
    }
  }
  // Drawn after the picture and without a brush, so the picture stays visible inside the border.
  painter.setPen(QPen(m_border, 1, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace qor
