// Opening a large game for the first time and saving a style into it, each beside the floor
// of moving the same bytes: copying the container and palette file, and writing the saved
// entries, colour map and state bytes in place. Both commands write under the rollback
// journal, so the floor shows what it costs: the old bytes read and written once more, and
// two more flushes of the game folder.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchGame.h"
#include "app/EditCommands.h"
#include "app/GameCommands.h"
#include "app/WindowState.h"
#include "engine/PictureBuffers.h"
#include "platform/BinaryFile.h"
#include "platform/FileCopy.h"

namespace qor {
namespace {

void BM_FirstOpening(benchmark::State& state) {
  LargeGame& g = Game();
  for (auto _ : state) {
    state.PauseTiming();
    g.Reset();
    state.ResumeTiming();
    OpenGame(g.app);
    if (!g.app.Game.GameOpen) state.SkipWithError("the game did not open");
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(g.container).size());
}
BENCHMARK(BM_FirstOpening)->Unit(benchmark::kMillisecond)->UseRealTime();

// Floor: copy the container and the palette file, as the rollback copies are made.
void BM_FirstOpeningFloor(benchmark::State& state) {
  LargeGame& g = Game();
  const QString copies = g.dir.path() + QStringLiteral("/floor-");
  for (auto _ : state) {
    CopyFileReplacing(g.container, copies + QStringLiteral("container"));
    CopyFileReplacing(g.palette, copies + QStringLiteral("palette"));
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(g.container).size());
}
BENCHMARK(BM_FirstOpeningFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// An opened game whose Logo and Background have colours of their own, blended once.
void PrepareSave(LargeGame& g) {
  g.Reset();
  OpenGame(g.app);
  for (const int slot : {kBackgroundSlot, kLogoSlot}) {
    SlotPalette& palette = g.app.Palette(slot);
    for (int k = 0; k < 30; ++k) {
      palette[160 + k].SetRgb(static_cast<std::uint8_t>(7 * k),
                              static_cast<std::uint8_t>(slot * 40),
                              static_cast<std::uint8_t>(255 - 5 * k));
      palette[160 + k].State = EntryFree;
      palette[160 + k].Map = -1;
    }
    PictureBuffer& picture = g.app.Buffer(slot);
    for (int y = 0; y < picture.Height(); y += 2) {
      for (int x = 0; x < picture.Width(); ++x)
        picture.At(x, y) = static_cast<std::uint8_t>(160 + x % 30);
    }
    RemapDIB(g.app, slot);
    g.app.Game.PictureChanged[static_cast<std::size_t>(slot)] = true;
    g.app.Game.PictureChanged[0] = true;
  }
  InvalidateBlend(g.app);
  RunBlend(g.app, true);
}

void BM_Save(benchmark::State& state) {
  LargeGame& g = Game();
  PrepareSave(g);
  for (auto _ : state) SaveToGame(g.app);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime();

// Floor: write the same entries, colour map and state bytes in place, each flushed.
void BM_SaveFloor(benchmark::State& state) {
  LargeGame& g = Game();
  PrepareSave(g);
  std::vector<std::pair<std::int64_t, QByteArray>> entries;
  for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
    if (!g.app.Game.SaveNeeded[static_cast<std::size_t>(n)]) continue;
    const RxEntry& rx = g.app.Game.ContainerIndex.at(
        static_cast<std::size_t>(g.app.Slot(n + kWorkingOffset).EntryIndex));
    entries.emplace_back(rx.PixelOffset(),
                         QByteArray(static_cast<qsizetype>(rx.PixelCount()), '\7'));
  }
  const QByteArray colours(768, '\3');
  const QByteArray flags(8, '\1');
  for (auto _ : state) {
    {
      BinaryFile file(g.container, BinaryFile::Mode::Update);
      for (const auto& [offset, bytes] : entries)
        file.WriteAt(offset, bytes.constData(), bytes.size());
      file.Sync();
    }
    {
      BinaryFile file(g.palette, BinaryFile::Mode::Update);
      file.WriteAt(48, colours.constData(), colours.size());
      file.Sync();
    }
    BinaryFile file(g.folder + QStringLiteral("MNX.dat"), BinaryFile::Mode::Update);
    file.WriteAt(5, flags.constData(), flags.size());
    file.Sync();
  }
}
BENCHMARK(BM_SaveFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qor
