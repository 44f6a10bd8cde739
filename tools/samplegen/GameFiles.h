#pragma once
// Writers for the game's binary files in their on-disk layout, for sample games and test
// fixtures: the sprite container and the menu palette file.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "model/SlotPalette.h"

namespace qor::samplegen {

struct ContainerEntry {
  bool present = true;
  int width = 0;
  int height = 0;
  std::int32_t value1 = 0;
  std::int32_t value2 = 0;
  std::vector<std::uint8_t> pixels;  // width x height, top row first
};

// The container file: entry count, presence table, then one record per present entry.
QByteArray BuildContainer(const std::vector<ContainerEntry>& entries);

using PaletteColours = std::array<PackedColour, 256>;

// An IFF "FORM" with the given form type, a 20-byte "BMHD", the 768-byte "CMAP" at offset 40
// and a small "BODY" after it.
QByteArray BuildPaletteFile(const PaletteColours& colours, const QByteArray& formType = "PBM ");

// Writes bytes to path, creating the folders above it. Throws std::runtime_error on failure.
void WriteFile(const QString& path, const QByteArray& bytes);

}  // namespace qor::samplegen
