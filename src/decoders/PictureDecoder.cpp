/*
 * Decodes picture data of the recognised formats into an 8-bit bitmap. The entry points for a path
 * and for bytes in memory meet in Decode, which caps Qt's allocations, has DecodeContent choose a
 * decoder by content, and then reduces the result in one of three ways: transparency kept, palette
 * kept and flattened, or truecolour flattened and brought to 8 bits. ToEightBit stands apart and
 * converts an image that is already decoded. Failures leave as exceptions.
 */
#include "decoders/PictureDecoder.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QList>
#include <array>
#include <mutex>
#include <utility>

#include "decoders/DecodeSupport.h"
#include "decoders/EmfDecoder.h"
#include "decoders/FormatSniffing.h"
#include "decoders/GifDecoder.h"
#include "decoders/IconDecoder.h"
#include "decoders/PalettedPictures.h"
#include "decoders/QtFormats.h"
#include "decoders/Quantise.h"
#include "decoders/Transparency.h"
#include "decoders/WmfDecoder.h"
#include "platform/BinaryFile.h"
#include "platform/QorError.h"

namespace qor {
namespace {

using namespace decoders;

Decoded DecodeContent(const QByteArray& data, QRgb background) {
  const Kind kind = SniffKind(data);
  CheckClaimedSize(kind, data);
  switch (kind) {
    case Kind::Bmp:
      return {ReadWithQt(data, "bmp"), {}};
    case Kind::Gif:
      return {DecodeGif(data), {}};
    case Kind::Jpeg:
      return {ReadWithQt(data, "jpeg"), {}};
    case Kind::Png:
      return {ReadWithQt(data, "png"), {}};
    case Kind::Icon:
      return DecodeIcon(data, "ico");
    case Kind::Cursor:
      return DecodeIcon(data, "cur");
    case Kind::Tiff:
      return {ReadWithQt(data, "tiff"), {}};
    case Kind::WebP:
      return {ReadWithQt(data, "webp"), {}};
    case Kind::Tga:
      return {ReadWithQt(data, "tga"), {}};
    case Kind::Wmf:
      // Metafiles need the background here, as they are drawn straight onto it; the other kinds
      // meet it only after decoding.
      return {RenderWmf(data, background), {}, true};
    case Kind::Emf:
      return {RenderEmf(data, background), {}, true};
    case Kind::Unknown:
      break;
  }
  ThrowInvalid(QStringLiteral("not a picture format the editor reads"));
}

// Qt's own backstop, for every reader it starts on the way: the images inside a metafile's
// drawing are read by the SVG renderer, without our look at their headers. Set once, since the
// limit is one unguarded value for the whole process and decodes run on several threads.
void LimitQtAllocations() {
  static std::once_flag once;
  std::call_once(once, [] { QImageReader::setAllocationLimit(kAllocationLimitMegabytes); });
}

DecodedPicture Decode(const QByteArray& data, QRgb background, Transparency transparency,
                      Progress& progress) {
  progress.Report(kStartPercent);
  // Whatever alpha the caller passed, the background is opaque from here on.
  background |= 0xFF000000;
  LimitQtAllocations();
  Decoded decoded = DecodeContent(data, background);
  progress.Report(kReadPercent);
  DecodedPicture result;
  // Keep changes nothing for a picture without transparency: it takes the same path as Flatten,
  // with -1 beside the bitmap. The tests on decoded must come before the moves below, which give
  // its image away.
  if (transparency == Transparency::Keep && HasTransparency(decoded)) {
    result = IsPaletted(decoded.image)
                 ? KeepPaletted(decoded.image, decoded.mask, background, progress)
                 : KeepTruecolour(std::move(decoded.image), background, progress);
  } else if (IsPaletted(decoded.image)) {
    result = {FinishPaletted(decoded.image, decoded.mask, background), -1};
  } else {
    // Each step is handed the only copy of the picture, so no two full-size copies outlive it.
    result = {TruecolourToEightBit(Flatten(std::move(decoded.image), background), progress), -1};
  }
  progress.Report(kDonePercent);
  return result;
}

}  // namespace

Dib ToEightBit(const QImage& image) {
  if (image.isNull()) ThrowInvalid(QStringLiteral("there is no picture"));
  CheckSides(image.width(), image.height());
  if (!IsPaletted(image)) {
    Progress unwatched(nullptr);
    return TruecolourToEightBit(image, unwatched);
  }
  // Unlike FinishPaletted, this neither blends the table nor adds margins: the picture keeps its
  // size, and ToQuad drops any alpha in the table.
  const QImage indexed = AsIndexed8(image);
  std::array<QRgb, 256> table = PaddedTable(indexed);
  // The fill of 0 goes unused, since the sizes match and there is no mask.
  return PlacePaletted(indexed, {}, indexed.width(), indexed.height(), 0, table);
}

DecodedPicture DecodePictureData(const QByteArray& data, QRgb background, Transparency transparency,
                                 const DecodeProgress* hook) {
  Progress progress(hook);
  return Decode(data, background, transparency, progress);
}

Dib DecodePictureData(const QByteArray& data, QRgb background) {
  return DecodePictureData(data, background, Transparency::Flatten).picture;
}

DecodedPicture DecodePicture(const QString& path, QRgb background, Transparency transparency,
                             const DecodeProgress* hook) {
  Progress progress(hook);
  // Reported before the file is touched; Decode reports the same value again once the bytes are in
  // memory.
  progress.Report(kStartPercent);
  const QFileInfo info(path);
  // The order matters: a missing file is also unreadable, and a folder can be readable, so each
  // gets its own error only when asked about in this sequence.
  if (!info.exists()) {
    throw QorError(kErrFileNotFound, QStringLiteral("File not found: %1").arg(path));
  }
  if (info.isDir()) {
    throw QorError(kErrPathAccess,
                   QStringLiteral("Path/File access error (a folder: %1)").arg(path));
  }
  if (!info.isReadable()) {
    throw QorError(kErrPermission, QStringLiteral("Permission denied (open: %1)").arg(path));
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw FileError(file, QStringLiteral("open"));
  const QByteArray data = file.readAll();
  // readAll cannot signal a failure in its result, so a read that broke off would otherwise be
  // decoded as a cut file.
  if (file.error() != QFileDevice::NoError) throw FileError(file, QStringLiteral("read"));
  return Decode(data, background, transparency, progress);
}

Dib DecodePicture(const QString& path, QRgb background) {
  return DecodePicture(path, background, Transparency::Flatten).picture;
}

std::vector<ExtraPictureFormat> ExtraPictureFormats() {
  // Some of Qt's readers come from plugins, so the answer depends on what is installed at run
  // time; a format is listed only when its reader is there.
  const QList<QByteArray> readable = QImageReader::supportedImageFormats();
  std::vector<ExtraPictureFormat> formats;
  const struct {
    const char* reader;
    const char* name;
    const char* patterns;
  } kExtras[] = {
      {"png", "PNG", "*.png"},
      {"tga", "TGA", "*.tga"},
      {"tiff", "TIFF", "*.tif *.tiff"},
      {"webp", "WebP", "*.webp"},
  };
  for (const auto& extra : kExtras) {
    if (readable.contains(QByteArray(extra.reader))) {
      formats.push_back({QString::fromLatin1(extra.name), QString::fromLatin1(extra.patterns)});
    }
  }
  return formats;
}

}  // namespace qor
