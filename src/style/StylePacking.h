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

namespace detail {
// The unpacking behind UnpackStylePixels, open to tests. UnpackItems goes item by item from
// packed byte i and pixel o to the end, with every check. UnpackBulk, where
// BulkUnpackAvailable says the processor has it, takes whole items from the start of the
// stream, a few thousand bytes at a time, while both buffers have room for its wide copies;
// it returns where it stopped in the stream and sets o to the pixels written, and leaves the
// rest and every check to UnpackItems.
bool UnpackItems(const std::uint8_t* in, std::size_t size, std::uint8_t escape, std::uint8_t* out,
                 std::size_t length, std::size_t i, std::size_t o);
bool BulkUnpackAvailable();
std::size_t UnpackBulk(const std::uint8_t* in, std::size_t size, std::uint8_t escape,
                       std::uint8_t* out, std::size_t length, std::size_t& o);
}  // namespace detail

// How many bytes the stream unpacks to, without unpacking it; nothing when its last escape
// item is cut off.
std::optional<std::int64_t> UnpackedStyleLength(std::span<const std::uint8_t> packed,
                                                std::uint8_t escape);

}  // namespace qor
