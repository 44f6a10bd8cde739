#include "decoders/Quantise.h"

#include <QRgb>
#include <algorithm>
#include <array>
#include <cmath>
#include <atomic>
#include <cstdint>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "decoders/NearestEntry.h"
#include "decoders/PalettedPictures.h"

extern "C" {
#include <libimagequant.h>
}

namespace qor::decoders {
namespace {

struct LiqAttrDeleter {
  void operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
};
struct LiqImageDeleter {
  void operator()(liq_image* image) const { liq_image_destroy(image); }
};
struct LiqResultDeleter {
  void operator()(liq_result* result) const { liq_result_destroy(result); }
};

void CheckLiq(liq_error error, const QImage& rgb) {
  if (error == LIQ_OK) return;
  if (error == LIQ_OUT_OF_MEMORY) ThrowOutOfMemory(rgb.width(), rgb.height());
  ThrowInvalid(QStringLiteral("colour reduction failed with code %1").arg(static_cast<int>(error)));
}

// One stage of the library's work, its 0..100 reported as from..to of the whole decode.
struct LiqStage {
  Progress* progress;
  int from;
  int to;
};

int ReportLiqProgress(float percent, void* stage) {
  const auto* s = static_cast<const LiqStage*>(stage);
  const double done = std::clamp(static_cast<double>(percent), 0.0, 100.0) / 100;
  const int overall = s->from + static_cast<int>(std::floor((s->to - s->from) * done));
  return s->progress->Continue(overall) ? 1 : 0;
}

// A library error, or the decode the progress hook stopped.
void CheckLiq(liq_error error, const QImage& rgb, Progress& progress) {
  if (error == LIQ_ABORTED) progress.ThrowIfStopped();
  CheckLiq(error, rgb);
}


// Past this many pixels the palette is searched on a smaller copy of the picture. The entries
// are then refined on every pixel, which wins back nearly all the copy loses
// (bench/results/import-speed.md).
constexpr qint64 kPaletteSearchPixels = 3'000'000;
// Rounds of moving each entry to the mean of its pixels before the last remap. Fuzzing builds
// take none, as they take the library's fastest search: the arithmetic is not what they test.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr int kRefineSteps = 0;
#else
constexpr int kRefineSteps = 2;
#endif
// Rows per piece of work shared among the cores. Fixed, so the result never depends on them.
constexpr int kBandRows = 64;

// The picture in the library's byte order, shrunk by a whole factor when it has more than
// kPaletteSearchPixels: each pixel the mean of its block's opaque pixels, transparent where
// the block has none. With keepAlpha, pixels of alpha below 128 are transparent; otherwise
// alpha is ignored.
std::vector<liq_color> PaletteSearchPicture(const QImage& rgb, bool keepAlpha, int& width,
                                            int& height) {
  int factor = 1;
  const auto shrunk = [&rgb](int f) {
    return qint64{(rgb.width() + f - 1) / f} * ((rgb.height() + f - 1) / f);
  };
  while (shrunk(factor) > kPaletteSearchPixels) ++factor;
  width = (rgb.width() + factor - 1) / factor;
  height = (rgb.height() + factor - 1) / factor;
  std::vector<liq_color> picture(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::array<unsigned, 4> sum{};
      for (int sy = y * factor; sy < std::min(rgb.height(), (y + 1) * factor); ++sy) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(sy));
        for (int sx = x * factor; sx < std::min(rgb.width(), (x + 1) * factor); ++sx) {
          const QRgb colour = line[sx];
          if (keepAlpha && qAlpha(colour) < 128) continue;
          sum[0] += qRed(colour);
          sum[1] += qGreen(colour);
          sum[2] += qBlue(colour);
          ++sum[3];
        }
      }
      liq_color& out = picture[static_cast<std::size_t>(y) * width + x];
      if (sum[3] == 0) {
        out = liq_color{0, 0, 0, 0};
        continue;
      }
      const auto mean = [&sum](std::size_t c) {
        return static_cast<unsigned char>((sum[c] + sum[3] / 2) / sum[3]);
      };
      out = liq_color{mean(0), mean(1), mean(2), 255};
    }
  }
  return picture;
}

// As many workers as the machine has cores, and no more than there are bands.
int Workers(int height) {
  const int bands = (height + kBandRows - 1) / kBandRows;
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(std::min(cores, bands), 1, 16);
}

// Runs work(firstRow, endRow, worker) over the picture's bands, shared among workers threads:
// the calling one and workers - 1 more. Fewer are used if the system gives no more threads.
template <typename Work>
void ForEachBand(int height, int workers, const Work& work) {
  std::atomic<int> next{0};
  const auto run = [&](int worker) {
    for (int band; (band = next.fetch_add(1)) * kBandRows < height;) {
      work(band * kBandRows, std::min(height, (band + 1) * kBandRows), worker);
    }
  };
  std::vector<std::thread> threads;
  try {
    for (int worker = 1; worker < workers; ++worker) threads.emplace_back(run, worker);
  } catch (const std::system_error&) {
  }
  run(0);
  for (std::thread& thread : threads) thread.join();
}

}  // namespace

