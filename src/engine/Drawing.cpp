/*
 * Computes how one axis of the preview scrolls when zoomed, and marks the blend as out of date.
 */
#include "engine/Drawing.h"

namespace qor {

PreviewAxis FitPreviewAxis(int panel, int extent, double factor) {
  PreviewAxis axis;
  axis.Visible = extent;
  // With panel 300, extent 200 and factor 2, the zoomed 400 does not fit: Visible is 150, Maximum
  // 50, LargeChange 150 and SmallChange 16.
  if (panel >= RoundHalfEven(factor * extent)) return axis;
  axis.Scrolls = true;
  axis.Visible = RoundHalfEven(panel / factor);
  axis.Maximum = extent - axis.Visible;
  axis.LargeChange = axis.Visible;
  axis.SmallChange = RoundHalfEven(axis.Visible / 10.0) + 1;
  return axis;
}

void InvalidateBlend(AppState& app) {
  // Set before the test below, so it is recorded even without an open game.
  app.Game.BlendNeeded = true;
  if (!app.Game.GameOpen) return;
  app.Commands.Enable(Command::tlbTool2);
  app.Commands.Enable(Command::mnuEditBlend);
  app.Commands.Enable(Command::mnuContextBlend);
  app.StatusText[12].clear();
  app.StatusText[13].clear();
  app.Ui().CommandStatesChanged();
}

}  // namespace qor
