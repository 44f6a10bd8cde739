#pragma once
// Blending every picture's palette into the one game palette: canvas-sized working pictures
// 9 to 15, the final palette 8 keeping every entry the game needs, and the working pictures'
// pixels moved to final entry numbers.

#include <cstdint>
#include <vector>

#include "model/Model.h"

namespace qor {

// One distinct colour in use over the collected palettes.
struct ColourListItem {
  PackedColour Colour = -1;
  std::int32_t Count = 0;
  std::int16_t Index = 0;
};
using ColourList = std::vector<ColourListItem>;

// Blends, and on success marks the blend up to date and the pictures as no longer the game's
// own. False when the blend failed; the blend then stays out of date.
bool BlendPalettes(Model& model);

bool PrepareBlend(Model& model);
bool BuildBlendPicture(Model& model, int working, int fill);
void CopyWorkPalettes(Model& model);
void InitFinalPalette(Model& model);
bool BuildFinalPalette(Model& model, ColourList& list);
void BuildColourList(const Model& model, ColourList& list);
void SortColourList(ColourList& list, int low, int high);
int FindListColour(const ColourList& list, PackedColour colour);
bool RemapToFinalPalette(Model& model, int working);

}  // namespace qor
