#pragma once
// What connects picture changes to the view: marking the blend out of date.

#include "app/AppState.h"

namespace qor {

// Records that the palettes must be blended again and, with a game open, offers the blend
// commands and empties the two status panels that described the last blend.
void InvalidateBlend(AppState& app);

}  // namespace qor
