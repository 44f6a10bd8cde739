#pragma once
// Puts the main window where it was last closed, in the state it had, and stores its place
// again when it closes. Both sides use the window's inside, so the frame the window manager
// adds is never counted twice. It also keeps the window at its minimum outer size when no
// window manager does.

#include <QMainWindow>

#include "app/AppState.h"

namespace qor {

class WindowPlacement {
 public:
  WindowPlacement(AppState& app, QMainWindow& window) : m_app(app), m_window(window) {}

  // Before the window is first shown.
  void Restore();
  // Once the window is shown and has its frame: the minimum inside follows from it.
  void FitFrame();
  // After every resize: a window made smaller than its minimum grows back to it.
  void HoldMinimum();
  void Save();

 private:
  AppState& m_app;
  QMainWindow& m_window;
};

}  // namespace qor
