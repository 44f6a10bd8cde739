#include "platform/PictureDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QList>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/BinaryFile.h"
#include "platform/FileFaults.h"
#include "platform/QorError.h"

extern "C" {
#include <emf2svg.h>
#include <libimagequant.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

namespace qor {
namespace {

// The most memory a decoded picture may take, at its own depth but never counted below 32 bits
// a pixel. It is checked on the size the header claims, before anything is decoded, since a
// file of a few hundred bytes can claim 16000 x 16000. 160 MB takes a 42-megapixel photo, and
// decoding, converting and quantising one stays within 512 MB.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// Fuzzing builds stop at 4 MB, a 1024 x 1024 picture, which still takes a whole menu's: the
// fuzzer grows its inputs towards the largest pictures they may claim, and under the
// sanitizers each of those costs as much as hundreds of small ones while reaching no other code.
constexpr qint64 kMaxDecodedBytes = qint64{4} * 1024 * 1024;
#else
constexpr qint64 kMaxDecodedBytes = qint64{160} * 1024 * 1024;
#endif
// Metafiles are drawn at their natural size up to this box, and scaled down into it keeping
// their shape beyond: four times the sides of the largest menu, whatever frame they claim.
constexpr int kMaxMetafileWidth = 4 * 1024;
constexpr int kMaxMetafileHeight = 4 * 768;
// libimagequant's slowest, best setting. Fuzzing builds take its fastest: the library is not
// what they test, and its best search costs a tenth of a second even on a tiny picture there.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr int kQuantiseSpeed = 10;
#else
constexpr int kQuantiseSpeed = 1;
#endif
constexpr int kAllocationLimitMegabytes = static_cast<int>(kMaxDecodedBytes / (1024 * 1024));

// Pixels of a paletted picture that show the background (the AND mask of an icon), one byte
// per pixel, 1 where transparent; empty when the picture has none.
using Mask = std::vector<std::uint8_t>;

struct Decoded {
  QImage image;
  Mask mask;
  // A metafile's drawing, already laid over the background.
  bool drawn = false;
};

[[noreturn]] void ThrowInvalid(const QString& why) {
  throw QorError(kErrInvalidPicture, QStringLiteral("Invalid picture (%1)").arg(why));
}

[[noreturn]] void ThrowOutOfMemory(qint64 width, qint64 height) {
  throw QorError(
      kErrOutOfMemory,
      QStringLiteral("Out of memory (a picture of %1 x %2 pixels)").arg(width).arg(height));
}

void CheckSides(qint64 width, qint64 height) {
  if (width > kMaxPictureSide || height > kMaxPictureSide) {
    throw QorError(
        kErrOverflow,
        QStringLiteral("Overflow (the picture is %1 x %2 pixels)").arg(width).arg(height));
  }
  if (width < 1 || height < 1) ThrowInvalid(QStringLiteral("it has no pixels"));
}

// Run on the size a header claims, before any pixel is decoded. Every picture costs at least
// 32 bits a pixel on its way to 8 bits: truecolour ones are converted and quantised at that depth.
void CheckSize(qint64 width, qint64 height, qint64 bytesPerPixel = 4) {
  CheckSides(width, height);
  if (width * height * std::max<qint64>(bytesPerPixel, 4) > kMaxDecodedBytes) {
    ThrowOutOfMemory(width, height);
  }
}

// Little-endian reads that turn a file ending too early into an invalid picture.
class Bytes {
 public:
  explicit Bytes(const QByteArray& data)
      : m_data(reinterpret_cast<const std::uint8_t*>(data.constData())), m_size(data.size()) {}

  qint64 Size() const { return m_size; }
  const std::uint8_t* At(qint64 offset) const { return m_data + offset; }
  bool Has(qint64 offset, qint64 count) const {
    return offset >= 0 && count >= 0 && offset <= m_size && count <= m_size - offset;
  }
  void Need(qint64 offset, qint64 count) const {
    if (!Has(offset, count)) ThrowInvalid(QStringLiteral("the file ends early"));
  }
  std::uint32_t Byte(qint64 offset) const {
    Need(offset, 1);
    return m_data[offset];
  }
  std::uint32_t Word(qint64 offset) const {
    Need(offset, 2);
    return m_data[offset] | (std::uint32_t{m_data[offset + 1]} << 8);
  }
  std::uint32_t Dword(qint64 offset) const {
    Need(offset, 4);
    return m_data[offset] | (std::uint32_t{m_data[offset + 1]} << 8) |
           (std::uint32_t{m_data[offset + 2]} << 16) | (std::uint32_t{m_data[offset + 3]} << 24);
  }
  std::int32_t Long(qint64 offset) const { return static_cast<std::int32_t>(Dword(offset)); }

 private:
  const std::uint8_t* m_data;
  qint64 m_size;
};

// ---------------------------------------------------------------------------------------------
// Telling the format from the content

enum class Kind { Bmp, Gif, Jpeg, Png, Icon, Cursor, Tiff, WebP, Tga, Wmf, Emf, Unknown };

bool StartsWith(const QByteArray& data, const char* magic, qsizetype length) {
  return data.size() >= length && std::memcmp(data.constData(), magic, length) == 0;
}

bool IsPlainWmfHeader(const Bytes& bytes, qint64 offset) {
  if (!bytes.Has(offset, 18)) return false;
  const std::uint32_t type = bytes.Word(offset);
  const std::uint32_t version = bytes.Word(offset + 4);
  return (type == 1 || type == 2) && bytes.Word(offset + 2) == 9 &&
         (version == 0x0100 || version == 0x0300);
}

bool QtCanRead(const QByteArray& data, const char* format) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  return reader.canRead();
}

Kind SniffKind(const QByteArray& data) {
  const Bytes bytes(data);
  if (StartsWith(data, "\x89PNG\r\n\x1a\n", 8)) return Kind::Png;
  if (StartsWith(data, "\xff\xd8\xff", 3)) return Kind::Jpeg;
  if (StartsWith(data, "GIF87a", 6) || StartsWith(data, "GIF89a", 6)) return Kind::Gif;
  if (StartsWith(data, "BM", 2)) return Kind::Bmp;
  if (StartsWith(data, "II*\0", 4) || StartsWith(data, "MM\0*", 4)) return Kind::Tiff;
  if (StartsWith(data, "RIFF", 4) && data.size() >= 12 && data.mid(8, 4) == "WEBP") {
    return Kind::WebP;
  }
  if (StartsWith(data, "\xd7\xcd\xc6\x9a", 4)) return Kind::Wmf;
  if (bytes.Has(0, 44) && bytes.Dword(0) == 1 && bytes.Dword(40) == 0x464D4520) return Kind::Emf;
  // An icon directory; its first entry must lie in the file, since a TGA header can begin
  // with the same bytes.
  if (bytes.Has(0, 22) && bytes.Word(0) == 0 && bytes.Word(4) > 0 &&
      bytes.Has(bytes.Dword(18), bytes.Dword(14))) {
    if (bytes.Word(2) == 1) return Kind::Icon;
    if (bytes.Word(2) == 2) return Kind::Cursor;
  }
  if (IsPlainWmfHeader(bytes, 0)) return Kind::Wmf;
  // TGA has no signature of its own; its reader judges the header.
  if (QtCanRead(data, "tga")) return Kind::Tga;
  return Kind::Unknown;
}

// ---------------------------------------------------------------------------------------------
// Formats Qt reads. Their sizes are read from the headers here first, so a forged size stops
// before Qt allocates anything, and a BMP must hold all of its pixels (Qt would fill in the
// rows a cut file lacks).

std::uint32_t BigEndian16(const Bytes& bytes, qint64 offset) {
  bytes.Need(offset, 2);
  return (std::uint32_t{*bytes.At(offset)} << 8) | *bytes.At(offset + 1);
}

void CheckBmpHeader(const Bytes& bytes) {
  const qint64 headerSize = bytes.Dword(14);
  const bool core = headerSize == 12;
  const qint64 width = core ? bytes.Word(18) : bytes.Long(18);
  const qint64 height = core ? bytes.Word(20) : std::abs(qint64{bytes.Long(22)});
  CheckSize(width, height);
  const qint64 bits = bytes.Word(core ? 24 : 28);
  const qint64 compression = core ? 0 : bytes.Dword(30);
  const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
  const qint64 stride = ((width * bits + 31) / 32) * 4;
  if (uncompressed && !bytes.Has(bytes.Dword(10), stride * height)) {
    ThrowInvalid(QStringLiteral("the file ends early"));
  }
}

void CheckPngHeader(const Bytes& bytes) {
  const auto big32 = [&bytes](qint64 offset) {
    return (qint64{BigEndian16(bytes, offset)} << 16) | BigEndian16(bytes, offset + 2);
  };
  if (bytes.Has(12, 4) && std::memcmp(bytes.At(12), "IHDR", 4) == 0) {
    CheckSize(big32(16), big32(20));
  }
  // libpng allocates a chunk as long as its length says before reading it: a chunk claiming
  // more than the file holds asked for gigabytes.
  for (qint64 pos = 8; bytes.Has(pos, 8);) {
    const qint64 length = big32(pos);
    if (!bytes.Has(pos + 8, length)) ThrowInvalid(QStringLiteral("a PNG chunk past the end"));
    if (std::memcmp(bytes.At(pos + 4), "IEND", 4) == 0) return;
    pos += 12 + length;
  }
}

// The size in the first frame header, found by walking the marker segments.
void CheckJpegHeader(const Bytes& bytes) {
  qint64 pos = 2;
  while (bytes.Has(pos, 4)) {
    if (*bytes.At(pos) != 0xFF) return;
    const std::uint32_t marker = *bytes.At(pos + 1);
    if (marker == 0xFF) {
      ++pos;  // fill byte
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      pos += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return;
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      CheckSize(BigEndian16(bytes, pos + 7), BigEndian16(bytes, pos + 5));
      return;
    }
    pos += 2 + BigEndian16(bytes, pos + 2);
  }
}

void CheckClaimedSize(Kind kind, const QByteArray& data) {
  const Bytes bytes(data);
  switch (kind) {
    case Kind::Bmp:
      CheckBmpHeader(bytes);
      break;
    case Kind::Png:
      CheckPngHeader(bytes);
      break;
    case Kind::Jpeg:
      CheckJpegHeader(bytes);
      break;
    case Kind::Tga:
      CheckSize(bytes.Word(12), bytes.Word(14));
      break;
    default:
      break;  // TIFF and WebP: Qt's own look at the header is enough
  }
}

QImage ReadWithQt(const QByteArray& data, const char* format, int imageNumber = 0) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  if (imageNumber > 0 && !reader.jumpToImage(imageNumber)) {
    ThrowInvalid(QStringLiteral("no image %1 in the file").arg(imageNumber));
  }
  // Qt reads 16-bit channels into 64-bit pixels, so the depth it will decode to counts too. A
  // damaged header can leave the reader's format anything at all.
  const QSize claimed = reader.size();
  // Taken as a number at once: a value outside the enumeration must not be held as one.
  const int decodedFormat = static_cast<int>(reader.imageFormat());
  const qint64 depth =
      decodedFormat > QImage::Format_Invalid && decodedFormat < QImage::NImageFormats
          ? QImage::toPixelFormat(static_cast<QImage::Format>(decodedFormat)).bitsPerPixel()
          : 32;
  if (claimed.isValid()) CheckSize(claimed.width(), claimed.height(), (depth + 7) / 8);
  QImage image;
  if (!reader.read(&image) || image.isNull()) ThrowInvalid(reader.errorString());
  CheckSides(image.width(), image.height());
  return image;
}

// ---------------------------------------------------------------------------------------------
// GIF: our own decoder, since Qt's turns every GIF into 32-bit pixels and so loses the entry
// numbers a paletted picture keeps. Only the first image of the file is read.

std::vector<std::uint8_t> DecodeLzw(const QByteArray& data, int minCodeSize, qint64 pixels) {
  constexpr int kMaxCodes = 4096;
  const int clear = 1 << minCodeSize;
  const int end = clear + 1;
  std::array<std::uint16_t, kMaxCodes> prefix{};
  std::array<std::uint8_t, kMaxCodes> suffix{};
  std::array<std::uint8_t, kMaxCodes> first{};
  std::array<std::uint8_t, kMaxCodes + 1> stack{};
  for (int c = 0; c < clear; ++c) {
    suffix[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
    first[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
  }

  std::vector<std::uint8_t> out;
  // Grown as the codes arrive, so a short file cannot make us allocate its claimed size.
  out.reserve(static_cast<std::size_t>(std::min<qint64>(pixels, qint64{data.size()} * 4)));
  const auto* in = reinterpret_cast<const std::uint8_t*>(data.constData());
  const qsizetype inSize = data.size();
  qsizetype pos = 0;
  std::uint32_t bitBuffer = 0;
  int bitCount = 0;
  int codeSize = minCodeSize + 1;
  int next = clear + 2;
  int previous = -1;

  while (static_cast<qint64>(out.size()) < pixels) {
    while (bitCount < codeSize) {
      if (pos >= inSize) ThrowInvalid(QStringLiteral("the GIF data ends early"));
      bitBuffer |= std::uint32_t{in[pos++]} << bitCount;
      bitCount += 8;
    }
    const int code = static_cast<int>(bitBuffer & ((1u << codeSize) - 1));
    bitBuffer >>= codeSize;
    bitCount -= codeSize;

    if (code == clear) {
      codeSize = minCodeSize + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (code == end) break;
    if (previous < 0) {
      if (code > clear) ThrowInvalid(QStringLiteral("a GIF code out of sequence"));
      out.push_back(static_cast<std::uint8_t>(code));
      previous = code;
      continue;
    }
    if (code > next || (code == next && next >= kMaxCodes)) {
      ThrowInvalid(QStringLiteral("a GIF code out of sequence"));
    }

    // The string of code, or for the one code not yet in the table, the previous string
    // followed by its own first byte.
    int length = 0;
    int walk = code == next ? previous : code;
    if (code == next)
      stack[static_cast<std::size_t>(length++)] = first[static_cast<std::size_t>(previous)];
    while (walk >= clear) {
      stack[static_cast<std::size_t>(length++)] = suffix[static_cast<std::size_t>(walk)];
      walk = prefix[static_cast<std::size_t>(walk)];
    }
    stack[static_cast<std::size_t>(length++)] = static_cast<std::uint8_t>(walk);
    const qint64 room = pixels - static_cast<qint64>(out.size());
    for (int i = length - 1; i >= 0 && length - 1 - i < room; --i) {
      out.push_back(stack[static_cast<std::size_t>(i)]);
    }

    if (next < kMaxCodes) {
      const auto slot = static_cast<std::size_t>(next);
      prefix[slot] = static_cast<std::uint16_t>(previous);
      suffix[slot] = static_cast<std::uint8_t>(walk);
      first[slot] = first[static_cast<std::size_t>(previous)];
      ++next;
      if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
    }
    previous = code;
  }
  if (static_cast<qint64>(out.size()) < pixels) {
    ThrowInvalid(QStringLiteral("the GIF data ends early"));
  }
  return out;
}

QList<QRgb> ReadGifTable(const Bytes& bytes, qint64& pos, int entries) {
  bytes.Need(pos, qint64{entries} * 3);
  QList<QRgb> table;
  table.reserve(entries);
  for (int i = 0; i < entries; ++i) {
    const std::uint8_t* rgb = bytes.At(pos + qint64{i} * 3);
    table.append(qRgb(rgb[0], rgb[1], rgb[2]));
  }
  pos += qint64{entries} * 3;
  return table;
}

QImage DecodeGif(const QByteArray& data) {
  const Bytes bytes(data);
  const int screenWidth = static_cast<int>(bytes.Word(6));
  const int screenHeight = static_cast<int>(bytes.Word(8));
  const std::uint32_t screenFlags = bytes.Byte(10);
  const int backgroundIndex = static_cast<int>(bytes.Byte(11));
  qint64 pos = 13;
  QList<QRgb> globalTable;
  if (screenFlags & 0x80) globalTable = ReadGifTable(bytes, pos, 2 << (screenFlags & 7));

  int transparent = -1;
  for (;;) {
    const std::uint32_t block = bytes.Byte(pos++);
    if (block == 0x21) {
      const std::uint32_t label = bytes.Byte(pos++);
      for (bool firstBlock = true;; firstBlock = false) {
        const qint64 length = bytes.Byte(pos++);
        if (length == 0) break;
        bytes.Need(pos, length);
        // The graphic control extension names the transparent entry.
        if (label == 0xF9 && firstBlock && length >= 4) {
          transparent = (bytes.Byte(pos) & 1) ? static_cast<int>(bytes.Byte(pos + 3)) : -1;
        }
        pos += length;
      }
    } else if (block == 0x2C) {
      const int left = static_cast<int>(bytes.Word(pos));
      const int top = static_cast<int>(bytes.Word(pos + 2));
      const int frameWidth = static_cast<int>(bytes.Word(pos + 4));
      const int frameHeight = static_cast<int>(bytes.Word(pos + 6));
      const std::uint32_t frameFlags = bytes.Byte(pos + 8);
      pos += 9;
      const int width = std::max(screenWidth, left + frameWidth);
      const int height = std::max(screenHeight, top + frameHeight);
      CheckSize(width, height);
      QList<QRgb> table =
          (frameFlags & 0x80) ? ReadGifTable(bytes, pos, 2 << (frameFlags & 7)) : globalTable;
      if (table.isEmpty()) ThrowInvalid(QStringLiteral("the GIF has no colour table"));

      const int minCodeSize = static_cast<int>(bytes.Byte(pos++));
      if (minCodeSize < 1 || minCodeSize > 8) {
        ThrowInvalid(QStringLiteral("a GIF code size of %1").arg(minCodeSize));
      }
      QByteArray lzw;
      for (;;) {
        const qint64 length = bytes.Byte(pos++);
        if (length == 0) break;
        bytes.Need(pos, length);
        lzw.append(reinterpret_cast<const char*>(bytes.At(pos)), static_cast<qsizetype>(length));
        pos += length;
      }
      const std::vector<std::uint8_t> pixels =
          DecodeLzw(lzw, minCodeSize, qint64{frameWidth} * frameHeight);

      QImage image(width, height, QImage::Format_Indexed8);
      if (image.isNull()) ThrowOutOfMemory(width, height);
      image.fill(static_cast<uint>(transparent >= 0 ? transparent : backgroundIndex));
      std::vector<int> rows;
      rows.reserve(static_cast<std::size_t>(frameHeight));
      if (frameFlags & 0x40) {
        for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
          for (int y = start; y < frameHeight; y += step) rows.push_back(y);
        }
      } else {
        for (int y = 0; y < frameHeight; ++y) rows.push_back(y);
      }
      // A frame without pixels leaves the screen as it is.
      for (int i = 0; i < frameHeight && frameWidth > 0; ++i) {
        std::memcpy(image.scanLine(top + rows[static_cast<std::size_t>(i)]) + left,
                    pixels.data() + static_cast<std::size_t>(i) * frameWidth,
                    static_cast<std::size_t>(frameWidth));
      }
      table.resize(256, qRgb(0, 0, 0));
      if (transparent >= 0)
        table[transparent] = qRgba(0, 0, 0, 0) | (table[transparent] & 0xFFFFFF);
      image.setColorTable(table);
      return image;
    } else if (block == 0x3B) {
      ThrowInvalid(QStringLiteral("the GIF holds no image"));
    } else {
      ThrowInvalid(QStringLiteral("an unknown GIF block"));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Icons and cursors: the 256-colour image is preferred, as the picture loader of the system
// the game came from asked for. Qt's icon reader turns paletted images into 32-bit ones, so a
// paletted one is read as the BMP it is (its bitmap without the file header) plus its mask.

Decoded DecodeIconBitmap(const QByteArray& entry) {
  const Bytes bytes(entry);
  const qint64 headerSize = bytes.Dword(0);
  if (headerSize < 40 || headerSize > bytes.Size()) {
    ThrowInvalid(QStringLiteral("an icon bitmap header of %1 bytes").arg(headerSize));
  }
  const qint64 width = bytes.Long(4);
  const qint64 height = bytes.Long(8) / 2;  // the bitmap holds the colours and then the mask
  const int bitCount = static_cast<int>(bytes.Word(14));
  const qint64 coloursUsed = bytes.Dword(32);
  CheckSize(width, height);
  const qint64 colours = coloursUsed != 0 ? coloursUsed : qint64{1} << bitCount;
  if (colours > 256) ThrowInvalid(QStringLiteral("an icon of %1 colours").arg(colours));

  QByteArray bmp;
  const qint64 pixelOffset = 14 + headerSize + colours * 4;
  bmp.reserve(14 + entry.size());
  bmp.append("BM", 2);
  for (const qint64 value : {14 + qint64{entry.size()}, qint64{0}, pixelOffset}) {
    const auto v = static_cast<std::uint32_t>(value);
    const char word[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                          static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    bmp.append(word, 4);
  }
  bmp.append(entry);
  const auto h = static_cast<std::uint32_t>(height);
  const char heightBytes[4] = {static_cast<char>(h & 0xFF), static_cast<char>((h >> 8) & 0xFF),
                               static_cast<char>((h >> 16) & 0xFF), static_cast<char>(h >> 24)};
  std::memcpy(bmp.data() + 14 + 8, heightBytes, 4);
  std::memset(bmp.data() + 14 + 20, 0, 4);  // image size: the reader works it out

  CheckBmpHeader(Bytes(bmp));
  Decoded decoded{ReadWithQt(bmp, "bmp"), {}};
  if (decoded.image.width() != width || decoded.image.height() != height) {
    ThrowInvalid(QStringLiteral("an icon bitmap of unexpected size"));
  }
  const qint64 colourStride = ((width * bitCount + 31) / 32) * 4;
  const qint64 maskOffset = headerSize + colours * 4 + colourStride * height;
  const qint64 maskStride = ((width + 31) / 32) * 4;
  // Icons written without their mask are drawn opaque.
  if (bytes.Has(maskOffset, maskStride * height)) {
    decoded.mask.assign(static_cast<std::size_t>(width * height), 0);
    bool any = false;
    for (qint64 y = 0; y < height; ++y) {
      const std::uint8_t* row = bytes.At(maskOffset + (height - 1 - y) * maskStride);
      for (qint64 x = 0; x < width; ++x) {
        if (row[x >> 3] & (0x80 >> (x & 7))) {
          decoded.mask[static_cast<std::size_t>(y * width + x)] = 1;
          any = true;
        }
      }
    }
    if (!any) decoded.mask.clear();
  }
  return decoded;
}

// A 32-bit icon bitmap, read here since Qt's reader premultiplies its alpha, which changes the
// colours of soft edges a little. As there, the alpha decides alone and the mask is not read.
// Returns a null image for the kinds left to Qt (compressed or bit-field bitmaps).
QImage DecodeIconArgb(const QByteArray& entry) {
  const Bytes bytes(entry);
  const qint64 headerSize = bytes.Dword(0);
  if (headerSize < 40 || headerSize > bytes.Size()) {
    ThrowInvalid(QStringLiteral("an icon bitmap header of %1 bytes").arg(headerSize));
  }
  if (bytes.Dword(16) != 0) return {};
  const qint64 width = bytes.Long(4);
  const qint64 height = bytes.Long(8) / 2;
  CheckSize(width, height);
  const qint64 stride = width * 4;
  bytes.Need(headerSize, stride * height);
  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
  if (image.isNull()) ThrowOutOfMemory(width, height);
  for (int y = 0; y < image.height(); ++y) {
    const std::uint8_t* in = bytes.At(headerSize + (height - 1 - y) * stride);
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x, in += 4) line[x] = qRgba(in[2], in[1], in[0], in[3]);
  }
  return image;
}

// The directory entry's bitmap, when it is one (not PNG) and lies within the file.
QByteArray IconBitmap(const QByteArray& data, int index) {
  const Bytes bytes(data);
  const qint64 entry = 6 + qint64{index} * 16;
  const qint64 size = bytes.Dword(entry + 8);
  const qint64 offset = bytes.Dword(entry + 12);
  if (size < 40 || !bytes.Has(offset, size)) return {};
  const QByteArray bitmap = data.mid(static_cast<qsizetype>(offset), static_cast<qsizetype>(size));
  if (StartsWith(bitmap, "\x89PNG\r\n\x1a\n", 8)) return {};
  return bitmap;
}

int BitmapBits(const QByteArray& bitmap) {
  return bitmap.isEmpty() ? 0 : static_cast<int>(Bytes(bitmap).Word(14));
}

Decoded DecodeIcon(const QByteArray& data, const char* format) {
  const Bytes bytes(data);
  const int count = static_cast<int>(bytes.Word(4));
  bytes.Need(6, qint64{count} * 16);
  int chosen = 0;
  for (int i = 0; i < count; ++i) {
    if (BitmapBits(IconBitmap(data, i)) == 8) {
      chosen = i;
      break;
    }
  }
  const QByteArray bitmap = IconBitmap(data, chosen);
  const int bits = BitmapBits(bitmap);
  if (bits == 1 || bits == 4 || bits == 8) return DecodeIconBitmap(bitmap);
  if (bits == 32) {
    QImage image = DecodeIconArgb(bitmap);
    if (!image.isNull()) return {std::move(image), {}};
  }
  return {ReadWithQt(data, format, chosen), {}};
}

// ---------------------------------------------------------------------------------------------
// Metafiles: both kinds become SVG through their libraries and are drawn with Qt's SVG
// renderer over the background, at their natural size or scaled down into the largest
// metafile box: a drawing has no pixels of its own, so the size its header claims costs
// nothing until it is drawn.

QSize MetafileCanvas(qint64 width, qint64 height) {
  const double scale = std::min({1.0, static_cast<double>(kMaxMetafileWidth) / width,
                                 static_cast<double>(kMaxMetafileHeight) / height});
  return {static_cast<int>(std::max<qint64>(1, std::lround(width * scale))),
          static_cast<int>(std::max<qint64>(1, std::lround(height * scale)))};
}

// Run on the frame a metafile claims, before its drawing is played.
void CheckMetafileSize(qint64 width, qint64 height) {
  CheckSides(width, height);
  const QSize canvas = MetafileCanvas(width, height);
  CheckSize(canvas.width(), canvas.height());
}

QImage RenderSvg(const QByteArray& svg, int width, int height, QRgb background) {
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) ThrowInvalid(QStringLiteral("the metafile draws nothing readable"));
  const QSize size = MetafileCanvas(width, height);
  CheckSize(size.width(), size.height());
  QImage canvas(size, QImage::Format_RGB32);
  if (canvas.isNull()) ThrowOutOfMemory(size.width(), size.height());
  canvas.fill(background);
  QPainter painter(&canvas);
  painter.scale(static_cast<double>(size.width()) / width,
                static_cast<double>(size.height()) / height);
  // One drawing unit is one pixel of the natural size, as the libraries lay the drawing out.
  renderer.render(&painter, QRectF(QPointF(0, 0), renderer.viewBoxF().size()));
  return canvas;
}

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

  // libwmf measures text even when it only writes SVG and gives up without a font; the
  // PostScript names it asks for are answered from the DejaVu fonts the program depends on.
  static char fontDir[] = "/usr/share/fonts/truetype/dejavu";
  static char* fontDirs[] = {fontDir, nullptr};
  static const std::array<std::pair<const char*, const char*>, 13> kFonts = {{
      {"Times-Roman", "DejaVuSerif.ttf"},
      {"Times-Italic", "DejaVuSerif-Italic.ttf"},
      {"Times-Bold", "DejaVuSerif-Bold.ttf"},
      {"Times-BoldItalic", "DejaVuSerif-BoldItalic.ttf"},
      {"Helvetica", "DejaVuSans.ttf"},
      {"Helvetica-Oblique", "DejaVuSans-Oblique.ttf"},
      {"Helvetica-Bold", "DejaVuSans-Bold.ttf"},
      {"Helvetica-BoldOblique", "DejaVuSans-BoldOblique.ttf"},
      {"Courier", "DejaVuSansMono.ttf"},
      {"Courier-Oblique", "DejaVuSansMono-Oblique.ttf"},
      {"Courier-Bold", "DejaVuSansMono-Bold.ttf"},
      {"Courier-BoldOblique", "DejaVuSansMono-BoldOblique.ttf"},
      {"Symbol", "DejaVuSans.ttf"},
  }};
  static std::array<wmfMapping, kFonts.size() + 1> fontMap = [] {
    std::array<wmfMapping, kFonts.size() + 1> map{};
    for (std::size_t i = 0; i < kFonts.size(); ++i) {
      map[i] = {const_cast<char*>(kFonts[i].first), const_cast<char*>(kFonts[i].second),
                FT_ENCODING_NONE};
    }
    map[kFonts.size()] = {nullptr, nullptr, FT_ENCODING_NONE};
    return map;
  }();

  wmfAPI_Options options{};
  options.function = wmf_svg_function;
  options.fontdirs = fontDirs;
  options.font.ps = fontMap.data();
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
  const QByteArray drawing =
      svg ? QByteArray(svg, static_cast<qsizetype>(svgLength)) : QByteArray();
  if (svg) wmf_free(api.get(), svg);
  wmf_mem_close(api.get());
  if (playError != wmf_E_None || drawing.isEmpty()) ThrowInvalid(QStringLiteral("a damaged WMF"));
  return RenderSvg(drawing, static_cast<int>(pixelWidth), static_cast<int>(pixelHeight),
                   background);
}

struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};

QImage RenderEmf(const QByteArray& data, QRgb background) {
  const Bytes bytes(data);
  const qint64 headerSize = bytes.Dword(4);
  if (headerSize < 88) ThrowInvalid(QStringLiteral("a damaged EMF header"));
  for (qint64 pos = 0;;) {
    const std::uint32_t type = bytes.Dword(pos);
    const qint64 size = bytes.Dword(pos + 4);
    if (size < 8 || size % 4 != 0 || !bytes.Has(pos, size)) {
      ThrowInvalid(QStringLiteral("a damaged EMF record"));
    }
    if (type == 14) break;  // the end record
    pos += size;
  }
  // libemf2svg reads the header's description without checking that it lies in the header,
  // and one of no characters at a set offset up to a terminator wherever that is.
  constexpr qint64 kDescriptionOffset = 64;
  const qint64 descriptionChars = bytes.Dword(60);
  const qint64 descriptionOffset = bytes.Dword(kDescriptionOffset);
  if (descriptionChars != 0 &&
      (descriptionOffset < 88 || descriptionOffset + 2 * descriptionChars > headerSize)) {
    ThrowInvalid(QStringLiteral("a damaged EMF header"));
  }
  // The bounds are inclusive device pixels of the drawing.
  const qint64 width = qint64{bytes.Long(16)} - bytes.Long(8) + 1;
  const qint64 height = qint64{bytes.Long(20)} - bytes.Long(12) + 1;
  CheckMetafileSize(width, height);

  QByteArray copy = data;  // the library wants writable bytes
  // An offset that goes with no description is to be ignored; the library would read there.
  if (descriptionChars == 0) qToLittleEndian<quint32>(0, copy.data() + kDescriptionOffset);
  char emptyNamespace[] = "";
  generatorOptions options{};
  options.nameSpace = emptyNamespace;
  options.svgDelimiter = true;
  char* svg = nullptr;
  std::size_t svgLength = 0;
  const int converted =
      emf2svg(copy.data(), static_cast<std::size_t>(copy.size()), &svg, &svgLength, &options);
  const std::unique_ptr<char, FreeDeleter> owned(svg);
  if (!converted || !svg || svgLength == 0) ThrowInvalid(QStringLiteral("a damaged EMF"));
  return RenderSvg(QByteArray(svg, static_cast<qsizetype>(svgLength)), static_cast<int>(width),
                   static_cast<int>(height), background);
}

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
      return {RenderWmf(data, background), {}, true};
    case Kind::Emf:
      return {RenderEmf(data, background), {}, true};
    case Kind::Unknown:
      break;
  }
  ThrowInvalid(QStringLiteral("not a picture format the editor reads"));
}

// ---------------------------------------------------------------------------------------------
// Paletted pictures keep their table and entry numbers

bool IsPaletted(const QImage& image) {
  const QImage::Format format = image.format();
  return format == QImage::Format_Indexed8 || format == QImage::Format_Mono ||
         format == QImage::Format_MonoLSB;
}

QImage AsIndexed8(const QImage& image) {
  // Qt's conversion from 1 bit keeps the two entries in place.
  QImage indexed = image.format() == QImage::Format_Indexed8
                       ? image
                       : image.convertToFormat(QImage::Format_Indexed8);
  if (indexed.isNull()) ThrowOutOfMemory(image.width(), image.height());
  return indexed;
}

RgbQuad ToQuad(QRgb colour) {
  return RgbQuad{static_cast<std::uint8_t>(qBlue(colour)),
                 static_cast<std::uint8_t>(qGreen(colour)), static_cast<std::uint8_t>(qRed(colour)),
                 0};
}

std::array<QRgb, 256> PaddedTable(const QImage& indexed) {
  std::array<QRgb, 256> table;
  table.fill(qRgb(0, 0, 0));
  const QList<QRgb> colours = indexed.colorTable();
  for (qsizetype k = 0; k < colours.size() && k < 256; ++k) {
    table[static_cast<std::size_t>(k)] = colours[k];
  }
  return table;
}

// Copies the entry numbers of indexed, centred, onto a width x height picture; the margins and
// the pixels the mask marks take entry fill.
Dib PlacePaletted(const QImage& indexed, const Mask& mask, int width, int height, int fill,
                  const std::array<QRgb, 256>& table) {
  Dib dib(width, height);
  const int left = (width - indexed.width()) / 2;
  const int top = (height - indexed.height()) / 2;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = dib.PictureRow(y);
    const int sourceY = y - top;
    if (sourceY < 0 || sourceY >= indexed.height()) {
      std::memset(row, fill, static_cast<std::size_t>(width));
      continue;
    }
    std::memset(row, fill, static_cast<std::size_t>(left));
    std::memset(row + left + indexed.width(), fill,
                static_cast<std::size_t>(width - left - indexed.width()));
    const uchar* line = indexed.constScanLine(sourceY);
    std::memcpy(row + left, line, static_cast<std::size_t>(indexed.width()));
    if (!mask.empty()) {
      const std::uint8_t* hidden =
          mask.data() + static_cast<std::size_t>(sourceY) * indexed.width();
      for (int x = 0; x < indexed.width(); ++x) {
        if (hidden[x]) row[left + x] = static_cast<std::uint8_t>(fill);
      }
    }
  }
  for (std::size_t k = 0; k < 256; ++k) dib.Colours()[k] = ToQuad(table[k]);
  return dib;
}

