/*
 * Changes the zoom level and selects as much of a picture as its canvas holds. Typed text, menu
 * items, wheel steps and fitted levels pass through ApplyZoom, which checks the range before
 * SetLevel stores the level, clears the scroll offsets and redraws. A dragged slider goes straight
 * to SetLevel with a clamped level. Fit to Screen is a flag in app.View, which SetAutoFit reads
 * before deriving a level from the canvas or preview.
 */
#include "app/ZoomCommands.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "app/Settings.h"
#include "app/WindowState.h"
#include "platform/Twips.h"

namespace qor {
namespace {

bool InRange(double value) { return value >= kMinZoom && value <= kMaxZoom; }

// The box shows the level in force again, selected for retyping: a refused value left in it
// looked as if it applied.
void RefuseZoomText(AppState& app) {
  app.Ui().ShowZoomLevel();
  app.Ui().SelectZoomText();
  app.Ui().Beep();
}

// Every slot starts again from its top-left corner at the new level.
void ForgetScrollOffsets(AppState& app) {
  for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
    PictureSlot& slot = app.Slot(n);
    slot.ScrollSet = 0;
    slot.ScrollX = 0;
    slot.ScrollY = 0;
  }
}

void Redraw(AppState& app) {
  const GameState& game = app.Game;
  if (!game.GameOpen) return;
  const int slot = game.CurrentSlot;
  if (game.PreviewActive) {
    if (!app.Buffer(kPreviewSlot).IsEmpty()) app.Ui().DrawPreview(true);
  } else if (IsPictureSlot(slot) && !app.Buffer(slot).IsEmpty()) {
    app.Ui().ShowContainer(true);
  }
}

// What every way of changing the level shares once the level is known.
void SetLevel(AppState& app, int level) {
  // Both callers have brought level into 50 to 200, so the cast loses nothing. Level and offsets
  // are updated before the redraw, which would otherwise run with the old ones.
  app.Game.ZoomLevel = static_cast<std::int16_t>(level);
  app.Ui().ShowZoomLevel();
  ForgetScrollOffsets(app);
  Redraw(app);
  app.Ui().CommandStatesChanged();
}

// The percentage at which one side fits, less one point: 800 in a view of 600 gives 75 - 1 = 74. A
// side that already fits gives 100.
int AxisLevel(double picture, double view) {
  if (picture <= view) return 100;
  return RoundHalfEven(view / picture * 100.0 - 1.0);
}

}  // namespace

std::optional<int> ZoomLevelOf(const QString& text) {
  const int level = RoundHalfEven(LeadingNumber(text.trimmed()));
  if (!InRange(level)) return std::nullopt;
  return level;
}

bool ApplyZoom(AppState& app, const QString& text) {
  const std::optional<int> level = ZoomLevelOf(text);
  if (!level) {
    RefuseZoomText(app);
    return false;
  }
  SetLevel(app, *level);
  return true;
}

void ApplyZoomLevel(AppState& app, int level) { ApplyZoom(app, QString::number(level)); }

// The unrounded number is tested first because ApplyZoom tests it after rounding: 49.5 would pass
// there as 50.
bool ZoomTyped(AppState& app, const QString& text) {
  // Text without a number reads as 0, which is out of range too.
  if (!InRange(LeadingNumber(text.trimmed()))) {
    RefuseZoomText(app);
    return false;
  }
  return ApplyZoom(app, text);
}

void ZoomMenuCommand(AppState& app, int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kZoomLevels))) return;
  ApplyZoomLevel(app, kZoomLevels[index]);
}

void NormalSizeCommand(AppState& app) { ApplyZoomLevel(app, 100); }

void FitToScreenCommand(AppState& app) {
  const bool wasOn = app.View.FitToScreen;
  if (wasOn) ApplyZoomLevel(app, 100);
  // The flag must flip before SetAutoFit, which returns at once while it is off.
  app.View.FitToScreen = !wasOn;
  app.Ui().CommandStatesChanged();
  SetAutoFit(app);
}

int FitLevel(double pictureWidth, double pictureHeight, int viewWidth, int viewHeight) {
  // The tighter side decides: 800 x 600 in 600 x 600 gives 74 and 100, so 74. A side of 2000 in
  // 600 gives 29, which is raised to 50 and still overflows the view.
  const int level =
      std::min(AxisLevel(pictureWidth, viewWidth), AxisLevel(pictureHeight, viewHeight));
  return std::max(kMinZoom, level);
}

