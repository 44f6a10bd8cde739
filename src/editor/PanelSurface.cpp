/*
 * Keeps one picture and redraws it at its origin on each paint event.
 */
#include "editor/PanelSurface.h"

#include <QPainter>

namespace qor {

// Qt fills the background before paintEvent, so a null picture leaves a plain panel.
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
  if (m_picture.isNull()) return;
  QPainter painter(this);
  painter.drawImage(m_origin, m_picture);
}

}  // namespace qor