int ColourDistance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
         std::abs(qBlue(a) - qBlue(b));
}

QRgb OverBackground(QRgb colour, QRgb background) {
  const int alpha = qAlpha(colour);
  const auto mix = [alpha](int top, int bottom) {
    return (top * alpha + bottom * (255 - alpha) + 127) / 255;
  };
  return qRgb(mix(qRed(colour), qRed(background)), mix(qGreen(colour), qGreen(background)),
              mix(qBlue(colour), qBlue(background)));
}

Dib FinishPaletted(const QImage& source, const Mask& mask, QRgb background) {
  const QImage indexed = AsIndexed8(source);
  std::array<QRgb, 256> table = PaddedTable(indexed);
  // Transparent entries (GIF, PNG) are blended into the background in the table itself, so
  // every pixel keeps its entry number.
  for (QRgb& colour : table) colour = OverBackground(colour, background);

  const int width = std::max(indexed.width(), kMinPictureSide);
  const int height = std::max(indexed.height(), kMinPictureSide);
  int fill = 0;
  if (width != indexed.width() || height != indexed.height() || !mask.empty()) {
    // The background takes an entry no shown pixel uses, or failing that the nearest colour.
    std::array<bool, 256> used{};
    for (int y = 0; y < indexed.height(); ++y) {
      const uchar* line = indexed.constScanLine(y);
      const std::uint8_t* hidden =
          mask.empty() ? nullptr : mask.data() + static_cast<std::size_t>(y) * indexed.width();
      for (int x = 0; x < indexed.width(); ++x) {
        if (!hidden || !hidden[x]) used[line[x]] = true;
      }
    }
    const auto unused = std::find(used.begin(), used.end(), false);
    if (unused != used.end()) {
      fill = static_cast<int>(unused - used.begin());
      table[static_cast<std::size_t>(fill)] = background;
    } else {
      int best = 768;
      for (int k = 0; k < 256; ++k) {
        const int distance = ColourDistance(table[static_cast<std::size_t>(k)], background);
        if (distance < best) {
          best = distance;
          fill = k;
        }
      }
    }
  }
  return PlacePaletted(indexed, mask, width, height, fill, table);
}

