#include "engine/BestQualityBlend.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Blend.h"
#include "engine/PictureBuffers.h"

extern "C" {
#include <libimagequant.h>
}

namespace qor {
namespace {

constexpr int kBackgroundWorking = kBackgroundSlot + kWorkingOffset;
constexpr int kMappedWorking[] = {kBackgroundWorking, 11, 12, 13, 14, 15};
// A histogram of a few thousand colours costs next to nothing even at the slowest setting.
constexpr int kQuantiseSpeed = 1;
constexpr int kDitherSpeed = 5;
// libimagequant's own gamma: it weighs errors as the eye sees them, which serves even plain
// distance better than weighing every step of a component alike.
constexpr double kGamma = 0;

struct LiqDeleter {
  void operator()(liq_attr* p) const { liq_attr_destroy(p); }
  void operator()(liq_histogram* p) const { liq_histogram_destroy(p); }
  void operator()(liq_result* p) const { liq_result_destroy(p); }
  void operator()(liq_image* p) const { liq_image_destroy(p); }
};
template <typename T>
using LiqPtr = std::unique_ptr<T, LiqDeleter>;

liq_color LiqColour(const ColourEntry& entry) {
  return liq_color{entry.Red, entry.Green, entry.Blue, 255};
}

PackedColour Packed(const liq_color& colour) {
  return PackColour(colour.r, colour.g, colour.b);
}

bool IsChanged(const Model& model, int working) {
  return model.Game.PictureChanged.at(static_cast<std::size_t>(working - kWorkingOffset));
}

// The final entries a picture's pixel may go to, with the lowest entry of each colour: the
// taken ones from entry 2 on that pictures may share, and the free ones the blend filled.
class Targets {
 public:
  void Add(int entry, const ColourEntry& colour) {
    const PackedColour packed = PackColour(colour.Red, colour.Green, colour.Blue);
    if (m_byColour.contains(packed)) return;
    m_byColour.insert(packed, entry);
    m_entries.push_back(entry);
    m_colours.push_back(colour);
  }

  int Size() const { return static_cast<int>(m_entries.size()); }
  const std::vector<ColourEntry>& Colours() const { return m_colours; }

  // The entry of the colour, or else the nearest by squared distance, lowest entry first.
  int Nearest(int red, int green, int blue) const {
    const auto exact = m_byColour.constFind(PackColour(red, green, blue));
    if (exact != m_byColour.constEnd()) return *exact;
    int best = -1;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
      const ColourEntry& c = m_colours[i];
      const int dr = c.Red - red;
      const int dg = c.Green - green;
      const int db = c.Blue - blue;
      const int distance = dr * dr + dg * dg + db * db;
      if (distance < bestDistance || (distance == bestDistance && m_entries[i] < best)) {
        bestDistance = distance;
        best = m_entries[i];
      }
    }
    return best;
  }

