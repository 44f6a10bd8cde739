#include "model/GameState.h"

namespace qor {

int SlotForEntry(int entry, const QString& edition) {
  switch (entry) {
    case 0:
      return kMousepointerSlot;
    case 1:
      return kBackgroundSlot;
    case 2:
      return kButtonsSlot;
    case 3:
      return kLogoSlot;
    case 4:
      return kLeftDecorationSlot;
    case 5:
      return kRightDecorationSlot;
    case 16:
      return edition == kEditionZar ? kRizEzeziLogoSlot : -1;
    default:
      return -1;
  }
}

}  // namespace qor
