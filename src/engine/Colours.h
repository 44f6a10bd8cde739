#pragma once
// The palette rules every picture shares: which entries of the game's palette are fixed or
// reserved, the searches for a duplicate, the nearest or a free entry, moving a colour out of
// an entry that must stay free, and counting the entries in use.
//
// Each search works on a SlotPalette; the numbered forms look the palette up in the table of
// sixteen, so callers that keep a palette outside the table (such as the button shades) use
// the first form.

#include <QString>

#include "model/Model.h"

namespace qor {

// The lowest entry from 1 to entry with a State below EntryReserved and the same Colour as
// entry; entry itself when there is none (0 for entry 0, whose twins are never looked for).
int FindDuplicate(const SlotPalette& palette, int entry);
int FindDuplicate(const Model& model, int palette, int entry);

// The entry after start nearest to colour by the sum of component differences, considering
// only entries with a State below stateLimit and every component within tolerance. An exact
// match returns at once; on equal distance the lower entry wins. -1 when none qualifies.
int NearestColour(const SlotPalette& palette, PackedColour colour, int tolerance, int stateLimit,
                  int start);
int NearestColour(const Model& model, int palette, PackedColour colour, int tolerance,
                  int stateLimit, int start);

// The first entry after start that is EntryFree and unused; -1 when none is.
int FindFreeEntry(const SlotPalette& palette, int start);
int FindFreeEntry(const Model& model, int palette, int start);

// Prepares the next RemapDIB to move entry's pixels away: to a free entry after start that
// takes over its colour and count, or else to the nearest unreserved colour. The entry itself
// then shows base's colour. An unused entry is left alone. Throws QorError when no entry
// after start can take the pixels.
void EvacuateEntry(SlotPalette& palette, const SlotPalette& base, int entry, int start);
void EvacuateEntry(Model& model, int palette, int entry, int start);

// Entries in use (Count > 0), with includeReserved also the reserved ones; 0 to 256.
int CountPaletteColours(const SlotPalette& palette, bool includeReserved);
int CountPaletteColours(const Model& model, int palette, bool includeReserved);

// Distinct entries in use or reserved over palettes first to 7, or first + 8 to 15 when
// working. Of the picture slots 1 to 7 only those flagged in counted are taken; the scratch
// slot always is. The "ORN" edition always counts entries 208, 233 and 239, which its menu
// draws without any picture using them.
int CountPictureColours(const Model& model, int first, bool working, const SlotFlags& counted);

// Every picture slot counted.
constexpr SlotFlags kEverySlot = {true, true, true, true, true, true, true, true, true};

// The colour transparent pixels are shown in when nothing else is set.
constexpr PackedColour kDefaultDisplayTransparent = 0xC08080;

// The colour transparent pixels are shown in, from the text of the "DisplayTransparent"
// setting: a decimal packed colour, or the default when the text is empty or not a whole
// number.
PackedColour DisplayTransparentColour(const QString& setting);

// Writes the fixed system colours, the edition's reserved entries (their listed colours only
// on a first opening) and the colour transparent pixels are shown in into the base palette and
// marks their states.
void SetReservedEntries(Model& model, PackedColour displayTransparent);

// Rebuilds ButtonShades for the edition and gives the base palette's shade entries the shade
// colours and EntryShade.
void SetButtonShades(Model& model);

}  // namespace qor
