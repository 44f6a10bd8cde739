#pragma once
// The main window's stored placement: its state and rectangle, kept in the settings in twips
// as "ClientState", "ClientTop", "ClientLeft", "ClientWidth" and "ClientHeight". The rectangle
// is the window's inside, without the window manager's frame, both when it is stored and when
// it is put back: the frame is not known when the window is first placed, and counting it on
// one side only made the window grow at every start.

#include <QRect>
#include <QSize>

#include "app/AppState.h"

namespace qor {

enum class WindowShow : int { Normal = 0, Minimised = 1, Maximised = 2 };

struct Placement {
  WindowShow Show = WindowShow::Normal;
  QRect Geometry;  // pixels, frame excluded; the size alone matters when minimised or maximised
};

// The smallest outer size of the window and its first size, in pixels.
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
