#pragma once
// The best-quality way of choosing the final palette's free entries: where the written blend
// hands them out to the most used colours in turn and sends every other colour to its nearest
// entry, this one lets libimagequant choose them jointly for the changed pictures, with the
// entries already taken as fixed colours, and then remaps those pictures pixel by pixel.

#include <QtGlobal>
#include <utility>
#include <vector>

#include "model/Model.h"

namespace qor {

// What libimagequant chooses the free entries from, once the final palette holds the taken
// entries: the changed pictures' colours with their pixels in the working pictures, the taken
// entries' colours as fixed colours, and the free entries to fill.
struct BlendHistogram {
  std::vector<std::pair<PackedColour, qint64>> Colours;
  std::vector<PackedColour> Fixed;
  std::vector<int> FreeEntries;
};
BlendHistogram CollectBlendHistogram(const Model& model);

// Run after InitFinalPalette, in place of the written palette passes and remap: gives the free
// entries of the final palette their colours, sets the mapped working palettes' Map column and
// moves every working picture to final entry numbers, counting them as the written remap does.
// Taken entries (reserved, shade, the game's other graphics, the colours of pictures not
// changed since reading) keep their numbers and colours. With dither, the changed pictures are
// dithered onto the result. False when a picture cannot be moved.
bool BlendBestQuality(Model& model, bool dither);

}  // namespace qor
