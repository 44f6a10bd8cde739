/*
 * Writes a complete made-up game folder for one of two editions: palettes, sprite containers, a
 * font and executable files. A layout is built first, giving each palette entry its colour and
 * naming the ramps to shade with. The pictures are then drawn as entry numbers on a canvas, so
 * their colours come solely from that layout's palette. One seeded generator is passed through the
 * pictures of a container in order, so changing how many numbers one picture draws also changes
 * those after it. Absent entries are mixed in last, and the result goes to the container writer.
 */
#include "samplegen/SampleGame.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/PaletteTables.h"
#include "model/GameState.h"
#include "platform/GamePath.h"

namespace qor::samplegen {
namespace {

// ---------------------------------------------------------------------------------------------
// Palette layout

// Consecutive palette entries holding a colour gradient, so a picture can shade a surface by
// stepping through entry numbers.
struct Ramp {
  // The dark end; both ends belong to the ramp. A ramp with first equal to last paints one flat
  // entry, which shadows and single-colour shapes rely on.
  int first = 0;
  int last = 0;

  // The entry at pos of steps, from the first end (0) to the last (steps).
  int At(int pos, int steps) const {
    // Guards the division below, for example for a gradient one row high.
    if (steps <= 0) return first;
    pos = std::clamp(pos, 0, steps);
    // Half of steps is added so that the division rounds to the nearest entry. For the sky ramp 10
    // to 25, position 3 of 6 gives 10 + (45 + 3) / 6 = 18.
    return first + (pos * (last - first) + steps / 2) / steps;
  }
  int Dark() const { return first; }
  int Light() const { return last; }
};

// The colours of a ramp's two ends; MakeLayout mixes the ones between.
struct RampColours {
  Ramp ramp;
  PackedColour from;
  PackedColour to;
};

// An entry given the colour of an earlier free entry, which preparing the game folds into it.
struct Twin {
  int entry;
  int original;
};

// The ramps both editions have, in entries that are free in both.
constexpr RampColours kCommonRamps[] = {
    {{10, 25}, PackColour(20, 30, 90), PackColour(170, 210, 250)},   // sky
    {{26, 41}, PackColour(10, 50, 15), PackColour(150, 220, 110)},   // grass
    {{42, 52}, PackColour(50, 30, 15), PackColour(200, 160, 110)},   // earth
    {{54, 69}, PackColour(110, 10, 5), PackColour(255, 230, 90)},    // fire
    {{71, 86}, PackColour(35, 10, 60), PackColour(220, 170, 240)},   // violet
    {{87, 102}, PackColour(40, 42, 48), PackColour(210, 212, 215)},  // stone
    {{103, 118}, PackColour(5, 40, 60), PackColour(120, 230, 220)},  // sea
    {{119, 127}, PackColour(90, 60, 5), PackColour(250, 215, 90)},   // gold
};

// Each edition's ramps and twins must fill exactly the entries that the common ramps and the
// fixed, reserved and shade tables leave open. MakeLayout throws on a gap or an overlap, so a
// change here usually needs a matching one elsewhere.
constexpr RampColours kOrnRamps[] = {
    {{128, 143}, PackColour(60, 15, 30), PackColour(250, 190, 210)},   // rose
    {{144, 159}, PackColour(80, 30, 0), PackColour(255, 190, 100)},    // orange
    {{160, 175}, PackColour(40, 45, 10), PackColour(210, 215, 140)},   // olive
    {{176, 191}, PackColour(30, 60, 110), PackColour(225, 240, 255)},  // ice
    {{192, 207}, PackColour(90, 70, 40), PackColour(245, 230, 190)},   // sand
};
constexpr Twin kOrnTwins[] = {{240, 12}, {241, 30}, {242, 47}, {243, 60}, {244, 95}, {245, 110}};

constexpr RampColours kZarRamps[] = {
    {{226, 230}, PackColour(150, 60, 90), PackColour(240, 170, 200)},  // rose
    {{235, 241}, PackColour(80, 30, 0), PackColour(255, 190, 100)},    // orange
};
// Entries 53 and 70 are the single gaps between common ramps. They are twins in this edition
// alone; in the other one they have to come from the fixed, reserved or shade tables.
constexpr Twin kZarTwins[] = {{53, 40},  {70, 80},  {216, 12},  {217, 30},  {218, 47},
                              {219, 60}, {242, 95}, {243, 110}, {244, 122}, {245, 228}};

// Where each kind of colour sits in one edition's palette, and the ramps pictures draw with.
struct Layout {
  // Copies of the first eight elements of ramps, so shortening that list does not affect drawing
  // by name.
  Ramp sky, grass, earth, fire, violet, stone, sea, gold;
  std::vector<RampColours> ramps;  // the common ones first
  std::vector<Twin> twins;
  // Entry numbers in the order of the edition's reserved table.
  std::vector<int> reserved;
  std::vector<int> shades;  // from dark to light
  PaletteColours colours{};
};

// A plain channel sum, used just to put the shades in order.
int Brightness(PackedColour colour) { return RedOf(colour) + GreenOf(colour) + BlueOf(colour); }

// Blends each channel separately with the same half-step rounding as Ramp::At. Sky entry 15 is
// position 5 of 15, so its red is 20 + (150 * 5 + 7) / 15 = 70. steps must not be zero, which
// holds as long as a ramp in the tables has at least two entries.
PackedColour Mix(PackedColour from, PackedColour to, int pos, int steps) {
  const auto channel = [&](int a, int b) { return a + ((b - a) * pos + steps / 2) / steps; };
  return PackColour(channel(RedOf(from), RedOf(to)), channel(GreenOf(from), GreenOf(to)),
                    channel(BlueOf(from), BlueOf(to)));
}

// Claims the palette entries group by group, then checks that none is left over. An unknown
// edition gives a runtime_error, while a mistake in the tables gives a logic_error.
Layout MakeLayout(const QString& edition) {
  const bool orn = edition == QLatin1String("ORN");
  if (!orn && edition != QLatin1String("ZAR")) {
    throw std::runtime_error(("unknown edition " + edition).toStdString());
  }
  Layout layout;
  layout.ramps.assign(std::begin(kCommonRamps), std::end(kCommonRamps));
  if (orn) {
    layout.ramps.insert(layout.ramps.end(), std::begin(kOrnRamps), std::end(kOrnRamps));
    layout.twins.assign(std::begin(kOrnTwins), std::end(kOrnTwins));
  } else {
    layout.ramps.insert(layout.ramps.end(), std::begin(kZarRamps), std::end(kZarRamps));
    layout.twins.assign(std::begin(kZarTwins), std::end(kZarTwins));
  }
  // These indexes follow the order of kCommonRamps; reordering that table would swap the colours
  // of the pictures.
  layout.sky = kCommonRamps[0].ramp;
  layout.grass = kCommonRamps[1].ramp;
  layout.earth = kCommonRamps[2].ramp;
  layout.fire = kCommonRamps[3].ramp;
  layout.violet = kCommonRamps[4].ramp;
  layout.stone = kCommonRamps[5].ramp;
  layout.sea = kCommonRamps[6].ramp;
  layout.gold = kCommonRamps[7].ramp;

  // Every entry gets its colour exactly once; an overlap would be a mistake in the tables.
  std::array<bool, kPaletteSize> assigned{};
  const auto assign = [&](int entry, PackedColour colour) {
    // The checked access comes first, so an entry number outside the palette throws before the
    // unchecked writes below.
    if (assigned.at(static_cast<std::size_t>(entry))) {
      throw std::logic_error("palette entry " + std::to_string(entry) + " assigned twice");
    }
    assigned[static_cast<std::size_t>(entry)] = true;
    layout.colours[static_cast<std::size_t>(entry)] = colour;
  };
  for (const PaletteColour& fixed : FixedEntries()) assign(fixed.Entry, fixed.Colour);
  for (const PaletteColour& reserved : ReservedEntries(edition)) {
    assign(reserved.Entry, reserved.Colour);
    layout.reserved.push_back(reserved.Entry);
  }
  std::vector<PaletteColour> shades(ShadeEntries(edition).begin(), ShadeEntries(edition).end());
  for (const PaletteColour& shade : shades) assign(shade.Entry, shade.Colour);
  // Stable, so shades of equal brightness keep their table order and the result does not depend on
  // the library's sort.
  std::stable_sort(shades.begin(), shades.end(), [](const auto& a, const auto& b) {
    return Brightness(a.Colour) < Brightness(b.Colour);
  });
  for (const PaletteColour& shade : shades) layout.shades.push_back(shade.Entry);
  for (const RampColours& ramp : layout.ramps) {
    const int steps = ramp.ramp.last - ramp.ramp.first;
    for (int i = 0; i <= steps; ++i) {
      assign(ramp.ramp.first + i, Mix(ramp.from, ramp.to, i, steps));
    }
  }
  // Twins come last because they copy a colour from the layout; before the ramps are assigned, the
  // original would still hold its default colour.
  for (const Twin& twin : layout.twins) {
    assign(twin.entry, layout.colours.at(static_cast<std::size_t>(twin.original)));
  }
  // With the overlap check in assign, this proves that the tables cover the palette exactly.
  if (std::find(assigned.begin(), assigned.end(), false) != assigned.end()) {
    throw std::logic_error("palette entry left without a colour");
  }
  return layout;
}

// ---------------------------------------------------------------------------------------------
// Drawing in entry numbers

// SplitMix64: the same numbers on every platform and compiler.
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : m_state(seed) {}
  // The state moves on by a constant and a copy of it is scrambled, so the sequence depends on
  // nothing but the seed.
  std::uint64_t Next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // A number from low to high, both included.
  int Between(int low, int high) {
    // Between(8, 12) is 8 plus a remainder from 0 to 4. low must not be above high: one above
    // would make the divisor zero.
    return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
  }

