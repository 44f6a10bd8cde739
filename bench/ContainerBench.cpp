// Reading and writing one full-screen container entry, each beside the floor of moving the
// same bytes without the editor's work.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "engine/PictureBuffers.h"
#include "gamefiles/SpriteContainer.h"
#include "platform/BinaryFile.h"
#include "samplegen/GameFiles.h"

namespace qor {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A container whose entry 1 is a 1024 x 768 picture, with an identity base palette that
// moves entry 53's pixels, as a reserved entry's are.
struct Fixture {
  Fixture() {
    samplegen::ContainerEntry small{true, 32, 32, 0, 0, std::vector<std::uint8_t>(32 * 32, 5)};
    samplegen::ContainerEntry big{true, kWidth, kHeight, 0, 0, {}};
    big.pixels.resize(static_cast<std::size_t>(kWidth * kHeight));
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        big.pixels[static_cast<std::size_t>(y * kWidth + x)] =
            static_cast<std::uint8_t>((x / 4 + y / 3) % 256);
    path = dir.path() + QStringLiteral("/guimainh.rx");
    samplegen::WriteFile(path, samplegen::BuildContainer({small, big}));
    model.Game.ContainerPath = path;
    for (int k = 0; k < kPaletteSize; ++k)
      model.BasePalette()[k].Remap = static_cast<std::uint8_t>(k);
    model.BasePalette()[53].Remap = 60;
    PopulateGraphics(model);
    SetupSlot(model, 4, 1);
  }
  QTemporaryDir dir;
  QString path;
  Model model;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_RestoreImage(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    RestoreImage(f.model, 4);
    benchmark::DoNotOptimize(f.model.Buffer(4).Bits());
  }
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_RestoreImage)->Unit(benchmark::kMillisecond);

// Floor: read the same bytes from the file into a picture buffer.
void BM_RestoreImageFloor(benchmark::State& state) {
  Fixture& f = Shared();
  const RxEntry& rx = f.model.Game.ContainerIndex[1];
  for (auto _ : state) {
    Dib dib(kWidth, kHeight);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth * kHeight));
    BinaryFile file(f.path, BinaryFile::Mode::Read);
    file.ReadAt(rx.PixelOffset(), pixels.data(), rx.PixelCount());
    for (int y = 0; y < kHeight; ++y) {
      std::memcpy(dib.PictureRow(y), pixels.data() + static_cast<std::size_t>(y) * kWidth, kWidth);
    }
    benchmark::DoNotOptimize(dib.Bits());
  }
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_RestoreImageFloor)->Unit(benchmark::kMillisecond);

void BM_RemapDIB(benchmark::State& state) {
  Fixture& f = Shared();
  RestoreImage(f.model, 4);
  const Dib original = f.model.Buffer(4);
  for (auto _ : state) {
    state.PauseTiming();
    f.model.Buffer(4) = original;
    // A picture just written is counted anew.
    benchmark::DoNotOptimize(f.model.Buffer(4).Bits());
    f.model.Palette(4)[53].Remap = 60;
    state.ResumeTiming();
    RemapDIB(f.model, 4);
  }
}
BENCHMARK(BM_RemapDIB)->Unit(benchmark::kMillisecond);

void BM_SaveImage(benchmark::State& state) {
  Fixture& f = Shared();
  RestoreImage(f.model, 4);
  for (auto _ : state) SaveImage(f.model, 4);
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_SaveImage)->Unit(benchmark::kMillisecond);

// Floor: write the same bytes in place and flush them to the disk.
void BM_SaveImageFloor(benchmark::State& state) {
  Fixture& f = Shared();
  const RxEntry& rx = f.model.Game.ContainerIndex[1];
  const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth * kHeight), 7);
  for (auto _ : state) {
    BinaryFile file(f.path, BinaryFile::Mode::Update);
    file.WriteAt(rx.PixelOffset(), pixels.data(), rx.PixelCount());
    file.Sync();
  }
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_SaveImageFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qor
