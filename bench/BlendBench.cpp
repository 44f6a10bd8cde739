// Blending every menu picture of a 1024 x 768 game into the final palette, beside the floor of
// copying the same pictures once onto their canvases; and the best-quality blend of the game
// with every picture changed, beside libimagequant quantising that blend's histogram alone.
// The goal for the best-quality blend: at most 2 x the quantising alone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "buttons/MenuPreview.h"
#include "engine/BestQualityBlend.h"
#include "engine/Blend.h"
#include "engine/Colours.h"
#include "engine/PictureBuffers.h"
#include "platform/DibBlit.h"
#include "samplegen/SampleGame.h"

extern "C" {
#include <libimagequant.h>
}

namespace qor {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr float kTwips = 15.0f;

// A "ZAR" game as opened: the sample palette and menu pictures, the base usage counted over
// the container's other pictures. The Background and the Logo are replaced by pictures with
// colours of their own, so the blend has a few hundred colours to place.
struct Fixture {
  // With everyChanged, every picture but the Buttons' (whose entries the game's shades are)
  // has colours of its own.
  explicit Fixture(bool everyChanged = false) {
    const QString edition = kEditionZar;
    model.Game.Edition = edition;
    model.Game.FirstOpen = true;
    model.Game.GameOpen = true;

    const samplegen::PaletteColours colours = samplegen::SamplePalette(edition);
    SlotPalette& base = model.BasePalette();
    for (int k = 0; k < kPaletteSize; ++k) {
      base[k].SetColour(colours[static_cast<std::size_t>(k)]);
      base[k].Remap = static_cast<std::uint8_t>(k);
      base[k].Map = -1;
    }
    SetReservedEntries(model, kDefaultDisplayTransparent);
    SetButtonShades(model);

    int number = 0;
    // With every picture changed, the game's other pictures draw with one colour ramp only, so
    // the menu has free entries for the best-quality blend to choose.
    for (const samplegen::ContainerEntry& entry :
         samplegen::SampleContainer(edition, kWidth, kHeight, false, everyChanged ? 1 : 0)) {
      if (!entry.present) continue;
      const int slot = SlotForEntry(number, edition);
      if (slot > 0) {
        model.Palette(slot) = base;
        Put(slot, entry.width, entry.height, entry.pixels);
      } else if (number >= kFirstPreparedEntry) {
        Put(kScratchSlot, entry.width, entry.height, entry.pixels);
      }
      ++number;
    }
    FreeDIB(model, kScratchSlot);
    model.Game.ReloadAllowed.fill(true);
    model.Game.FromGame.fill(true);

    LoadOwnColours(kBackgroundSlot, 255,
                   [](int i) { return PackColour(i, 255 - i, (i * 7) & 0xFF); });
    LoadOwnColours(kLogoSlot, 160,
                   [](int i) { return PackColour((i * 3) & 0xFF, 40 + i, 200 - i); });
    if (everyChanged) {
      for (int s = kLogoSlot + 1; s <= kLastPictureSlot; ++s) {
        if (model.Buffer(s).IsEmpty()) continue;
        LoadOwnColours(s, 120, [s](int i) {
          return PackColour((i * 5 + s * 40) & 0xFF, (200 - i * s) & 0xFF, (i * 2 + 30) & 0xFF);
        });
      }
    }
    model.Slot(kBackgroundSlot).CanvasColorIndex = 1;
    model.Slot(kButtonsSlot).CanvasColorIndex = 128;

    for (int s = kFirstPictureSlot; s <= kLastPictureSlot; ++s) {
      const PictureBuffer& picture = model.Buffer(s);
      canvases[static_cast<std::size_t>(s)] = PictureBuffer(picture.Width(), picture.Height());
      pixels += static_cast<std::int64_t>(picture.Width()) * picture.Height();
    }
  }