 private:
  std::uint64_t m_state;
};

// A picture of palette entry numbers, top row first. Entry 0, the default fill, counts as undrawn:
// Outline looks for it, and pictures with a transparent background leave it in place.
struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  Canvas(int w, int h, int fill = 0)
      : width(w),
        height(h),
        pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
               static_cast<std::uint8_t>(fill)) {}

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::size_t Offset(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
  }
  void Set(int x, int y, int entry) {
    // Clipping here lets the shape functions run over the edges without checks of their own.
    if (Inside(x, y)) pixels[Offset(x, y)] = static_cast<std::uint8_t>(entry);
  }
  int At(int x, int y) const { return Inside(x, y) ? pixels[Offset(x, y)] : 0; }
};

// The root rounded down, so 10 gives 3. It counts up in whole numbers, avoiding floating point,
// and takes as many steps as the root is large, which suits the small radii it is used for.
int IntSqrt(int value) {
  int root = 0;
  while ((root + 1) * (root + 1) <= value) ++root;
  return root;
}

// A width or height of zero or less draws nothing.
void FillRect(Canvas& canvas, int x, int y, int w, int h, int entry) {
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) canvas.Set(col, row, entry);
  }
}

void VerticalGradient(Canvas& canvas, int x, int y, int w, int h, const Ramp& ramp, bool lightTop) {
  for (int row = 0; row < h; ++row) {
    // The last row is h - 1, so both ends of the ramp are reached. A height of 1 gives zero steps
    // and therefore the dark end.
    const int pos = lightTop ? h - 1 - row : row;
    const int entry = ramp.At(pos, h - 1);
    for (int col = x; col < x + w; ++col) canvas.Set(col, y + row, entry);
  }
}

