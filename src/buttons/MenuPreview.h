#pragma once
// The preview of the whole main menu, composed from the blended pictures into buffer 8.

#include "model/Model.h"

namespace qor {

// Builds the menu preview in buffer 8; false when there is nothing to show.
bool BuildMenuPreview(Model& model);

}  // namespace qor
