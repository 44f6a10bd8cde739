#pragma once
// What connects picture changes to the view: marking the blend out of date.

#include "app/AppState.h"

namespace qor {

// How one axis of the preview fits the panel at a zoom factor: the source pixels shown and,
// when the zoomed picture is larger than the panel, the scroll bar's range and steps.
struct PreviewAxis {
  bool Scrolls = false;
  int Visible = 0;  // source pixels drawn
  int Maximum = 0;
  int LargeChange = 0;
  int SmallChange = 0;
};
PreviewAxis FitPreviewAxis(int panel, int extent, double factor);

// Records that the palettes must be blended again and, with a game open, offers the blend
// commands and empties the two status panels that described the last blend.
void InvalidateBlend(AppState& app);

}  // namespace qor