// Light down the middle, dark at both sides, like a round column.
void Cylinder(Canvas& canvas, int x, int y, int w, int h, const Ramp& ramp) {
  const int half = std::max(1, w / 2);
  for (int col = 0; col < w; ++col) {
    // With w = 50, half is 25: column 0 gets the darkest entry, column 25 the lightest, and column
    // 49 is one step above the darkest.
    const int entry = ramp.At(half - std::abs(col - half), half);
    for (int row = y; row < y + h; ++row) canvas.Set(x + col, row, entry);
  }
}

void DiagonalGradient(Canvas& canvas, const Ramp& ramp) {
  // The largest x + y in the picture, so the top left corner gets the first entry and the bottom
  // right corner the last.
  const int steps = std::max(1, canvas.width + canvas.height - 2);
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) canvas.Set(x, y, ramp.At(x + y, steps));
  }
}

// A ball: light in the centre, dark at the rim.
void Disc(Canvas& canvas, int cx, int cy, int r, const Ramp& ramp) {
  for (int y = cy - r; y <= cy + r; ++y) {
    for (int x = cx - r; x <= cx + r; ++x) {
      const int squared = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      if (squared > r * r) continue;
      // A point 3 across and 4 down from the centre has a squared distance of 25, so with r = 9 it
      // is shaded at 9 - 5 = 4 of 9.
      canvas.Set(x, y, ramp.At(r - IntSqrt(squared), r));
    }
  }
}

// Like Disc, but with the distance counted along rows and columns, which turns the circle into a
// square on its corner. With r = 3 the centre gets the lightest entry and the four tips the
// darkest.
void Diamond(Canvas& canvas, int cx, int cy, int r, const Ramp& ramp) {
  for (int y = cy - r; y <= cy + r; ++y) {
    for (int x = cx - r; x <= cx + r; ++x) {
      const int distance = std::abs(x - cx) + std::abs(y - cy);
      if (distance <= r) canvas.Set(x, y, ramp.At(r - distance, r));
    }
  }
}

void Frame(Canvas& canvas, int x, int y, int w, int h, int thickness, int entry) {
  FillRect(canvas, x, y, w, thickness, entry);
  FillRect(canvas, x, y + h - thickness, w, thickness, entry);
  FillRect(canvas, x, y, thickness, h, entry);
  FillRect(canvas, x + w - thickness, y, thickness, h, entry);
}

// Rings the drawn shapes on a transparent picture with one entry, so they stand out on any
// background.
void Outline(Canvas& canvas, int entry) {
  // The ring is collected first and painted after the scan. Painted at once, its pixels would
  // count as drawn and the ring would keep growing to the right and downwards.
  std::vector<std::pair<int, int>> ring;
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      if (canvas.At(x, y) != 0) continue;
      // Diagonal neighbours do not count, so the ring stays one pixel thin and open at outer
      // corners. A shape touching the picture's edge gets no ring on that side.
      const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& n : neighbours) {
        if (canvas.Inside(n[0], n[1]) && canvas.At(n[0], n[1]) != 0) {
          ring.emplace_back(x, y);
          break;
        }
      }
    }
  }
  for (const auto& [x, y] : ring) canvas.Set(x, y, entry);
}

// 5 x 7 glyphs, one byte per row, bit 4 the leftmost column.
struct Glyph {
  char c;
  std::uint8_t rows[7];
};

// Capitals, digits, hyphen and full stop only; lower-case letters come out blank, so labels have
// to be in capitals. FontStub writes the table in this order.
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
};

const Glyph* FindGlyph(char c) {
  for (const Glyph& glyph : kGlyphs) {
    if (glyph.c == c) return &glyph;
  }
  return nullptr;  // a blank
}

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// A character takes six columns, and the gap after the last one is taken off: "QOR" at scale 14 is
// 3 * 6 * 14 - 14 = 238 pixels. Empty text would give a negative width.
int TextWidth(std::string_view text, int scale) {
  return static_cast<int>(text.size()) * (kGlyphWidth + 1) * scale - scale;
}
int TextHeight(int scale) { return kGlyphHeight * scale; }

void DrawGlyphs(Canvas& canvas, int x, int y, std::string_view text, int scale, const Ramp& fill) {
  const int steps = TextHeight(scale) - 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph* glyph = FindGlyph(text[i]);
    // Characters without a glyph are skipped but still take up their cell, which is how spaces
    // work.
    if (glyph == nullptr) continue;
    const int left = x + static_cast<int>(i) * (kGlyphWidth + 1) * scale;
    for (int gy = 0; gy < kGlyphHeight; ++gy) {
      for (int gx = 0; gx < kGlyphWidth; ++gx) {
        // Shifting 0x10 right by the column picks its bit, so a row of 0x10 sets just the leftmost
        // column.
        if ((glyph->rows[gy] & (0x10 >> gx)) == 0) continue;
        for (int sy = 0; sy < scale; ++sy) {
          // The row within the enlarged letter, not the glyph row, picks the entry, so the shading
          // runs smoothly across big blocks. At scale 2 the rows go from 0 to 13.
          const int row = gy * scale + sy;
          const int entry = fill.At(steps - row, steps);  // light at the top
          for (int sx = 0; sx < scale; ++sx) canvas.Set(left + gx * scale + sx, y + row, entry);
        }
      }
    }
  }
}

