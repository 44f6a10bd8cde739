/*
 * Frames a PanelSurface and, on each resize, refits it to the contents rectangle so the border
 * stays uncovered.
 */
#include "editor/ViewPanel.h"

namespace qor {

ViewPanel::ViewPanel(QWidget* parent) : QFrame(parent), m_surface(new PanelSurface(this)) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  m_surface->setObjectName(QStringLiteral("panelSurface"));
}

void ViewPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  m_surface->setGeometry(contentsRect());
}

}  // namespace qor
