#pragma once
// The zoom level and Select All: one level for every slot and the preview, chosen from the
// list, the Zoom menu, the slider, Normal Size or Fit to Screen, all ending in ApplyZoom.

#include <QString>
#include <optional>

#include "app/AppState.h"

namespace qor {

constexpr int kMinZoom = 50;
constexpr int kMaxZoom = 200;

// The level a list text names: its leading number rounded half to even (none gives 0),
// nullopt when that lies outside 50 to 200.
std::optional<int> ZoomLevelOf(const QString& text);

// Applies the level the text names; a text out of range selects the list's text, beeps and
// changes nothing. True when the level was applied.
bool ApplyZoom(AppState& app, const QString& text);
// Applies a level already known to be in range.
void ApplyZoomLevel(AppState& app, int level);

// Enter in the zoom list: the leading number itself must lie in 50 to 200, so 200.5 is
// refused although it would round to 200.
bool ZoomTyped(AppState& app, const QString& text);

// Zoom menu item index (into kZoomLevels) and Normal Size.
void ZoomMenuCommand(AppState& app, int index);
void NormalSizeCommand(AppState& app);

// Toggles auto-fit; switching it off returns to 100 %.
void FitToScreenCommand(AppState& app);
// With Fit to Screen checked, shrinks the level until the current canvas or the preview fits
// the view; never above 100 and never below 50.
void SetAutoFit(AppState& app);
// The fitting level for a picture of the given size in a view, both in pixels.
int FitLevel(double pictureWidth, double pictureHeight, int viewWidth, int viewHeight);

// The slider handle dragged: where its left edge goes and which level that gives, in pixels
// relative to the control. Moved is false when the move is too small to count.
struct ZoomDragStep {
  bool Moved = false;
  int HandleLeft = 0;
  int Level = 0;
};
ZoomDragStep DragZoomHandle(int handleLeft, int handleWidth, int mouseX, int ruleLeft, int span);
// The view follows the slider: the level is set without touching the list's validation.
void ZoomDragged(AppState& app, int level);

// The zoom list's next level above (direction > 0) or below (direction < 0) level, or level
// itself at the list's end.
int SteppedZoomLevel(int level, int direction);
// Ctrl with the mouse wheel: one list level up or down, when zooming is available.
void StepZoom(AppState& app, int direction);

// Select All: as much of the picture as the canvas holds, at the canvas's top-left corner.
void SelectAllCommand(AppState& app);

}  // namespace qor
