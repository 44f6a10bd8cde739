// Placeholder bodies; replaced by the real blend.
#include "engine/Blend.h"

namespace qor {

bool BlendPalettes(AppState&, bool) { return false; }
bool PrepareBlend(AppState&) { return false; }
bool BuildBlendPicture(AppState&, int, int) { return false; }
void CopyWorkPalettes(AppState&) {}
void InitFinalPalette(AppState&) {}
bool BuildFinalPalette(AppState&, ColourList&) { return false; }
void BuildColourList(const AppState&, ColourList&) {}
void SortColourList(ColourList&, int, int) {}
int FindListColour(const ColourList&, PackedColour) { return -1; }
bool RemapToFinalPalette(AppState&, int) { return false; }

}  // namespace qor
