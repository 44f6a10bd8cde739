#include "buttons/MenuPreview.h"

namespace qor {

// The composition of the menu comes with the button lettering; until then the preview shows
// what buffer 8 holds.
bool BuildMenuPreview(Model& model) { return !model.Buffer(kPreviewSlot).IsEmpty(); }

}  // namespace qor
