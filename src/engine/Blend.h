#pragma once
// Blending every picture's palette into the one game palette: canvas-sized working pictures
// 9 to 15, the final palette 8 keeping every entry the game needs, and the working pictures'
// pixels moved to final entry numbers.

#include <cstdint>
#include <vector>

#include "app/AppState.h"

namespace qor {

// One distinct colour in use over the collected palettes.
struct ColourListItem {
  PackedColour Colour = -1;
  std::int32_t Count = 0;
  std::int16_t Index = 0;
};
using ColourList = std::vector<ColourListItem>;

// Shows the busy text while it runs; with hide true it removes it at the end. False when
// the blend failed.
bool BlendPalettes(AppState& app, bool hide);

bool PrepareBlend(AppState& app);
bool BuildBlendPicture(AppState& app, int working, int fill);
void CopyWorkPalettes(AppState& app);
void InitFinalPalette(AppState& app);
bool BuildFinalPalette(AppState& app, ColourList& list);
void BuildColourList(const AppState& app, ColourList& list);
void SortColourList(ColourList& list, int low, int high);
int FindListColour(const ColourList& list, PackedColour colour);
bool RemapToFinalPalette(AppState& app, int working);

}  // namespace qor