// Lettering with a drop shadow in one entry, lit from above.
void Text(Canvas& canvas, int x, int y, std::string_view text, int scale, const Ramp& fill,
          int shadow) {
  // Half the scale but at least one pixel, so the shadow still shows at scale 1; at 14 it is 7.
  // The shadow is drawn first so that the lettering covers it.
  const int offset = std::max(1, scale / 2);
  DrawGlyphs(canvas, x + offset, y + offset, text, scale, Ramp{shadow, shadow});
  DrawGlyphs(canvas, x, y, text, scale, fill);
}

// ---------------------------------------------------------------------------------------------
// The pictures

ContainerEntry Entry(Canvas&& canvas, int value1, int value2) {
  ContainerEntry entry;
  entry.width = canvas.width;
  entry.height = canvas.height;
  entry.value1 = value1;
  entry.value2 = value2;
  // Takes the pixels without copying them, so the canvas must not be drawn on afterwards. present
  // keeps its default of true.
  entry.pixels = std::move(canvas.pixels);
  return entry;
}

ContainerEntry MousePointer(const Layout& layout) {
  Canvas canvas(kSamplePointerSize, kSamplePointerSize);
  // The head has a straight left side and widens by two pixels every three rows, from 1 pixel in
  // row 1 to 15 in row 22. Starting at row and column 1 leaves room for the outline.
  for (int y = 1; y <= 22; ++y) {
    for (int x = 1; x - 1 <= (y - 1) * 2 / 3; ++x) {
      canvas.Set(x, y, layout.gold.At(22 - y, 21));
    }
  }
  // The tail is five pixels wide and moves right by one every two rows, from column 5 in row 15 to
  // column 12 in row 29.
  for (int y = 15; y <= 29; ++y) {
    const int left = 5 + (y - 15) / 2;
    for (int x = left; x <= left + 4; ++x) canvas.Set(x, y, layout.gold.At(29 - y, 20));
  }
  Outline(canvas, layout.stone.Dark());
  return Entry(std::move(canvas), 1, 1);  // the hotspot is the arrow's tip
}

// Height above the base line of a row of rounded hills.
int HillHeight(const std::vector<std::array<int, 3>>& hills, int x) {
  int height = 0;
  for (const auto& [centre, peak, halfWidth] : hills) {
    const long long dx = x - centre;
    // A parabola with its peak at the centre that reaches zero at halfWidth. For a peak of 60 and
    // a half width of 80, a point 40 away is 60 - 1600 * 60 / 6400 = 45 high. The wide type leaves
    // room for the product.
    const long long h = peak - dx * dx * peak / (static_cast<long long>(halfWidth) * halfWidth);
    // Overlapping hills take the higher one rather than adding up, and places beyond a hill's foot
    // count as zero.
    height = std::max(height, static_cast<int>(std::max(0LL, h)));
  }
  return height;
}

std::vector<std::array<int, 3>> Hills(Generator& random, int count, int width, int lowPeak,
                                      int highPeak) {
  std::vector<std::array<int, 3>> hills;
  for (int i = 0; i < count; ++i) {
    // Braces evaluate their items from left to right, so a hill draws its centre, peak and half
    // width in that order. width must be at least 8, or the half width could be zero and
    // HillHeight would divide by it.
    hills.push_back({random.Between(0, width), random.Between(lowPeak, highPeak),
                     random.Between(width / 8, width / 4)});
  }
  return hills;
}

