#pragma once
// The style file keeps a picture column by column: for x from 0 to width - 1, column x from
// the top row down. These copy between that order and a picture's bottom-up rows.

#include <cstdint>
#include <span>

#include "platform/Dib.h"

namespace qor {

// Fills columns, which must hold Width x Height bytes, from the picture.
void ReadColumnOrder(const Dib& picture, std::span<std::uint8_t> columns);

// Sets every pixel of the picture from columns, which must hold Width x Height bytes; the
// row padding is left alone.
void WriteColumnOrder(std::span<const std::uint8_t> columns, Dib& picture);

}  // namespace qor