// ---------------------------------------------------------------------------------------------
// Truecolour pictures are quantised

// A picture of at most 256 colours needs no quantising: each colour gets an entry, in the
// order the colours first appear. With keepAlpha the pixels' alpha is 0 or 255 and every
// transparent pixel is 0, so transparency takes an entry as one more colour would. Returns
// false, leaving dib half written, past 256 colours.
bool MapExactly(const QImage& rgb, Dib& dib, bool keepAlpha = false) {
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

// Quantises rgb, a 32-bit picture, into dib. The pixels are turned into the library's byte
// order where they are rather than copied, which would take as much memory as the picture.
// With keepAlpha the pixels' alpha is 0 or 255 and the transparent ones end on one entry,
// which is returned; otherwise alpha is ignored and the result is -1.
int Quantise(QImage& rgb, Dib& dib, bool keepAlpha = false) {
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
  CheckLiq(liq_set_speed(attr.get(), kQuantiseSpeed), rgb);
  CheckLiq(liq_set_quality(attr.get(), 0, 100), rgb);
  const std::unique_ptr<liq_image, LiqImageDeleter> image(
      liq_image_create_rgba_rows(attr.get(), rows.data(), width, height, 0));
  if (!image) ThrowOutOfMemory(width, height);
  liq_result* quantised = nullptr;
  const liq_error error = liq_image_quantize(image.get(), attr.get(), &quantised);
  const std::unique_ptr<liq_result, LiqResultDeleter> result(quantised);
  CheckLiq(error, rgb);
  CheckLiq(liq_set_dithering_level(result.get(), 1.0f), rgb);
  std::vector<unsigned char*> outRows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) outRows[static_cast<std::size_t>(y)] = dib.PictureRow(y);
  CheckLiq(liq_write_remapped_image_rows(result.get(), image.get(), outRows.data()), rgb);
  // Read after remapping: the remap refines the palette.
  const liq_palette* palette = liq_get_palette(result.get());
  if (!palette) ThrowInvalid(QStringLiteral("colour reduction gave no palette"));
  for (unsigned k = 0; k < palette->count && k < 256; ++k) {
    const liq_color& c = palette->entries[k];
    dib.Colours()[k] = RgbQuad{c.b, c.g, c.r, 0};
  }
  return keepAlpha ? SettleTransparency(rows, *palette, dib) : -1;
}

