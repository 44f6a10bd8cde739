/*
 * Fills its frame with the colour last set and emits Clicked when the left button is let go inside
 * it.
 */
#include "editor/ColourSwatch.h"

#include <QMouseEvent>
#include <QPainter>

namespace qor {

ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
  setCursor(Qt::ArrowCursor);
}

void ColourSwatch::SetColour(const QColor& colour) {
  m_colour = colour;
  update();
}

void ColourSwatch::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(contentsRect(),
                   m_colour.isValid() ? m_colour : palette().color(QPalette::Button));
  // Ended before the base call, which draws the frame with its own painter; a widget takes one
  // active painter at a time.
  painter.end();
  QFrame::paintEvent(event);
}

void ColourSwatch::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    Q_EMIT Clicked();
  }
  QFrame::mouseReleaseEvent(event);
}

}  // namespace qor
