#include "engine/Blend.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/BestQualityBlend.h"
#include "engine/Colours.h"
#include "engine/PictureBuffers.h"
#include "platform/DibBlit.h"
#include "platform/QorError.h"

namespace qor {
namespace {

// Seven palettes of 255 entries need at most 1785 items.
constexpr int kColourListSize = 1793;
constexpr PackedColour kUnfilledColour = -1;

constexpr int kFirstWorking = kFirstPictureSlot + kWorkingOffset;
constexpr int kLastWorking = kLastPictureSlot + kWorkingOffset;
constexpr int kBackgroundWorking = kBackgroundSlot + kWorkingOffset;
constexpr int kButtonsWorking = kButtonsSlot + kWorkingOffset;

// The Buttons' working palette is left out: its shade entries keep their numbers.
constexpr int kCollectedPalettes[] = {kPreviewSlot, 9, 11, 12, 13, 14, 15};
constexpr int kMappedPalettes[] = {9, 11, 12, 13, 14, 15};

bool& Flag(SlotFlags& flags, int slot) { return flags.at(static_cast<std::size_t>(slot)); }

void SetWithAggregate(SlotFlags& flags, int slot) {
  Flag(flags, slot) = true;
  flags[0] = true;
}

void CopyColour(ColourEntry& to, const ColourEntry& from) {
  to.Red = from.Red;
  to.Green = from.Green;
  to.Blue = from.Blue;
  to.Colour = from.Colour;
}

// Colour to position, for the few thousand colours of one blend: open addressing in two
// flat arrays, since a node per colour made the blend mostly memory allocation.
class ColourPositions {
 public:
  ColourPositions() : m_keys(kCapacity, kEmpty), m_values(kCapacity, -1) {}

  int Find(PackedColour colour) const {
    if (colour == kEmpty) return m_emptyKeyValue;
    for (std::size_t i = Slot(colour);; i = (i + 1) & kMask) {
      if (m_keys[i] == colour) return m_values[i];
      if (m_keys[i] == kEmpty) return -1;
    }
  }

  // The first position given for a colour is the one kept.
  void Add(PackedColour colour, int position) {
    if (colour == kEmpty) {
      if (m_emptyKeyValue < 0) m_emptyKeyValue = position;
      return;
    }
    std::size_t i = Slot(colour);
    while (m_keys[i] != kEmpty && m_keys[i] != colour) i = (i + 1) & kMask;
    if (m_keys[i] == kEmpty) {
      m_keys[i] = colour;
      m_values[i] = position;
    }
  }

 private:
  // Twice the longest list, a power of two.
  static constexpr std::size_t kCapacity = 4096;
  static constexpr std::size_t kMask = kCapacity - 1;
  static constexpr PackedColour kEmpty = INT32_MIN;

  static std::size_t Slot(PackedColour colour) {
    return (static_cast<std::uint32_t>(colour) * 2654435761U >> 20) & kMask;
  }

  std::vector<PackedColour> m_keys;
  std::vector<int> m_values;
  int m_emptyKeyValue = -1;
};

// Answers FindListColour for a list while it is being filled or after it was sorted, without
// walking all 1793 items for each of up to 1785 entries.
class ListPositions {
 public:
  explicit ListPositions(const ColourList& list) : m_size(list.size()) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      // The first of equal colours is the one kept.
      const PackedColour colour = list[i].Colour;
      if (colour != kUnfilledColour) {
        m_positions.Add(colour, static_cast<int>(i));
      } else if (m_firstUnfilled < 0) {
        m_firstUnfilled = static_cast<int>(i);
      }
    }
  }

  int Find(PackedColour colour) const {
    return colour == kUnfilledColour ? m_firstUnfilled : m_positions.Find(colour);
  }

  // An item at position took colour; the items behind it are still unfilled.
  void Filled(int position, PackedColour colour) {
    if (colour != kUnfilledColour) m_positions.Add(colour, position);
    const auto next = static_cast<std::size_t>(position) + 1;
    m_firstUnfilled = next < m_size ? position + 1 : -1;
  }

