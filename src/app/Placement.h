#pragma once
// The main window's stored placement: its state and outer rectangle, kept in the settings in
// twips as "ClientState", "ClientTop", "ClientLeft", "ClientWidth" and "ClientHeight".

#include <QRect>
#include <QSize>

#include "app/AppState.h"

namespace qor {

enum class WindowShow : int { Normal = 0, Minimised = 1, Maximised = 2 };

struct Placement {
  WindowShow Show = WindowShow::Normal;
  QRect Outer;  // pixels; the size alone matters for a minimised or maximised window
};

// The smallest and the first outer size of the window, in pixels.
QSize MinimumWindowSize();
QSize DefaultWindowSize();

// The smallest inside of a window whose frame adds frame to its size. A frame that cannot be
// real (negative, or thicker than any window manager draws) counts as none, so the outer size
// never drops below the minimum.
QSize MinimumInnerSize(QSize frame);

// The stored placement; with none stored, or one that no screen could show (numbers out of
// range, an empty or enormous size), the default size centred on a screen of the given size.
// Any stored state but minimised or maximised counts as a normal window.
Placement ReadPlacement(const AppState& app, QSize screen);

void WritePlacement(AppState& app, const Placement& placement);

}  // namespace qor