// Takes the picture by value so that a caller handing over its only copy has it converted and
// quantised in place, and freed as soon as it is converted.
Dib TruecolourToEightBit(QImage image) {
  // Alpha is ignored here: DecodePicture has already laid the picture on its background.
  QImage rgb =
      image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (rgb.isNull()) ThrowOutOfMemory(image.width(), image.height());
  image = QImage();
  Dib dib(rgb.width(), rgb.height());
  if (!MapExactly(rgb, dib)) Quantise(rgb, dib);
  return dib;
}

// Lays a truecolour picture on the background: its transparent parts, and the margins of a
// picture smaller than the least side. The picture is taken by value, and freed once drawn.
QImage Flatten(QImage image, QRgb background) {
  const int width = std::max(image.width(), kMinPictureSide);
  const int height = std::max(image.height(), kMinPictureSide);
  if (!image.hasAlphaChannel() && width == image.width() && height == image.height()) {
    return image;
  }
  QImage canvas(width, height, QImage::Format_RGB32);
  if (canvas.isNull()) ThrowOutOfMemory(width, height);
  canvas.fill(background);
  {
    QPainter painter(&canvas);
    painter.drawImage(QPoint((width - image.width()) / 2, (height - image.height()) / 2), image);
  }
  // A parameter can outlive the call until the caller's whole expression ends.
  image = QImage();
  return canvas;
}

