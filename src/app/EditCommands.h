#pragma once
// The Edit menu's commands, which the menu items, the tool buttons and the context menu of the
// main window all run.

#include "app/AppState.h"

namespace qor {

// Blends every picture's palette into the final game palette; a failure is told to the user.
void mnuEditBlend(AppState& app);

}  // namespace qor
