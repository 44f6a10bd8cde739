// Packing and unpacking the pixels of a style exported from a 1024 x 768 game, and moving them
// between the pictures and the file's column order, beside the floor of copying the same bytes.

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

#include "platform/Dib.h"
#include "style/ColumnOrder.h"
#include "style/StylePacking.h"

namespace qor {
namespace {

// The exported pictures: the background at screen size, the others at generous sizes, about
// 1.35 million pixels together.
constexpr std::array<std::pair<int, int>, 5> kSizes = {
    {{1024, 768}, {256, 768}, {200, 768}, {200, 768}, {320, 200}}};

// A blended menu picture as the columns see it: a sky of vertical bands, textured hills of
// noise and dithered ground.
Dib MenuPicture(int width, int height, std::uint32_t seed) {
  // Works out each pixel from its position and a small generator started from the seed, so the
  // same sizes and seed give the same bytes on every run and timings stay comparable.
  Dib picture(width, height);
  std::uint32_t state = seed;
  const auto next = [&state] {
    // The unsigned arithmetic wraps at 32 bits. The top eight bits are used because the low bits
    // of such a generator repeat after short periods.
    state = state * 1664525u + 1013904223u;
    return state >> 24;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t value;
      if (y < height / 3) {
        // Down a column the value holds for 12 rows, which gives the packing runs. At 1024 x 768
        // the sky ends at row 255, so the largest value is 16 + 21 + 5 = 42.
        value = 16 + static_cast<std::uint32_t>(y / 12 + x / 200);
      } else if (y < 2 * height / 3) {
        // Values from 100 to 123 that change from pixel to pixel, so equal neighbours are rare.
        value = 100 + next() % 24;
      } else {
        value = 180 + static_cast<std::uint32_t>((x / 16 + y / 16) % 6);
        // 26 of the 256 possible draws divide by ten, so about one pixel in ten breaks its 16-row
        // run. The largest value is 185 + 30 = 215, which still fits a byte.
        if (next() % 10 == 0) value += 30;
      }
      picture.At(x, y) = static_cast<std::uint8_t>(value);
    }
  }
  return picture;
}

// The input of every benchmark here: the pictures, their pixels laid end to end in column order,
// and the packed form of that whole stream.
struct Fixture {
  Fixture() {
    std::uint32_t seed = 1;
    for (const auto& [width, height] : kSizes) {
      pictures.push_back(MenuPicture(width, height, seed++));
      const std::size_t start = pixels.size();
      // The stream grows before the span is taken, since growing may move the memory. The new tail
      // is exactly this picture's size: the second picture starts at 786432 and the third at
      // 983040.
      pixels.resize(start + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
      ReadColumnOrder(pictures.back(), std::span(pixels).subspan(start));
    }
    std::array<std::int64_t, 256> counts{};
    for (const std::uint8_t p : pixels) ++counts[p];
    // The escape byte is chosen from the counts of all five pictures, as they are packed as one
    // stream. Unpacking needs the same byte, so it is kept beside the packed data.
    escape = ChooseEscapeByte(counts);
    packed = PackStylePixels(pixels, escape);
  }
  std::vector<Dib> pictures;
  std::vector<std::uint8_t> pixels;
  std::uint8_t escape = 0;
  std::vector<std::uint8_t> packed;
};

// Built on the first call and kept until the program ends. Each benchmark calls this before its
// loop, so the building is never timed.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_PackStylePixels(benchmark::State& state) {
  const Fixture& f = Shared();
  for (auto _ : state) {
    std::vector<std::uint8_t> packed = PackStylePixels(f.pixels, f.escape);
    benchmark::DoNotOptimize(packed.data());
  }
  // The rate counts unpacked pixels, one byte each, as the other benchmarks here do, so it can be
  // set directly against the floor.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.pixels.size()));
  state.counters["packed_percent"] =
      100.0 * static_cast<double>(f.packed.size()) / static_cast<double>(f.pixels.size());
}
BENCHMARK(BM_PackStylePixels)->Unit(benchmark::kMillisecond);

void BM_UnpackStylePixels(benchmark::State& state) {
  const Fixture& f = Shared();
  // Allocated once outside the loop, so the timing holds the unpacking without the cost of a new
  // buffer.
  std::vector<std::uint8_t> pixels(f.pixels.size());
  for (auto _ : state) {
    if (!UnpackStylePixels(f.packed, f.escape, pixels)) state.SkipWithError("does not unpack");
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.pixels.size()));
}
BENCHMARK(BM_UnpackStylePixels)->Unit(benchmark::kMillisecond);

// What the import does: a new buffer for the pixels and the unpacking into it.
void BM_UnpackStylePixelsAllocating(benchmark::State& state) {
  const Fixture& f = Shared();
  for (auto _ : state) {
    // Passing a length instead of a buffer selects the overload that returns its own pixels, so
    // allocating and freeing them falls within the timed loop.
    auto pixels = UnpackStylePixels(f.packed, f.escape, f.pixels.size());
    if (!pixels) state.SkipWithError("does not unpack");
    benchmark::DoNotOptimize(pixels->data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.pixels.size()));
}
BENCHMARK(BM_UnpackStylePixelsAllocating)->Unit(benchmark::kMillisecond);

void BM_ReadColumnOrder(benchmark::State& state) {
  const Fixture& f = Shared();
  std::vector<std::uint8_t> pixels(f.pixels.size());
  for (auto _ : state) {
    // The offsets restart on each pass and advance in the order the fixture laid the pictures
    // down, so each picture meets its own part of the stream.
    std::size_t start = 0;
    for (const Dib& picture : f.pictures) {
      const auto size = static_cast<std::size_t>(picture.Width() * picture.Height());
      ReadColumnOrder(picture, std::span(pixels).subspan(start, size));
      start += size;
    }
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.pixels.size()));
}
BENCHMARK(BM_ReadColumnOrder)->Unit(benchmark::kMillisecond);

void BM_WriteColumnOrder(benchmark::State& state) {
  Fixture& f = Shared();
  // The writing goes into copies, which leaves the shared pictures untouched for benchmarks that
  // run later.
  std::vector<Dib> pictures = f.pictures;
  for (auto _ : state) {
    std::size_t start = 0;
    for (Dib& picture : pictures) {
      const auto size = static_cast<std::size_t>(picture.Width() * picture.Height());
      WriteColumnOrder(std::span(f.pixels).subspan(start, size), picture);
      start += size;
    }
    benchmark::DoNotOptimize(pictures.front().Bits());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.pixels.size()));
}
BENCHMARK(BM_WriteColumnOrder)->Unit(benchmark::kMillisecond);

// Floor: copy the same bytes once.
void BM_StylePixelsFloor(benchmark::State& state) {
  const Fixture& f = Shared();
  std::vector<std::uint8_t> pixels(f.pixels.size());
  for (auto _ : state) {
    std::memcpy(pixels.data(), f.pixels.data(), pixels.size());
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.pixels.size()));
}
BENCHMARK(BM_StylePixelsFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qor