 private:
  QHash<PackedColour, int> m_byColour;
  std::vector<int> m_entries;
  std::vector<ColourEntry> m_colours;
};

bool IsTaken(const ColourEntry& entry) { return entry.Count > 0 || entry.State != EntryFree; }

liq_color LiqColour(PackedColour colour) {
  return liq_color{RedOf(colour), GreenOf(colour), BlueOf(colour), 255};
}

// Gives the free entries of the final palette the colours libimagequant chooses for the
// changed pictures' colours, weighted by their pixels, around the taken entries' colours.
void ChooseFreeColours(Model& model) {
  const BlendHistogram histogramData = CollectBlendHistogram(model);
  const std::vector<int>& freeEntries = histogramData.FreeEntries;
  if (freeEntries.empty() || histogramData.Colours.empty()) return;
  QHash<PackedColour, bool> fixed;
  for (const PackedColour colour : histogramData.Fixed) fixed.insert(colour, true);

  const LiqPtr<liq_attr> attr(liq_attr_create());
  const int maxColours = std::min<int>(
      kPaletteSize, static_cast<int>(histogramData.Fixed.size() + freeEntries.size()));
  if (!attr || liq_set_max_colors(attr.get(), std::max(maxColours, 2)) != LIQ_OK ||
      liq_set_speed(attr.get(), kQuantiseSpeed) != LIQ_OK) {
    throw QorError(kErrOutOfMemory, QStringLiteral("Out of memory"));
  }
  const LiqPtr<liq_histogram> histogram(liq_histogram_create(attr.get()));
  std::vector<liq_histogram_entry> entries;
  entries.reserve(histogramData.Colours.size());
  for (const auto& [colour, pixels] : histogramData.Colours) {
    const auto count =
        static_cast<unsigned>(std::min<qint64>(pixels, std::numeric_limits<unsigned>::max()));
    entries.push_back({LiqColour(colour), count});
  }
  bool added = histogram && liq_histogram_add_colors(histogram.get(), attr.get(), entries.data(),
                                                     static_cast<int>(entries.size()),
                                                     kGamma) == LIQ_OK;
  for (const PackedColour colour : histogramData.Fixed) {
    added = added &&
            liq_histogram_add_fixed_color(histogram.get(), LiqColour(colour), kGamma) == LIQ_OK;
  }
  liq_result* made = nullptr;
  if (!added || liq_histogram_quantize(histogram.get(), attr.get(), &made) != LIQ_OK || !made) {
    throw QorError(kErrOutOfMemory, QStringLiteral("Out of memory"));
  }
  const LiqPtr<liq_result> result(made);
  const liq_palette* chosen = liq_get_palette(result.get());
  SlotPalette& finalPalette = model.FinalPalette();
  std::size_t next = 0;
  for (unsigned i = 0; i < chosen->count && next < freeEntries.size(); ++i) {
    const liq_color& colour = chosen->entries[i];
    if (fixed.contains(Packed(colour))) continue;
    fixed.insert(Packed(colour), true);
    ColourEntry& taken = finalPalette[freeEntries[next++]];
    taken.SetRgb(colour.r, colour.g, colour.b);
    taken.Count = 1;
  }
}

// The pixels of a changed picture dithered onto final entries by libimagequant's remap onto the
// target colours, all of them fixed so that remapping one picture cannot move a colour another
// was remapped to. Transparent pixels and those on entries the picture shares with the game
// stay where they are.
class PictureRemap {
 public:
  explicit PictureRemap(const Targets& targets) : m_targets(targets) {
    const int size = targets.Size();
    if (size < 2) return;  // one colour for everything; libimagequant wants at least two
    m_attr.reset(liq_attr_create());
    // Every colour is fixed, so there is nothing to search for; the fastest setting that still
    // dithers along the picture's edges rather than over flat areas.
    if (!m_attr || liq_set_max_colors(m_attr.get(), size) != LIQ_OK ||
        liq_set_speed(m_attr.get(), kDitherSpeed) != LIQ_OK) {
      Fail();
    }
    const LiqPtr<liq_histogram> histogram(liq_histogram_create(m_attr.get()));
    if (!histogram) Fail();
    std::vector<liq_histogram_entry> entries;
    for (const ColourEntry& colour : targets.Colours()) {
      entries.push_back({LiqColour(colour), 1});
      if (liq_histogram_add_fixed_color(histogram.get(), LiqColour(colour), 0) != LIQ_OK) Fail();
    }
    liq_result* made = nullptr;
    if (liq_histogram_add_colors(histogram.get(), m_attr.get(), entries.data(), size, 0) !=
            LIQ_OK ||
        liq_histogram_quantize(histogram.get(), m_attr.get(), &made) != LIQ_OK || !made) {
      Fail();
    }
    m_result.reset(made);
    if (liq_set_dithering_level(m_result.get(), 1.0F) != LIQ_OK) Fail();
  }

  // Returns the pixels per final entry.
  EntryUse Remap(PictureBuffer& buffer, const SlotPalette& palette, bool& moved) const {
    const int width = buffer.Width();
    const int height = buffer.Height();
    std::vector<std::uint8_t> remapped(static_cast<std::size_t>(width) * height, 0);
    std::array<int, kPaletteSize> toEntry{};
    toEntry.fill(m_targets.Nearest(0, 0, 0));
    if (m_result) {
      std::vector<liq_color> rgba(remapped.size());
      for (int r = 0; r < height; ++r) {
        const std::uint8_t* row = buffer.MemoryRow(r);
        for (int x = 0; x < width; ++x) {
          rgba[static_cast<std::size_t>(r) * width + x] = LiqColour(palette[row[x]]);
        }
      }
      const LiqPtr<liq_image> image(
          liq_image_create_rgba(m_attr.get(), rgba.data(), width, height, 0));
      if (!image ||
          liq_write_remapped_image(m_result.get(), image.get(), remapped.data(), remapped.size()) !=
              LIQ_OK) {
        Fail();
      }
      const liq_palette* colours = liq_get_palette(m_result.get());
      for (unsigned i = 0; i < colours->count; ++i) {
        const liq_color& c = colours->entries[i];
        toEntry[i] = m_targets.Nearest(c.r, c.g, c.b);
      }
    }
    EntryUse use{};
    moved = false;
    for (int r = 0; r < height; ++r) {
      std::uint8_t* row = buffer.MemoryRow(r);
      const std::uint8_t* chosen = remapped.data() + static_cast<std::size_t>(r) * width;
      for (int x = 0; x < width; ++x) {
        const std::uint8_t p = row[x];
        const int target = p == 0 || palette[p].State != EntryFree ? p : toEntry[chosen[x]];
        moved = moved || target != p;
        row[x] = static_cast<std::uint8_t>(target);
        ++use[static_cast<std::size_t>(target)];
      }
    }
    buffer.SetEntryUse(use);
    return use;
  }