// ---------------------------------------------------------------------------------------------
// Kept transparency: the transparent pixels on one entry of their own

// Whether anything of the picture would show the background when flattened: a picture without
// it takes the flattening path, whose bytes are the same with transparency kept or not.
bool HasTransparency(const Decoded& decoded) {
  const QImage& image = decoded.image;
  if (decoded.drawn) return false;
  if (image.width() < kMinPictureSide || image.height() < kMinPictureSide) return true;
  if (!decoded.mask.empty()) return true;
  if (IsPaletted(image)) {
    const QImage indexed = AsIndexed8(image);
    std::array<bool, 256> blended{};
    bool any = false;
    const QList<QRgb> table = indexed.colorTable();
    for (qsizetype k = 0; k < table.size() && k < 256; ++k) {
      blended[static_cast<std::size_t>(k)] = qAlpha(table[k]) < 255;
      any = any || blended[static_cast<std::size_t>(k)];
    }
    if (!any) return false;
    for (int y = 0; y < indexed.height(); ++y) {
      const uchar* line = indexed.constScanLine(y);
      for (int x = 0; x < indexed.width(); ++x) {
        if (blended[line[x]]) return true;
      }
    }
    return false;
  }
  if (!image.hasAlphaChannel()) return false;
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  if (argb.isNull()) ThrowOutOfMemory(image.width(), image.height());
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      if (qAlpha(line[x]) < 255) return true;
    }
  }
  return false;
}

