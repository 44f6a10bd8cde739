#include "editor/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/Placement.h"

namespace qor {

void WindowPlacement::Restore() {
  QSize screen = DefaultWindowSize();
  if (const QScreen* primary = QGuiApplication::primaryScreen()) screen = primary->size();
  const Placement placement = ReadPlacement(m_app, screen);
  if (placement.Show == WindowShow::Normal) {
    m_outer = placement.Outer;
    m_window.move(m_outer.topLeft());
    m_window.resize(m_outer.size());
    return;
  }
  m_window.resize(placement.Outer.size());
  m_window.setWindowState(placement.Show == WindowShow::Minimised ? Qt::WindowMinimized
                                                                  : Qt::WindowMaximized);
}

void WindowPlacement::FitFrame() {
  const QSize frame = m_window.frameGeometry().size() - m_window.geometry().size();
  m_window.setMinimumSize(MinimumWindowSize() - frame);
  if (m_outer.isNull() || m_window.windowState() != Qt::WindowNoState) return;
  if (!frame.isNull()) {
    m_window.resize(m_outer.size() - frame);
    m_window.move(m_outer.topLeft());
  }
  m_outer = QRect();
}

void WindowPlacement::Save() {
  Placement placement;
  if (m_window.isMinimized()) {
    placement.Show = WindowShow::Minimised;
  } else if (m_window.isMaximized()) {
    placement.Show = WindowShow::Maximised;
  }
  placement.Outer = m_window.frameGeometry();
  WritePlacement(m_app, placement);
}

}  // namespace qor