 private:
  [[noreturn]] static void Fail() {
    throw QorError(kErrOutOfMemory, QStringLiteral("Out of memory"));
  }

  const Targets& m_targets;
  LiqPtr<liq_attr> m_attr;
  LiqPtr<liq_result> m_result;
};

}  // namespace

BlendHistogram CollectBlendHistogram(const Model& model) {
  BlendHistogram histogram;
  const SlotPalette& finalPalette = model.FinalPalette();
  QHash<PackedColour, bool> fixed;
  for (int k = 1; k < kPaletteSize; ++k) {
    const ColourEntry& entry = finalPalette[k];
    const PackedColour colour = PackColour(entry.Red, entry.Green, entry.Blue);
    if (!IsTaken(entry)) {
      histogram.FreeEntries.push_back(k);
    } else if (k >= 2 && entry.State < EntryReserved && !fixed.contains(colour)) {
      fixed.insert(colour, true);
      histogram.Fixed.push_back(colour);
    }
  }
  QHash<PackedColour, std::size_t> positions;
  for (const int working : kMappedWorking) {
    if (model.Buffer(working).IsEmpty() || !IsChanged(model, working)) continue;
    const SlotPalette& palette = model.Palette(working);
    for (int j = 1; j < kPaletteSize; ++j) {
      const ColourEntry& entry = palette[j];
      if (entry.State != EntryFree || entry.Count <= 0) continue;
      const PackedColour colour = PackColour(entry.Red, entry.Green, entry.Blue);
      const auto found = positions.constFind(colour);
      if (found == positions.constEnd()) {
        positions.insert(colour, histogram.Colours.size());
        histogram.Colours.emplace_back(colour, entry.Count);
      } else {
        histogram.Colours[*found].second += entry.Count;
      }
    }
  }
  return histogram;
}

namespace {

bool BlendOrThrow(Model& model, bool dither) {
  ChooseFreeColours(model);
  SlotPalette& finalPalette = model.FinalPalette();
  Targets targets;
  for (int k = 1; k < kPaletteSize; ++k) {
    const ColourEntry& entry = finalPalette[k];
    if (IsTaken(entry) && entry.State < EntryReserved && (k >= 2 || entry.State == EntryFree)) {
      targets.Add(k, entry);
    }
  }
  if (targets.Size() == 0) return false;

  for (const int working : kMappedWorking) {
    SlotPalette& palette = model.Palette(working);
    palette[0].Map = 0;
    for (int j = 1; j < kPaletteSize; ++j) {
      ColourEntry& entry = palette[j];
      if (entry.State != EntryFree) {
        entry.Map = static_cast<std::int16_t>(j);
      } else if (entry.Count > 0) {
        entry.Map = static_cast<std::int16_t>(targets.Nearest(entry.Red, entry.Green, entry.Blue));
      }
    }
  }

  ApplySlotPalette(model, kPreviewSlot);
  const SlotPalette& base = model.BasePalette();
  for (int k = 0; k < kPaletteSize; ++k) finalPalette[k].Count = base[k].Count;
  // Undithered, every pixel of a colour goes to the same nearest entry, so the entries' Map does
  // it; dithering looks at each pixel.
  std::optional<PictureRemap> remap;
  if (dither) remap.emplace(targets);
  for (int i = kFirstPictureSlot + kWorkingOffset; i <= kLastPictureSlot + kWorkingOffset; ++i) {
    PictureBuffer& buffer = model.Buffer(i);
    if (buffer.IsEmpty()) continue;
    buffer.Colours() = model.Buffer(kPreviewSlot).Colours();
    const bool mapped = std::find(std::begin(kMappedWorking), std::end(kMappedWorking), i) !=
                        std::end(kMappedWorking);
    if (!remap || !mapped || !IsChanged(model, i)) {
      if (!RemapToFinalPalette(model, i)) return false;
      continue;
    }
    bool moved = false;
    const EntryUse use = remap->Remap(buffer, model.Palette(i), moved);
    CountFinalEntries(model, i, use, moved);
  }
  return true;
}

}  // namespace

bool BlendBestQuality(Model& model, bool dither) {
  // libimagequant fails only for want of memory; the blend then fails as a blend does, and
  // the caller says so, rather than the error leaving the command.
  try {
    return BlendOrThrow(model, dither);
  } catch (const QorError&) {
    return false;
  }
}

}  // namespace qor