// A truecolour picture with its transparency kept. Alpha is cut at half, so a soft edge
// brings no colour of its own; the margins of a small picture are transparent.
DecodedPicture KeepTruecolour(QImage image, QRgb background) {
  QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  if (argb.isNull()) ThrowOutOfMemory(image.width(), image.height());
  image = QImage();
  const int width = std::max(argb.width(), kMinPictureSide);
  const int height = std::max(argb.height(), kMinPictureSide);
  if (width != argb.width() || height != argb.height()) {
    QImage canvas(width, height, QImage::Format_ARGB32);
    if (canvas.isNull()) ThrowOutOfMemory(width, height);
    canvas.fill(0u);
    const int left = (width - argb.width()) / 2;
    const int top = (height - argb.height()) / 2;
    for (int y = 0; y < argb.height(); ++y) {
      std::memcpy(canvas.scanLine(top + y) + std::size_t{4} * left, argb.constScanLine(y),
                  std::size_t{4} * argb.width());
    }
    argb = std::move(canvas);
  }
  if (!argb.bits()) ThrowOutOfMemory(width, height);
  // Every transparent pixel becomes one value, so that it takes one entry.
  QPoint firstTransparent(-1, -1);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
    for (int x = 0; x < width; ++x) {
      if (qAlpha(line[x]) < 128) {
        line[x] = 0;
        if (firstTransparent.x() < 0) firstTransparent = QPoint(x, y);
      } else {
        line[x] |= 0xFF000000;
      }
    }
  }
  const bool keep = firstTransparent.x() >= 0;
  Dib dib(width, height);
  int transparent = -1;
  if (MapExactly(argb, dib, keep)) {
    if (keep) transparent = dib.At(firstTransparent.x(), firstTransparent.y());
  } else {
    transparent = Quantise(argb, dib, keep);
  }
  if (transparent >= 0) dib.Colours()[static_cast<std::size_t>(transparent)] = ToQuad(background);
  return {std::move(dib), transparent};
}

