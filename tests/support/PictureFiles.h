#pragma once
// Picture files written byte by byte, in the forms Qt cannot write: GIFs, with or without a
// transparent entry, and icons holding 8-bit images with their masks.

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace qor::test {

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
