#include "style/StylePacking.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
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

namespace detail {

bool UnpackItems(const std::uint8_t* in, std::size_t size, std::uint8_t escape, std::uint8_t* out,
                 std::size_t length, std::size_t i, std::size_t o) {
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

#if defined(__x86_64__) && defined(__GNUC__)
bool BulkUnpackAvailable() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
         __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
}

namespace {

#define QOR_BULK_TARGET __attribute__((target("avx2,bmi,bmi2,popcnt")))

constexpr std::size_t kPart = 4096;  // packed bytes taken at a time, so the marks stay in cache
constexpr std::size_t kMarkWords = kPart / 64 + 1;
// Whole items fit three bytes apart, and each word of starts writes eight places ahead.
constexpr std::size_t kMostStarts = kMarkWords * 64 / 3 + 64;

// Bit b of word w set when in[64 w + b] is the escape byte, over the part and the 64 bytes
// after it, which the caller has.
QOR_BULK_TARGET void MarkEscapes(const std::uint8_t* in, std::uint8_t escape,
                                 std::uint64_t* marks) {
  const __m256i escapes = _mm256_set1_epi8(static_cast<char>(escape));
  for (std::size_t w = 0; w < kMarkWords; ++w) {
    const auto* at = reinterpret_cast<const __m256i*>(in + 64 * w);
    const auto low = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(at), escapes)));
    const auto high = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(at + 1), escapes)));
    marks[w] = std::uint64_t{high} << 32 | low;
  }
}

// Of the escape bytes marked in the part, those that start an item: an escape byte taken as
// the value or count of the item before it starts none. Bit 0 is an item's start. Their places
// are written to starts; returns how many.
QOR_BULK_TARGET std::size_t FindStarts(const std::uint64_t* marks, std::uint16_t* starts) {
  std::size_t found = 0;
  std::uint64_t taken = 0;  // the first two bits of this word that the last word's item took
  for (std::size_t w = 0; w < kPart / 64; ++w) {
    std::uint64_t left = marks[w] & ~taken;
    // Escape bytes two or fewer apart are rare: only then does one item decide the next.
    std::uint64_t word = left;
    if ((left & (left << 1 | left << 2)) != 0) {
      word = 0;
      while (left != 0) {
        const std::uint64_t first = left & (0 - left);
        word |= first;
        left &= ~(first | first << 1 | first << 2);
      }
    }
    // An item at bit 62 takes the next word's bit 0, one at bit 63 its bits 0 and 1.
    taken = ((word >> 62) & 1) | (word >> 63) * 3;
    // Eight places at a time, written whether or not there are so many.
    const auto count = static_cast<std::size_t>(_mm_popcnt_u64(word));
    const auto at = static_cast<std::uint16_t>(64 * w);
    for (std::size_t k = 0; k < count; k += 8) {
      for (std::size_t j = 0; j < 8; ++j) {
        starts[found + k + j] = static_cast<std::uint16_t>(at + _tzcnt_u64(word));
        word = _blsr_u64(word);
      }
    }
    found += count;
  }
  return found;
}

}  // namespace

QOR_BULK_TARGET std::size_t UnpackBulk(const std::uint8_t* in, std::size_t size,
                                       std::uint8_t escape, std::uint8_t* out, std::size_t length,
                                       std::size_t& o) {
  // A part is marked with the 64 bytes after it, and every copy and run is written in whole
  // blocks of 32 bytes up to 64 past its end; the checks keep both inside the buffers.
  constexpr std::size_t kSlack = 64;
  std::array<std::uint64_t, kMarkWords> marks;
  std::array<std::uint16_t, kMostStarts> starts;
  // A local pointer rather than o, which the compiler must assume the pixel stores can change.
  std::uint8_t* to = out + o;
  std::uint8_t* const end = out + length;
  std::size_t i = 0;
  while (size - i >= kPart + kSlack) {
    const std::uint8_t* part = in + i;
    MarkEscapes(part, escape, marks.data());
    const std::size_t count = FindStarts(marks.data(), starts.data());
    // The part starts on an item; every byte up to the next start is a literal.
    std::size_t next = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t start = starts[k];
      const std::size_t literals = start - next;
      const std::size_t copies = std::size_t{part[start + 2]} + 1;
      // Starts are three or more apart; the first test only keeps a slip there from running
      // off the buffer.
      if (start < next || static_cast<std::size_t>(end - to) < literals + copies + kSlack) {
        o = static_cast<std::size_t>(to - out);
        return i + next;
      }
      // Most stretches and runs are short: their first blocks are written whatever their
      // length, so only a long one takes a turn of the loops.
      const std::uint8_t* from = part + next;
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 32),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32)));
      for (std::size_t b = 64; b < literals; b += 32) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + b),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + b)));
      }
      to += literals;
      const __m256i values = _mm256_set1_epi8(static_cast<char>(part[start + 1]));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), values);
      for (std::size_t b = 32; b < copies; b += 32) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + b), values);
      }
      to += copies;
      next = start + 3;
    }
    // Past the last item the part holds literals only.
    if (next < kPart) {
      const std::size_t literals = kPart - next;
      if (static_cast<std::size_t>(end - to) < literals + kSlack) {
        o = static_cast<std::size_t>(to - out);
        return i + next;
      }
      std::memcpy(to, part + next, literals);
      to += literals;
      next = kPart;
    }
    i += next;
  }
  o = static_cast<std::size_t>(to - out);
  return i;
}

#undef QOR_BULK_TARGET
#else
bool BulkUnpackAvailable() { return false; }

std::size_t UnpackBulk(const std::uint8_t*, std::size_t, std::uint8_t, std::uint8_t*, std::size_t,
                       std::size_t&) {
  return 0;
}
#endif

}  // namespace detail

bool UnpackStylePixels(std::span<const std::uint8_t> packed, std::uint8_t escape,
                       std::span<std::uint8_t> pixels) {
  static const bool bulk = detail::BulkUnpackAvailable();
  std::size_t o = 0;
  std::size_t i = 0;
  if (bulk) {
    i = detail::UnpackBulk(packed.data(), packed.size(), escape, pixels.data(), pixels.size(), o);
  }
  return detail::UnpackItems(packed.data(), packed.size(), escape, pixels.data(), pixels.size(), i,
                             o);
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
