/*
 * Copies a picture between its bottom-up rows and a buffer of columns by treating both directions
 * as the same byte transpose. Reading takes the picture's rows as source lines, writing takes the
 * buffer's columns, so only the arguments differ. Both directions check the buffer's size first,
 * because the loops test no bounds themselves, and then run the loop chosen on first use.
 */
#include "style/ColumnOrder.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qor {

namespace {

// Square tiles keep both the lines read and the lines written in the cache.
constexpr std::ptrdiff_t kTile = 64;

void CheckSize(const Dib& picture, std::size_t size) {
  if (size !=
      static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height())) {
    // Thrown before any byte is copied, so a mismatch leaves the destination as it was.
    throw std::invalid_argument("column buffer does not match the picture size");
  }
}

detail::TransposeLoop ChosenTranspose() {
  static const detail::TransposeLoop loop =
      detail::WideTransposeAvailable() ? detail::TransposeWide : detail::TransposePlain;
  return loop;
}

}  // namespace

namespace detail {

void TransposePlain(const std::uint8_t* from, std::ptrdiff_t fromStep, std::uint8_t* to,
                    std::ptrdiff_t toStep, int count, int length) {
  for (std::ptrdiff_t k0 = 0; k0 < count; k0 += kTile) {
    const std::ptrdiff_t k1 = std::min<std::ptrdiff_t>(count, k0 + kTile);
    for (std::ptrdiff_t j0 = 0; j0 < length; j0 += kTile) {
      const std::ptrdiff_t j1 = std::min<std::ptrdiff_t>(length, j0 + kTile);
      for (std::ptrdiff_t j = j0; j < j1; ++j) {
        std::uint8_t* line = to + j * toStep;
        const std::uint8_t* at = from + j;
        // The index is signed and pointer-sized, so a negative fromStep walks back through memory.
        for (std::ptrdiff_t k = k0; k < k1; ++k) line[k] = at[k * fromStep];
      }
    }
  }
}

#if defined(__x86_64__)
// SSE2 belongs to the x86-64 baseline, so no processor test is needed.
bool WideTransposeAvailable() { return true; }

void TransposeWide(const std::uint8_t* from, std::ptrdiff_t fromStep, std::uint8_t* to,
                   std::ptrdiff_t toStep, int count, int length) {
  // Four rounds of interleaving turn 16 lines of 16 bytes around; line j of the result then
  // sits in register j with its four bits reversed.
  constexpr std::array<int, 16> kReversed = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
  // Rounded down to a multiple of 16: 100 gives 96, and anything below 16 gives 0, which leaves
  // all the work to the edge calls.
  const int wholeCount = count & ~15;
  const int wholeLength = length & ~15;
  // Plain arrays: a std::array would drop the vector type's attributes.
  __m128i a[16];
  __m128i b[16];
  for (int j0 = 0; j0 < wholeLength; j0 += 16) {
    for (int k0 = 0; k0 < wholeCount; k0 += 16) {
      const std::uint8_t* block = from + k0 * fromStep + j0;
      for (int k = 0; k < 16; ++k) {
        a[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + k * fromStep));
      }
      for (int i = 0; i < 8; ++i) {
        b[i] = _mm_unpacklo_epi8(a[2 * i], a[2 * i + 1]);
        b[i + 8] = _mm_unpackhi_epi8(a[2 * i], a[2 * i + 1]);
      }
      for (int i = 0; i < 8; ++i) {
        a[i] = _mm_unpacklo_epi16(b[2 * i], b[2 * i + 1]);
        a[i + 8] = _mm_unpackhi_epi16(b[2 * i], b[2 * i + 1]);
      }
      for (int i = 0; i < 8; ++i) {
        b[i] = _mm_unpacklo_epi32(a[2 * i], a[2 * i + 1]);
        b[i + 8] = _mm_unpackhi_epi32(a[2 * i], a[2 * i + 1]);
      }
      for (int i = 0; i < 8; ++i) {
        a[i] = _mm_unpacklo_epi64(b[2 * i], b[2 * i + 1]);
        a[i + 8] = _mm_unpackhi_epi64(b[2 * i], b[2 * i + 1]);
      }
      std::uint8_t* out = to + j0 * toStep + k0;
      for (int j = 0; j < 16; ++j) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j * toStep), a[kReversed[j]]);
      }
    }
  }
  // The edges a whole block does not cover.
  if (wholeLength < length) {
    TransposePlain(from + wholeLength, fromStep, to + wholeLength * toStep, toStep, wholeCount,
                   length - wholeLength);
  }
  if (wholeCount < count) {
    TransposePlain(from + wholeCount * fromStep, fromStep, to + wholeCount, toStep,
                   count - wholeCount, length);
  }
}
#else
bool WideTransposeAvailable() { return false; }

// ChosenTranspose names this function on every platform, so it must exist here too.
void TransposeWide(const std::uint8_t* from, std::ptrdiff_t fromStep, std::uint8_t* to,
                   std::ptrdiff_t toStep, int count, int length) {
  TransposePlain(from, fromStep, to, toStep, count, length);
}
#endif

}  // namespace detail

void ReadColumnOrder(const Dib& picture, std::span<std::uint8_t> columns) {
  CheckSize(picture, columns.size());
  // The rows from the top one down are lines a stride apart going down in memory.
  ChosenTranspose()(picture.PictureRow(0), -static_cast<std::ptrdiff_t>(picture.Stride()),
                    columns.data(), picture.Height(), picture.Height(), picture.Width());
}

void WriteColumnOrder(std::span<const std::uint8_t> columns, Dib& picture) {
  CheckSize(picture, columns.size());
  // Pixel x, y comes from columns[x * Height + y]: in a 3 x 2 picture, x 2, y 1 is byte 5.
  ChosenTranspose()(columns.data(), picture.Height(), picture.PictureRow(0),
                    -static_cast<std::ptrdiff_t>(picture.Stride()), picture.Width(),
                    picture.Height());
}

}  // namespace qor
