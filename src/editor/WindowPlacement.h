#pragma once
// Puts the main window where it was last closed, in the state it had, and stores its place
// again when it closes. The stored sizes are outer sizes; once the window manager's frame is
// known the inside is made to fit them. It also keeps the window at its minimum size when no
// window manager does.

#include <QMainWindow>
#include <QRect>

#include "app/AppState.h"

namespace qor {

class WindowPlacement {
 public:
  WindowPlacement(AppState& app, QMainWindow& window) : m_app(app), m_window(window) {}

  // Before the window is first shown.
  void Restore();
  // Once the window is shown and has its frame.
  void FitFrame();
  // After every resize: a window made smaller than its minimum grows back to it.
  void HoldMinimum();
  void Save();

 private:
  AppState& m_app;
  QMainWindow& m_window;
  QRect m_outer;  // stored outer geometry to apply once the frame is known
};

}  // namespace qor
