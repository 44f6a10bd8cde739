#pragma once
// The game's fixed palette entries, the entries each edition reserves for button lettering,
// and each edition's button shade ramp.

#include <QString>
#include <span>

#include "model/SlotPalette.h"

namespace qor {

struct PaletteColour {
  int Entry;
  PackedColour Colour;
};

// The system colours at entries 0-9, 220-225 and 246-255, the same in both editions.
std::span<const PaletteColour> FixedEntries();

// Entries the edition keeps for button text: "ZAR" 231-234, "ORN" 53.
std::span<const PaletteColour> ReservedEntries(const QString& edition);

// The button shade ramp: "ORN" 27 shades, any other edition 88 shades at 128-215.
std::span<const PaletteColour> ShadeEntries(const QString& edition);

// The packed colour written in the tables as 0xBBGGRR.
constexpr PackedColour Hex(std::uint32_t bbggrr) { return static_cast<PackedColour>(bbggrr); }

}  // namespace qor
