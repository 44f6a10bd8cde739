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

void SetCanvasColour(AppState& app, int slot, int entry) {
  PictureSlot& record = app.Slot(slot);
  record.CanvasColorIndex = static_cast<std::uint8_t>(entry);
  record.CanvasColor = app.Palette(slot)[entry].Colour;
}

}  // namespace

void ChooseBackgroundCanvasColour(AppState& app) {
  const int entry =
      LeastUsedEntry(app.Palette(kBackgroundSlot), 1, [](int) { return true; });
  SetCanvasColour(app, kBackgroundSlot, entry);
}

void ChooseButtonCanvasColour(AppState& app) {
  const SlotPalette& shades = app.ButtonShades;
  const int entry = LeastUsedEntry(app.Palette(kButtonsSlot), 2,
                                   [&shades](int k) { return shades[k].Colour != 0; });
  SetCanvasColour(app, kButtonsSlot, entry);
}

}  // namespace qor