ContainerEntry Background(const Layout& layout, const QString& edition, int w, int h,
                          Generator& random) {
  // Painted from back to front: sky, far hills, ground, near hills, road, towers, title. Each
  // layer covers part of the ones before it, so the order of the steps matters.
  Canvas canvas(w, h, layout.sky.Dark());
  const int horizon = h * 3 / 5;
  VerticalGradient(canvas, 0, 0, w, horizon, layout.sky, false);
  for (int i = 0; i < 14; ++i) {
    Diamond(canvas, random.Between(8, w - 8), random.Between(8, horizon / 2), 3, layout.gold);
  }
  Disc(canvas, w * 4 / 5, h / 5, h / 12, layout.fire);

  const auto farHills = Hills(random, 6, w, h / 12, h / 5);
  for (int x = 0; x < w; ++x) {
    for (int y = horizon - HillHeight(farHills, x); y < horizon; ++y) {
      // Shaded by height above the horizon. h / 5 is the highest peak that Hills can return here,
      // so all far hills share one scale and just the tallest come near the light end.
      canvas.Set(x, y, layout.violet.At(horizon - y, h / 5));
    }
  }
  VerticalGradient(canvas, 0, horizon, w, h - horizon, layout.earth, true);

  // The near hills stand a tenth of the height below the horizon, at row 420 of 600, which puts
  // them in front of the ground.
  const int base = horizon + h / 10;
  const auto nearHills = Hills(random, 5, w, h / 20, h / 8);
  for (int x = 0; x < w; ++x) {
    for (int y = base - HillHeight(nearHills, x); y < base; ++y) {
      canvas.Set(x, y, layout.grass.At(base - y, h / 8));
    }
  }
  for (int y = base; y < h; ++y) {
    // The road's half width grows from 4 pixels at the base to about a fifth of the picture's
    // width: at 800 x 600 the last row has 4 + 179 * 800 / 900 = 163.
    const int half = 4 + (y - base) * w / (5 * (h - base));
    for (int x = w / 2 - half; x <= w / 2 + half; ++x) {
      canvas.Set(x, y, layout.stone.At(y - base, h - base));
    }
  }

  // Two towers flanking the road, with battlements and a window.
  const int towerWidth = w / 14;
  const int towerTop = horizon - h / 4;
  // The second position mirrors the first: with a width of 800 and towers 57 wide they start at
  // 100 and 643.
  for (const int left : {w / 8, w - w / 8 - towerWidth}) {
    Cylinder(canvas, left, towerTop, towerWidth, base - towerTop, layout.stone);
    const int merlon = std::max(4, towerWidth / 5);
    // Battlements and gaps are equally wide, and one is drawn only if it fits whole. A tower 57
    // wide has 11-pixel ones at offsets 0, 22 and 44.
    for (int x = left; x + merlon <= left + towerWidth; x += 2 * merlon) {
      Cylinder(canvas, x, towerTop - merlon, merlon, merlon, layout.stone);
    }
    FillRect(canvas, left + towerWidth / 3, towerTop + h / 20, towerWidth / 3, h / 15,
             layout.stone.Dark());
  }

  // Gives 4 at a width of 800 and 5 at 1024. The minimum of 2 keeps the subtitle, drawn at half
  // the scale, from shrinking to nothing.
  const int scale = std::max(2, w / 200);
  const std::string title = "QOR SAMPLE GAME";
  const int titleTop = h / 14;
  Text(canvas, (w - TextWidth(title, scale)) / 2, titleTop, title, scale, layout.gold,
       layout.earth.Dark());
  const std::string subtitle =
      edition.toStdString() + " " + std::to_string(w) + "X" + std::to_string(h);
  Text(canvas, (w - TextWidth(subtitle, scale / 2)) / 2, titleTop + TextHeight(scale) + scale * 3,
       subtitle, scale / 2, layout.stone, layout.earth.Dark());
  return Entry(std::move(canvas), 0, 0);
}

// Four button faces drawn in the shade ramp only: normal, lit, pressed and disabled.
ContainerEntry ButtonTexture(const Layout& layout) {
  const std::vector<int>& shades = layout.shades;
  const int n = static_cast<int>(shades.size());
  // Clamping lets the grain and the bevel step past either end of the ramp. It needs at least one
  // shade.
  const auto shade = [&](int index) {
    return shades[static_cast<std::size_t>(std::clamp(index, 0, n - 1))];
  };
  // Faces are 34 rows high and start 35 rows apart, so a row of this darkest shade stays visible
  // between them.
  Canvas canvas(kSampleButtonsWidth, kSampleButtonsHeight, shade(0));
  struct Face {
    int top, bottom;  // body shade at the top and bottom row, in hundredths of the ramp
    bool sunken;
    int bevel;  // contrast of the edges, in ramp steps
  };
  constexpr Face kFaces[] = {
      {60, 30, false, 8}, {85, 50, false, 8}, {25, 45, true, 8}, {45, 40, false, 2}};
  constexpr int kFaceHeight = 34;
  constexpr int kFacePitch = 35;
  for (int f = 0; f < 4; ++f) {
    const Face& face = kFaces[f];
    const int top = f * kFacePitch;
    for (int row = 0; row < kFaceHeight; ++row) {
      // Goes from the top shade to the bottom shade over the face. With 20 shades the first face
      // starts at 20 * 60 / 100 = 12 and ends at (1200 - 600) / 100 = 6. Dividing by 100 last
      // keeps the fractions until then.
      const int body =
          (n * face.top + (n * (face.bottom - face.top)) * row / (kFaceHeight - 1)) / 100;
      for (int x = 0; x < kSampleButtonsWidth; ++x) {
        int index = body + (((x + row) / 6) % 2);  // a faint diagonal grain
        const bool litEdge = row < 2 || x < 2;
        const bool shadowEdge = row >= kFaceHeight - 2 || x >= kSampleButtonsWidth - 2;
        if (litEdge || shadowEdge) {
          // A raised face has light top and left edges and dark bottom and right ones; a sunken
          // face swaps them. The two corners where a lit edge meets a shadow edge are dark in both
          // cases.
          const bool light = litEdge != face.sunken && !(litEdge && shadowEdge);
          index = body + (light ? face.bevel : -face.bevel);
        }
        canvas.Set(x, top + row, shade(index));
      }
    }
  }
  return Entry(std::move(canvas), 0, 0);
}

ContainerEntry Logo(const Layout& layout) {
  Canvas canvas(kSampleLogoWidth, kSampleLogoHeight);
  const int scale = 14;
  const std::string text = "QOR";
  // Raised by 3 pixels because the drop shadow reaches 7 pixels below the letters, so letters and
  // shadow together sit about in the middle.
  Text(canvas, (kSampleLogoWidth - TextWidth(text, scale)) / 2,
       (kSampleLogoHeight - TextHeight(scale)) / 2 - scale / 4, text, scale, layout.gold,
       layout.earth.Dark());
  Diamond(canvas, 20, kSampleLogoHeight / 2, 16, layout.fire);
  // Width minus 21 leaves the same 20 pixels to the right edge as the other diamond has to the
  // left one.
  Diamond(canvas, kSampleLogoWidth - 21, kSampleLogoHeight / 2, 16, layout.fire);
  // Has to come last, so that the ring goes round the lettering, its shadow and the diamonds
  // together.
  Outline(canvas, layout.earth.Dark());
  return Entry(std::move(canvas), kSampleLogoWidth / 2, 0);
}