// A paletted picture with its transparency kept: the entry numbers stay, and the transparent
// pixels go to the lowest entry no shown pixel uses. With every entry shown the picture takes
// the truecolour way.
DecodedPicture KeepPaletted(const QImage& source, const Mask& mask, QRgb background) {
  const QImage indexed = AsIndexed8(source);
  std::array<QRgb, 256> table = PaddedTable(indexed);
  std::array<bool, 256> clear{};
  for (std::size_t k = 0; k < 256; ++k) clear[k] = qAlpha(table[k]) < 128;
  const int width = std::max(indexed.width(), kMinPictureSide);
  const int height = std::max(indexed.height(), kMinPictureSide);
  bool anyTransparent = width != indexed.width() || height != indexed.height();
  std::array<bool, 256> shown{};
  for (int y = 0; y < indexed.height(); ++y) {
    const uchar* line = indexed.constScanLine(y);
    const std::uint8_t* hidden =
        mask.empty() ? nullptr : mask.data() + static_cast<std::size_t>(y) * indexed.width();
    for (int x = 0; x < indexed.width(); ++x) {
      if ((hidden && hidden[x]) || clear[line[x]]) {
        anyTransparent = true;
      } else {
        shown[line[x]] = true;
      }
    }
  }
  // Entries of half alpha or more are shown in their own colour, unblended.
  for (QRgb& colour : table) colour |= 0xFF000000;
  if (!anyTransparent) return {PlacePaletted(indexed, {}, width, height, 0, table), -1};

  const auto unshown = std::find(shown.begin(), shown.end(), false);
  if (unshown == shown.end()) {
    QImage argb = indexed.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull()) ThrowOutOfMemory(indexed.width(), indexed.height());
    for (int y = 0; !mask.empty() && y < argb.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
      const std::uint8_t* hidden = mask.data() + static_cast<std::size_t>(y) * argb.width();
      for (int x = 0; x < argb.width(); ++x) {
        if (hidden[x]) line[x] = 0;
      }
    }
    return KeepTruecolour(std::move(argb), background);
  }
  const int transparent = static_cast<int>(unshown - shown.begin());
  table[static_cast<std::size_t>(transparent)] = background;
  Dib dib = PlacePaletted(indexed, mask, width, height, transparent, table);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = dib.PictureRow(y);
    for (int x = 0; x < width; ++x) {
      if (clear[row[x]]) row[x] = static_cast<std::uint8_t>(transparent);
    }
  }
  return {std::move(dib), transparent};
}

}  // namespace

