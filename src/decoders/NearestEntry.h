#pragma once
// The nearest palette entry to a colour, by squared RGB distance, for remapping millions of
// pixels: each colour's answer is searched among the few entries that can be nearest anywhere
// in its part of the colour cube, and for large pictures remembered. What it builds follows
// the work: a small picture gets a plain search over every entry.

#include <QRgb>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace qor::decoders {

class NearestEntry {
 public:
  // colours: at most 256, the entry numbers their places; alpha is ignored. lookups: about how
  // many colours will be asked for, which decides what is worth building.
  NearestEntry(const std::vector<QRgb>& colours, std::int64_t lookups);

  // The nearest entry, the lowest numbered of equally near ones. Safe to call from several
  // threads at once.
  int operator()(QRgb colour) const;

 private:
  int Search(int red, int green, int blue) const;

  struct FreeDeleter {
    void operator()(std::uint16_t* table) const { std::free(table); }
  };

  std::vector<std::array<int, 3>> m_colours;
  // The cube in 16 x 16 x 16 cells; each cell's candidates sit in m_candidates from its start
  // to the next cell's.
  std::vector<std::uint32_t> m_cellStart;
  std::vector<std::uint8_t> m_candidates;
  // Per 24-bit colour its entry plus one, 0 while unknown; only for large pictures, where its
  // 32 MB of lazily zeroed pages pay.
  std::unique_ptr<std::uint16_t[], FreeDeleter> m_known;
};

}  // namespace qor::decoders