  void Put(int slot, int w, int h, const std::vector<std::uint8_t>& grid) {
    FreeDIB(model, slot);
    model.Buffer(slot) = CreateDIB(model, w, h, 8, -1);
    WriteDIBPixels(model, slot, grid);
    RemapDIB(model, slot);
    PictureSlot& placement = model.Slot(slot);
    placement.CanvasWidth = placement.TargetWidth = placement.SourceWidth = w * kTwips;
    placement.CanvasHeight = placement.TargetHeight = placement.SourceHeight = h * kTwips;
  }

  // The slot's picture as if loaded from a file: its pixels spread over entries 1 to used,
  // each with a colour the game palette does not hold.
  template <typename Colour>
  void LoadOwnColours(int slot, int used, Colour colour) {
    SlotPalette& palette = model.Palette(slot);
    for (int k = 0; k < kPaletteSize; ++k) {
      palette[k] = ColourEntry{};
      palette[k].Remap = static_cast<std::uint8_t>(k);
      palette[k].Map = -1;
      if (k >= 1 && k <= used) palette[k].SetColour(colour(k));
    }
    PictureBuffer& picture = model.Buffer(slot);
    for (int y = 0; y < picture.Height(); ++y) {
      std::uint8_t* row = picture.PictureRow(y);
      for (int x = 0; x < picture.Width(); ++x) {
        // Transparent pixels stay transparent where the slot allows them.
        if (row[x] != 0 || slot == kBackgroundSlot)
          row[x] = static_cast<std::uint8_t>(1 + (row[x] + x / 8 + y / 8) % used);
      }
    }
    RemapDIB(model, slot);
    model.Game.PictureChanged[static_cast<std::size_t>(slot)] = true;
    model.Game.PictureChanged[0] = true;
    model.Game.FromGame[static_cast<std::size_t>(slot)] = false;
  }

  Model model;
  std::array<PictureBuffer, kSlotCount> canvases;
  std::int64_t pixels = 0;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

Fixture& EveryChanged() {
  static Fixture fixture(true);
  return fixture;
}

void BM_BlendPalettes(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    if (!BlendPalettes(f.model)) state.SkipWithError("blend failed");
    benchmark::DoNotOptimize(f.model.Buffer(9).Bits());
  }
  state.SetItemsProcessed(state.iterations() * f.pixels);
  state.counters["colours"] = CountPaletteColours(f.model, kPreviewSlot, false);
}
BENCHMARK(BM_BlendPalettes)->Unit(benchmark::kMicrosecond);

// The same blend when every picture was changed since the last one, so each is counted anew.
void BM_BlendPalettesAllChanged(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    for (int s = kFirstPictureSlot; s <= kLastPictureSlot; ++s) {
      // Reaching the pixels for writing is what a change does to the kept count.
      benchmark::DoNotOptimize(f.model.Buffer(s).Bits());
    }
    if (!BlendPalettes(f.model)) state.SkipWithError("blend failed");
    benchmark::DoNotOptimize(f.model.Buffer(9).Bits());
  }
  state.SetItemsProcessed(state.iterations() * f.pixels);
}
BENCHMARK(BM_BlendPalettesAllChanged)->Unit(benchmark::kMicrosecond);

// Floor: every slot picture copied once onto a canvas of its size.
void BM_BlendPalettesFloor(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    for (int s = kFirstPictureSlot; s <= kLastPictureSlot; ++s) {
      const PictureBuffer& picture = f.model.Buffer(s);
      PictureBuffer& canvas = f.canvases[static_cast<std::size_t>(s)];
      BlitCopy(canvas, 0, 0, picture, 0, 0, picture.Width(), picture.Height());
      benchmark::DoNotOptimize(canvas.Bits());
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * f.pixels);
}
BENCHMARK(BM_BlendPalettesFloor)->Unit(benchmark::kMicrosecond);

