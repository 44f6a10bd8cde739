// The menu palette file as opening a game reads it: the layout check, the colour map and the
// remapping of reserved and duplicate entries that follows.

#include <cstdint>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qor;
  Model model;
  model.Game.Edition = size % 2 ? kEditionZar : kEditionOrn;
  if (!ReadPalette(model, fuzz::View(data, size), kDefaultDisplayTransparent)) return 0;
  for (int k = 0; k < kPaletteSize; ++k) {
    // Every entry moves to an entry that keeps its pixels: never onto a reserved one.
    if (model.BasePalette()[model.BasePalette()[k].Remap].State == EntryReserved) __builtin_trap();
  }
  return 0;
}
