/*
 * Takes an 8-bit picture into a slot and reworks its palette until it suits the game.
 * ImportPicture copies the colour table into the palette, merges duplicates, clears the low
 * entries and then goes one of three ways: background, Buttons or a slot with transparency. Each
 * stage writes Remap and lets RemapDIB move the pixels, and the next stage relies on the fresh
 * counts. The canvas colour is picked once the pixels have settled, and the selection is reset
 * last. A failure in between restores the saved state.
 */
#include "engine/PictureImport.h"

#include <cstdint>
#include <utility>

#include "engine/Colours.h"
#include "engine/PictureBuffers.h"
#include "platform/QorError.h"
#include "platform/Twips.h"

namespace qor {
namespace {

// Walks down from 255 to lowest, keeping the entry with the smallest count; "<=" lets a lower
// entry of equal count win.
template <typename Eligible>
int LeastUsedEntry(const SlotPalette& palette, int lowest, Eligible eligible) {
  // Entry 0 is the answer when nothing is eligible.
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

// Stores the colour as well as the index, so it must run after the palette has its final colours.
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

void ResetSelection(Model& model, int n) {
  PictureSlot& slot = model.Slot(n);
  slot.CanvasLeft = slot.CanvasTop = 0;
  slot.SourceLeft = slot.SourceTop = 0;
  slot.TargetLeft = slot.TargetTop = 0;
  slot.ScrollSet = 0;
  slot.TransparencyAllowed = n >= kLogoSlot;
  const PictureBuffer& picture = model.Buffer(n);
  const float width = static_cast<float>(picture.Width()) * kTwipsPerPixelX;
  const float height = static_cast<float>(picture.Height()) * kTwipsPerPixelY;
  // The smaller of picture and canvas, compared in twips because the canvas size is kept in twips.
  slot.SourceWidth = slot.TargetWidth = width >= slot.CanvasWidth ? slot.CanvasWidth : width;
  slot.SourceHeight = slot.TargetHeight = height >= slot.CanvasHeight ? slot.CanvasHeight : height;
  GameState& game = model.Game;
  game.PictureChanged[static_cast<std::size_t>(n)] = true;
  game.PictureChanged[0] = true;
  game.FromGame[static_cast<std::size_t>(n)] = false;
}

// Works in two moves: first all used colours become shades and equal ones merge, then each shade
// goes to its own entry number. Entries 0 and 1 must already be empty, since the colour matching
// starts at 2. Palette 2's working copy is overwritten as scratch space.
void MapButtonShades(Model& model) {
  const int s = kButtonsSlot;
  SlotPalette& palette = model.Palette(s);
  SlotPalette& scratch = model.Palette(s + kWorkingOffset);
  const SlotPalette& shades = model.ButtonShades;

  // The lowest entry that has a shade: 70 for "ORN", 128 for the other ramp.
  int first = 0;
  for (int k = 0; k < kPaletteSize; ++k) {
    if (shades[k].Colour != 0) {
      first = k;
      break;
    }
  }
  scratch = shades;

  // Every used colour takes the nearest shade.
  for (int e = 2; e < kPaletteSize; ++e) {
    if (palette[e].Count <= 0) continue;
    int b = NearestColour(scratch, palette[e].Colour, 255, EntrySystem, 1);
    // Entries without a shade are searched too and hold colour 0, so a very dark colour can land
    // on one. It then takes the first shade instead.
    if (b >= 0 && scratch[b].Colour == 0) b = first;
    if (b >= 0) palette[e].SetColour(scratch[b].Colour);
  }
  for (int d = 2; d < kPaletteSize; ++d) {
    // Several entries may now share one shade. Pointing them at the lowest lets the next RemapDIB
    // gather their pixels in a single entry.
    palette[d].Remap = static_cast<std::uint8_t>(FindDuplicate(palette, d));
  }
  RemapDIB(model, s);

  // Each shade in use moves to the entry the shade has in the game's ramp; the targets are
  // found before any entry changes, since a target may itself be a used entry.
  std::array<int, kPaletteSize> target{};
  target.fill(-1);
  for (int g = 0; g < kPaletteSize; ++g) {
    if (palette[g].Count < 1) continue;
    for (int t = 0; t < kPaletteSize; ++t) {
      if (shades[t].Colour != 0 && shades[t].Colour == palette[g].Colour) {
        // With the ramp that starts at 128, pixels at entry 9 coloured 0x0F071B get target 128.
        target[static_cast<std::size_t>(g)] = t;
        break;
      }
    }
  }
  for (int g = 0; g < kPaletteSize; ++g) {
    const int t = target[static_cast<std::size_t>(g)];
    if (t < 0) continue;
    palette[t].SetColour(shades[t].Colour);
    // Moves may cross, such as 9 to 128 while 128 goes to 140. That works because all Remap values
    // are applied in one pass over the pixels.
    palette[g].Remap = static_cast<std::uint8_t>(t);
  }
  RemapDIB(model, s);

  const SlotPalette& base = model.BasePalette();
  for (int k = 0; k < kPaletteSize; ++k) {
    // Must follow the RemapDIB above: its recount is what shows which entries the moves have
    // vacated.
    if (palette[k].Count != 0) continue;
    palette[k].SetColour(base[k].Colour);
    palette[k].Map = -1;
  }
}

void CheckPictureSize(const Model& model, int width, int height) {
  // The canvases are counted in twips, as their sizes are kept.
  std::int64_t canvases = 0;
  for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
    const PictureSlot& slot = model.Slot(n);
    canvases += static_cast<std::int64_t>(RoundHalfEven(slot.CanvasWidth)) *
                RoundHalfEven(slot.CanvasHeight);
  }
  // Widened before multiplying: 50000 x 50000 is 2500000000, which does not fit in 32 bits but is
  // refused correctly here.
  if (static_cast<std::int64_t>(width) * height >= 2147483647LL - canvases) {
    throw QorError(kErrInvalidPicture, QStringLiteral("Invalid picture"));
  }
}

void ImportPicture(Model& model, int slot, Dib picture, int transparentEntry) {
  // Runs before anything is changed, so a refusal here needs no restoring.
  CheckPictureSize(model, picture.Width(), picture.Height());
  const int transparent =
      slot >= kLogoSlot && transparentEntry >= 0 && transparentEntry < kPaletteSize
          ? transparentEntry
          : -1;

  // Kept so that a failure part-way leaves the slot as it was.
  PictureBuffer oldPicture = model.Buffer(slot);
  const SlotPalette oldPalette = model.Palette(slot);
  const SlotPalette oldScratch = model.Palette(slot + kWorkingOffset);
  const PictureSlot oldRecord = model.Slot(slot);
  const GameState oldGame = model.Game;
  try {
    FreeDIB(model, slot);
    model.Buffer(slot) = std::move(picture);

    SlotPalette& palette = model.Palette(slot);
    const ColourTable& table = model.Buffer(slot).Colours();
    for (int k = 0; k < kPaletteSize; ++k) {
      ColourEntry& entry = palette[k];
      const RgbQuad& colour = table[static_cast<std::size_t>(k)];
      entry.SetRgb(colour.Red, colour.Green, colour.Blue);
      entry.State = EntryFree;
      entry.Map = -1;
    }
    // The transparent entry is reserved while duplicates are merged, so that no real colour
    // equal to its colour is merged into it, nor it into one.
    if (transparent >= 0) palette[transparent].State = EntryReserved;
    for (int k = 0; k < kPaletteSize; ++k) {
      palette[k].Remap = static_cast<std::uint8_t>(FindDuplicate(palette, k));
    }
    if (transparent >= 0) {
      // The search may have found a lower twin. If transparent entry 9 has the colour of entry 4,
      // the loop gave 4, and this puts 9 back.
      palette[transparent].Remap = static_cast<std::uint8_t>(transparent);
      palette[transparent].State = EntryFree;
    }

    // The first pass merges duplicates and fills Count. Without it, EvacuateEntry would judge used
    // and free entries by the previous picture's counts.
    RemapDIB(model, slot);
    if (slot == kBackgroundSlot) {
      EvacuateEntry(model, slot, 0, 0);
      RemapDIB(model, slot);
      ChooseBackgroundCanvasColour(model);
    } else if (slot == kButtonsSlot) {
      // Start 1 keeps the pixels of both entries out of 0 and 1. One RemapDIB then carries out
      // both moves.
      EvacuateEntry(model, slot, 0, 1);
      EvacuateEntry(model, slot, 1, 1);
      RemapDIB(model, slot);
      MapButtonShades(model);
      ChooseButtonCanvasColour(model);
    } else {
      if (transparent < 0) {
        EvacuateEntry(model, slot, 0, 0);
      } else {
        // Entry 0 and the transparent entry trade places, so the real colour of entry 0
        // needs no free entry and is never merged into another.
        if (transparent != 0) {
          // With transparent entry 9, pixels at 9 go to 0 and those at 0 go to 9, both in the one
          // RemapDIB below. When the entry is already 0, just its shown colour changes.
          const ColourEntry real = palette[0];
          palette[transparent].SetRgb(real.Red, real.Green, real.Blue);
          palette[transparent].Remap = 0;
          palette[0].Remap = static_cast<std::uint8_t>(transparent);
        }
        palette[0].SetColour(model.BasePalette()[0].Colour);
      }
      ApplySlotPalette(model, slot);
      RemapDIB(model, slot);
      PictureSlot& record = model.Slot(slot);
      record.CanvasColor = palette[0].Colour;
      record.CanvasColorIndex = 0;
    }
    // Measures the new picture in the buffer, so it has to come after the move into the slot.
    ResetSelection(model, slot);
  } catch (...) {
    // Game is restored too, because RemapDIB and ResetSelection write flags there, and the scratch
    // palette because MapButtonShades overwrites it.
    model.Buffer(slot) = std::move(oldPicture);
    model.Palette(slot) = oldPalette;
    model.Palette(slot + kWorkingOffset) = oldScratch;
    model.Slot(slot) = oldRecord;
    model.Game = oldGame;
    throw;
  }
}

}  // namespace qor
