#include "app/GameState.h"

#include <cmath>

namespace qor {

int SlotForEntry(int entry, const QString& edition) {
  switch (entry) {
    case 0: return kMousepointerSlot;
    case 1: return kBackgroundSlot;
    case 2: return kButtonsSlot;
    case 3: return kLogoSlot;
    case 4: return kLeftDecorationSlot;
    case 5: return kRightDecorationSlot;
    case 16: return edition == kEditionZar ? kRizEzeziLogoSlot : -1;
    default: return -1;
  }
}

int RoundHalfEven(double value) {
  // The default floating-point rounding mode is to nearest, ties to even.
  return static_cast<int>(std::nearbyint(value));
}

}  // namespace qor
