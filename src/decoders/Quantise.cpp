#include "decoders/Quantise.h"

#include <QRgb>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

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

// The pixels of a quantised picture with kept transparency settled: the transparent ones on
// one entry and every opaque one on an opaque entry. The library gives transparency an entry
// of its own, but dithering makes no promise of where each pixel lands, and when every entry
// went to opaque colours the least used one is given up. Returns the transparent entry.
int SettleTransparency(const std::vector<void*>& rows, const liq_palette& palette, Dib& dib) {
  const unsigned colours = std::min(palette.count, 256u);
  std::array<bool, 256> opaque{};
  int transparent = -1;
  for (unsigned k = 0; k < colours; ++k) {
    if (palette.entries[k].a >= 128) {
      opaque[k] = true;
    } else if (transparent < 0) {
      transparent = static_cast<int>(k);
    }
  }
  if (transparent < 0 && colours < 256) transparent = static_cast<int>(colours);
  if (transparent < 0) {
    const EntryUse& use = dib.CountEntries();
    transparent = static_cast<int>(std::min_element(use.begin(), use.end()) - use.begin());
    opaque[static_cast<std::size_t>(transparent)] = false;
  }
  const auto nearestOpaque = [&](const liq_color& c, int current) {
    const QRgb colour = qRgb(c.r, c.g, c.b);
    int best = current;
    int bestDistance = 768;
    for (std::size_t k = 0; k < 256; ++k) {
      if (!opaque[k]) continue;
      const RgbQuad& q = dib.Colours()[k];
      const int distance = ColourDistance(qRgb(q.Red, q.Green, q.Blue), colour);
      if (distance < bestDistance) {
        best = static_cast<int>(k);
        bestDistance = distance;
      }
    }
    return best;
  };
  for (int y = 0; y < dib.Height(); ++y) {
    const auto* in = static_cast<const liq_color*>(rows[static_cast<std::size_t>(y)]);
    std::uint8_t* out = dib.PictureRow(y);
    for (int x = 0; x < dib.Width(); ++x) {
      if (in[x].a == 0) {
        out[x] = static_cast<std::uint8_t>(transparent);
      } else if (!opaque[out[x]]) {
        out[x] = static_cast<std::uint8_t>(nearestOpaque(in[x], out[x]));
      }
    }
  }
  return transparent;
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

int Quantise(QImage& rgb, Dib& dib, Progress& progress, bool keepAlpha, int speed) {
  const int width = rgb.width();
  const int height = rgb.height();
  // A picture still shared with the caller is copied here, once.
  if (!rgb.bits()) ThrowOutOfMemory(width, height);
  std::vector<void*> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(rgb.scanLine(y));
    auto* out = reinterpret_cast<liq_color*>(line);
    for (int x = 0; x < width; ++x) {
      const QRgb colour = line[x];
      out[x] = liq_color{static_cast<unsigned char>(qRed(colour)),
                         static_cast<unsigned char>(qGreen(colour)),
                         static_cast<unsigned char>(qBlue(colour)),
                         static_cast<unsigned char>(keepAlpha ? qAlpha(colour) : 255)};
    }
    rows[static_cast<std::size_t>(y)] = out;
  }

  const std::unique_ptr<liq_attr, LiqAttrDeleter> attr(liq_attr_create());
  if (!attr) ThrowOutOfMemory(width, height);
  CheckLiq(liq_set_max_colors(attr.get(), 256), rgb);
  CheckLiq(liq_set_speed(attr.get(), speed), rgb);
  CheckLiq(liq_set_quality(attr.get(), 0, 100), rgb);
  LiqStage search{&progress, kReadPercent, kPaletteFoundPercent};
  if (progress.Wanted()) liq_attr_set_progress_callback(attr.get(), ReportLiqProgress, &search);
  const std::unique_ptr<liq_image, LiqImageDeleter> image(
      liq_image_create_rgba_rows(attr.get(), rows.data(), width, height, 0));
  if (!image) ThrowOutOfMemory(width, height);
  liq_result* quantised = nullptr;
  const liq_error error = liq_image_quantize(image.get(), attr.get(), &quantised);
  const std::unique_ptr<liq_result, LiqResultDeleter> result(quantised);
  CheckLiq(error, rgb, progress);
  progress.Report(kPaletteFoundPercent);
  CheckLiq(liq_set_dithering_level(result.get(), 1.0f), rgb);
  LiqStage remap{&progress, kPaletteFoundPercent, kDonePercent - 1};
  if (progress.Wanted()) liq_result_set_progress_callback(result.get(), ReportLiqProgress, &remap);
  std::vector<unsigned char*> outRows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) outRows[static_cast<std::size_t>(y)] = dib.PictureRow(y);
  CheckLiq(liq_write_remapped_image_rows(result.get(), image.get(), outRows.data()), rgb, progress);
  progress.Report(kDonePercent - 1);
  // Read after remapping: the remap refines the palette.
  const liq_palette* palette = liq_get_palette(result.get());
  if (!palette) ThrowInvalid(QStringLiteral("colour reduction gave no palette"));
  for (unsigned k = 0; k < palette->count && k < 256; ++k) {
    const liq_color& c = palette->entries[k];
    dib.Colours()[k] = RgbQuad{c.b, c.g, c.r, 0};
  }
  return keepAlpha ? SettleTransparency(rows, *palette, dib) : -1;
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
