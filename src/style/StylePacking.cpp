#include "style/StylePacking.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qor {

namespace {

constexpr std::size_t kMaxRun = 256;
constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

std::uint64_t Load8(const std::uint8_t* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The high bit of each zero byte of word. Bytes above a zero byte may be flagged as well,
// but the lowest flag is always exact, which is all the callers look at.
std::uint64_t ZeroBytes(std::uint64_t word) { return (word - kOnes) & ~word & kHighs; }

// The bytes of in from r that the packing copies unchanged: no escape byte and no run of four
// starts among them. A run shorter than four ends at the same place wherever it is entered,
// so taking these as literals in one go gives the same stream as going item by item. Stops
// early enough to read 11 bytes from r. Writes whole words to out, which has room for them
// because at least as many input bytes are still to come.
std::size_t CopyLiterals(const std::uint8_t* in, std::size_t r, std::size_t length,
                         std::uint8_t escape, std::uint8_t*& out) {
  const std::size_t start = r;
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t escapes = kOnes * escape;
    while (length - r >= 11) {
      const std::uint64_t w0 = Load8(in + r);
      const std::uint64_t stops = ZeroBytes((w0 ^ Load8(in + r + 1)) | (w0 ^ Load8(in + r + 2)) |
                                            (w0 ^ Load8(in + r + 3))) |
                                  ZeroBytes(w0 ^ escapes);
      std::memcpy(out, &w0, sizeof w0);
      const std::size_t taken = stops == 0 ? 8 : std::countr_zero(stops) / 8;
      out += taken;
      r += taken;
      if (taken < 8) break;
    }
  }
  return r - start;
}

// How many of the limit bytes from at equal the first.
std::size_t RunLength(const std::uint8_t* at, std::size_t limit) {
  const std::uint8_t value = at[0];
  std::size_t run = 1;
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t values = kOnes * value;
    while (limit - run >= 8) {
      const std::uint64_t differ = Load8(at + run) ^ values;
      if (differ != 0) return run + std::countr_zero(differ) / 8;
      run += 8;
    }
  }
  while (run < limit && at[run] == value) ++run;
  return run;
}

}  // namespace

std::uint8_t ChooseEscapeByte(const std::array<std::int64_t, kPaletteSize>& counts) {
  std::size_t best = 0;
  for (std::size_t k = 1; k < counts.size(); ++k) {
    if (counts[k] < counts[best]) best = k;
  }
  return static_cast<std::uint8_t>(best);
}

std::uint8_t ChooseEscapeByte(const SlotPalette& palette) {
  std::array<std::int64_t, kPaletteSize> counts{};
  for (int k = 0; k < kPaletteSize; ++k) counts[static_cast<std::size_t>(k)] = palette[k].Count;
  return ChooseEscapeByte(counts);
}

std::vector<std::uint8_t> PackStylePixels(std::span<const std::uint8_t> pixels,
                                          std::uint8_t escape) {
  const std::size_t length = pixels.size();
  const auto escapes = static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), escape));
  std::vector<std::uint8_t> packed(length + 2 * escapes);
  const std::uint8_t* in = pixels.data();
  std::uint8_t* out = packed.data();
  std::size_t r = 0;
  while (r < length) {
    r += CopyLiterals(in, r, length, escape, out);
    if (r == length) break;
    const std::uint8_t value = in[r];
    const std::size_t limit = std::min(length - r, kMaxRun);
    const std::size_t run = RunLength(in + r, limit);
    if (run >= 4 || value == escape) {
      out[0] = escape;
      out[1] = value;
      out[2] = static_cast<std::uint8_t>(run - 1);
      out += 3;
    } else {
      std::memset(out, value, run);
      out += run;
    }
    r += run;
  }
  packed.resize(static_cast<std::size_t>(out - packed.data()));
  return packed;
}

bool UnpackStylePixels(std::span<const std::uint8_t> packed, std::uint8_t escape,
                       std::span<std::uint8_t> pixels) {
  const std::uint8_t* in = packed.data();
  const std::size_t size = packed.size();
  std::uint8_t* out = pixels.data();
  const std::size_t length = pixels.size();
  std::size_t i = 0;
  std::size_t o = 0;
#if defined(__SSE2__)
  const __m128i escapes = _mm_set1_epi8(static_cast<char>(escape));
#endif
  while (i < size) {
    // Literals a block at a time while both buffers have a block left. The bytes written past
    // the first escape byte are written over by what comes next.
#if defined(__SSE2__)
    while (size - i >= 16 && length - o >= 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), block);
      const auto stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, escapes)));
      const std::size_t taken = stops == 0 ? 16 : static_cast<std::size_t>(std::countr_zero(stops));
      i += taken;
      o += taken;
      if (taken < 16) break;
    }
    if (i == size) break;
#else
    if constexpr (std::endian::native == std::endian::little) {
      const std::uint64_t escapes = kOnes * escape;
      while (size - i >= 8 && length - o >= 8) {
        const std::uint64_t word = Load8(in + i);
        const std::uint64_t stops = ZeroBytes(word ^ escapes);
        std::memcpy(out + o, &word, sizeof word);
        const std::size_t taken = stops == 0 ? 8 : std::countr_zero(stops) / 8;
        i += taken;
        o += taken;
        if (taken < 8) break;
      }
      if (i == size) break;
    }
#endif
    if (in[i] != escape) {
      if (o == length) return false;
      out[o++] = in[i++];
      continue;
    }
    if (size - i < 3) return false;
    const std::uint8_t value = in[i + 1];
    const std::size_t copies = std::size_t{in[i + 2]} + 1;
    if (copies > length - o) return false;
    // Whole blocks where the buffer has room for them; the excess is written over next.
    const std::size_t rounded = (copies + 15) & ~std::size_t{15};
    if (rounded <= length - o) {
#if defined(__SSE2__)
      const __m128i values = _mm_set1_epi8(static_cast<char>(value));
      for (std::size_t k = 0; k < rounded; k += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o + k), values);
      }
#else
      const std::uint64_t word = kOnes * value;
      for (std::size_t k = 0; k < rounded; k += 8) std::memcpy(out + o + k, &word, sizeof word);
#endif
    } else {
      std::memset(out + o, value, copies);
    }
    o += copies;
    i += 3;
  }
  return o == length;
}

std::optional<std::vector<std::uint8_t>> UnpackStylePixels(std::span<const std::uint8_t> packed,
                                                           std::uint8_t escape,
                                                           std::size_t length) {
  // A stream cannot stand for more than 256 bytes per three, so a length no stream of this
  // size reaches is refused before it is allocated.
  if (length / kMaxRun > packed.size() / 3 + 1) return std::nullopt;
  std::vector<std::uint8_t> pixels(length);
  if (!UnpackStylePixels(packed, escape, pixels)) return std::nullopt;
  return pixels;
}

std::optional<std::int64_t> UnpackedStyleLength(std::span<const std::uint8_t> packed,
                                                std::uint8_t escape) {
  const std::uint8_t* in = packed.data();
  const std::size_t size = packed.size();
  std::int64_t length = 0;
  std::size_t i = 0;
  while (i < size) {
    const auto* found = static_cast<const std::uint8_t*>(std::memchr(in + i, escape, size - i));
    const std::size_t literals = found ? static_cast<std::size_t>(found - (in + i)) : size - i;
    length += static_cast<std::int64_t>(literals);
    i += literals;
    if (i == size) break;
    if (size - i < 3) return std::nullopt;
    length += std::int64_t{in[i + 2]} + 1;
    i += 3;
  }
  return length;
}

}  // namespace qor