Dib ToEightBit(const QImage& image) {
  if (image.isNull()) ThrowInvalid(QStringLiteral("there is no picture"));
  CheckSides(image.width(), image.height());
  if (!IsPaletted(image)) return TruecolourToEightBit(image);
  const QImage indexed = AsIndexed8(image);
  std::array<QRgb, 256> table = PaddedTable(indexed);
  return PlacePaletted(indexed, {}, indexed.width(), indexed.height(), 0, table);
}

DecodedPicture DecodePictureData(const QByteArray& data, QRgb background,
                                 Transparency transparency) {
  background |= 0xFF000000;
  // Qt's own backstop, for every reader it starts on the way: the images inside a metafile's
  // drawing are read by the SVG renderer, without our look at their headers.
  QImageReader::setAllocationLimit(kAllocationLimitMegabytes);
  Decoded decoded = DecodeContent(data, background);
  if (transparency == Transparency::Keep && HasTransparency(decoded)) {
    if (IsPaletted(decoded.image)) return KeepPaletted(decoded.image, decoded.mask, background);
    return KeepTruecolour(std::move(decoded.image), background);
  }
  if (IsPaletted(decoded.image)) {
    return {FinishPaletted(decoded.image, decoded.mask, background), -1};
  }
  // Each step is handed the only copy of the picture, so no two full-size copies outlive it.
  return {TruecolourToEightBit(Flatten(std::move(decoded.image), background)), -1};
}

Dib DecodePictureData(const QByteArray& data, QRgb background) {
  return DecodePictureData(data, background, Transparency::Flatten).picture;
}

DecodedPicture DecodePicture(const QString& path, QRgb background, Transparency transparency) {
  const QFileInfo info(path);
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
  if (file.error() != QFileDevice::NoError) throw FileError(file, QStringLiteral("read"));
  return DecodePictureData(data, background, transparency);
}

Dib DecodePicture(const QString& path, QRgb background) {
  return DecodePicture(path, background, Transparency::Flatten).picture;
}

QStringList ExtraPictureFilters() {
  const QList<QByteArray> readable = QImageReader::supportedImageFormats();
  QStringList filters;
  const std::array<std::pair<const char*, const char*>, 4> kExtras = {{
      {"png", "PNG Images (*.png)"},
      {"tga", "TGA Images (*.tga)"},
      {"tiff", "TIFF Images (*.tif *.tiff)"},
      {"webp", "WebP Images (*.webp)"},
  }};
  for (const auto& [format, filter] : kExtras) {
    if (readable.contains(QByteArray(format))) filters << QString::fromLatin1(filter);
  }
  return filters;
}

}  // namespace qor