ContainerEntry Decoration(const Layout& layout, bool left) {
  const Ramp& column = left ? layout.stone : layout.violet;
  const Ramp& ornament = left ? layout.grass : layout.sea;
  const int w = kSampleDecorationWidth;
  const int h = kSampleDecorationHeight;
  Canvas canvas(w, h);
  Cylinder(canvas, 25, 30, 50, h - 60, column);
  // Four grooves one pixel wide, two entries above the dark end of the column's ramp.
  for (const int x : {35, 45, 55, 65}) FillRect(canvas, x, 40, 1, h - 80, column.At(2, 15));
  // The two blocks are drawn over the ends of the column region, light on their outer sides: the
  // top one at its top, the bottom one at its bottom.
  VerticalGradient(canvas, 10, 0, w - 20, 30, column, true);
  VerticalGradient(canvas, 10, h - 30, w - 20, 30, column, false);
  for (int k = 0; k < 8; ++k) {
    // Comparing with left mirrors the pattern: the first ball is at x = 25 in the left picture and
    // at 74 in the right one, then they alternate. Both are edge columns of the shaft, which spans
    // 25 to 74.
    Disc(canvas, (k % 2 == 0) == left ? 25 : 74, 60 + 40 * k, 9, ornament);
  }
  const std::string label = left ? "L" : "R";
  Text(canvas, (w - TextWidth(label, 3)) / 2, 4, label, 3, layout.gold, layout.earth.Dark());
  return Entry(std::move(canvas), left ? 0 : w, h / 2);
}

ContainerEntry NetGamesLogo(const Layout& layout) {
  Canvas canvas(kSampleNetLogoWidth, kSampleNetLogoHeight);
  const int r = 36;
  Disc(canvas, 40, 40, r, layout.sea);
  for (int y = 40 - r; y <= 40 + r; ++y) {
    for (int x = 40 - r; x <= 40 + r; ++x) {
      const bool onGlobe = (x - 40) * (x - 40) + (y - 40) * (y - 40) <= r * r;
      // Lines fall on rows 4, 22, 40, 58 and 76, plus one down the middle. The circle test cuts
      // them off at the rim; rows 4 and 76 touch it in a single pixel.
      if (onGlobe && ((y - 4) % 18 == 0 || x == 40)) canvas.Set(x, y, layout.sea.Dark());
    }
  }
  Text(canvas, 86, 8, "NET", 4, layout.gold, layout.earth.Dark());
  Text(canvas, 86, 48, "GAMES", 3, layout.fire, layout.earth.Dark());
  Outline(canvas, layout.stone.Dark());
  return Entry(std::move(canvas), 0, 0);
}

// The game's other small pictures next to the menu ones, which the editor never reads.
ContainerEntry SmallPicture(const Layout& layout, int number) {
  // The sizes follow from the number alone, without the generator: widths from 40 to 87 and
  // heights from 36 to 83. Number 6 is 82 x 66.
  const int w = 40 + (number * 7) % 48;
  const int h = 36 + (number * 13) % 48;
  Canvas canvas(w, h);
  // The remainder by 8 stays within the common ramps at the front of the list, so these pictures
  // use the same entries in both editions.
  const Ramp& ramp = layout.ramps[static_cast<std::size_t>(number % 8)].ramp;
  switch (number % 3) {
    case 0:
      Disc(canvas, w / 2, h / 2, std::min(w, h) / 2 - 2, ramp);
      break;
    case 1:
      VerticalGradient(canvas, 3, 3, w - 6, h - 6, ramp, true);
      break;
    default:
      Diamond(canvas, w / 2, h / 2, std::min(w, h) / 2 - 2, ramp);
      break;
  }
  Text(canvas, 2, 2, std::string("E").append(std::to_string(number)), 1, layout.stone,
       layout.stone.Dark());
  return Entry(std::move(canvas), w / 2, h / 2);
}