 private:
  std::size_t m_size;
  ColourPositions m_positions;
  int m_firstUnfilled = -1;
};

// The least of (distance << 8 | k) over entries 0 to n - 1: the lowest entry at the best
// distance, found in one pass the compiler can vectorise. INT32_MAX when every entry has a
// component further than tolerance away.
constexpr int kNoCandidate = INT32_MAX;

template <bool kEveryDistance>
[[gnu::always_inline]] inline int LowestKeyLoop(const int* reds, const int* greens,
                                                const int* blues, int n, int red, int green,
                                                int blue, int tolerance) {
  int best = kNoCandidate;
  for (int k = 0; k < n; ++k) {
    const int dr = std::abs(reds[k] - red);
    const int dg = std::abs(greens[k] - green);
    const int db = std::abs(blues[k] - blue);
    const int key = ((dr + dg + db) << 8) | k;
    if constexpr (kEveryDistance) {
      best = std::min(best, key);
    } else {
      // All ones past the tolerance turns the key into kNoCandidate, without a branch.
      const int outside = -static_cast<int>((dr > tolerance) | (dg > tolerance) | (db > tolerance));
      best = std::min(best, key | (outside & kNoCandidate));
    }
  }
  return best;
}

// Components are bytes, so from 255 on the tolerance leaves no entry out and the test can go.
int LowestKeyPlain(const int* reds, const int* greens, const int* blues, int n, int red, int green,
                   int blue, int tolerance) {
  return tolerance >= 255
             ? LowestKeyLoop<true>(reds, greens, blues, n, red, green, blue, tolerance)
             : LowestKeyLoop<false>(reds, greens, blues, n, red, green, blue, tolerance);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same loop over eight entries at a time, with the absolute value and the minimum the
// base instruction set lacks; a blend searches a few hundred colours in some 250 entries.
__attribute__((target("avx2"))) int LowestKeyWide(const int* reds, const int* greens,
                                                  const int* blues, int n, int red, int green,
                                                  int blue, int tolerance) {
  return tolerance >= 255
             ? LowestKeyLoop<true>(reds, greens, blues, n, red, green, blue, tolerance)
             : LowestKeyLoop<false>(reds, greens, blues, n, red, green, blue, tolerance);
}

int LowestKey(const int* reds, const int* greens, const int* blues, int n, int red, int green,
              int blue, int tolerance) {
  static const auto lowest = __builtin_cpu_supports("avx2") ? LowestKeyWide : LowestKeyPlain;
  return lowest(reds, greens, blues, n, red, green, blue, tolerance);
}
#else
int LowestKey(const int* reds, const int* greens, const int* blues, int n, int red, int green,
              int blue, int tolerance) {
  return LowestKeyPlain(reds, greens, blues, n, red, green, blue, tolerance);
}
#endif

// NearestColour for many colours over one palette whose colours stay as they are meanwhile:
// the entries after start below the state limit are taken once, exact matches are looked up.
class EntrySearch {
 public:
  EntrySearch(const SlotPalette& palette, int stateLimit, int start) {
    for (int i = std::max(start + 1, 0); i < kPaletteSize; ++i) {
      const ColourEntry& entry = palette[i];
      if (entry.State >= stateLimit) continue;
      m_entries.push_back(i);
      m_red.push_back(entry.Red);
      m_green.push_back(entry.Green);
      m_blue.push_back(entry.Blue);
      // The first entry of a colour is the one kept.
      m_exact.Add(entry.Colour, i);
      if (entry.Colour != PackColour(entry.Red, entry.Green, entry.Blue)) m_consistent = false;
    }
  }

  int Find(PackedColour colour, int tolerance) {
    const int exact = m_exact.Find(colour);
    if (exact >= 0) return exact;
    const int red = RedOf(colour);
    const int green = GreenOf(colour);
    const int blue = BlueOf(colour);
    // Without an equal Colour only an entry whose components disagree with its Colour could
    // be at distance 0.
    if (tolerance == 0 && m_consistent && colour == PackColour(red, green, blue)) return -1;
    const int best = LowestKey(m_red.data(), m_green.data(), m_blue.data(),
                               static_cast<int>(m_entries.size()), red, green, blue, tolerance);
    return best == kNoCandidate ? -1 : m_entries[static_cast<std::size_t>(best & 0xFF)];
  }

 private:
  std::vector<int> m_entries;
  std::vector<int> m_red;
  std::vector<int> m_green;
  std::vector<int> m_blue;
  ColourPositions m_exact;
  bool m_consistent = true;
};

// Pixel by pixel, for a picture with an entry that has no usable Map: the columns whose
// remaining pixels are skipped after such an entry are remembered. Counts the moved pixels
// per source entry; false when a pixel had no Map.
bool CarefulRemap(const SlotPalette& palette, PictureBuffer& buffer, EntryUse& used) {
  const int width = buffer.Width();
  std::vector<bool> skipped(static_cast<std::size_t>(width), false);
  bool complete = true;
  for (int r = 0; r < buffer.Height(); ++r) {
    std::uint8_t* row = buffer.MemoryRow(r);
    for (int x = 0; x < width; ++x) {
      if (skipped[static_cast<std::size_t>(x)]) continue;
      const std::uint8_t p = row[x];
      const int map = palette[p].Map;
      if (map < 0) {
        skipped[static_cast<std::size_t>(x)] = true;
        complete = false;
        continue;
      }
      if (map >= kPaletteSize) throw QorError(kErrOverflow, QStringLiteral("Overflow"));
      row[x] = static_cast<std::uint8_t>(map);
      ++used[p];
    }
  }
  return complete;
}

}  // namespace

