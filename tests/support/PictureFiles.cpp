/*
 * Builds picture files in memory for tests and compares decoded bitmaps. Encode leaves the writing
 * to Qt, while MakeGif and the icon functions lay out their bytes by hand through Put16 and Put32,
 * low byte first. An icon takes two steps: IconBitmap makes each image, then MakeIcon reads size
 * and depth back from those headers to fill its directory.
 */
#include "support/PictureFiles.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>
#include <algorithm>

namespace qor::test {

QByteArray Encode(const QImage& image, const char* format, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  // A negative quality leaves the writer's default in force.
  if (quality >= 0) writer.setQuality(quality);
  EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
  return bytes;
}

QRgb ColourAt(const Dib& dib, int x, int y) {
  const RgbQuad& c = dib.Colours()[dib.At(x, y)];
  return qRgb(c.Red, c.Green, c.Blue);
}

void ExpectSameDib(const Dib& dib, const Dib& expected) {
  ASSERT_EQ(dib.Width(), expected.Width());
  ASSERT_EQ(dib.Height(), expected.Height());
  EXPECT_EQ(dib.Colours(), expected.Colours());
  // The fatal size check must precede the comparison, which reads as many bytes from expected as
  // dib holds.
  ASSERT_EQ(dib.ImageSize(), expected.ImageSize());
  EXPECT_TRUE(std::equal(dib.Bits(), dib.Bits() + dib.ImageSize(), expected.Bits()));
}

void Put16(QByteArray& out, std::uint32_t value) {
  out.append(static_cast<char>(value & 0xFF));
  out.append(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(QByteArray& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

QByteArray MakeGif(const QImage& indexed, int transparent) {
  QByteArray gif("GIF89a");
  Put16(gif, static_cast<std::uint32_t>(indexed.width()));
  Put16(gif, static_cast<std::uint32_t>(indexed.height()));
  gif.append(static_cast<char>(0xF7));
  gif.append(2, '\0');
  for (int k = 0; k < 256; ++k) {
    // The table is padded with black to 256 entries, the size the flags byte above declares.
    const QRgb c = k < indexed.colorCount() ? indexed.color(k) : 0;
    gif.append(static_cast<char>(qRed(c)));
    gif.append(static_cast<char>(qGreen(c)));
    gif.append(static_cast<char>(qBlue(c)));
  }
  if (transparent >= 0) {
    // The explicit length is needed because the literal contains zero bytes.
    gif.append("\x21\xF9\x04\x01\x00\x00", 6);
    gif.append(static_cast<char>(transparent));
    gif.append('\0');
  }
  gif.append(',');
  Put16(gif, 0);
  Put16(gif, 0);
  Put16(gif, static_cast<std::uint32_t>(indexed.width()));
  Put16(gif, static_cast<std::uint32_t>(indexed.height()));
  gif.append('\0');
  gif.append('\x08');
  QByteArray codes;
  std::uint32_t bits = 0;
  int count = 0;
  const auto put = [&](std::uint32_t code) {
    bits |= code << count;
    // At most 7 bits wait between calls, so a 9-bit code makes 16 at most and leaves fewer than 8
    // behind.
    for (count += 9; count >= 8; count -= 8, bits >>= 8)
      codes.append(static_cast<char>(bits & 0xFF));
  };
  int n = 0;
  for (int y = 0; y < indexed.height(); ++y) {
    for (int x = 0; x < indexed.width(); ++x, ++n) {
      // Pixels go out as plain 9-bit codes, without compression. A decoder still adds a table
      // entry per code, from 258 up, so clearing every 200 pixels keeps it below 512, where codes
      // would widen to 10 bits.
      if (n % 200 == 0) put(256);
      put(static_cast<std::uint32_t>(indexed.pixelIndex(x, y)));
    }
  }
  put(257);
  if (count > 0) codes.append(static_cast<char>(bits & 0xFF));
  // A block's length must fit one byte: 600 code bytes become blocks of 255, 255 and 90.
  for (qsizetype i = 0; i < codes.size(); i += 255) {
    const qsizetype length = std::min<qsizetype>(255, codes.size() - i);
    gif.append(static_cast<char>(length));
    gif.append(codes.mid(i, length));
  }
  gif.append('\0');
  gif.append(';');
  return gif;
}

QByteArray IconBitmap(const QImage& image, const std::set<std::pair<int, int>>& hidden) {
  const bool paletted = image.format() == QImage::Format_Indexed8;
  const int w = image.width();
  const int h = image.height();
  QByteArray bitmap;
  Put32(bitmap, 40);
  Put32(bitmap, static_cast<std::uint32_t>(w));
  // The height counts the colour rows and the mask rows together; MakeIcon halves it again.
  Put32(bitmap, static_cast<std::uint32_t>(h * 2));
  Put16(bitmap, 1);
  Put16(bitmap, paletted ? 8 : 32);
  for (int i = 0; i < 6; ++i) Put32(bitmap, 0);
  if (paletted) {
    for (int k = 0; k < 256; ++k)
      Put32(bitmap, k < image.colorCount() ? image.color(k) & 0xFFFFFF : 0);
  }
  for (int y = h - 1; y >= 0; --y) {
    QByteArray row;
    for (int x = 0; x < w; ++x) {
      if (paletted) {
        row.append(static_cast<char>(image.pixelIndex(x, y)));
      } else {
        const QRgb pixel = image.pixel(x, y);
        Put32(row, image.hasAlphaChannel() ? pixel : pixel | 0xFF000000);
      }
    }
    while (row.size() % 4) row.append('\0');
    bitmap.append(row);
  }
  for (int y = h - 1; y >= 0; --y) {
    QByteArray row(((w + 31) / 32) * 4, '\0');
    for (int x = 0; x < w; ++x) {
      // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
      if (hidden.count({x, y})) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    }
    bitmap.append(row);
  }
  return bitmap;
}

QByteArray MakeIcon(const std::vector<QByteArray>& bitmaps) {
  QByteArray icon;
  Put16(icon, 0);
  Put16(icon, 1);
  Put16(icon, static_cast<std::uint32_t>(bitmaps.size()));
  // Image data starts after the 6-byte header and 16 bytes per directory entry, so at 38 for two
  // bitmaps.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(bitmaps.size());
  for (const QByteArray& bitmap : bitmaps) {
    const auto bits = qFromLittleEndian<std::uint16_t>(bitmap.constData() + 14);
    // A width of 256 is stored as 0, which the icon format reads as 256.
    icon.append(static_cast<char>(qFromLittleEndian<std::uint32_t>(bitmap.constData() + 4) & 0xFF));
    icon.append(
        static_cast<char>((qFromLittleEndian<std::uint32_t>(bitmap.constData() + 8) / 2) & 0xFF));
    icon.append(2, '\0');  // colour count, reserved
    Put16(icon, 1);
    Put16(icon, bits);
    Put32(icon, static_cast<std::uint32_t>(bitmap.size()));
    Put32(icon, offset);
    offset += static_cast<std::uint32_t>(bitmap.size());
  }
  for (const QByteArray& bitmap : bitmaps) icon.append(bitmap);
  return icon;
}

}  // namespace qor::test
