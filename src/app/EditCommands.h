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

// Resize Picture's Fill Canvas and Fit Canvas, Tile Selection and Distribute Selection: the
// current slot's picture is rebuilt, the blend goes out of date and the view shows the new
// picture from the canvas corner. A failure is reported and leaves the view as it was.
void FillCanvasCommand(AppState& app);
void FitCanvasCommand(AppState& app);
void TileSelectionCommand(AppState& app);
// Afterwards the selection is the whole canvas, so Select All, Tile, Distribute and Resize
// Picture have nothing left to do and go dark.
void DistributeSelectionCommand(AppState& app);

}  // namespace qor