bool BlendPalettes(Model& model, const BlendOptions& options) {
  model.Game.BlendNeeded = true;
  if (!PrepareBlend(model)) return false;
  InitFinalPalette(model);
  if (options.BestQuality) {
    if (!BlendBestQuality(model, options.Dither)) return false;
  } else {
    ColourList list;
    if (!BuildFinalPalette(model, list)) return false;

    ApplySlotPalette(model, kPreviewSlot);
    SlotPalette& finalPalette = model.FinalPalette();
    const SlotPalette& base = model.BasePalette();
    // The game's other graphics first; the working pictures add theirs.
    for (int k = 0; k < kPaletteSize; ++k) finalPalette[k].Count = base[k].Count;
    for (int i = kFirstWorking; i <= kLastWorking; ++i) {
      if (model.Buffer(i).IsEmpty()) continue;
      model.Buffer(i).Colours() = model.Buffer(kPreviewSlot).Colours();
      if (!RemapToFinalPalette(model, i)) return false;
    }
  }

  for (int s = kFirstPictureSlot; s <= kTextColoursFlag; ++s) Flag(model.Game.FromGame, s) = false;
  model.Game.BlendNeeded = false;
  return true;
}

bool PrepareBlend(Model& model) {
  CopyWorkPalettes(model);
  for (int s = kFirstPictureSlot; s <= kLastPictureSlot; ++s) {
    model.Slot(s + kWorkingOffset) = model.Slot(s);
  }

  // The game treats entry 0 as transparent and draws button lettering with entry 1.
  if (!BuildBlendPicture(model, kBackgroundWorking, model.Slot(kBackgroundSlot).CanvasColorIndex) ||
      model.Palette(kBackgroundWorking)[0].Count > 0) {
    return false;
  }
  const SlotPalette& buttons = model.Palette(kButtonsWorking);
  if (!BuildBlendPicture(model, kButtonsWorking, model.Slot(kButtonsSlot).CanvasColorIndex) ||
      buttons[0].Count > 0 || buttons[1].Count > 0) {
    return false;
  }
  for (int i = kLogoSlot + kWorkingOffset; i <= kMousepointerSlot + kWorkingOffset; ++i) {
    if (!BuildBlendPicture(model, i, 0)) return false;
  }
  // The first edition has no RizEzezi Logo.
  if (model.Buffer(kRizEzeziLogoSlot).IsEmpty()) return true;
  return BuildBlendPicture(model, kLastWorking, 0);
}

