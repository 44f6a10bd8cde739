#pragma once
// Rebuilding a slot's picture to suit its canvas: scaling the whole picture to cover or fit
// the canvas, repeating the selection until the canvas is covered, and spreading copies
// of it over a canvas-sized picture. Only the buffer, the slot record and the picture flags
// change; the palette stays as it is and the window is the caller's business.

#include "model/Model.h"

namespace qor {

enum class ResizeMode : int { Fill = 0, Fit = 1 };

// Scales the whole picture of the slot, nearest pixel, so that it covers the canvas (Fill)
// or fits inside it (Fit); the selection becomes its top-left, at most the canvas in size.
void ResizePicture(Model& model, int slot, ResizeMode mode);

// Repeats the selection side by side until the canvas is covered; the selection becomes
// the canvas-sized middle.
void TileSelection(Model& model, int slot);

// A canvas-sized picture in the canvas colour with copies of the selection in an evenly
// spaced, centred grid; the selection becomes the whole canvas.
void DistributeSelection(Model& model, int slot);

// The smallest whole number not less than x; the fraction is judged in single precision.
int RoundUp(double x);

}  // namespace qor
