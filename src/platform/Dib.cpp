#include "platform/Dib.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace qor {

Dib::Dib(int width, int height) {
  if (width < 1 || height < 1) throw std::invalid_argument("picture size must be positive");
  m_width = width;
  m_height = height;
  m_stride = StrideFor(width);
  m_pixels.assign(static_cast<std::size_t>(m_stride) * static_cast<std::size_t>(height), 0);
}

void Dib::Release() {
  m_width = 0;
  m_height = 0;
  m_useKnown = false;
  std::vector<std::uint8_t>().swap(m_pixels);
}

namespace {

detail::CountLoop ChosenCountLoop() {
  static const detail::CountLoop loop =
      detail::WideCountAvailable() ? detail::CountPixelsWide : detail::CountPixelsPlain;
  return loop;
}

}  // namespace

const EntryUse& Dib::CountEntries() const {
  if (m_useKnown) return m_use;
  ChosenCountLoop()(m_pixels.data(), m_width, m_height, m_stride, m_use, nullptr, 0);
  m_useKnown = true;
  return m_use;
}

const EntryUse& Dib::CountEntriesCopying(std::uint8_t* to, int toStride) const {
  if (m_useKnown) {
    for (int r = 0; r < m_height; ++r) {
      std::memcpy(to + static_cast<std::ptrdiff_t>(r) * toStride, MemoryRow(r),
                  static_cast<std::size_t>(m_width));
    }
    return m_use;
  }
  ChosenCountLoop()(m_pixels.data(), m_width, m_height, m_stride, m_use, to, toStride);
  m_useKnown = true;
  return m_use;
}

