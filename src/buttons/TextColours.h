#pragma once
// The four palette entries the game letters its buttons with, and the colours the game ships
// them in. The button text colours dialog shows them as swatches in this order; a style file
// carries them too.

#include <QString>
#include <array>

#include "model/SlotPalette.h"

namespace qor {

constexpr int kTextColourCount = 4;

struct TextColourEntry {
  int Entry = 0;
  PackedColour Default = 0;
};

using TextColourEntries = std::array<TextColourEntry, kTextColourCount>;

// The entries in swatch order; every edition code but "ZAR" letters like "ORN".
const TextColourEntries& TextColoursOf(const QString& edition);

// True when every text entry of palette holds the game's own colour.
bool TextColoursAreDefault(const QString& edition, const SlotPalette& palette);

}  // namespace qor
