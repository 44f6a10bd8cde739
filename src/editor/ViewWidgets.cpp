/*
 * Paints the widgets of the editing view from state they hold themselves. Each setter stores a
 * picture or colour and calls update(), so the drawing happens later in paintEvent and several
 * changes in a row can share one repaint. ViewPanel keeps its PanelSurface fitted inside the
 * frame.
 */
#include "editor/ViewWidgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

namespace qor {

PanelSurface::PanelSurface(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

void PanelSurface::SetPicture(const QImage& picture, QPoint origin) {
  m_picture = picture;
  m_origin = origin;
  update();
}

void PanelSurface::ClearPicture() {
  m_picture = QImage();
  update();
}

void PanelSurface::paintEvent(QPaintEvent*) {
  // With no picture the automatic background fill is all that shows.
  if (m_picture.isNull()) return;
  QPainter painter(this);
  painter.drawImage(m_origin, m_picture);
}

ViewPanel::ViewPanel(QWidget* parent) : QFrame(parent), m_surface(new PanelSurface(this)) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  m_surface->setObjectName(QStringLiteral("pbxPanelSurface"));
}

void ViewPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  m_surface->setGeometry(contentsRect());
}

SelectionBox::SelectionBox(QWidget* parent) : QWidget(parent) {
  // Qt skips erasing the background for this attribute, so paintEvent has to fill the box itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
}

void SelectionBox::SetPicture(const QImage& picture) {
  m_picture = picture;
  update();
}

void SelectionBox::SetBorderColour(const QColor& colour) {
  m_border = colour;
  update();
}

void SelectionBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (m_picture.isNull()) {
    painter.fillRect(rect(), palette().color(QPalette::Window));
  } else {
    painter.drawImage(0, 0, m_picture);
  }
  QPen pen(m_border, 1, Qt::DotLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // A one pixel pen draws past the rectangle's width and height: a box 20 wide needs 19 to end on
  // its last column.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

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
  // The frame opens its own painter, and a widget takes only one at a time.
  painter.end();
  QFrame::paintEvent(event);
}

void ColourSwatch::mouseReleaseEvent(QMouseEvent* event) {
  // A press dragged off the swatch before release doesn't count as a click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    Q_EMIT Clicked();
  }
  QFrame::mouseReleaseEvent(event);
}

}  // namespace qor
