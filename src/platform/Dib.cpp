#include "platform/Dib.h"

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

const EntryUse& Dib::CountEntries() const {
  if (m_useKnown) return m_use;
  // Pictures are mostly runs of one entry. A run of whole eight-byte words is counted in a
  // register; other words go to four tables in turn, so that neighbouring equal pixels do
  // not wait on one counter.
  constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
  std::array<std::array<std::uint32_t, 256>, 4> lanes{};
  EntryUse runs{};
  for (int r = 0; r < m_height; ++r) {
    const std::uint8_t* row = MemoryRow(r);
    std::uint8_t runEntry = row[0];
    std::int64_t runLength = 0;
    int x = 0;
    for (; x + 8 <= m_width; x += 8) {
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
    for (; x < m_width; ++x) ++lanes[0][row[x]];
  }
  for (std::size_t k = 0; k < m_use.size(); ++k) {
    m_use[k] = runs[k] + lanes[0][k] + lanes[1][k] + lanes[2][k] + lanes[3][k];
  }
  m_useKnown = true;
  return m_use;
}

}  // namespace qor
