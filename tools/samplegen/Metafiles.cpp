/*
 * Assembles two small vector pictures as bytes in memory, a 16-bit Windows metafile and an
 * enhanced one, from little-endian fields appended one after another. Both builders gather their
 * records first, through a local lambda that works out each record's size field, and put the
 * header together afterwards, because the header states the total size and, for the WMF, the
 * largest record. The WMF can also get a checksummed placeable header in front of everything.
 * Record order matters: brush and pen must be created and selected before the shapes that use
 * them.
 */
#include "samplegen/Metafiles.h"

#include <algorithm>
#include <initializer_list>

namespace qor::samplegen {
namespace {

void Put16(QByteArray& out, std::uint32_t value) {
  out.append(static_cast<char>(value & 0xFF));
  out.append(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(QByteArray& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// A metafile colour has red in its lowest byte, the reverse of QRgb: red 255, green 128, blue 0
// becomes 0x000080FF.
std::uint32_t ColourRef(QRgb colour) {
  return static_cast<std::uint32_t>(qRed(colour)) |
         (static_cast<std::uint32_t>(qGreen(colour)) << 8) |
         (static_cast<std::uint32_t>(qBlue(colour)) << 16);
}

}  // namespace

QByteArray BuildWmf(QRgb fill, const WmfShape& shape) {
  QByteArray records;
  std::uint32_t largest = 0;  // in words
  const auto record = [&](std::uint32_t function, std::initializer_list<int> words,
                          const QByteArray& tail = {}) {
    // WMF sizes count 16-bit words: two for the size field, one for the function, then the data.
    // The window origin record is 3 + 2 = 5. A tail must have an even number of bytes.
    const auto size = 3 + static_cast<std::uint32_t>(words.size() + tail.size() / 2);
    largest = std::max(largest, size);
    Put32(records, size);
    Put16(records, function);
    for (const int w : words) Put16(records, static_cast<std::uint32_t>(w) & 0xFFFF);
    records.append(tail);
  };
  const std::uint32_t ref = ColourRef(fill);
  const int x = shape.origin.x();
  const int y = shape.origin.y();
  // WMF parameters are stored last argument first, so y comes before x here and in the shapes
  // below.
  record(0x020B, {y, x});    // window origin
  record(0x020C, {48, 64});  // window extent
  record(0x02FC, {0, static_cast<int>(ref & 0xFFFF), static_cast<int>(ref >> 16), 0});  // brush
  // Objects are numbered in order of creation, so the brush is 0 and the pen 1.
  record(0x012D, {0});                                                                  // select it
  record(0x02FA, {5, 0, 0, 0, 0});                                                      // null pen
  record(0x012D, {1});                                                                  // select it
  record(0x041B, {y + 40, x + 48, y + 8, x + 16});  // rectangle: bottom, right, top, left
  if (shape.extras) {
    record(0x0418, {y + 30, x + 60, y + 2, x + 2});  // ellipse
    // Text "Qor!" at 4, 10, so the font lookup runs too.
    record(0x0521, {4, 0x6F51, 0x2172, y + 10, x + 4});
  }
  if (shape.bitmaps > 0) {
    QByteArray bitmap;
    const int width = shape.bitmapSize.width();
    const int height = shape.bitmapSize.height();
    for (const int v : {40, width, height}) Put32(bitmap, static_cast<std::uint32_t>(v));
    Put16(bitmap, 1);                                                         // planes
    Put16(bitmap, 8);                                                         // bits
    for (const std::uint32_t v : {1u, 2u, 0u, 0u, 2u, 0u}) Put32(bitmap, v);  // RLE8, 2 colours
    Put32(bitmap, fill & 0xFFFFFF);                                           // blue, green, red
    Put32(bitmap, 0xFFFFFF);
    // The explicit length is needed because the data begins with a zero byte.
    bitmap.append("\x00\x01", 2);  // end of bitmap
    for (int i = 0; i < shape.bitmaps; ++i) {
      // SRCCOPY, colours from the table, the whole bitmap onto the whole window.
      record(0x0F43, {0x0020, 0x00CC, 0, height, width, 0, 0, 48, 64, y, x}, bitmap);
    }
  }
  record(0x0000, {});  // end
  QByteArray header;
  Put16(header, 1);
  Put16(header, 9);
  Put16(header, 0x0300);
  // The total is in words too and leaves out the placeable header: 18 header bytes plus the
  // records, halved.
  Put32(header, static_cast<std::uint32_t>(18 + records.size()) / 2);
  Put16(header, 2);
  Put32(header, largest);
  Put16(header, 0);
  if (!shape.placeable) return header + records;
  QByteArray frame;
  Put32(frame, 0x9AC6CDD7);
  Put16(frame, 0);
  for (const int v :
       {x - shape.extraWidth / 2, y - shape.extraHeight / 2, x + 64 + shape.extraWidth / 2,
        y + 48 + shape.extraHeight / 2, shape.unitsPerInch}) {
    Put16(frame, static_cast<std::uint32_t>(v) & 0xFFFF);
  }
  Put32(frame, 0);
  std::uint16_t sum = 0;
  // The checksum is the XOR of the ten words before it. The casts to unsigned bytes stop a
  // negative char from spreading into the high byte.
  for (int i = 0; i < 20; i += 2) {
    sum ^= static_cast<std::uint16_t>(static_cast<std::uint8_t>(frame[i]) |
                                      (static_cast<std::uint8_t>(frame[i + 1]) << 8));
  }
  Put16(frame, sum);
  return frame + header + records;
}

QByteArray BuildEmf(QRgb fill, std::int32_t boundsRight, bool extras, std::int32_t boundsBottom) {
  QByteArray records;
  const auto record = [&](std::uint32_t type, std::initializer_list<std::uint32_t> values) {
    Put32(records, type);
    // Unlike WMF, an EMF record gives its size in bytes, including the 8 for type and size.
    Put32(records, 8 + 4 * static_cast<std::uint32_t>(values.size()));
    for (const std::uint32_t v : values) Put32(records, v);
  };
  record(39, {1, 0, ColourRef(fill), 0});  // solid brush 1
  record(37, {1});                         // select it
  // The high bit marks a stock object, which needs no creating.
  record(37, {0x80000008});                // select the stock null pen
  record(43, {16, 8, 48, 40});             // rectangle
  if (extras) record(42, {2, 2, 60, 30});  // ellipse
  record(14, {0, 16, 20});                 // end
  QByteArray header;
  Put32(header, 1);
  Put32(header, 88);
  for (const std::int32_t v : {0, 0, boundsRight, boundsBottom}) {
    Put32(header, static_cast<std::uint32_t>(v));
  }
  // 64 pixels on a device 1920 pixels and 508 mm wide are 16.93 mm.
  for (const std::uint32_t v : {0u, 0u, 1693u, 1270u}) Put32(header, v);  // frame, 0.01 mm
  Put32(header, 0x464D4520);
  Put32(header, 0x10000);
  Put32(header, static_cast<std::uint32_t>(88 + records.size()));
  Put32(header, 6);
  // Two handles: index 0 is reserved, and the brush is 1.
  Put16(header, 2);
  Put16(header, 0);
  for (const std::uint32_t v : {0u, 0u, 0u, 1920u, 1080u, 508u, 286u}) Put32(header, v);
  return header + records;
}

}  // namespace qor::samplegen
