#pragma once
// The style file keeps a picture column by column: for x from 0 to width - 1, column x from
// the top row down. These copy between that order and a picture's bottom-up rows.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Dib.h"

namespace qor {

// Fills columns, which must hold Width x Height bytes, from the picture.
void ReadColumnOrder(const Dib& picture, std::span<std::uint8_t> columns);

// Sets every pixel of the picture from columns, which must hold Width x Height bytes; the
// row padding is left alone.
void WriteColumnOrder(std::span<const std::uint8_t> columns, Dib& picture);

namespace detail {
// The copy behind both, open to tests: count lines of length bytes, fromStep bytes apart from
// from, become length lines of count bytes, toStep bytes apart from to, so that byte j of line
// k goes to byte k of line j. The wide one turns whole 16 x 16 blocks with SSE2 and leaves the
// edges to the plain one; it runs only where WideTransposeAvailable says it can.
using TransposeLoop = void (*)(const std::uint8_t* from, std::ptrdiff_t fromStep, std::uint8_t* to,
                               std::ptrdiff_t toStep, int count, int length);
void TransposePlain(const std::uint8_t* from, std::ptrdiff_t fromStep, std::uint8_t* to,
                    std::ptrdiff_t toStep, int count, int length);
bool WideTransposeAvailable();
void TransposeWide(const std::uint8_t* from, std::ptrdiff_t fromStep, std::uint8_t* to,
                   std::ptrdiff_t toStep, int count, int length);
}  // namespace detail

}  // namespace qor