void BM_BestQualityBlend(benchmark::State& state) {
  Fixture& f = EveryChanged();
  const BlendOptions options{true, state.range(0) != 0};
  for (auto _ : state) {
    if (!BlendPalettes(f.model, options)) state.SkipWithError("blend failed");
    benchmark::DoNotOptimize(f.model.Buffer(9).Bits());
  }
  state.SetItemsProcessed(state.iterations() * f.pixels);
  state.counters["colours"] = CountPaletteColours(f.model, kPreviewSlot, false);
}
BENCHMARK(BM_BestQualityBlend)->Arg(0)->Arg(1)->ArgName("dither")->Unit(benchmark::kMillisecond);

// Floor: libimagequant choosing the free entries from the same histogram, nothing else.
void BM_BestQualityBlendFloor(benchmark::State& state) {
  // A game of its own: preparing the blend writes the working pictures.
  static Fixture fixture(true);
  Model& model = fixture.model;
  if (!PrepareBlend(model)) state.SkipWithError("no blend");
  InitFinalPalette(model);
  const BlendHistogram histogram = CollectBlendHistogram(model);
  const auto colour = [](PackedColour c) {
    return liq_color{RedOf(c), GreenOf(c), BlueOf(c), 255};
  };
  std::vector<liq_histogram_entry> entries;
  for (const auto& [c, n] : histogram.Colours) {
    entries.push_back({colour(c), static_cast<unsigned>(n)});
  }
  for (auto _ : state) {
    liq_attr* attr = liq_attr_create();
    liq_set_max_colors(attr, static_cast<int>(std::min<std::size_t>(
                                 256, histogram.Fixed.size() + histogram.FreeEntries.size())));
    liq_set_speed(attr, 1);
    liq_histogram* hist = liq_histogram_create(attr);
    liq_histogram_add_colors(hist, attr, entries.data(), static_cast<int>(entries.size()), 0);
    for (const PackedColour c : histogram.Fixed) liq_histogram_add_fixed_color(hist, colour(c), 0);
    liq_result* result = nullptr;
    if (liq_histogram_quantize(hist, attr, &result) != LIQ_OK) state.SkipWithError("quantise");
    benchmark::DoNotOptimize(result ? liq_get_palette(result) : nullptr);
    if (result) liq_result_destroy(result);
    liq_histogram_destroy(hist);
    liq_attr_destroy(attr);
  }
  state.counters["colours"] = static_cast<double>(histogram.Colours.size());
  state.counters["fixed"] = static_cast<double>(histogram.Fixed.size());
  state.counters["free"] = static_cast<double>(histogram.FreeEntries.size());
}
BENCHMARK(BM_BestQualityBlendFloor)->Unit(benchmark::kMillisecond);

// The menu preview of the blended game: template, fourteen layers composed, template freed.
void BM_BuildMenuPreview(benchmark::State& state) {
  Fixture& f = Shared();
  if (f.model.Buffer(kBackgroundSlot + kWorkingOffset).IsEmpty() && !BlendPalettes(f.model)) {
    state.SkipWithError("blend failed");
  }
  for (auto _ : state) {
    if (!BuildMenuPreview(f.model)) state.SkipWithError("no preview");
    benchmark::DoNotOptimize(f.model.Buffer(kPreviewSlot).Bits());
  }
}
BENCHMARK(BM_BuildMenuPreview)->Unit(benchmark::kMicrosecond);

// Floor: the 1024 x 768 background's bytes copied once for each of the fourteen layers the
// preview composes.
void BM_BuildMenuPreviewFloor(benchmark::State& state) {
  Fixture& f = Shared();
  const PictureBuffer& background = f.model.Buffer(kBackgroundSlot);
  PictureBuffer canvas(background.Width(), background.Height());
  constexpr int kLayers = 14;
  for (auto _ : state) {
    for (int layer = 0; layer < kLayers; ++layer) {
      std::memcpy(canvas.Bits(), background.Bits(), background.ImageSize());
      benchmark::DoNotOptimize(canvas.Bits());
      benchmark::ClobberMemory();
    }
  }
}
BENCHMARK(BM_BuildMenuPreviewFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qor
