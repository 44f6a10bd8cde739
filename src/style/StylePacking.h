#pragma once
// The run-length code of the style file's pixels. An item is a literal byte, or the escape
// byte followed by a value v and a count c standing for c + 1 copies of v. The escape byte is
// chosen per file as the least-used entry, so it rarely costs three bytes for one.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/SlotPalette.h"

namespace qor {

// The entry with the smallest count, the lowest one among equal counts.
std::uint8_t ChooseEscapeByte(const std::array<std::int64_t, kPaletteSize>& counts);
// The same over the palette's Count column.
std::uint8_t ChooseEscapeByte(const SlotPalette& palette);

// Runs of four or more (up to 256 per item) and every escape byte become items; other bytes
// stay literal. The result is at most pixels.size() + 2 x (escape bytes in pixels) long.
std::vector<std::uint8_t> PackStylePixels(std::span<const std::uint8_t> pixels,
                                          std::uint8_t escape);

// Unpacks into pixels; false, with pixels partly written, unless the stream fills it exactly
// and ends on a whole item. Neither buffer is touched outside its bounds, whatever the stream
// holds.
bool UnpackStylePixels(std::span<const std::uint8_t> packed, std::uint8_t escape,
                       std::span<std::uint8_t> pixels);
// The unpacked pixels, or nothing unless the stream unpacks to exactly length bytes.
std::optional<std::vector<std::uint8_t>> UnpackStylePixels(std::span<const std::uint8_t> packed,
                                                           std::uint8_t escape, std::size_t length);

// How many bytes the stream unpacks to, without unpacking it; nothing when its last escape
// item is cut off.
std::optional<std::int64_t> UnpackedStyleLength(std::span<const std::uint8_t> packed,
                                                std::uint8_t escape);

}  // namespace qor
