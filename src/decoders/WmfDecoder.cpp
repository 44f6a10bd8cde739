#include "decoders/WmfDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "decoders/DecodeSupport.h"
#include "decoders/FormatSniffing.h"
#include "decoders/MetafileDrawing.h"
#include "decoders/WmfFonts.h"
#include "platform/QorError.h"

extern "C" {
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

namespace qor::decoders {
namespace {

// Where the bitmap of a record that carries one starts, from the record's start; 0 for other
// records and for the forms of the blits that carry none.
qint64 WmfBitmapOffset(std::uint32_t function, qint64 words) {
  // A blit without a bitmap is as many words long as the function's high byte says, plus 3.
  const bool blitWithout = words == static_cast<qint64>(function >> 8) + 3;
  switch (function) {
    case 0x0940:  // DIBBITBLT
      return blitWithout ? 0 : 6 + 16;
    case 0x0B41:  // DIBSTRETCHBLT
      return blitWithout ? 0 : 6 + 20;
    case 0x0F43:  // STRETCHDIB
      return 6 + 22;
    case 0x0142:  // DIBCREATEPATTERNBRUSH
      return 6 + 4;
    case 0x0D33:  // SETDIBTODEV
      return 6 + 18;
    default:
      return 0;
  }
}

// libwmf reads a record's bitmap header wherever it would start, past the record's end if the
// record is too short, and allocates what that header claims. Returns the bitmap's pixels.
qint64 CheckWmfBitmap(const Bytes& bytes, qint64 record, qint64 words, std::uint32_t function) {
  const qint64 offset = WmfBitmapOffset(function, words);
  if (offset == 0) return 0;
  constexpr qint64 kInfoHeader = 40;
  if (words * 2 < offset + kInfoHeader || bytes.Dword(record + offset) < kInfoHeader) {
    ThrowInvalid(QStringLiteral("a damaged WMF bitmap"));
  }
  const qint64 width = bytes.Long(record + offset + 4);
  const qint64 height = std::abs(qint64{bytes.Long(record + offset + 8)});
  CheckSize(width, height);
  return width * height;
}

// The header and the chain of records up to the end record, so the library only ever plays a
// well-formed file; returns where the plain header starts.
qint64 CheckWmfRecords(const Bytes& bytes) {
  const qint64 header = bytes.Dword(0) == 0x9AC6CDD7 ? 22 : 0;
  if (!IsPlainWmfHeader(bytes, header)) ThrowInvalid(QStringLiteral("a damaged WMF header"));
  // libwmf allocates a buffer of the largest record's size as the header states it, in words;
  // no record is larger than the file.
  if (qint64{bytes.Dword(header + 12)} * 2 > bytes.Size()) {
    ThrowInvalid(QStringLiteral("a damaged WMF header"));
  }
  // Each bitmap is unpacked, written out as an image inside the drawing and read back, seconds
  // for a large one: a few bytes of run-length code can claim one, and a file can hold many.
  qint64 bitmapPixels = 0;
  for (qint64 pos = header + 18;;) {
    const qint64 words = bytes.Dword(pos);
    const std::uint32_t function = bytes.Word(pos + 4);
    if (words < 3 || !bytes.Has(pos, words * 2))
      ThrowInvalid(QStringLiteral("a damaged WMF record"));
    // libwmf ends the drawing only at a 3-word record of function 0 and plays on past others.
    if (function == 0 && words == 3) return header;
    bitmapPixels += CheckWmfBitmap(bytes, pos, words, function);
    if (bitmapPixels * 4 > kMaxDecodedBytes) {
      throw QorError(
          kErrOutOfMemory,
          QStringLiteral("Out of memory (bitmaps of %1 pixels in a WMF)").arg(bitmapPixels));
    }
    pos += words * 2;
  }
}

struct WmfDeleter {
  void operator()(wmfAPI* api) const { wmf_api_destroy(api); }
};

// libwmf's font options made from WmfFontFiles(): the folders of the matched files, and each
// PostScript name mapped to its file's name in them. Made once; libwmf only reads them.
struct LibwmfFonts {
  std::vector<std::string> folders;
  std::vector<std::string> names;
  std::vector<char*> folderList;
  std::vector<wmfMapping> map;
};

// A file's folder and its name in it.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

LibwmfFonts MakeLibwmfFonts() {
  LibwmfFonts fonts;
  const std::vector<WmfFontFile>& files = WmfFontFiles();
  fonts.names.reserve(files.size());
  for (const WmfFontFile& file : files) {
    if (file.path.empty()) continue;
    auto [folder, name] = SplitPath(file.path);
    if (std::find(fonts.folders.begin(), fonts.folders.end(), folder) == fonts.folders.end()) {
      fonts.folders.push_back(std::move(folder));
    }
    fonts.names.push_back(std::move(name));
  }
  // The strings stay where they are from here on, so the pointers into them do too.
  for (std::string& folder : fonts.folders) fonts.folderList.push_back(folder.data());
  fonts.folderList.push_back(nullptr);
  std::size_t named = 0;
  for (const WmfFontFile& file : files) {
    if (file.path.empty()) continue;
    fonts.map.push_back(
        {const_cast<char*>(file.postScriptName), fonts.names[named++].data(), FT_ENCODING_NONE});
  }
  fonts.map.push_back({nullptr, nullptr, FT_ENCODING_NONE});
  return fonts;
}

const LibwmfFonts& TheLibwmfFonts() {
  static const LibwmfFonts fonts = MakeLibwmfFonts();
  return fonts;
}

// libwmf's bundled gd library writes a drawing's bitmaps as PNG through one static jump
// buffer, so two drawings must not be played at once.
std::mutex& LibwmfLock() {
  static std::mutex lock;
  return lock;
}

struct WmfDrawing {
  QByteArray svg;
  qint64 width;
  qint64 height;
};

// Plays the drawing into SVG, with its size in pixels. A placeable file's frame in inches is
// given; a plain one is measured here.
WmfDrawing PlayWmf(const QByteArray& data, bool placeable, double frameWidth, double frameHeight) {
  // libwmf measures text even when it only writes SVG and gives up without a font.
  const LibwmfFonts& fonts = TheLibwmfFonts();
  const std::lock_guard<std::mutex> lock(LibwmfLock());
  wmfAPI_Options options{};
  options.function = wmf_svg_function;
  options.fontdirs = const_cast<char**>(fonts.folderList.data());
  options.font.ps = const_cast<wmfMapping*>(fonts.map.data());
  const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR |
                              WMF_OPT_NO_DEBUG | WMF_OPT_FONTDIRS | WMF_OPT_FONTMAP;
  wmfAPI* created = nullptr;
  // A failed create hands back nothing to release.
  if (wmf_api_create(&created, flags, &options) != wmf_E_None || !created) {
    ThrowInvalid(QStringLiteral("the WMF reader failed to start"));
  }
  const std::unique_ptr<wmfAPI, WmfDeleter> api(created);

  QByteArray copy = data;  // the library wants writable bytes
  wmfD_Rect box{};
  if (wmf_mem_open(api.get(), reinterpret_cast<unsigned char*>(copy.data()), copy.size()) !=
          wmf_E_None ||
      wmf_scan(api.get(), 0, &box) != wmf_E_None) {
    ThrowInvalid(QStringLiteral("a damaged WMF"));
  }
  qint64 pixelWidth = std::lround(frameWidth * 96);
  qint64 pixelHeight = std::lround(frameHeight * 96);
  if (placeable) {
    // The player's device units are points, counted from the frame's corner.
    box.TL = {0, 0};
    box.BR = {static_cast<float>(frameWidth * 72), static_cast<float>(frameHeight * 72)};
  } else {
    const double width = static_cast<double>(box.BR.x) - box.TL.x;
    const double height = static_cast<double>(box.BR.y) - box.TL.y;
    if (!(width > 0 && height > 0)) ThrowInvalid(QStringLiteral("a WMF that draws nothing"));
    pixelWidth = static_cast<qint64>(std::ceil(std::min(width, 1e9)));
    pixelHeight = static_cast<qint64>(std::ceil(std::min(height, 1e9)));
  }
  CheckMetafileSize(pixelWidth, pixelHeight);

  auto* device = static_cast<wmf_svg_t*>(api->device_data);
  device->out = wmf_stream_create(api.get(), nullptr);
  device->bbox = box;
  device->width = static_cast<unsigned int>(pixelWidth);
  device->height = static_cast<unsigned int>(pixelHeight);
  device->flags |= WMF_SVG_INLINE_IMAGES;
  const wmf_error_t playError = wmf_play(api.get(), 0, &box);
  char* svg = nullptr;
  unsigned long svgLength = 0;
  if (device->out) wmf_stream_destroy(api.get(), device->out, &svg, &svgLength);
  device->out = nullptr;
  QByteArray drawing = svg ? QByteArray(svg, static_cast<qsizetype>(svgLength)) : QByteArray();
  if (svg) wmf_free(api.get(), svg);
  wmf_mem_close(api.get());
  if (playError != wmf_E_None || drawing.isEmpty()) ThrowInvalid(QStringLiteral("a damaged WMF"));
  return {drawing, pixelWidth, pixelHeight};
}

}  // namespace

QImage RenderWmf(const QByteArray& data, QRgb background) {
  const Bytes bytes(data);
  const bool placeable = CheckWmfRecords(bytes) != 0;
  // A placeable file declares its frame in units of an inch; it is drawn at 96 pixels to the
  // inch. A plain one is as large as what it draws, one logical unit to a pixel.
  double frameWidth = 0;
  double frameHeight = 0;
  if (placeable) {
    const auto coordinate = [&bytes](qint64 offset) {
      return static_cast<qint64>(static_cast<std::int16_t>(bytes.Word(offset)));
    };
    const qint64 unitsPerInch = bytes.Word(14);
    if (unitsPerInch == 0) ThrowInvalid(QStringLiteral("a WMF of 0 units per inch"));
    frameWidth = static_cast<double>(std::abs(coordinate(10) - coordinate(6))) / unitsPerInch;
    frameHeight = static_cast<double>(std::abs(coordinate(12) - coordinate(8))) / unitsPerInch;
    CheckMetafileSize(std::lround(frameWidth * 96), std::lround(frameHeight * 96));
  }

  const WmfDrawing drawing = PlayWmf(data, placeable, frameWidth, frameHeight);
  return RenderSvg(drawing.svg, static_cast<int>(drawing.width), static_cast<int>(drawing.height),
                   background);
}

}  // namespace qor::decoders
