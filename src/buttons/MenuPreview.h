#pragma once
// The preview of the whole main menu, composed from the blended pictures into buffer 8 in the
// order and at the places the game draws them.

#include "model/Model.h"
#include "platform/Dib.h"

namespace qor {

// Composes the menu into buffer 8 from the working pictures 9 to 15 and the text template,
// all in the final palette: background and button faces copied whole, every other layer
// without the pixels of the final palette's entry 0 colour. False, with buffer 8 untouched,
// when there is no blended background to compose on.
bool ComposeMenuPreview(Model& model, const Dib& textTemplate);

// Composes the menu with the edition's lettering, when the pictures have been blended;
// otherwise buffer 8 keeps what it holds. False when there is nothing to show.
bool BuildMenuPreview(Model& model);

}  // namespace qor
