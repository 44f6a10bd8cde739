#pragma once
// Writing the style into the open game: the blended pictures into their container entries,
// the final palette into the menu palette file, and what was written into the state file.

#include "app/AppState.h"

namespace qor {

void mnuFileSave(AppState& app);

}  // namespace qor
