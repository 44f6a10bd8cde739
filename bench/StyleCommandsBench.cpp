// Exporting and importing a whole style of a 1024 x 768 "ORN" game whose every exportable
// picture was replaced by one of many colours, beside their floors: writing the file's bytes
// through the same replacing write, and reading them back plus one blend.
// The goals: the export within 3 x its floor, the import within 3 x (read floor + one blend).

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "app/EditCommands.h"
#include "app/GameCommands.h"
#include "app/GameFolderChoice.h"
#include "app/Language.h"
#include "app/PictureCommands.h"
#include "app/StyleCommands.h"
#include "app/WindowState.h"
#include "engine/PictureBuffers.h"
#include "engine/PictureImport.h"
#include "platform/BinaryFile.h"
#include "platform/FileCopy.h"
#include "platform/Twips.h"
#include "samplegen/SampleGame.h"
#include "style/ColumnOrder.h"
#include "style/StyleFile.h"
#include "style/StylePacking.h"

namespace qor {
namespace {

constexpr std::array<int, 4> kStyleSlots = {kBackgroundSlot, kButtonsSlot, kLeftDecorationSlot,
                                            kRightDecorationSlot};

// Opens the game as the folder dialog does when the user confirms the high resolution, and
// counts the messages, since any would mean a command did not do its work.
class DirectUi final : public UserInterface {
 public:
  explicit DirectUi(AppState& app) : m_app(app) {}
  MessageResult ShowMessage(const QString&, MessageStyle) override {
    ++messages;
    return MessageResult::No;
  }
  void ShowBusy(const QString&) override {}
  void HideBusy() override {}
  void ShowGameFolderDialog() override {
    AnswerFolderChoice(m_app, folder, QStringLiteral("High"));
  }
  QString folder;
  int messages = 0;

 private:
  AppState& m_app;
};

// Sweeping gradients with per-pixel noise: far more colours than a palette holds, so the
// loaded picture uses most of its 256 entries and the packed stream has few long runs.
QImage ManyColours(int width, int height, int seed) {
  QImage picture(width, height, QImage::Format_RGB32);
  std::uint32_t state = 2654435761u * static_cast<std::uint32_t>(seed);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      const int noise = static_cast<int>(state >> 27) - 16;
      const auto channel = [noise](int value) { return std::clamp(value + noise, 0, 255); };
      line[x] = qRgb(channel(255 * x / width), channel(255 * y / height),
                     channel((40 * seed + 128 * (x + y) / (width + height)) & 0xFF));
    }
  }
  return picture;
}

// The game opened, every exportable slot loaded with a picture of its canvas size, blended
// once, and its style exported to a file the import benchmarks read.
struct StyleGame {
  StyleGame() : ui(app) {
    if (!dir.isValid()) throw std::runtime_error("no temporary folder");
    const QString folder = dir.filePath(QStringLiteral("game")) + QLatin1Char('/');
    samplegen::SampleOptions options;
    options.edition = QStringLiteral("ORN");
    samplegen::WriteSampleGame(folder, options);
    app.ProgramFolder = dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
    QDir().mkpath(app.ProgramFolder);
    app.SetUserInterface(&ui);
    SetDefaultLanguage(app);
    InitWindowState(app);
    ui.folder = folder;
    OpenGame(app);
    if (!app.Game.GameOpen ||
        !app.Game.ContainerPath.endsWith(QStringLiteral("guimainh.rx"), Qt::CaseInsensitive)) {
      throw std::runtime_error("the high resolution game did not open");
    }

    for (const int n : kStyleSlots) {
      SwitchMode(app, static_cast<EditorMode>(n));
      const int width = PixelsX(app.Slot(n).CanvasWidth);
      const int height = PixelsY(app.Slot(n).CanvasHeight);
      const QString path = dir.filePath(QStringLiteral("picture%1.png").arg(n));
      if (!ManyColours(width, height, n).save(path, "PNG") || !LoadDIB(app, path)) {
        throw std::runtime_error("cannot load a picture");
      }
    }
    if (!RunBlend(app, true)) throw std::runtime_error("the blend failed");
    for (const int n : kStyleSlots) {
      if (!SlotGoesIntoStyle(app, n)) throw std::runtime_error("a slot stays out of the style");
    }

    style = dir.filePath(QStringLiteral("style.ysl"));
    ExportStyle(app, style);
    if (ui.messages != 0 || !QFile::exists(style)) throw std::runtime_error("no style written");
    const StyleFile built = BuildStyleFile(app);
    pixels = built.UnpackedLength;
    packedBytes = static_cast<std::int64_t>(built.Packed.size());
    fileBytes = QFileInfo(style).size();
  }

  QTemporaryDir dir;
  AppState app;
  DirectUi ui;
  QString style;
  std::int64_t pixels = 0;
  std::int64_t packedBytes = 0;
  std::int64_t fileBytes = 0;
};

StyleGame& Game() {
  static StyleGame game;
  return game;
}

void Counters(benchmark::State& state, const StyleGame& g) {
  state.SetBytesProcessed(state.iterations() * g.pixels);
  state.counters["pixels"] = static_cast<double>(g.pixels);
  state.counters["file_bytes"] = static_cast<double>(g.fileBytes);
}

