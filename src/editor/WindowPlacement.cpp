/*
 * Carries the window's inner geometry and show state between the QMainWindow and the stored
 * Placement, and enforces the minimum size. Restore runs before the first show, FitFrame once the
 * frame can be measured, HoldMinimum after resizes and Save at closing.
 */
#include "editor/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "app/Placement.h"

namespace qor {

void WindowPlacement::Restore() {
  // The default size stands in when there is no primary screen.
  QSize screen = DefaultWindowSize();
  if (const QScreen* primary = QGuiApplication::primaryScreen()) screen = primary->size();
  const Placement placement = ReadPlacement(m_app, screen);
  m_window.setGeometry(placement.Geometry);
  // The geometry is set first, so a minimised or maximised window has a normal size to return to.
  if (placement.Show == WindowShow::Normal) return;
  m_window.setWindowState(placement.Show == WindowShow::Minimised ? Qt::WindowMinimized
                                                                  : Qt::WindowMaximized);
}

void WindowPlacement::FitFrame() {
  m_window.setMinimumSize(
      MinimumInnerSize(m_window.frameGeometry().size() - m_window.geometry().size()));
}

void WindowPlacement::HoldMinimum() {
  if (m_window.windowState() != Qt::WindowNoState) return;
  // The bars' own minimum counts too: no panel or button may be cut off.
  const QSize least = m_window.minimumSize().expandedTo(m_window.minimumSizeHint());
  const QSize size = m_window.size();
  if (size.width() >= least.width() && size.height() >= least.height()) return;
  // Later, not inside the resize that is being delivered.
  QTimer::singleShot(0, &m_window, [this, least] {
    // The state is tested again because the window may have been maximised or minimised before the
    // timer fired.
    if (m_window.windowState() == Qt::WindowNoState) {
      m_window.resize(m_window.size().expandedTo(least));
    }
  });
}

void WindowPlacement::Save() {
  Placement placement;
  if (m_window.isMinimized()) {
    placement.Show = WindowShow::Minimised;
  } else if (m_window.isMaximized()) {
    placement.Show = WindowShow::Maximised;
  }
  placement.Geometry = m_window.geometry();
  WritePlacement(m_app, placement);
}

}  // namespace qor