bool BuildBlendPicture(Model& model, int working, int fill) {
  const int s = working - kWorkingOffset;
  GameState& game = model.Game;
  Flag(game.SaveNeeded, s) = Flag(game.PictureChanged, s);
  if (Flag(game.SaveNeeded, s)) game.SaveNeeded[0] = true;

  const PictureSlot& slot = model.Slot(s);
  if (slot.SourceWidth != slot.CanvasWidth || slot.SourceHeight != slot.CanvasHeight) {
    SetWithAggregate(game.SaveNeeded, s);
    SetWithAggregate(game.PictureChanged, s);
    Flag(game.ReloadAllowed, s) = !Flag(game.FromGame, s);
  }

  const int width = PixelsX(slot.CanvasWidth);
  const int height = PixelsY(slot.CanvasHeight);
  PictureBuffer& buffer = model.Buffer(working);
  // A slot without a canvas has no picture to place.
  if (width < 1 || height < 1) {
    FreeDIB(model, working);
    return false;
  }
  if (buffer.Width() == width && buffer.Height() == height) {
    // The last blend's picture has the size already; every pixel is filled below, so only
    // the colour table is new. Blending again is this common, and fresh memory is not cheap.
    buffer.Colours() = CreateDIB(model, 1, 1, 8, working).Colours();
  } else {
    FreeDIB(model, working);
    buffer = CreateDIB(model, width, height, 8, working);
  }
  if (fill < 0 || fill > 255) {
    throw QorError(kErrSubscript, QStringLiteral("Subscript out of range"));
  }
  // The canvas colour around the picture; pixels the picture covers are written once.
  const PictureSlot& placed = model.Slot(working);
  if (!FillAndCopy(buffer, static_cast<std::uint8_t>(fill), PixelsX(placed.TargetLeft),
                   PixelsY(placed.TargetTop), model.Buffer(s), PixelsX(placed.SourceLeft),
                   PixelsY(placed.SourceTop), PixelsX(placed.SourceWidth),
                   PixelsY(placed.SourceHeight))) {
    return false;
  }
  RemapDIB(model, working);

  SlotPalette& palette = model.Palette(working);
  if (working == kBackgroundWorking) {
    EvacuateEntry(model, working, 0, 0);
  } else if (working == kButtonsWorking) {
    EvacuateEntry(model, working, 0, 1);
    EvacuateEntry(model, working, 1, 1);
  } else {
    return true;
  }
  // Only an evacuation moves pixels; without one a second pass would count the same again.
  if (palette[0].Remap != 0 || palette[1].Remap != 1) RemapDIB(model, working);
  return true;
}

void CopyWorkPalettes(Model& model) {
  const SlotPalette& base = model.BasePalette();
  for (int s = kFirstPictureSlot; s <= kLastPictureSlot; ++s) {
    SlotPalette& work = model.Palette(s + kWorkingOffset);
    work = model.Palette(s);
    for (int j = 0; j < kPaletteSize; ++j) {
      ColourEntry& entry = work[j];
      if (entry.Map > 0) {
        CopyColour(entry, base[entry.Map]);
        entry.Map = -1;
      }
      entry.Remap = static_cast<std::uint8_t>(j);
    }
  }
}

