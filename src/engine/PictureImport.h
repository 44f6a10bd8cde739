#pragma once
// Turning a picture into a slot's picture: its palette prepared for the game (duplicates
// merged, entry 0 emptied, the Buttons moved onto the edition's shades), the canvas colour
// chosen and the selection reset. Reading a picture from the game runs the canvas colour
// choices as well.

#include "model/Model.h"
#include "platform/Dib.h"

namespace qor {

// Slot 1's canvas colour: the least-used entry of palette 1 from 1 to 255, the lowest on ties.
void ChooseBackgroundCanvasColour(Model& model);

// Slot 2's canvas colour: the least-used button shade entry of palette 2 from 2 to 255, the
// lowest on ties; entry 0 when the edition has no shade there.
void ChooseButtonCanvasColour(Model& model);

// The selection of slot n covers its picture from the canvas's top-left corner, at most the
// canvas's size; the slot counts as changed and no longer as the game's.
void ResetSelection(Model& model, int n);

// Moves the Buttons picture (slot 2) onto the edition's button shade entries, each shade at
// the entry number the game's shade ramp has; unused entries take the base palette's colours.
void MapButtonShades(Model& model);

// Whether a picture of width x height may be taken at all: the pixels of every canvas and of
// the new picture together stay countable. Throws QorError 481 when not.
void CheckPictureSize(const Model& model, int width, int height);

// Replaces slot's picture and palette by an 8-bit picture (its colour table and entry
// numbers taken as they are) and prepares both for the game as the slot requires, then
// resets the selection. On any failure the slot is left exactly as it was and the error is
// thrown on.
// transparentEntry, when not -1, is the entry of picture whose pixels are transparent and
// which no other pixel uses. In a slot with transparency (kLogoSlot and up) its pixels end on
// entry 0, shown in base entry 0's colour, and no colour of the picture joins them, whatever
// it is; the picture's own entry 0 colour moves to the entry they leave. Other slots have no
// transparency and take the entry as a colour.
void ImportPicture(Model& model, int slot, Dib picture, int transparentEntry = -1);

}  // namespace qor
