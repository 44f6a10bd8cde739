#pragma once
// The Edit menu's commands, which the menu items, the tool buttons and the context menu of the
// main window all run.

#include "app/AppState.h"

namespace qor {

// Blends under the busy text and brings the commands and the colour counts up to date; with
// hideBusy false the busy text stays for the caller's next step. False when the blend failed,
// which leaves the blend out of date.
bool RunBlend(AppState& app, bool hideBusy);

// Blend Colour Palettes: a failure is told to the user.
void BlendCommand(AppState& app);

}  // namespace qor