void InitFinalPalette(Model& model) {
  SlotPalette& finalPalette = model.FinalPalette();
  const SlotPalette& base = model.BasePalette();
  for (int k = 0; k < kPaletteSize; ++k) {
    ColourEntry& entry = finalPalette[k];
    entry = ColourEntry{};
    entry.Remap = static_cast<std::uint8_t>(k);
    entry.Map = -1;
    entry.State = EntryFree;
    const ColourEntry& gameEntry = base[k];
    if (gameEntry.Count > 0 || gameEntry.State != EntryFree) {
      CopyColour(entry, gameEntry);
      entry.Count = gameEntry.Count;
      entry.State = gameEntry.State;
    }
  }

  SlotPalette& buttons = model.Palette(kButtonsWorking);
  for (int k = 0; k < kPaletteSize; ++k) {
    if (buttons[k].Count > 0) buttons[k].Map = static_cast<std::int16_t>(k);
  }

  // Pictures that are still the game's own keep their entries. A shade entry keeps the base
  // palette's colour: the lettering entries among them hold the button text colours, which
  // may have been chosen after the picture was read.
  for (int s = kFirstPictureSlot; s <= kLastPictureSlot; ++s) {
    if (Flag(model.Game.PictureChanged, s)) continue;
    const SlotPalette& palette = model.Palette(s);
    for (int k = 0; k < kPaletteSize; ++k) {
      if (palette[k].Count <= 0) continue;
      if (base[k].State != EntryShade) CopyColour(finalPalette[k], palette[k]);
      finalPalette[k].Count += palette[k].Count;
    }
  }
}

bool BuildFinalPalette(Model& model, ColourList& list) {
  BuildColourList(model, list);
  SlotPalette& finalPalette = model.FinalPalette();
  const int last = static_cast<int>(list.size()) - 1;

  // Most used colours first in every pass. The exact and the nearest pass leave the colours
  // of the final palette as they are, so each searches one snapshot of it.
  EntrySearch exact(finalPalette, EntryReserved, 1);
  for (int i = last; i >= 0; --i) {
    ColourListItem& item = list[static_cast<std::size_t>(i)];
    if (item.Index >= 0) continue;
    const int entry = exact.Find(item.Colour, 0);
    item.Index = static_cast<std::int16_t>(entry);
    if (entry >= 0) finalPalette[entry].Count = item.Count;
  }
  int freeFrom = 0;
  for (int i = last; i >= 0; --i) {
    ColourListItem& item = list[static_cast<std::size_t>(i)];
    if (item.Index >= 0) continue;
    // Taken entries stay taken, so the next free one lies after the last.
    const int entry = FindFreeEntry(finalPalette, freeFrom);
    if (entry < 0) break;
    freeFrom = entry;
    item.Index = static_cast<std::int16_t>(entry);
    ColourEntry& taken = finalPalette[entry];
    taken.Red = RedOf(item.Colour);
    taken.Green = GreenOf(item.Colour);
    taken.Blue = BlueOf(item.Colour);
    taken.Colour = item.Colour;
    taken.Count = item.Count;
  }
  EntrySearch nearest(finalPalette, EntryReserved, 1);
  for (int i = last; i >= 0; --i) {
    ColourListItem& item = list[static_cast<std::size_t>(i)];
    if (item.Index >= 0) continue;
    item.Index = static_cast<std::int16_t>(nearest.Find(item.Colour, 255));
  }
  for (const ColourListItem& item : list) {
    if (item.Index < 0) return false;
  }

  const ListPositions positions(list);
  for (const int p : kMappedPalettes) {
    SlotPalette& palette = model.Palette(p);
    palette[0].Map = 0;
    for (int j = 1; j < kPaletteSize; ++j) {
      ColourEntry& entry = palette[j];
      if (entry.State != EntryFree) {
        entry.Map = static_cast<std::int16_t>(j);
      } else if (entry.Count > 0) {
        const int position = positions.Find(entry.Colour);
        if (position < 0) return false;
        entry.Map = list[static_cast<std::size_t>(position)].Index;
      }
    }
  }

  for (int p = kFirstWorking; p <= kLastWorking; ++p) {
    for (const ColourEntry& entry : model.Palette(p).Entries) {
      if (entry.Count > 0 && entry.Map < 0) return false;
    }
  }
  const SlotPalette& background = model.Palette(kBackgroundWorking);
  const SlotPalette& buttons = model.Palette(kButtonsWorking);
  if (background[0].Count > 0 && background[0].Map == 0) return false;
  if (buttons[0].Count > 0 && buttons[0].Map == 0) return false;
  if (buttons[1].Count > 0 && buttons[1].Map == 1) return false;
  return true;
}

