// Importing a 12-megapixel photo: the floor of decoding the JPEG alone, our whole import
// (decoding and reduction to 256 colours), the same at each of libimagequant's speeds for the
// palette search, libimagequant reducing the decoded photo on its own (its search and its
// dithered remap, as the import once did), and pngquant reducing the same decoded photo from a
// PNG. The reductions report their PSNR against the decoded photo, in dB.
// The goal: our whole import within 1.0 s, at a PSNR within 0.3 dB of libimagequant's slowest
// speed (bench/results/import-speed.md).

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "decoders/DecodeSupport.h"
#include "decoders/PictureDecoder.h"
#include "decoders/QtFormats.h"
#include "decoders/Quantise.h"
#include "samplegen/SamplePictures.h"

extern "C" {
#include <libimagequant.h>
}

namespace qor {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr QRgb kBackground = 0xFF000000;

// The photo as a JPEG, the decoded photo as a PNG for pngquant, and the decoded pixels to
// measure both results against. Made once per run.
struct Photo {
  Photo() {
    if (!dir.isValid()) throw std::runtime_error("no temporary folder");
    jpeg = dir.filePath(QStringLiteral("photo.jpg"));
    png = dir.filePath(QStringLiteral("photo.png"));
    quantised = dir.filePath(QStringLiteral("photo-256.png"));
    QImageWriter jpegWriter(jpeg, "jpeg");
    jpegWriter.setQuality(90);
    if (!jpegWriter.write(samplegen::DrawLandscape(kWidth, kHeight))) {
      throw std::runtime_error("cannot write the photo");
    }
    decoded = QImage(jpeg).convertToFormat(QImage::Format_RGB32);
    if (decoded.isNull() || !decoded.save(png, "png")) {
      throw std::runtime_error("cannot write the photo as PNG");
    }
  }

  QTemporaryDir dir;
  QString jpeg;
  QString png;
  QString quantised;
  QImage decoded;
};

const Photo& ThePhoto() {
  static const Photo photo;
  return photo;
}

double Psnr(const QImage& source, const std::function<QRgb(int, int)>& result) {
  double squared = 0;
  for (int y = 0; y < source.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int x = 0; x < source.width(); ++x) {
      const QRgb a = line[x];
      const QRgb b = result(x, y);
      const int dr = qRed(a) - qRed(b);
      const int dg = qGreen(a) - qGreen(b);
      const int db = qBlue(a) - qBlue(b);
      squared += dr * dr + dg * dg + db * db;
    }
  }
  const double mean = squared / (3.0 * source.width() * source.height());
  return 10 * std::log10(255.0 * 255.0 / std::max(mean, 1e-12));
}

void BM_DecodeJpegFloor(benchmark::State& state) {
  const Photo& photo = ThePhoto();
  for (auto _ : state) {
    QImageReader reader(photo.jpeg);
    QImage image = reader.read();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_DecodeJpegFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodePicturePhoto(benchmark::State& state) {
  const Photo& photo = ThePhoto();
  Dib dib;
  for (auto _ : state) {
    dib = DecodePicture(photo.jpeg, kBackground);
    benchmark::DoNotOptimize(dib.Bits());
  }
  state.counters["PSNR_dB"] = Psnr(photo.decoded, [&dib](int x, int y) {
    const RgbQuad& c = dib.Colours()[dib.At(x, y)];
    return qRgb(c.Red, c.Green, c.Blue);
  });
}
BENCHMARK(BM_DecodePicturePhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

// The import at each of libimagequant's speeds for its palette search, 1 (slowest) to 10: the
// file read and decoded as the decoder reads a JPEG, then reduced as it reduces one. The
// decoder's speed is chosen from these (bench/results/import-speed.md).
void BM_ImportPhotoAtSpeed(benchmark::State& state) {
  const Photo& photo = ThePhoto();
  const int speed = static_cast<int>(state.range(0));
  decoders::Progress unwatched(nullptr);
  Dib dib;
  for (auto _ : state) {
    QFile file(photo.jpeg);
    if (!file.open(QIODevice::ReadOnly)) {
      state.SkipWithError("cannot read the photo");
      return;
    }
    dib = decoders::TruecolourToEightBit(decoders::ReadWithQt(file.readAll(), "jpeg"), unwatched,
                                         speed);
    benchmark::DoNotOptimize(dib.Bits());
  }
  state.counters["PSNR_dB"] = Psnr(photo.decoded, [&dib](int x, int y) {
    const RgbQuad& c = dib.Colours()[dib.At(x, y)];
    return qRgb(c.Red, c.Green, c.Blue);
  });
}
BENCHMARK(BM_ImportPhotoAtSpeed)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decoded photo reduced by libimagequant alone at speed 1: its palette search on every
// pixel, then its remap with full dithering.
void BM_LibimagequantAlonePhoto(benchmark::State& state) {
  const Photo& photo = ThePhoto();
  const int width = photo.decoded.width();
  const int height = photo.decoded.height();
  std::vector<liq_color> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(photo.decoded.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      pixels[static_cast<std::size_t>(y) * width + x] =
          liq_color{static_cast<unsigned char>(qRed(line[x])), static_cast<unsigned char>(qGreen(line[x])),
                    static_cast<unsigned char>(qBlue(line[x])), 255};
    }
  }
  std::vector<unsigned char> remapped(pixels.size());
  liq_palette palette{};
  for (auto _ : state) {
    liq_attr* attr = liq_attr_create();
    liq_image* image = liq_image_create_rgba(attr, pixels.data(), width, height, 0);
    liq_result* result = nullptr;
    if (liq_set_speed(attr, 1) != LIQ_OK || liq_image_quantize(image, attr, &result) != LIQ_OK ||
        liq_set_dithering_level(result, 1.0f) != LIQ_OK ||
        liq_write_remapped_image(result, image, remapped.data(), remapped.size()) != LIQ_OK) {
      state.SkipWithError("libimagequant failed");
    } else {
      palette = *liq_get_palette(result);
    }
    if (result) liq_result_destroy(result);
    liq_image_destroy(image);
    liq_attr_destroy(attr);
  }
  state.counters["PSNR_dB"] = Psnr(photo.decoded, [&](int x, int y) {
    const liq_color& c = palette.entries[remapped[static_cast<std::size_t>(y) * width + x]];
    return qRgb(c.r, c.g, c.b);
  });
}
BENCHMARK(BM_LibimagequantAlonePhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PngquantPhoto(benchmark::State& state) {
  const QString pngquant = QStandardPaths::findExecutable(QStringLiteral("pngquant"));
  if (pngquant.isEmpty()) {
    state.SkipWithError("pngquant is not installed");
    return;
  }
  const Photo& photo = ThePhoto();
  const QStringList arguments = {QStringLiteral("--speed"),
                                 QStringLiteral("1"),
                                 QStringLiteral("--force"),
                                 QStringLiteral("--output"),
                                 photo.quantised,
                                 QStringLiteral("256"),
                                 photo.png};
  for (auto _ : state) {
    QProcess process;
    process.start(pngquant, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
      state.SkipWithError("pngquant failed");
      return;
    }
  }
  const QImage result = QImage(photo.quantised).convertToFormat(QImage::Format_RGB32);
  state.counters["PSNR_dB"] = Psnr(photo.decoded, [&result](int x, int y) {
    return reinterpret_cast<const QRgb*>(result.constScanLine(y))[x];
  });
}
BENCHMARK(BM_PngquantPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qor