namespace detail {

void CountPixelsPlain(const std::uint8_t* bits, int width, int height, int stride, EntryUse& use,
                      std::uint8_t* copy, int copyStride) {
  // Pictures are mostly runs of one entry. A run of whole eight-byte words is counted in a
  // register; other words go to four tables in turn, so that neighbouring equal pixels do
  // not wait on one counter.
  constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
  std::array<std::array<std::uint32_t, 256>, 4> lanes{};
  EntryUse runs{};
  for (int r = 0; r < height; ++r) {
    const std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(r) * stride;
    std::uint8_t runEntry = row[0];
    std::int64_t runLength = 0;
    int x = 0;
    for (; x + 8 <= width; x += 8) {
      std::uint64_t word;
      std::memcpy(&word, row + x, sizeof word);
      if (word == kEveryByte * runEntry) {
        runLength += 8;
        continue;
      }
      if (word == kEveryByte * row[x]) {
        runs[runEntry] += runLength;
        runEntry = row[x];
        runLength = 8;
        continue;
      }
      ++lanes[0][row[x]];
      ++lanes[1][row[x + 1]];
      ++lanes[2][row[x + 2]];
      ++lanes[3][row[x + 3]];
      ++lanes[0][row[x + 4]];
      ++lanes[1][row[x + 5]];
      ++lanes[2][row[x + 6]];
      ++lanes[3][row[x + 7]];
    }
    runs[runEntry] += runLength;
    for (; x < width; ++x) ++lanes[0][row[x]];
    // The row is still at hand.
    if (copy != nullptr) {
      std::memcpy(copy + static_cast<std::ptrdiff_t>(r) * copyStride, row,
                  static_cast<std::size_t>(width));
    }
  }
  for (std::size_t k = 0; k < use.size(); ++k) {
    use[k] = runs[k] + lanes[0][k] + lanes[1][k] + lanes[2][k] + lanes[3][k];
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
bool WideCountAvailable() {
  return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") &&
         __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("popcnt");
}

// Each block of 64 pixels is cut into its runs of one entry, packed as entries and lengths
// side by side; the tables then take one addition per run instead of one per pixel, and no
// branch depends on where the runs end. A run crossing a block edge is counted as two.
__attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,popcnt"))) void CountPixelsWide(
    const std::uint8_t* bits, int width, int height, int stride, EntryUse& use, std::uint8_t* copy,
    int copyStride) {
  constexpr int kBatch = 4096;
  // A block stores 64 bytes past the runs so far, which are at most kBatch.
  alignas(64) std::array<std::uint8_t, kBatch + 64> entries;
  alignas(64) std::array<std::uint8_t, kBatch + 64> lengths;
  int runs = 0;
  // Four tables in turn, so that runs of one entry close together do not wait on one counter.
  // They are emptied into use before 2^32 pixels could reach one of them.
  std::array<std::array<std::uint32_t, 256>, 4> lanes{};
  use.fill(0);
  const auto addRuns = [&] {
    int i = 0;
    for (; i + 4 <= runs; i += 4) {
      lanes[0][entries[i]] += lengths[i];
      lanes[1][entries[i + 1]] += lengths[i + 1];
      lanes[2][entries[i + 2]] += lengths[i + 2];
      lanes[3][entries[i + 3]] += lengths[i + 3];
    }
    for (; i < runs; ++i) lanes[0][entries[i]] += lengths[i];
    runs = 0;
  };
  const auto emptyLanes = [&] {
    addRuns();
    for (std::size_t k = 0; k < use.size(); ++k) {
      use[k] += std::int64_t{lanes[0][k]} + lanes[1][k] + lanes[2][k] + lanes[3][k];
    }
    lanes = {};
  };

  alignas(64) std::array<std::uint8_t, 64> offsets;
  for (std::size_t i = 0; i < offsets.size(); ++i) offsets[i] = static_cast<std::uint8_t>(i);
  const __m512i position = _mm512_load_si512(offsets.data());
  const __m512i one = _mm512_set1_epi8(1);
  // Pixel i beside pixel i - 1; pixel 0 always starts a run.
  const __m512i previous = _mm512_sub_epi8(position, one);
  // The next run's start for each run; index 64 takes the block's end.
  const __m512i following = _mm512_add_epi8(position, one);
  const std::uint8_t* row = nullptr;
  std::uint8_t* copyRow = nullptr;
  const auto block = [&](int x, __mmask64 live, __m512i end)
      __attribute__((always_inline, target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,popcnt"))) {
    const __m512i pixels = _mm512_maskz_loadu_epi8(live, row + x);
    if (copyRow != nullptr) _mm512_mask_storeu_epi8(copyRow + x, live, pixels);
    const __m512i before = _mm512_maskz_permutexvar_epi8(~1ULL, previous, pixels);
    const __mmask64 starts = (_mm512_cmpneq_epi8_mask(pixels, before) | 1ULL) & live;
    // Past the last run the packed starts read as the block's end, so each run's length is
    // the next start less its own.
    const __m512i begins = _mm512_mask_compress_epi8(end, starts, position);
    const __m512i ends = _mm512_permutex2var_epi8(begins, following, end);
    _mm512_storeu_si512(lengths.data() + runs, _mm512_sub_epi8(ends, begins));
    _mm512_storeu_si512(entries.data() + runs, _mm512_maskz_compress_epi8(starts, pixels));
    runs += static_cast<int>(_mm_popcnt_u64(starts));
    if (runs > kBatch) addRuns();
  };
  const __m512i whole = _mm512_set1_epi8(64);
  std::int64_t inLanes = 0;
  for (int r = 0; r < height; ++r) {
    row = bits + static_cast<std::ptrdiff_t>(r) * stride;
    if (copy != nullptr) copyRow = copy + static_cast<std::ptrdiff_t>(r) * copyStride;
    int x = 0;
    for (; x + 64 <= width; x += 64) block(x, ~0ULL, whole);
    const int left = width - x;
    if (left > 0) block(x, ~0ULL >> (64 - left), _mm512_set1_epi8(static_cast<char>(left)));
    inLanes += width;
    if (inLanes > INT32_MAX) {
      emptyLanes();
      inLanes = 0;
    }
  }
  emptyLanes();
}
#else
bool WideCountAvailable() { return false; }
void CountPixelsWide(const std::uint8_t* bits, int width, int height, int stride, EntryUse& use,
                     std::uint8_t* copy, int copyStride) {
  CountPixelsPlain(bits, width, height, stride, use, copy, copyStride);
}
#endif

}  // namespace detail

}  // namespace qor
