#pragma once
// Operations on the sixteen picture buffers and their palettes: creating and releasing a
// buffer, giving it its palette's colours, reading and writing its pixels, and moving pixels
// by the palette's Remap column while counting how often each entry is used.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "model/Model.h"
#include "platform/QorError.h"

namespace qor {

// A new width x height buffer; with palette >= 0 its colour table takes that palette's own
// colours, with -1 it stays black. Only 8 bits per pixel are supported.
PictureBuffer CreateDIB(const Model& model, int width, int height, int bits, int palette);

// Releases buffer n, or all sixteen for -1. An empty buffer is left alone.
void FreeDIB(Model& model, int n);

// Builds buffer n's colour table from palette n: an entry with Map >= 0 shows the colour of
// that base palette entry.
void ApplySlotPalette(Model& model, int n);

// Copies a Width x Height grid, top row first and row by row, into buffer n.
void WriteDIBPixels(Model& model, int n, std::span<const std::uint8_t> grid);

// The whole pixel memory of buffer n, Stride x Height bytes, bottom row first.
std::vector<std::uint8_t> ReadDIBPixels(const Model& model, int n);

// Sets every picture pixel of buffer n (not the row padding) to the entry.
void FillDIB(Model& model, int n, int entry);

// How many pixels of the picture use each entry.
std::array<std::int64_t, 256> CountEntryUse(const PictureBuffer& buffer);

// Moves every pixel of buffer n to its entry's Remap and recounts palette n's Count. Buffer 0
// keeps adding to the counts and keeps its Remap column, since it is applied to every
// container picture in turn.
void RemapDIB(Model& model, int n);

}  // namespace qor
