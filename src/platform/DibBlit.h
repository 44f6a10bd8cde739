#pragma once
// Whole-rectangle pixel operations between 8-bit pictures: the 1:1 copy, the nearest-pixel
// stretch and the key-colour copy the editor draws with. Pixels are copied as entry numbers;
// both pictures are expected to share one palette, as every caller arranges.
// Rectangles are clipped to both pictures. Each returns false when either picture is empty.

#include <QImage>
#include <QRgb>

#include "platform/Dib.h"

namespace qor {

bool BlitCopy(Dib& dst, int dx, int dy, const Dib& src, int sx, int sy, int width, int height);

// Colour-on-colour stretch: every destination pixel takes the source pixel under its centre,
// whole rows and columns are dropped or repeated, nothing is blended.
bool BlitStretch(Dib& dst, int dx, int dy, int dw, int dh, const Dib& src, int sx, int sy,
                 int sw, int sh);

// Copies the source pixels whose colour table entry is not the key colour.
bool BlitKeyed(Dib& dst, int dx, int dy, const Dib& src, int sx, int sy, int width, int height,
               RgbQuad key);

// A top-down indexed copy of the picture with its colour table, for showing it on screen.
QImage ToQImage(const Dib& dib);

}  // namespace qor
