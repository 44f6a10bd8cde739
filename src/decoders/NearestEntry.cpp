#include "decoders/NearestEntry.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>

namespace qor::decoders {
namespace {

constexpr int kCellSide = 16;
constexpr int kCellsPerAxis = 256 / kCellSide;
constexpr std::size_t kColours = std::size_t{1} << 24;
// Below this many lookups a search of every entry costs less than building the cells; from the
// second many on, remembering answers pays for the table.
constexpr std::int64_t kCellsFrom = 16384;
constexpr std::int64_t kRememberFrom = std::int64_t{1} << 20;

int CellOf(int red, int green, int blue) {
  return (red / kCellSide * kCellsPerAxis + green / kCellSide) * kCellsPerAxis +
         blue / kCellSide;
}

}  // namespace

NearestEntry::NearestEntry(const std::vector<QRgb>& colours, std::int64_t lookups) {
  for (const QRgb colour : colours) m_colours.push_back({qRed(colour), qGreen(colour), qBlue(colour)});
  if (lookups >= kRememberFrom) {
    m_known.reset(static_cast<std::uint16_t*>(std::calloc(kColours, sizeof(std::uint16_t))));
    if (!m_known) throw std::bad_alloc();
  }
  if (lookups < kCellsFrom) return;
  // An entry can be nearest somewhere in a cell only if its distance to the cell is at most
  // the farthest any point of the cell is from the entry that is nearest to all of it.
  constexpr int kCells = kCellsPerAxis * kCellsPerAxis * kCellsPerAxis;
  m_cellStart.reserve(kCells + 1);
  std::vector<int> nearestDistance(m_colours.size());
  for (int cell = 0; cell < kCells; ++cell) {
    const std::array<int, 3> low = {cell / (kCellsPerAxis * kCellsPerAxis) * kCellSide,
                                    cell / kCellsPerAxis % kCellsPerAxis * kCellSide,
                                    cell % kCellsPerAxis * kCellSide};
    int bound = std::numeric_limits<int>::max();
    for (std::size_t k = 0; k < m_colours.size(); ++k) {
      int nearest = 0;
      int farthest = 0;
      for (std::size_t c = 0; c < 3; ++c) {
        const int value = m_colours[k][c];
        const int from = low[c];
        const int to = low[c] + kCellSide - 1;
        const int inside = value < from ? from - value : value > to ? value - to : 0;
        const int outside = std::max(std::abs(value - from), std::abs(value - to));
        nearest += inside * inside;
        farthest += outside * outside;
      }
      nearestDistance[k] = nearest;
      bound = std::min(bound, farthest);
    }
    m_cellStart.push_back(static_cast<std::uint32_t>(m_candidates.size()));
    for (std::size_t k = 0; k < m_colours.size(); ++k) {
      if (nearestDistance[k] <= bound) m_candidates.push_back(static_cast<std::uint8_t>(k));
    }
  }
  m_cellStart.push_back(static_cast<std::uint32_t>(m_candidates.size()));
}

int NearestEntry::Search(int red, int green, int blue) const {
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  // Candidates are in entry order, so a tie keeps the lower entry.
  const auto consider = [&](std::size_t k) {
    const std::array<int, 3>& entry = m_colours[k];
    const int dr = red - entry[0];
    const int dg = green - entry[1];
    const int db = blue - entry[2];
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      best = static_cast<int>(k);
      bestDistance = distance;
    }
  };
  if (m_cellStart.empty()) {
    for (std::size_t k = 0; k < m_colours.size(); ++k) consider(k);
    return best;
  }
  const auto cell = static_cast<std::size_t>(CellOf(red, green, blue));
  for (std::uint32_t i = m_cellStart[cell]; i < m_cellStart[cell + 1]; ++i) {
    consider(m_candidates[i]);
  }
  return best;
}

int NearestEntry::operator()(QRgb colour) const {
  if (m_colours.empty()) return 0;
  if (!m_known) return Search(qRed(colour), qGreen(colour), qBlue(colour));
  // Threads racing on one colour both find the same answer; the atomic keeps it well defined.
  std::atomic_ref<std::uint16_t> known(m_known[colour & 0xFFFFFF]);
  const int remembered = known.load(std::memory_order_relaxed);
  if (remembered) return remembered - 1;
  const int entry = Search(qRed(colour), qGreen(colour), qBlue(colour));
  known.store(static_cast<std::uint16_t>(entry + 1), std::memory_order_relaxed);
  return entry;
}

}  // namespace qor::decoders
