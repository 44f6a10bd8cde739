#pragma once
// A 256-entry palette as the editor keeps it per picture: the colour plus the bookkeeping
// (usage count, pending remap, display mapping, reservation state) the palette rules work on.

#include <QColor>
#include <array>
#include <cstdint>

namespace qor {

// Red in the low byte, then green, then blue: red + 256 * green + 65536 * blue.
using PackedColour = std::int32_t;

enum EntryState : std::int32_t {
  EntryFree = 0,
  EntrySystem = 1,
  EntryShade = 2,
  EntryReserved = 3,
};

struct ColourEntry {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  PackedColour Colour = 0;
  std::uint8_t Remap = 0;
  std::int32_t Count = 0;
  // -1: own colour; 0: transparent; k: shown in the colour of base entry k. In working
  // palettes after a blend: the final entry the pixels go to.
  std::int16_t Map = 0;
  std::int32_t State = EntryFree;

  void SetColour(PackedColour colour);
  void SetRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
};

constexpr int kPaletteSize = 256;

struct SlotPalette {
  std::array<ColourEntry, kPaletteSize> Entries{};

  ColourEntry& operator[](int entry) { return Entries.at(static_cast<std::size_t>(entry)); }
  const ColourEntry& operator[](int entry) const {
    return Entries.at(static_cast<std::size_t>(entry));
  }
  // Every field of every entry zero, as at start-up and after a game is closed.
  void Clear() { Entries = {}; }
};

constexpr PackedColour PackColour(int red, int green, int blue) {
  return static_cast<PackedColour>(static_cast<std::uint32_t>(red & 0xFF) |
                                   (static_cast<std::uint32_t>(green & 0xFF) << 8) |
                                   (static_cast<std::uint32_t>(blue & 0xFF) << 16));
}
constexpr std::uint8_t RedOf(PackedColour colour) {
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(colour) & 0xFF);
}
constexpr std::uint8_t GreenOf(PackedColour colour) {
  return static_cast<std::uint8_t>((static_cast<std::uint32_t>(colour) >> 8) & 0xFF);
}
constexpr std::uint8_t BlueOf(PackedColour colour) {
  return static_cast<std::uint8_t>((static_cast<std::uint32_t>(colour) >> 16) & 0xFF);
}

// The packed colour as the window shows it.
inline QColor ToQColor(PackedColour colour) {
  return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

inline void ColourEntry::SetColour(PackedColour colour) {
  Red = RedOf(colour);
  Green = GreenOf(colour);
  Blue = BlueOf(colour);
  Colour = PackColour(Red, Green, Blue);
}
inline void ColourEntry::SetRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  Red = red;
  Green = green;
  Blue = blue;
  Colour = PackColour(red, green, blue);
}

}  // namespace qor