// One of the game's many other pictures. Every third one has button-lettering colours in it
// and every third one colours that repeat earlier entries, as real game data has; the rest
// use ordinary entries only.
ContainerEntry OtherPicture(const Layout& layout, int number, bool large, Generator& random) {
  const int low = large ? 150 : 64;
  const int high = large ? 250 : 128;
  const int w = random.Between(low, high);
  const int h = random.Between(low, high);
  Canvas canvas(w, h);
  // Each call draws one number. The layout passed in may have a shortened ramp list, which limits
  // this choice but not the ramps used by name, such as gold for the label.
  const auto anyRamp = [&]() -> const Ramp& {
    const int last = static_cast<int>(layout.ramps.size()) - 1;
    return layout.ramps[static_cast<std::size_t>(random.Between(0, last))].ramp;
  };
  const int k = number - kFirstPreparedEntry;
  const Ramp& ground = anyRamp();
  // Every fourth picture keeps entry 0 as its background and gets no frame either.
  const bool transparent = k % 4 == 3;
  if (!transparent) DiagonalGradient(canvas, ground);
  const int small = std::min(w, h);
  Disc(canvas, random.Between(w / 4, w * 3 / 4), random.Between(h / 4, h * 3 / 4),
       random.Between(small / 6, small / 3), anyRamp());
  Diamond(canvas, random.Between(w / 4, w * 3 / 4), random.Between(h / 4, h * 3 / 4),
          random.Between(small / 8, small / 4), anyRamp());
  // A box is at most a third of the picture each way, so the ranges for its position below cannot
  // turn empty and it stays two pixels clear of the edges.
  const int boxW = random.Between(w / 6, w / 3);
  const int boxH = random.Between(h / 6, h / 3);
  VerticalGradient(canvas, random.Between(2, w - boxW - 2), random.Between(2, h - boxH - 2), boxW,
                   boxH, anyRamp(), true);
  if (!transparent) Frame(canvas, 0, 0, w, h, 2, ground.Dark());

  if (k % 3 == 0) {
    const int reserved = static_cast<int>(layout.reserved.size());
    // A band six rows high across the middle half, in stripes four pixels wide that go through the
    // reserved entries in turn. The table must not be empty, because its size is the divisor.
    for (int y = h / 2 - 3; y <= h / 2 + 2; ++y) {
      for (int x = w / 4; x < w * 3 / 4; ++x) {
        canvas.Set(x, y, layout.reserved[static_cast<std::size_t>((x / 4) % reserved)]);
      }
    }
    const int entry = layout.reserved.front();
    Disc(canvas, w - 12, 12, 5, Ramp{entry, entry});
  } else if (k % 3 == 1) {
    const int twins = static_cast<int>(layout.twins.size());
    // Twelve rows near the bottom, in 3 x 3 blocks that step through the twins diagonally.
    for (int y = h - 18; y < h - 6; ++y) {
      for (int x = w / 2; x < w - 6; ++x) {
        canvas.Set(x, y, layout.twins[static_cast<std::size_t>((x / 3 + y / 3) % twins)].entry);
      }
    }
  }

  const std::string label = std::string("P").append(std::to_string(number));
  // Double size needs six pixels free on both sides: "P30" is 34 wide at scale 2, so it fits from
  // a width of 46.
  const int scale = TextWidth(label, 2) + 12 <= w ? 2 : 1;
  Text(canvas, 6, 6, label, scale, layout.gold, layout.earth.Dark());
  return Entry(std::move(canvas), random.Between(0, 15), random.Between(0, 15));
}

// How many pictures follow from kFirstPreparedEntry on, for the normal and the large container.
constexpr int kNormalOtherPictures = 48;
constexpr int kLargeOtherPictures = 970;

// Absent entries before these present entry numbers (and at the end): one ahead of the
// first, so that entry numbers plainly count present entries only.
bool AbsentBefore(int present, bool large) {
  // Positions among the present pictures, not in the finished file, where the absent entries
  // before them shift the numbers.
  constexpr int kAbsent[] = {0, 6, 16, 24, 31, 45, 60};
  if (std::find(std::begin(kAbsent), std::end(kAbsent), present) != std::end(kAbsent)) {
    return true;
  }
  // The large container also gets a gap before each full hundred.
  return large && present >= 100 && present % 100 == 0;
}

std::uint64_t Seed(const QString& edition, int width, int height, bool large) {
  std::uint64_t seed = 1469598103934665603ULL;  // FNV-1a over the edition code
  for (const char c : edition.toLatin1()) {
    seed = (seed ^ static_cast<std::uint8_t>(c)) * 1099511628211ULL;
  }
  // Width, height and the flag go into separate bits, so at ordinary screen sizes containers of
  // one edition that differ in any of them get different seeds.
  return seed ^ (static_cast<std::uint64_t>(width) << 32) ^
         (static_cast<std::uint64_t>(height) << 8) ^ (large ? 1U : 0U);
}

QByteArray ExecutableStub(const QString& name) {
  QByteArray bytes("MZ");
  // Fills the header up to 64 bytes, the length of a DOS header, with nothing but the signature
  // set.
  bytes.append(QByteArray(62, '\0'));
  bytes.append("Qor sample game stand-in: " + name.toLatin1() + "\r\n");
  // Pads to 4096 bytes, so the name must be short enough to leave the length positive.
  bytes.append(QByteArray(4096 - bytes.size(), '\0'));
  return bytes;
}

QByteArray FontStub() {
  // The length is given so that the closing zero is kept. A record of 8 bytes per glyph follows,
  // the character and its seven rows, which makes 312 bytes for the 38 glyphs.
  QByteArray bytes("QORFONT\0", 8);
  for (const Glyph& glyph : kGlyphs) {
    bytes.append(glyph.c);
    for (const std::uint8_t row : glyph.rows) bytes.append(static_cast<char>(row));
  }
  return bytes;
}

// The other palettes of the game, darker than the menu palette by a step each.
PaletteColours DarkenedPalette(const PaletteColours& colours, int step) {
  PaletteColours result = colours;
  // Entries below 10 and from 220 on keep their colours, so a twin at 240 stays as bright as in
  // the menu palette while its original gets darker.
  for (std::size_t i = 10; i < 220; ++i) {
    const PackedColour c = colours[i];
    // Step 0 changes nothing, step 3 turns 200 into 140 and step 5 halves it. A step above 10
    // would go negative.
    const auto darker = [&](int value) { return value * (10 - step) / 10; };
    result[i] = PackColour(darker(RedOf(c)), darker(GreenOf(c)), darker(BlueOf(c)));
  }
  return result;
}

}  // namespace

PaletteColours SamplePalette(const QString& edition) { return MakeLayout(edition).colours; }

