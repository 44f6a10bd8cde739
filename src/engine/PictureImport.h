#pragma once
// Turning a picture into a slot's picture: the canvas colour choices for the Background and
// the Buttons, which reading a picture from the game runs as well.

#include "model/Model.h"

namespace qor {

// Slot 1's canvas colour: the least-used entry of palette 1 from 1 to 255, the lowest on ties.
void ChooseBackgroundCanvasColour(Model& model);

// Slot 2's canvas colour: the least-used button shade entry of palette 2 from 2 to 255, the
// lowest on ties; entry 0 when the edition has no shade there.
void ChooseButtonCanvasColour(Model& model);

}  // namespace qor
