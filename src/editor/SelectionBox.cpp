#include "editor/SelectionBox.h"

#include <QPainter>
#include <QPalette>

namespace qor {

SelectionBox::SelectionBox(QWidget* parent) : QWidget(parent) {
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
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace qor
