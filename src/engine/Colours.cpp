/*
 * Searches palettes for twins, near colours and free entries, plans how pixels leave an entry,
 * counts entries in use and writes the base palette's fixed, reserved and shade entries. The
 * overloads that take a Model look the palette up and forward to the SlotPalette form.
 * EvacuateEntry touches no pixels: it leaves a plan in Remap, which a later RemapDIB carries out.
 * It relies on Count, so the counts must be up to date before it runs.
 */
#include "engine/Colours.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>

#include "engine/PaletteTables.h"
#include "platform/QorError.h"

namespace qor {
namespace {

// Entries the "ORN" menu draws with its own shades whatever the pictures use.
constexpr int kOrnMenuEntries[] = {208, 233, 239};

// A negative number becomes a huge index in the cast, so at() throws for it just as for one that
// is too large.
const SlotPalette& PaletteAt(const Model& model, int palette) {
  return model.Palettes.at(static_cast<std::size_t>(palette));
}

}  // namespace

// The loop reaches entry itself, so the result is never higher than entry. With equal colours at 3
// and 7, 7 gives 3 and 3 gives 3, so a Remap column filled from here needs one step, not a chain.
int FindDuplicate(const SlotPalette& palette, int entry) {
  const PackedColour colour = palette[entry].Colour;
  for (int i = 1; i <= entry; ++i) {
    if (palette[i].State < EntryReserved && palette[i].Colour == colour) return i;
  }
  return entry;
}

int FindDuplicate(const Model& model, int palette, int entry) {
  return FindDuplicate(PaletteAt(model, palette), entry);
}

int NearestColour(const SlotPalette& palette, PackedColour colour, int tolerance, int stateLimit,
                  int start) {
  const int red = RedOf(colour);
  const int green = GreenOf(colour);
  const int blue = BlueOf(colour);
  int best = -1;
  // One component differs by at most 255, so the largest sum is 765 and the first candidate within
  // tolerance is taken.
  int bestDistance = 768;
  for (int i = std::max(start + 1, 0); i < kPaletteSize; ++i) {
    const ColourEntry& entry = palette[i];
    if (entry.State >= stateLimit) continue;
    if (entry.Colour == colour) return i;
    const int dr = std::abs(entry.Red - red);
    const int dg = std::abs(entry.Green - green);
    const int db = std::abs(entry.Blue - blue);
    if (dr > tolerance || dg > tolerance || db > tolerance) continue;
    // Strictly less, so the lower entry keeps a tie.
    if (dr + dg + db < bestDistance) {
      best = i;
      bestDistance = dr + dg + db;
    }
  }
  return best;
}

int NearestColour(const Model& model, int palette, PackedColour colour, int tolerance,
                  int stateLimit, int start) {
  return NearestColour(PaletteAt(model, palette), colour, tolerance, stateLimit, start);
}

int FindFreeEntry(const SlotPalette& palette, int start) {
  for (int i = std::max(start + 1, 0); i < kPaletteSize; ++i) {
    // Both tests are needed: pixels can use an entry whose State is still EntryFree.
    if (palette[i].State == EntryFree && palette[i].Count == 0) return i;
  }
  return -1;
}

int FindFreeEntry(const Model& model, int palette, int start) {
  return FindFreeEntry(PaletteAt(model, palette), start);
}

// Pass a start no lower than entry. Otherwise the nearest-colour search can reach entry itself,
// match its own colour exactly and plan no move.
void EvacuateEntry(SlotPalette& palette, const SlotPalette& base, int entry, int start) {
  ColourEntry& source = palette[entry];
  if (source.Count < 1) return;

  int target = FindFreeEntry(palette, start);
  if (target >= 0) {
    ColourEntry& taker = palette[target];
    taker.Red = source.Red;
    taker.Green = source.Green;
    taker.Blue = source.Blue;
    taker.Colour = source.Colour;
    // The taker stays EntryFree, so this count is what marks it as occupied. A second evacuation
    // before the next RemapDIB then picks another entry.
    taker.Count = source.Count;
  } else {
    target = NearestColour(palette, source.Colour, 255, EntryReserved, start);
    // Remap is a byte: there is no entry number to hold "nowhere".
    if (target < 0) throw QorError(kErrOverflow, QStringLiteral("Overflow"));
  }
  source.Remap = static_cast<std::uint8_t>(target);

  const ColourEntry& shown = base[entry];
  // The repainting comes last because the steps above still read the old colour.
  source.Red = shown.Red;
  source.Green = shown.Green;
  source.Blue = shown.Blue;
  source.Colour = shown.Colour;
}

void EvacuateEntry(Model& model, int palette, int entry, int start) {
  EvacuateEntry(model.Palette(palette), model.BasePalette(), entry, start);
}

int CountPaletteColours(const SlotPalette& palette, bool includeReserved) {
  return static_cast<int>(
      std::count_if(palette.Entries.begin(), palette.Entries.end(), [&](const ColourEntry& e) {
        return e.Count > 0 || (includeReserved && e.State == EntryReserved);
      }));
}

int CountPaletteColours(const Model& model, int palette, bool includeReserved) {
  return CountPaletteColours(PaletteAt(model, palette), includeReserved);
}

int CountPictureColours(const Model& model, int first, bool working, const SlotFlags& counted) {
  // One bit per entry number, so entry 40 used by two palettes counts once.
  std::bitset<kPaletteSize> used;
  if (model.Game.Edition == kEditionOrn) {
    for (const int entry : kOrnMenuEntries) used.set(static_cast<std::size_t>(entry));
  }
  const int offset = working ? kWorkingOffset : 0;
  // With first 1 and working set, p runs from 9 to 15 while slot runs from 1 to 7, the index that
  // counted expects.
  for (int p = first + offset; p <= kLastPictureSlot + offset; ++p) {
    const int slot = p - offset;
    if (slot >= kFirstPictureSlot && !counted.at(static_cast<std::size_t>(slot))) continue;
    const SlotPalette& palette = PaletteAt(model, p);
    for (int i = 0; i < kPaletteSize; ++i) {
      if (palette[i].Count > 0 || palette[i].State == EntryReserved) {
        used.set(static_cast<std::size_t>(i));
      }
    }
  }
  return static_cast<int>(used.count());
}

PackedColour DisplayTransparentColour(const QString& setting) {
  bool number = false;
  // Base 10 rejects a hexadecimal prefix, and a number too large for int fails too; both give the
  // default. "12615808" is accepted and equals 0xC08080.
  const int value = setting.trimmed().toInt(&number, 10);
  if (!number) return kDefaultDisplayTransparent;
  // Bits 24 to 31 carry no colour; dropping them keeps Colour equal to its components.
  return PackColour(RedOf(value), GreenOf(value), BlueOf(value));
}

void SetReservedEntries(Model& model, PackedColour displayTransparent) {
  SlotPalette& base = model.BasePalette();
  for (const PaletteColour& fixed : FixedEntries()) {
    ColourEntry& entry = base[fixed.Entry];
    entry.SetColour(fixed.Colour);
    entry.Count = 0;
    entry.State = EntrySystem;
  }
  for (const PaletteColour& reserved : ReservedEntries(model.Game.Edition)) {
    ColourEntry& entry = base[reserved.Entry];
    // After the first opening the file holds the button text colours the user chose.
    if (model.Game.FirstOpen) {
      entry.SetColour(reserved.Colour);
      entry.Count = 0;
    }
    entry.State = EntryReserved;
  }
  // This must follow the fixed entries, whose table sets entry 0 to black. Its State stays
  // EntrySystem.
  base[0].SetColour(displayTransparent);
}

void SetButtonShades(Model& model) {
  SlotPalette& shades = model.ButtonShades;
  for (int k = 0; k < kPaletteSize; ++k) {
    ColourEntry& entry = shades[k];
    // Clearing the whole table first removes shades left by another edition. A Colour of 0 then
    // means "no shade here", which MapButtonShades tests for.
    entry = ColourEntry{};
    entry.Remap = static_cast<std::uint8_t>(k);
    entry.Map = -1;
  }
  SlotPalette& base = model.BasePalette();
  for (const PaletteColour& shade : ShadeEntries(model.Game.Edition)) {
    if (shade.Colour == 0) continue;
    shades[shade.Entry].SetColour(shade.Colour);
    ColourEntry& entry = base[shade.Entry];
    entry.SetColour(shade.Colour);
    entry.State = EntryShade;
  }
}

}  // namespace qor
