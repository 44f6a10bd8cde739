#include "engine/PictureImport.h"

namespace qor {
namespace {

// Walks down from 255 to lowest, keeping the entry with the smallest count; "<=" lets a lower
// entry of equal count win.
template <typename Eligible>
int LeastUsedEntry(const SlotPalette& palette, int lowest, Eligible eligible) {
  int chosen = 0;
  bool found = false;
  std::int32_t smallest = 0;
  for (int k = 255; k >= lowest; --k) {
    if (!eligible(k)) continue;
    if (!found || palette[k].Count <= smallest) {
      chosen = k;
      smallest = palette[k].Count;
      found = true;
    }
  }
  return chosen;
}

void SetCanvasColour(Model& model, int slot, int entry) {
  PictureSlot& record = model.Slot(slot);
  record.CanvasColorIndex = static_cast<std::uint8_t>(entry);
  record.CanvasColor = model.Palette(slot)[entry].Colour;
}

}  // namespace

void ChooseBackgroundCanvasColour(Model& model) {
  const int entry = LeastUsedEntry(model.Palette(kBackgroundSlot), 1, [](int) { return true; });
  SetCanvasColour(model, kBackgroundSlot, entry);
}

void ChooseButtonCanvasColour(Model& model) {
  const SlotPalette& shades = model.ButtonShades;
  const int entry = LeastUsedEntry(model.Palette(kButtonsSlot), 2,
                                   [&shades](int k) { return shades[k].Colour != 0; });
  SetCanvasColour(model, kButtonsSlot, entry);
}

}  // namespace qor