// Build, pack and write: the blend is up to date.
void BM_ExportStyle(benchmark::State& state) {
  StyleGame& g = Game();
  const QString path = g.dir.filePath(QStringLiteral("export.ysl"));
  for (auto _ : state) ExportStyle(g.app, path);
  if (g.ui.messages != 0) state.SkipWithError("the export showed a message");
  Counters(state, g);
  state.counters["packed_percent"] =
      100.0 * static_cast<double>(g.packedBytes) / static_cast<double>(g.pixels);
}
BENCHMARK(BM_ExportStyle)->Unit(benchmark::kMillisecond)->UseRealTime();

// Floor: the file's size in bytes through the same replacing write, flushes included.
void BM_ExportStyleFloor(benchmark::State& state) {
  StyleGame& g = Game();
  const QString path = g.dir.filePath(QStringLiteral("floor.ysl"));
  const QByteArray bytes(static_cast<qsizetype>(g.fileBytes), '\x5A');
  for (auto _ : state) WriteFileReplacing(path, bytes);
  Counters(state, g);
}
BENCHMARK(BM_ExportStyleFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pure floor: the same bytes written once into a file, no temporary file, no flush.
void BM_ExportStyleWriteFloor(benchmark::State& state) {
  StyleGame& g = Game();
  const QString path = g.dir.filePath(QStringLiteral("plain.ysl"));
  const QByteArray bytes(static_cast<qsizetype>(g.fileBytes), '\x5A');
  for (auto _ : state) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
      state.SkipWithError("cannot write");
      break;
    }
  }
  Counters(state, g);
}
BENCHMARK(BM_ExportStyleWriteFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The export's parts: the style built (column order and packing) and its bytes laid out.
void BM_BuildStyleFile(benchmark::State& state) {
  StyleGame& g = Game();
  for (auto _ : state) {
    StyleFile style = BuildStyleFile(g.app);
    benchmark::DoNotOptimize(style.Packed.data());
  }
  Counters(state, g);
}
BENCHMARK(BM_BuildStyleFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The exported style file's bytes, as the import reads them.
QByteArray StyleFileBytes(benchmark::State& state, const StyleGame& g) {
  QFile file(g.style);
  if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("cannot read");
  return file.readAll();
}

// The game's style as the file holds it, with its pixels unpacked.
struct UnpackedStyle {
  StyleFile style;
  std::vector<std::uint8_t> pixels;
};

UnpackedStyle UnpackGameStyle(benchmark::State& state, StyleGame& g) {
  UnpackedStyle unpacked{BuildStyleFile(g.app), {}};
  const StyleFile& style = unpacked.style;
  auto pixels = UnpackStylePixels(style.Packed, style.EscapeByte,
                                  static_cast<std::size_t>(style.UnpackedLength));
  if (pixels) {
    unpacked.pixels = std::move(*pixels);
  } else {
    state.SkipWithError("does not unpack");
  }
  return unpacked;
}

// The packing alone, over the pixels in the file's column order.
void BM_ExportPack(benchmark::State& state) {
  StyleGame& g = Game();
  const auto [style, pixels] = UnpackGameStyle(state, g);
  for (auto _ : state) {
    std::vector<std::uint8_t> packed = PackStylePixels(pixels, style.EscapeByte);
    benchmark::DoNotOptimize(packed.data());
  }
  Counters(state, g);
}
BENCHMARK(BM_ExportPack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteStyleFile(benchmark::State& state) {
  StyleGame& g = Game();
  const StyleFile style = BuildStyleFile(g.app);
  for (auto _ : state) {
    QByteArray bytes = WriteStyleFile(style);
    benchmark::DoNotOptimize(bytes.data());
  }
  Counters(state, g);
}
BENCHMARK(BM_WriteStyleFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Read, check, unpack, blend and show the preview. Each import starts from a picture mode,
// as the command is used while editing.
void BM_ImportStyle(benchmark::State& state) {
  StyleGame& g = Game();
  for (auto _ : state) {
    state.PauseTiming();
    SwitchMode(g.app, EditorMode::Background);
    state.ResumeTiming();
    ImportStyle(g.app, g.style);
  }
  if (g.ui.messages != 0 || !g.app.Game.PreviewActive) {
    state.SkipWithError("the import did not go through");
  }
  Counters(state, g);
}
BENCHMARK(BM_ImportStyle)->Unit(benchmark::kMillisecond)->UseRealTime();

// Floor, first part: the file's bytes read.
void BM_ImportStyleReadFloor(benchmark::State& state) {
  StyleGame& g = Game();
  for (auto _ : state) {
    BinaryFile file(g.style, BinaryFile::Mode::Read);
    QByteArray bytes = file.ReadAt(0, file.Length());
    benchmark::DoNotOptimize(bytes.data());
  }
  Counters(state, g);
}
BENCHMARK(BM_ImportStyleReadFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// Floor, second part: the blend the import runs, on the game as an import leaves it.
void BM_BlendOnce(benchmark::State& state) {
  StyleGame& g = Game();
  ImportStyle(g.app, g.style);
  for (auto _ : state) {
    if (!RunBlend(g.app, true)) state.SkipWithError("the blend failed");
  }
  Counters(state, g);
}
BENCHMARK(BM_BlendOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

// ReadStyleFile beside the import's read: the whole file checked, the packed stream walked
// once for its length and copied.
void BM_ReadStyleFile(benchmark::State& state) {
  StyleGame& g = Game();
  const QByteArray bytes = StyleFileBytes(state, g);
  for (auto _ : state) {
    StyleFile style = ReadStyleFile(bytes);
    benchmark::DoNotOptimize(style.Packed.data());
  }
  Counters(state, g);
  // Runs are what the check steps over one at a time.
  const StyleFile style = ReadStyleFile(bytes);
  std::int64_t runs = 0;
  for (std::size_t i = 0; i < style.Packed.size(); ++i) {
    if (style.Packed[i] != style.EscapeByte) continue;
    ++runs;
    i += 2;
  }
  state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(BM_ReadStyleFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The import's reading of the bytes: every check, with the packed stream unpacked as it is
// checked into a new buffer of the whole length.
void BM_ImportUnpack(benchmark::State& state) {
  StyleGame& g = Game();
  const QByteArray bytes = StyleFileBytes(state, g);
  for (auto _ : state) {
    UnpackedStyleFile read = ReadStyleFileUnpacking(bytes);
    benchmark::DoNotOptimize(read.Pixels.data());
  }
  Counters(state, g);
}
BENCHMARK(BM_ImportUnpack)->Unit(benchmark::kMillisecond)->UseRealTime();

// The unpacked pixels put into the game slot by slot, as the import puts them: into the old
// picture's memory, as the sizes agree, the file's column order turned into rows, the palette
// and a count of the entries in use.
void BM_ImportPictures(benchmark::State& state) {
  StyleGame& g = Game();
  const auto [style, pixels] = UnpackGameStyle(state, g);
  // The palettes as an import leaves them, so the game stays whole for what runs next.
  ImportStyle(g.app, g.style);
  for (auto _ : state) {
    for (const int n : kStyleSlots) {
      const StyleSlotSize& size = style.Slots[static_cast<std::size_t>(n - 1)];
      const auto offset = static_cast<std::size_t>(style.SlotPixelOffset(n));
      const auto count = static_cast<std::size_t>(size.PixelCount());
      PictureBuffer& picture = g.app.Buffer(n);
      if (picture.Width() != size.Width || picture.Height() != size.Height) {
        state.SkipWithError("the import left a picture of another size");
        break;
      }
      picture.Colours().fill(RgbQuad{});
      WriteColumnOrder(std::span(pixels).subspan(offset, count), picture);
      ResetSelection(g.app, n);
      ApplySlotPalette(g.app, n);
      RemapDIB(g.app, n);
    }
  }
  Counters(state, g);
}
BENCHMARK(BM_ImportPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

// Of those, the column order turned into rows alone, into pictures already there.
void BM_ImportColumnOrder(benchmark::State& state) {
  StyleGame& g = Game();
  const auto [style, pixels] = UnpackGameStyle(state, g);
  std::vector<Dib> pictures;
  for (const int n : kStyleSlots) {
    const StyleSlotSize& size = style.Slots[static_cast<std::size_t>(n - 1)];
    pictures.emplace_back(size.Width, size.Height);
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < kStyleSlots.size(); ++i) {
      const int n = kStyleSlots[i];
      const auto offset = static_cast<std::size_t>(style.SlotPixelOffset(n));
      const auto count =
          static_cast<std::size_t>(style.Slots[static_cast<std::size_t>(n - 1)].PixelCount());
      WriteColumnOrder(std::span(pixels).subspan(offset, count), pictures[i]);
    }
    benchmark::DoNotOptimize(pictures.front().Bits());
  }
  Counters(state, g);
}
BENCHMARK(BM_ImportColumnOrder)->Unit(benchmark::kMillisecond)->UseRealTime();

// Of those, the count of the entries in use alone, over pictures just written: what RemapDIB
// spends on the import's pictures.
void BM_ImportCountEntries(benchmark::State& state) {
  StyleGame& g = Game();
  ImportStyle(g.app, g.style);
  for (auto _ : state) {
    for (const int n : kStyleSlots) {
      PictureBuffer& picture = g.app.Buffer(n);
      // Reaching the pixels for writing forgets the count, as writing them does.
      benchmark::DoNotOptimize(picture.Bits());
      benchmark::DoNotOptimize(picture.CountEntries().data());
    }
  }
  Counters(state, g);
}
BENCHMARK(BM_ImportCountEntries)->Unit(benchmark::kMillisecond)->UseRealTime();

// The preview mode switch that ends the import.
void BM_SwitchToPreview(benchmark::State& state) {
  StyleGame& g = Game();
  for (auto _ : state) {
    state.PauseTiming();
    SwitchMode(g.app, EditorMode::Background);
    state.ResumeTiming();
    SwitchMode(g.app, EditorMode::Preview);
  }
}
BENCHMARK(BM_SwitchToPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qor
