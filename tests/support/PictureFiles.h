#pragma once
// Picture files written byte by byte, in the forms Qt cannot write: GIFs, with or without a
// transparent entry, and icons holding 8-bit images with their masks; pictures encoded by Qt's
// writers; and comparing decoded 8-bit pictures.

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/Dib.h"

namespace qor::test {

// The picture in a format Qt writes ("png", "jpeg", ...), at the writer's quality when given.
QByteArray Encode(const QImage& image, const char* format, int quality = -1);
// The colour pixel (x, y) of an 8-bit picture shows.
QRgb ColourAt(const Dib& dib, int x, int y);
// The same size, colour table and pixel memory.
void ExpectSameDib(const Dib& dib, const Dib& expected);

// Little-endian values appended to out.
void Put16(QByteArray& out, std::uint32_t value);
void Put32(QByteArray& out, std::uint32_t value);

// A GIF of one image with a 256-entry global table (the RGB of indexed's table), naming
// entry transparent as transparent unless it is -1. The codes are written 9 bits wide with a
// clear code every 200 pixels, so the table never grows past that width.
QByteArray MakeGif(const QImage& indexed, int transparent = -1);

// The bitmap of one icon image: 8-bit with its table when image is paletted, else 32-bit
// (with image's alpha when it has any), then the mask hiding the pixels (x, y) of hidden.
QByteArray IconBitmap(const QImage& image, const std::set<std::pair<int, int>>& hidden = {});

// An icon file of the bitmaps, in their order.
QByteArray MakeIcon(const std::vector<QByteArray>& bitmaps);

}  // namespace qor::test
