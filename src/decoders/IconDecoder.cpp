/*
 * Picks one image out of an icon or cursor file and decodes it by its depth. DecodeIcon takes the
 * first 8-bit bitmap in the directory, or else entry 0, and sends 1, 4 and 8-bit bitmaps to
 * DecodeIconBitmap, which has Qt read them as a BMP and then adds the mask. Plain 32-bit bitmaps
 * go through DecodeIconArgb, and whatever remains is left to Qt's icon reader. IconBitmap returns
 * an empty array for an entry it cannot use, which counts as 0 bits and so leads to that last
 * path.
 */
#include "decoders/IconDecoder.h"

#include <QImage>
#include <QRgb>
#include <cstring>
#include <utility>

#include "decoders/FormatSniffing.h"
#include "decoders/QtFormats.h"

namespace qor::decoders {
namespace {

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
  // A count of 0 stands for the full table of the depth, 256 entries at 8 bits.
  const qint64 colours = coloursUsed != 0 ? coloursUsed : qint64{1} << bitCount;
  if (colours > 256) ThrowInvalid(QStringLiteral("an icon of %1 colours").arg(colours));

  QByteArray bmp;
  // The pixels follow the file header, the bitmap header and the table of 4-byte entries: 14 + 40
  // + 1024 = 1078 with a 40-byte header and 256 colours.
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
  // The copied header still claims the doubled height, such as 64 for a 32-row icon; left so, the
  // mask rows would count as pixels.
  std::memcpy(bmp.data() + 14 + 8, heightBytes, 4);
  std::memset(bmp.data() + 14 + 20, 0, 4);  // image size: the reader works it out

  CheckBmpHeader(Bytes(bmp));
  Decoded decoded{ReadWithQt(bmp, "bmp"), {}};
  // The mask built below is laid out by the header's sides and must match the image pixel for
  // pixel.
  if (decoded.image.width() != width || decoded.image.height() != height) {
    ThrowInvalid(QStringLiteral("an icon bitmap of unexpected size"));
  }
  // Rows are padded to 4 bytes: a width of 17 takes 20 bytes at 8 bits and 4 in the mask.
  const qint64 colourStride = ((width * bitCount + 31) / 32) * 4;
  const qint64 maskOffset = headerSize + colours * 4 + colourStride * height;
  const qint64 maskStride = ((width + 31) / 32) * 4;
  // Icons written without their mask are drawn opaque.
  if (bytes.Has(maskOffset, maskStride * height)) {
    decoded.mask.assign(static_cast<std::size_t>(width * height), 0);
    bool any = false;
    for (qint64 y = 0; y < height; ++y) {
      // Stored rows run bottom up, and the high bit of a byte is its leftmost pixel.
      const std::uint8_t* row = bytes.At(maskOffset + (height - 1 - y) * maskStride);
      for (qint64 x = 0; x < width; ++x) {
        if (row[x >> 3] & (0x80 >> (x & 7))) {
          decoded.mask[static_cast<std::size_t>(y * width + x)] = 1;
          any = true;
        }
      }
    }
    // An empty mask tells FinishPaletted that nothing is hidden, so it need not look for a
    // background entry on that account.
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
  // At least 40 bytes must be there, so BitmapBits can read the depth at offset 14 from any bitmap
  // returned.
  if (size < 40 || !bytes.Has(offset, size)) return {};
  const QByteArray bitmap = data.mid(static_cast<qsizetype>(offset), static_cast<qsizetype>(size));
  if (StartsWith(bitmap, "\x89PNG\r\n\x1a\n", 8)) return {};
  return bitmap;
}

int BitmapBits(const QByteArray& bitmap) {
  return bitmap.isEmpty() ? 0 : static_cast<int>(Bytes(bitmap).Word(14));
}

}  // namespace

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
  // Reached by PNG entries, other depths and the bitmaps DecodeIconArgb turned down.
  return {ReadWithQt(data, format, chosen), {}};
}

}  // namespace qor::decoders
