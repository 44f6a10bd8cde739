// The nearest-entry search the quantiser remaps pixels with, against a plain search over every
// entry: the same entry, the lowest of equally near ones, for palettes of every shape and for
// small, middling and large pictures, which it builds differently for.

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <limits>
#include <vector>

#include "decoders/NearestEntry.h"

namespace qor::decoders {
namespace {

int PlainNearest(const std::vector<QRgb>& colours, QRgb colour) {
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (std::size_t k = 0; k < colours.size(); ++k) {
    const int dr = qRed(colour) - qRed(colours[k]);
    const int dg = qGreen(colour) - qGreen(colours[k]);
    const int db = qBlue(colour) - qBlue(colours[k]);
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      best = static_cast<int>(k);
      bestDistance = distance;
    }
  }
  return best;
}

struct PaletteCase {
  const char* name;
  std::vector<QRgb> (*make)(QRandomGenerator&);
};

class NearestEntryTest : public ::testing::TestWithParam<PaletteCase> {};

// For a small picture (a plain search), a middling one (the cells) and a large one (the cells
// and the remembered answers).
TEST_P(NearestEntryTest, FindsWhatASearchOfEveryEntryFinds) {
  QRandomGenerator random(7);
  const std::vector<QRgb> colours = GetParam().make(random);
  std::vector<QRgb> probes;
  for (int i = 0; i < 20000; ++i) probes.push_back(random.generate() | 0xFF000000);
  // Cell corners and edges of the cube, and the entries themselves.
  for (const int r : {0, 15, 16, 127, 128, 255}) {
    for (const int g : {0, 15, 16, 255}) {
      for (const int b : {0, 31, 32, 255}) probes.push_back(qRgb(r, g, b));
    }
  }
  probes.insert(probes.end(), colours.begin(), colours.end());
  for (const std::int64_t lookups : {100, 100000, 12000000}) {
    SCOPED_TRACE(lookups);
    const NearestEntry nearest(colours, lookups);
    for (const QRgb probe : probes) {
      // Asked twice: searched, then for a large picture remembered.
      for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(nearest(probe), PlainNearest(colours, probe)) << std::hex << probe;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, NearestEntryTest,
    ::testing::Values(
        PaletteCase{"OneEntry", [](QRandomGenerator&) { return std::vector<QRgb>{qRgb(90, 10, 200)}; }},
        PaletteCase{"FullRandom",
                    [](QRandomGenerator& random) {
                      std::vector<QRgb> colours;
                      for (int k = 0; k < 256; ++k) colours.push_back(random.generate());
                      return colours;
                    }},
        // Close together in one corner: most of the cube is far from every entry.
        PaletteCase{"Clustered",
                    [](QRandomGenerator& random) {
                      std::vector<QRgb> colours;
                      for (int k = 0; k < 200; ++k) {
                        colours.push_back(qRgb(random.bounded(20), 240 + random.bounded(16),
                                               random.bounded(20)));
                      }
                      return colours;
                    }},
        // Repeated entries and entries equally far from many colours: ties go to the lower.
        PaletteCase{"Ties",
                    [](QRandomGenerator&) {
                      std::vector<QRgb> colours;
                      for (int k = 0; k < 64; ++k) {
                        colours.push_back(qRgb(k % 4 * 64, k / 4 % 4 * 64, k / 16 * 64));
                        colours.push_back(qRgb(k % 4 * 64, k / 4 % 4 * 64, k / 16 * 64));
                      }
                      colours.push_back(qRgb(32, 32, 32));
                      return colours;
                    }}),
    [](const ::testing::TestParamInfo<PaletteCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace qor::decoders
