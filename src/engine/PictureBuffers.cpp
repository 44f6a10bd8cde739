/*
 * Creates, fills, reads and recolours the numbered picture buffers, and moves their pixels between
 * palette entries. Buffer n belongs with palette n: other code writes a plan into the palette's
 * Remap, and RemapDIB applies it to the pixels and refreshes Count. Those counts in turn steer the
 * searches for free or little-used entries, so a change to Remap has no effect on pixels or counts
 * until RemapDIB has run.
 */
#include "engine/PictureBuffers.h"

#include <algorithm>
#include <cstring>

#include "platform/DibBlit.h"
#include "platform/QorError.h"

namespace qor {
namespace {

void CheckNumber(int n) {
  if (n < 0 || n >= kSlotCount) {
    throw QorError(kErrSubscript, QStringLiteral("Subscript out of range"));
  }
}

RgbQuad Quad(const ColourEntry& entry) { return RgbQuad{entry.Blue, entry.Green, entry.Red, 0}; }

}  // namespace

PictureBuffer CreateDIB(const Model& model, int width, int height, int bits, int palette) {
  if (bits != 8) throw QorError(kErrInvalidCall, QStringLiteral("Only 8-bit pictures"));
  if (width < 1 || height < 1) {
    throw QorError(kErrInvalidPicture,
                   QStringLiteral("Invalid picture size %1 x %2").arg(width).arg(height));
  }
  PictureBuffer buffer(width, height);
  if (palette >= 0) {
    CheckNumber(palette);
    const SlotPalette& colours = model.Palettes[static_cast<std::size_t>(palette)];
    for (int k = 0; k < kPaletteSize; ++k) {
      buffer.Colours()[static_cast<std::size_t>(k)] = Quad(colours[k]);
    }
  }
  return buffer;
}

void FreeDIB(Model& model, int n) {
  // Handled before CheckNumber, which rejects negative numbers.
  if (n == -1) {
    for (PictureBuffer& buffer : model.Buffers) buffer.Release();
    return;
  }
  CheckNumber(n);
  model.Buffer(n).Release();
}

void ApplySlotPalette(Model& model, int n) {
  CheckNumber(n);
  const SlotPalette& palette = model.Palette(n);
  const SlotPalette& base = model.BasePalette();
  ColourTable& table = model.Buffer(n).Colours();
  for (int k = 0; k < kPaletteSize; ++k) {
    const ColourEntry& entry = palette[k];
    // Map is followed one step: the base entry's own colour is used, whatever its Map says.
    table[static_cast<std::size_t>(k)] = Quad(entry.Map < 0 ? entry : base[entry.Map]);
  }
}

void WriteDIBPixels(Model& model, int n, std::span<const std::uint8_t> grid) {
  CheckNumber(n);
  PictureBuffer& buffer = model.Buffer(n);
  const auto width = static_cast<std::size_t>(buffer.Width());
  // A larger grid is accepted and its surplus ignored; a smaller one would make the copy read past
  // its end.
  if (grid.size() < width * static_cast<std::size_t>(buffer.Height())) {
    throw QorError(kErrSubscript, QStringLiteral("Subscript out of range"));
  }
  for (int y = 0; y < buffer.Height(); ++y) {
    // Copied row by row because the grid has no row padding: at width 5, row 2 starts at byte 10.
    std::memcpy(buffer.PictureRow(y), grid.data() + static_cast<std::size_t>(y) * width, width);
  }
}

std::vector<std::uint8_t> ReadDIBPixels(const Model& model, int n) {
  CheckNumber(n);
  const PictureBuffer& buffer = model.Buffers[static_cast<std::size_t>(n)];
  return {buffer.Bits(), buffer.Bits() + buffer.ImageSize()};
}

void FillDIB(Model& model, int n, int entry) {
  CheckNumber(n);
  // Checked before the cast to a byte, which would turn 256 into entry 0.
  if (entry < 0 || entry > 255) {
    throw QorError(kErrSubscript, QStringLiteral("Subscript out of range"));
  }
  FillPixels(model.Buffer(n), static_cast<std::uint8_t>(entry));
}

std::array<std::int64_t, 256> CountEntryUse(const PictureBuffer& buffer) {
  return buffer.CountEntries();
}

void RemapDIB(Model& model, int n) {
  CheckNumber(n);
  SlotPalette& palette = model.Palette(n);
  PictureBuffer& buffer = model.Buffer(n);

  std::array<std::uint8_t, kPaletteSize> remap{};
  for (int k = 0; k < kPaletteSize; ++k) remap[static_cast<std::size_t>(k)] = palette[k].Remap;

  // Count the entries in use first: most pictures need no pixel moved, and then one
  // read-only pass is all the work.
  const std::array<std::int64_t, kPaletteSize> used = CountEntryUse(buffer);
  bool moves = false;
  for (std::size_t k = 0; k < used.size(); ++k) {
    // A differing Remap on an entry without pixels does not force a write pass.
    if (used[k] > 0 && remap[k] != k) moves = true;
  }

  if (moves) TranslatePixels(buffer, remap);

  // Counted locally, then added, so buffer 0 accumulates over successive pictures.
  std::array<std::int64_t, kPaletteSize> counts{};
  // The new counts come from the old ones without a second pass. If entry 3 has 10 pixels, entry 7
  // has 30 and 7 maps to 3, entry 3 ends with 40 and entry 7 with 0.
  for (std::size_t k = 0; k < used.size(); ++k) counts[remap[k]] += used[k];
  for (int k = 0; k < kPaletteSize; ++k) {
    ColourEntry& entry = palette[k];
    const std::int64_t previous = n > 0 ? 0 : entry.Count;
    // The sum is made in 64 bits and capped, so an accumulating count cannot wrap to a negative
    // value.
    entry.Count = static_cast<std::int32_t>(
        std::min<std::int64_t>(previous + counts[static_cast<std::size_t>(k)], INT32_MAX));
    // Back to identity, so that calling again without a new plan moves nothing.
    if (n > 0) entry.Remap = static_cast<std::uint8_t>(k);
  }
  model.Game.PixelsRemapped = moves;
}

}  // namespace qor