bool MapExactly(const QImage& rgb, Dib& dib, bool keepAlpha) {
  const QRgb keyMask = keepAlpha ? 0xFFFFFFFF : 0xFFFFFF;
  constexpr std::size_t kSlots = 512;
  std::array<QRgb, kSlots> keys{};
  std::array<int, kSlots> entries;
  entries.fill(-1);
  std::array<QRgb, 256> table;
  table.fill(qRgb(0, 0, 0));
  int count = 0;
  // No key has this alpha, whether alpha is masked off or kept.
  QRgb lastKey = 0x7F000000;
  int lastEntry = 0;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    std::uint8_t* row = dib.PictureRow(y);
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb key = line[x] & keyMask;
      if (key != lastKey) {
        std::size_t slot = (key * 0x9E3779B1u) >> 23;
        while (entries[slot] >= 0 && keys[slot] != key) slot = (slot + 1) % kSlots;
        if (entries[slot] < 0) {
          if (count == 256) return false;
          keys[slot] = key;
          entries[slot] = count;
          table[static_cast<std::size_t>(count++)] = key | 0xFF000000;
        }
        lastKey = key;
        lastEntry = entries[slot];
      }
      row[x] = static_cast<std::uint8_t>(lastEntry);
    }
  }
  for (std::size_t k = 0; k < 256; ++k) dib.Colours()[k] = ToQuad(table[k]);
  return true;
}

int Quantise(const QImage& rgb, Dib& dib, Progress& progress, bool keepAlpha, int speed) {
  const int width = rgb.width();
  const int height = rgb.height();
  int searchWidth = 0;
  int searchHeight = 0;
  std::vector<liq_color> searched = PaletteSearchPicture(rgb, keepAlpha, searchWidth, searchHeight);

  const std::unique_ptr<liq_attr, LiqAttrDeleter> attr(liq_attr_create());
  if (!attr) ThrowOutOfMemory(width, height);
  // With transparency kept, one entry is left for it.
  CheckLiq(liq_set_max_colors(attr.get(), keepAlpha ? 255 : 256), rgb);
  CheckLiq(liq_set_speed(attr.get(), speed), rgb);
  CheckLiq(liq_set_quality(attr.get(), 0, 100), rgb);
  LiqStage search{&progress, kReadPercent, kPaletteFoundPercent};
  if (progress.Wanted()) liq_attr_set_progress_callback(attr.get(), ReportLiqProgress, &search);
  std::vector<QRgb> colours;
  {
    const std::unique_ptr<liq_image, LiqImageDeleter> image(
        liq_image_create_rgba(attr.get(), searched.data(), searchWidth, searchHeight, 0));
    if (!image) ThrowOutOfMemory(width, height);
    liq_result* quantised = nullptr;
    const liq_error error = liq_image_quantize(image.get(), attr.get(), &quantised);
    const std::unique_ptr<liq_result, LiqResultDeleter> result(quantised);
    CheckLiq(error, rgb, progress);
    const liq_palette* palette = liq_get_palette(result.get());
    if (!palette) ThrowInvalid(QStringLiteral("colour reduction gave no palette"));
    // The library's transparent entries are left out: the transparent pixels get one of their own.
    for (unsigned k = 0; k < palette->count && k < 256; ++k) {
      const liq_color& c = palette->entries[k];
      if (c.a >= 128) colours.push_back(qRgb(c.r, c.g, c.b));
    }
  }
  searched = std::vector<liq_color>();
  if (colours.empty()) colours.push_back(qRgb(0, 0, 0));
  progress.Report(kPaletteFoundPercent);

  const int transparent = keepAlpha ? static_cast<int>(colours.size()) : -1;
  const int workers = Workers(height);
  for (int step = 0; step <= kRefineSteps; ++step) {
    const bool refining = step < kRefineSteps;
    const NearestEntry nearest(colours, qint64{width} * height);
    // Per worker, per entry: the sums of red, green and blue of its pixels, and their count.
    std::vector<std::array<std::array<std::uint64_t, 4>, 256>> sums(
        refining ? static_cast<std::size_t>(workers) : 0);
    ForEachBand(height, workers, [&](int from, int to, int worker) {
      for (int y = from; y < to; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        std::uint8_t* out = dib.PictureRow(y);
        for (int x = 0; x < width; ++x) {
          const QRgb colour = line[x];
          if (transparent >= 0 && qAlpha(colour) < 128) {
            out[x] = static_cast<std::uint8_t>(transparent);
            continue;
          }
          const int entry = nearest(colour);
          out[x] = static_cast<std::uint8_t>(entry);
          if (refining) {
            auto& sum = sums[static_cast<std::size_t>(worker)][static_cast<std::size_t>(entry)];
            sum[0] += qRed(colour);
            sum[1] += qGreen(colour);
            sum[2] += qBlue(colour);
            ++sum[3];
          }
        }
      }
    });
    if (refining) {
      // Each entry moves to the mean of the pixels nearest to it; the sums are whole numbers,
      // so the result is the same however the bands fell to the workers.
      for (std::size_t k = 0; k < colours.size(); ++k) {
        std::array<std::uint64_t, 4> total{};
        for (const auto& worker : sums) {
          for (std::size_t c = 0; c < 4; ++c) total[c] += worker[k][c];
        }
        if (total[3] == 0) continue;
        const auto mean = [&](std::size_t c) {
          return static_cast<int>((total[c] + total[3] / 2) / total[3]);
        };
        colours[k] = qRgb(mean(0), mean(1), mean(2));
      }
    }
    progress.Report(kPaletteFoundPercent +
                    (kDonePercent - 1 - kPaletteFoundPercent) * (step + 1) / (kRefineSteps + 1));
  }
  for (std::size_t k = 0; k < colours.size(); ++k) dib.Colours()[k] = ToQuad(colours[k]);
  return transparent;
}

Dib TruecolourToEightBit(QImage image, Progress& progress, int speed) {
  // Alpha is ignored here: DecodePicture has already laid the picture on its background.
  QImage rgb =
      image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (rgb.isNull()) ThrowOutOfMemory(image.width(), image.height());
  image = QImage();
  Dib dib(rgb.width(), rgb.height());
  if (!MapExactly(rgb, dib)) Quantise(rgb, dib, progress, false, speed);
  return dib;
}

}  // namespace qor::decoders
