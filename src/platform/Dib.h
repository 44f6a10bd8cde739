#pragma once
// An 8-bit device-independent bitmap: bottom-up pixel rows of Stride bytes (the row length
// rounded up to four bytes) and a 256-entry colour table. It stands in for the drawing
// surfaces every picture of the editor lives on; it owns its pixel memory.

#include <array>
#include <cstdint>
#include <vector>

namespace qor {

// One colour table entry laid out as blue, green, red, reserved (always 0).
struct RgbQuad {
  std::uint8_t Blue = 0;
  std::uint8_t Green = 0;
  std::uint8_t Red = 0;
  std::uint8_t Reserved = 0;
  friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

using ColourTable = std::array<RgbQuad, 256>;

// Pixels per colour table entry.
using EntryUse = std::array<std::int64_t, 256>;

class Dib {
 public:
  Dib() = default;
  // A picture of width x height pixels (both at least 1) with a black colour table and
  // zeroed pixel memory.
  Dib(int width, int height);

  static int StrideFor(int width, int bitsPerPixel = 8) {
    return ((width * bitsPerPixel + 31) / 32) * 4;
  }

  bool IsEmpty() const { return m_width == 0; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int Stride() const { return m_stride; }

  // Every mutable way to the pixels forgets the kept entry count, so a pointer from one of
  // them must not be written through after the picture was counted again.
  std::uint8_t* Bits() {
    m_useKnown = false;
    return m_pixels.data();
  }
  const std::uint8_t* Bits() const { return m_pixels.data(); }
  std::size_t ImageSize() const { return m_pixels.size(); }

  // Memory row r; row 0 is the bottom picture row.
  std::uint8_t* MemoryRow(int r) { return Bits() + static_cast<std::size_t>(r) * Stride(); }
  const std::uint8_t* MemoryRow(int r) const {
    return Bits() + static_cast<std::size_t>(r) * Stride();
  }
  // Picture row y counted from the top.
  std::uint8_t* PictureRow(int y) { return MemoryRow(m_height - 1 - y); }
  const std::uint8_t* PictureRow(int y) const { return MemoryRow(m_height - 1 - y); }

  std::uint8_t& At(int x, int y) { return PictureRow(y)[x]; }
  std::uint8_t At(int x, int y) const { return PictureRow(y)[x]; }

  ColourTable& Colours() { return m_colours; }
  const ColourTable& Colours() const { return m_colours; }

  // Pixels per entry over the picture (row padding left out). The count is kept until the
  // pixels are next reached for writing, so counting an unchanged picture again is free.
  const EntryUse& CountEntries() const;
  // CountEntries while copying the pixels to another picture's memory: memory row r goes to
  // to + r * toStride. A copy that needs the count reads the pixels once.
  const EntryUse& CountEntriesCopying(std::uint8_t* to, int toStride) const;
  bool EntryUseKnown() const { return m_useKnown; }
  // For a caller that has just written the pixels and knows their count without a pass.
  void SetEntryUse(const EntryUse& use) {
    m_use = use;
    m_useKnown = true;
  }

  // Releases the pixel memory; the buffer becomes empty. The stride and colour table are
  // kept, as a released bitmap's header was.
  void Release();

 private:
  int m_width = 0;
  int m_height = 0;
  int m_stride = 0;
  std::vector<std::uint8_t> m_pixels;
  ColourTable m_colours{};
  mutable EntryUse m_use{};
  mutable bool m_useKnown = false;
};

namespace detail {
// The counting loops behind CountEntries, open to tests: each sets use to the pixels per entry
// over height rows of width pixels, stride bytes apart, and with copy set writes row r to
// copy + r * copyStride as well. The wide one runs only where WideCountAvailable says the
// processor has it.
using CountLoop = void (*)(const std::uint8_t* bits, int width, int height, int stride,
                           EntryUse& use, std::uint8_t* copy, int copyStride);
void CountPixelsPlain(const std::uint8_t* bits, int width, int height, int stride, EntryUse& use,
                      std::uint8_t* copy, int copyStride);
bool WideCountAvailable();
void CountPixelsWide(const std::uint8_t* bits, int width, int height, int stride, EntryUse& use,
                     std::uint8_t* copy, int copyStride);
}  // namespace detail

}  // namespace qor