std::vector<ContainerEntry> SampleContainer(const QString& edition, int screenWidth,
                                            int screenHeight, bool large,
                                            int otherPictureRamps) {
  const Layout layout = MakeLayout(edition);
  // A copy, so that a limit on the ramps reaches just the pictures from kFirstPreparedEntry on.
  // Zero, a negative number or one at least as large as the list means no limit; 8 leaves the
  // common ramps.
  Layout othersLayout = layout;
  if (otherPictureRamps > 0 && otherPictureRamps < static_cast<int>(layout.ramps.size())) {
    othersLayout.ramps.resize(static_cast<std::size_t>(otherPictureRamps));
  }
  const bool zar = edition == QLatin1String("ZAR");
  Generator random(Seed(edition, screenWidth, screenHeight, large));

  std::vector<ContainerEntry> pictures;
  // The position in this list is the picture's number, which the loops below and AbsentBefore
  // count on, so a picture added in the middle would renumber the rest.
  pictures.push_back(MousePointer(layout));
  pictures.push_back(Background(layout, edition, screenWidth, screenHeight, random));
  pictures.push_back(ButtonTexture(layout));
  pictures.push_back(Logo(layout));
  pictures.push_back(Decoration(layout, true));
  pictures.push_back(Decoration(layout, false));
  for (int number = 6; number < kFirstPreparedEntry; ++number) {
    pictures.push_back(zar && number == 16 ? NetGamesLogo(layout) : SmallPicture(layout, number));
  }
  const int others = large ? kLargeOtherPictures : kNormalOtherPictures;
  for (int number = kFirstPreparedEntry; number < kFirstPreparedEntry + others; ++number) {
    pictures.push_back(OtherPicture(othersLayout, number, large, random));
  }

  std::vector<ContainerEntry> entries;
  ContainerEntry absent;
  absent.present = false;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    // Picture 0 lands at index 1 behind the first absent entry, and picture 6 at index 8 behind
    // the second.
    if (AbsentBefore(static_cast<int>(i), large)) entries.push_back(absent);
    entries.push_back(std::move(pictures[i]));
  }
  entries.push_back(absent);
  return entries;
}

void WriteSampleGame(const QString& folder, const SampleOptions& options) {
  const QString& edition = options.edition;
  // Nothing has been removed or written yet at this point. Later failures also throw, but leave
  // behind what was written so far.
  const PaletteColours palette = SamplePalette(edition);  // refuses an unknown edition first
  const bool zar = edition == QLatin1String("ZAR");
  const auto path = [&](const QString& relative) {
    // Only the part below the folder is put in capitals; the folder's own name stays as given.
    return WithTrailingSlash(folder) + (options.upperCaseNames ? relative.toUpper() : relative);
  };

  // Files this editor keeps in a game folder would describe the game written over.
  for (const char* kept : {"MNX.dat", "data/gfx/res/RollBack.mnx", "data/gfx/RollBack.mnx"}) {
    const QString stale = ResolveIn(folder, QString::fromLatin1(kept));
    if (FileExists(stale) && !QFile::remove(stale)) {
      throw std::runtime_error(("cannot remove " + stale).toStdString());
    }
  }
  // Made through the same path function as the files, so the folder names have the same capitals.
  for (const char* sub : {"Data/Gfx/Fonts", "Data/Gfx/Res"}) {
    if (!QDir().mkpath(path(QString::fromLatin1(sub)))) {
      throw std::runtime_error(("cannot create " + path(QString::fromLatin1(sub))).toStdString());
    }
  }

  WriteFile(path(QStringLiteral("Data/Gfx/Fonts/Menu.fnt")), FontStub());
  // Pal0 has the menu palette's colours unchanged, and Pal5 is the darkest at half brightness.
  for (int i = 0; i <= 5; ++i) {
    WriteFile(path(QStringLiteral("Data/Gfx/Pal%1.bbm").arg(i)),
              BuildPaletteFile(DarkenedPalette(palette, i)));
  }
  WriteFile(path(QStringLiteral("Data/Gfx/setup.bbm")), BuildPaletteFile(palette));
  if (options.bothPaletteFiles) {
    // The same colours under another form type, for a folder that has both setup files.
    WriteFile(path(QStringLiteral("Data/Gfx/setup.lbm")), BuildPaletteFile(palette, "ILBM"));
  }

  struct Container {
    const char* name;
    int width;
    int height;
  };
  // Both editions have this container; the size is that of the background picture and also feeds
  // the seed, so the second container's random shapes differ from the first's.
  std::vector<Container> containers{{"Data/Gfx/Res/guimain.rx", 800, 600}};
  if (zar) {
    WriteFile(path(QStringLiteral("QN_ZAR.exe")), ExecutableStub(QStringLiteral("QN_ZAR")));
    WriteFile(path(QStringLiteral("Data/Gfx/mapgold.lbm")), BuildPaletteFile(palette, "ILBM"));
  } else {
    WriteFile(path(QStringLiteral("Qor_800.exe")), ExecutableStub(QStringLiteral("Qor_800")));
    WriteFile(path(QStringLiteral("Qor_1024.exe")), ExecutableStub(QStringLiteral("Qor_1024")));
    containers.push_back({"Data/Gfx/Res/guimainh.rx", 1024, 768});
  }
  for (const Container& container : containers) {
    WriteFile(
        path(QString::fromLatin1(container.name)),
        BuildContainer(SampleContainer(edition, container.width, container.height, options.large,
                                       options.otherPictureRamps)));
  }
}

}  // namespace qor::samplegen
