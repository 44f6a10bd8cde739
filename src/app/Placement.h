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

// The stored placement; with none stored, the default size centred on a screen of the given
// size. Any stored state but minimised or maximised counts as a normal window.
Placement ReadPlacement(const AppState& app, QSize screen);

void WritePlacement(const AppState& app, const Placement& placement);

}  // namespace qor