void BuildColourList(const Model& model, ColourList& list) {
  list.assign(kColourListSize, ColourListItem{kUnfilledColour, 0, 0});
  ListPositions positions(list);
  int filled = 0;
  for (const int p : kCollectedPalettes) {
    const SlotPalette& palette = model.Palettes[static_cast<std::size_t>(p)];
    for (int j = 1; j < kPaletteSize; ++j) {
      const ColourEntry& entry = palette[j];
      if (entry.State != EntryFree || entry.Count <= 0) continue;
      const int position = positions.Find(entry.Colour);
      if (position >= 0) {
        list[static_cast<std::size_t>(position)].Count += entry.Count;
      } else {
        list[static_cast<std::size_t>(filled)] = ColourListItem{entry.Colour, entry.Count, -1};
        positions.Filled(filled, entry.Colour);
        ++filled;
      }
    }
  }
  if (filled < 2) return;
  list.resize(static_cast<std::size_t>(filled));
  SortColourList(list, 0, filled - 1);
}

void SortColourList(ColourList& list, int low, int high) {
  if (low >= high) return;
  const auto at = [&list](int i) -> ColourListItem& { return list[static_cast<std::size_t>(i)]; };
  const std::int32_t pivot = at((low + high) / 2).Count;
  int a = low;
  int b = high;
  while (a <= b) {
    while (a < high && at(a).Count < pivot) ++a;
    while (b > low && at(b).Count > pivot) --b;
    if (a > b) break;
    std::swap(at(a), at(b));
    ++a;
    --b;
  }
  if (low < b) SortColourList(list, low, b);
  if (a < high) SortColourList(list, a, high);
}

int FindListColour(const ColourList& list, PackedColour colour) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].Colour == colour) return static_cast<int>(i);
  }
  return -1;
}

bool RemapToFinalPalette(Model& model, int working) {
  const SlotPalette& palette = model.Palette(working);
  PictureBuffer& buffer = model.Buffer(working);

  // The picture was counted when it was built, so the count is usually at hand.
  const EntryUse use = buffer.CountEntries();
  std::array<std::uint8_t, kPaletteSize> moves{};
  bool plain = true;
  for (int k = 0; k < kPaletteSize; ++k) {
    const int map = palette[k].Map;
    const bool usable = map >= 0 && map < kPaletteSize;
    moves[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(usable ? map : k);
    if (!usable && use[static_cast<std::size_t>(k)] > 0) plain = false;
  }
  EntryUse used{};
  bool complete = true;
  if (plain) {
    TranslatePixels(buffer, moves);
    used = use;
  } else {
    complete = CarefulRemap(palette, buffer, used);
  }

  EntryUse byFinalEntry{};
  bool moved = false;
  for (int k = 0; k < kPaletteSize; ++k) {
    const std::int64_t n = used[static_cast<std::size_t>(k)];
    if (n == 0) continue;
    const int target = palette[k].Map;
    if (target != k) moved = true;
    byFinalEntry[static_cast<std::size_t>(target)] += n;
  }
  CountFinalEntries(model, working, byFinalEntry, moved);
  return complete;
}

void CountFinalEntries(Model& model, int working, const EntryUse& byFinalEntry, bool moved) {
  SlotPalette& palette = model.Palette(working);
  SlotPalette& finalPalette = model.FinalPalette();
  // From here the working palette counts by final entry numbers.
  for (ColourEntry& entry : palette.Entries) entry.Count = 0;
  for (int k = 0; k < kPaletteSize; ++k) {
    const auto n = static_cast<std::int32_t>(byFinalEntry[static_cast<std::size_t>(k)]);
    palette[k].Count += n;
    finalPalette[k].Count += n;
  }
  if (moved) SetWithAggregate(model.Game.SaveNeeded, working - kWorkingOffset);

  ColourTable& table = model.Buffer(working).Colours();
  for (int k = 0; k < kPaletteSize; ++k) {
    const ColourEntry& entry = finalPalette[k];
    table[static_cast<std::size_t>(k)] = RgbQuad{entry.Blue, entry.Green, entry.Red, 0};
  }
}

}  // namespace qor
