// The undo history: undoing and redoing the load of a 1024 x 768 Background beside the floor of
// copying that picture's bytes once, and the memory the history holds after 50 photos were
// loaded one after another.

#include <benchmark/benchmark.h>

#include <QImage>
#include <vector>

#include "BenchGame.h"
#include "app/PictureCommands.h"

namespace qor {
namespace {

// A photo-like picture: smooth gradients with a pattern of its own for each seed.
QString WritePhoto(const QString& folder, int seed, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      row[x] = qRgb((x * 255 / width + seed * 37) % 256, (y * 255 / height + seed * 11) % 256,
                    ((x + y) / 4 + seed * 5) % 256);
    }
  }
  const QString path = folder + QStringLiteral("/photo%1.jpg").arg(seed);
  image.save(path, "JPEG", 90);
  return path;
}

// An opened game whose Background was just loaded from a 1024 x 768 photo, as one step.
LargeGame& GameWithLoadedBackground() {
  LargeGame& g = Game();
  g.Reset();
  OpenGame(g.app);
  SwitchMode(g.app, EditorMode::Background);
  const QString photo = WritePhoto(g.dir.path(), 0, 1024, 768);
  g.app.History.Record(TextId::LoadPicture, [&] { LoadPictureFile(g.app, photo); });
  return g;
}

void BM_UndoRedoBackgroundLoad(benchmark::State& state) {
  LargeGame& g = GameWithLoadedBackground();
  if (g.app.History.Stack().count() != 1) state.SkipWithError("the load left no step");
  for (auto _ : state) {
    g.app.History.Undo();
    g.app.History.Redo();
  }
  state.SetBytesProcessed(state.iterations() * 2 *
                          static_cast<std::int64_t>(g.app.Buffer(kBackgroundSlot).ImageSize()));
}
BENCHMARK(BM_UndoRedoBackgroundLoad)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Floor: the loaded picture's bytes copied once.
void BM_UndoRedoFloor(benchmark::State& state) {
  LargeGame& g = GameWithLoadedBackground();
  const PictureBuffer& picture = g.app.Buffer(kBackgroundSlot);
  std::vector<std::uint8_t> copy;
  for (auto _ : state) {
    copy.assign(picture.Bits(), picture.Bits() + picture.ImageSize());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(picture.ImageSize()));
}
BENCHMARK(BM_UndoRedoFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Fifty 1600 x 1200 photos loaded into the Background one after another: what the history
// holds afterwards, and how many steps it kept within its limit.
void BM_HistoryOfFiftyPhotos(benchmark::State& state) {
  LargeGame& g = Game();
  std::vector<QString> photos;
  for (int k = 1; k <= 50; ++k) photos.push_back(WritePhoto(g.dir.path(), k, 1600, 1200));
  for (auto _ : state) {
    state.PauseTiming();
    g.Reset();
    OpenGame(g.app);
    SwitchMode(g.app, EditorMode::Background);
    state.ResumeTiming();
    for (const QString& photo : photos) {
      g.app.History.Record(TextId::LoadPicture, [&] { LoadPictureFile(g.app, photo); });
    }
  }
  state.counters["history_MB"] = static_cast<double>(g.app.History.Bytes()) / (1024.0 * 1024.0);
  state.counters["steps_kept"] = g.app.History.Stack().count();
}
BENCHMARK(BM_HistoryOfFiftyPhotos)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace qor
