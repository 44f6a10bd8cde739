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

// How the free entries are chosen. Both off is the written blend, whose files must match the
// written program's byte for byte.
struct BlendOptions {
  // libimagequant chooses the free entries for the changed pictures (engine/BestQualityBlend.h).
  bool BestQuality = false;
  // The changed pictures are dithered onto the best-quality palette.
  bool Dither = false;
};

// Blends, and on success marks the blend up to date and the pictures as no longer the game's
// own. False when the blend failed; the blend then stays out of date.
bool BlendPalettes(Model& model, const BlendOptions& options = {});

bool PrepareBlend(Model& model);
bool BuildBlendPicture(Model& model, int working, int fill);
void CopyWorkPalettes(Model& model);
void InitFinalPalette(Model& model);
bool BuildFinalPalette(Model& model, ColourList& list);
void BuildColourList(const Model& model, ColourList& list);
void SortColourList(ColourList& list, int low, int high);
int FindListColour(const ColourList& list, PackedColour colour);
bool RemapToFinalPalette(Model& model, int working);
// The working picture's pixels counted per final entry, with moved when any pixel changed its
// entry: its palette and the final palette take the counts, the picture the final colours.
void CountFinalEntries(Model& model, int working, const EntryUse& byFinalEntry, bool moved);

}  // namespace qor