void SetAutoFit(AppState& app) {
  if (!app.View.FitToScreen) return;
  const GameState& game = app.Game;
  double width = 0;
  double height = 0;
  if (game.PreviewActive) {
    const PictureBuffer& preview = app.Buffer(kPreviewSlot);
    width = preview.Width();
    height = preview.Height();
  } else if (IsPictureSlot(game.CurrentSlot)) {
    const PictureSlot& slot = app.Slot(game.CurrentSlot);
    width = slot.CanvasWidth / kTwipsPerPixelX;
    height = slot.CanvasHeight / kTwipsPerPixelY;
  } else {
    return;
  }
  const QSize view = app.Ui().ViewSize();
  ApplyZoomLevel(app, FitLevel(width, height, view.width(), view.height()));
}

ZoomDragStep DragZoomHandle(int handleLeft, int handleWidth, int mouseX, int ruleLeft, int span) {
  ZoomDragStep step;
  // Centres the handle on the pointer, with mouseX counted from the handle's left edge.
  const int p = handleLeft - handleWidth / 2 + mouseX;
  // An unmoved step keeps Level 0, which ZoomDragged would clamp to 50, so test Moved first. A
  // span of 0 would divide by zero below.
  if (p == handleLeft || span <= 0) return step;
  step.Moved = true;
  const int ruleRight = ruleLeft + span + handleWidth;
  if (p > ruleLeft) {
    if (p + handleWidth < ruleRight) {
      step.HandleLeft = p;
      // With ruleLeft 10 and span 150, p = 85 gives 75 / 150 * 150 + 50 = 125.
      step.Level = RoundHalfEven(static_cast<double>(p - ruleLeft) / span * 150.0 + 50.0);
    } else {
      step.HandleLeft = ruleRight - handleWidth / 2;
      step.Level = kMaxZoom;
    }
  } else {
    step.HandleLeft = ruleLeft - handleWidth / 2;
    step.Level = kMinZoom;
  }
  return step;
}

void ZoomDragged(AppState& app, int level) { SetLevel(app, std::clamp(level, kMinZoom, kMaxZoom)); }

int SteppedZoomLevel(int level, int direction) {
  if (direction > 0) {
    // The first match is the nearest level only while kZoomLevels is in ascending order.
    for (const int listed : kZoomLevels) {
      if (listed > level) return listed;
    }
  } else if (direction < 0) {
    for (auto it = std::rbegin(kZoomLevels); it != std::rend(kZoomLevels); ++it) {
      if (*it < level) return *it;
    }
  }
  return level;
}

void StepZoom(AppState& app, int direction) {
  if (!app.Game.GameOpen) return;
  const int level = SteppedZoomLevel(app.Game.ZoomLevel, direction);
  // At the list's end nothing is applied, since SetLevel would clear the scroll offsets for an
  // unchanged level.
  if (level != app.Game.ZoomLevel) ApplyZoomLevel(app, level);
}

void SelectAllCommand(AppState& app) {
  const int n = app.Game.CurrentSlot;
  if (!IsPictureSlot(n)) return;
  PictureSlot& slot = app.Slot(n);
  const PictureSlot before = slot;
  const PictureBuffer& picture = app.Buffer(n);
  const float pictureWidth = static_cast<float>(picture.Width()) * kTwipsPerPixelX;
  const float pictureHeight = static_cast<float>(picture.Height()) * kTwipsPerPixelY;
  slot.SourceWidth = slot.TargetWidth = std::min(pictureWidth, slot.CanvasWidth);
  slot.SourceHeight = slot.TargetHeight = std::min(pictureHeight, slot.CanvasHeight);
  slot.TargetLeft = slot.SourceLeft = slot.CanvasLeft;
  slot.TargetTop = slot.SourceTop = slot.CanvasTop;
  slot.ScrollSet = 0;
  // The blended picture shows the old selection until it is blended again.
  if (!SamePlacement(before, slot)) InvalidateBlend(app);
  // This Redraw is not the function above, which C++ ignores when it looks up a name before "::".
  app.NotifyPicture(n, Redraw::LayoutFromTopLeft);
  UpdateStatusBar(app);
}

}  // namespace qor
