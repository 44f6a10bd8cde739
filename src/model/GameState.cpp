/*
 * Compares two placement records and maps container entries to editor slots. Both are pure
 * functions that keep no state.
 */
#include "model/GameState.h"

namespace qor {

// The floats are compared exactly, so the smallest difference in twips counts as a move. A new
// placement field in PictureSlot has to be added here by hand, or changes to it go unnoticed.
bool SamePlacement(const PictureSlot& a, const PictureSlot& b) {
  return a.CanvasLeft == b.CanvasLeft && a.CanvasTop == b.CanvasTop &&
         a.CanvasWidth == b.CanvasWidth && a.CanvasHeight == b.CanvasHeight &&
         a.CanvasColor == b.CanvasColor && a.CanvasColorIndex == b.CanvasColorIndex &&
         a.TargetLeft == b.TargetLeft && a.TargetTop == b.TargetTop &&
         a.TargetWidth == b.TargetWidth && a.TargetHeight == b.TargetHeight &&
         a.SourceLeft == b.SourceLeft && a.SourceTop == b.SourceTop &&
         a.SourceWidth == b.SourceWidth && a.SourceHeight == b.SourceHeight &&
         a.EntryIndex == b.EntryIndex && a.TransparencyAllowed == b.TransparencyAllowed;
}

// Entry and slot numbers differ: entry 0 feeds slot 6, while entry 1 feeds slot 1. Callers must
// test for -1 before using the result as an index.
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
      // Entry 16 is an editable picture only in "ZAR". With "ORN", "Unknown" or an empty edition
      // it gives -1.
      return edition == kEditionZar ? kRizEzeziLogoSlot : -1;
    default:
      return -1;
  }
}

}  // namespace qor
