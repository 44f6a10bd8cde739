#pragma once
// Whole-rectangle pixel operations between 8-bit pictures: the 1:1 copy, the nearest-pixel
// stretch and the key-colour copy the editor draws with. Pixels are copied as entry numbers;
// both pictures are expected to share one palette, as every caller arranges.
// Rectangles are clipped to both pictures. Each returns false when either picture is empty.

#include <QImage>
#include <QRect>
#include <QRgb>
#include <array>
#include <cstdint>

#include "platform/Dib.h"

namespace qor {

// A whole picture copied onto one filled with a single entry leaves a count that follows
// from the two, so the destination keeps it.
bool BlitCopy(Dib& dst, int dx, int dy, const Dib& src, int sx, int sy, int width, int height);

// Sets every pixel to entry; the picture's count is then known.
void FillPixels(Dib& dib, std::uint8_t entry);

// What FillPixels(dst, fill) and then BlitCopy do, writing each pixel once: the copied
// rectangle is not filled first, and a whole picture is counted as it is copied.
bool FillAndCopy(Dib& dst, std::uint8_t fill, int dx, int dy, const Dib& src, int sx, int sy,
                 int width, int height);

// Moves every pixel p to table[p]. Row padding is left as it is. With the count known, a table
// that moves no pixel in use leaves the pixels alone.
void TranslatePixels(Dib& dib, const std::array<std::uint8_t, 256>& table);

// Colour-on-colour stretch: every destination pixel takes the source pixel under its centre,
// whole rows and columns are dropped or repeated, nothing is blended.
bool BlitStretch(Dib& dst, int dx, int dy, int dw, int dh, const Dib& src, int sx, int sy, int sw,
                 int sh);

// Copies the source pixels that are not on the key entry. The key is an entry, not a colour:
// a picture may use the key entry's colour elsewhere and those pixels must show.
bool BlitKeyed(Dib& dst, int dx, int dy, const Dib& src, int sx, int sy, int width, int height,
               std::uint8_t keyEntry);

// The screen's view of a nearest-pixel stretch: the source rectangle of picture stretched to
// a picture of size `stretched` as BlitStretch samples it, of which only the pixels in `part`
// (in the stretched picture's coordinates) are drawn, through the colour table, into out.
// out becomes an RGB32 picture of part's size; its memory is reused when the size stays.
// Samples outside the picture take its nearest edge pixel.
void StretchToScreen(const Dib& picture, QRect source, QSize stretched, QRect part, QImage& out);

namespace detail {
// The source offset BlitStretch samples for destination offset i: the pixel under its centre.
inline int StretchSample(int i, int sourceLength, int destLength) {
  return static_cast<int>((2LL * i + 1) * sourceLength / (2LL * destLength));
}

// The row loops behind TranslatePixels, open to tests: the wide one looks up 64 pixels at a
// time and runs only where WideTranslateAvailable says the processor has it.
void TranslateRowPlain(std::uint8_t* row, int width, const std::uint8_t* table);
bool WideTranslateAvailable();
void TranslateRowWide(std::uint8_t* row, int width, const std::uint8_t* table);
}  // namespace detail

// A top-down indexed copy of the picture with its colour table, for showing it on screen.
QImage ToQImage(const Dib& dib);

// The picture as an 8-bit palette PNG file: every pixel keeps its entry number and the file's
// palette is the whole colour table. Throws QorError when it cannot be encoded.
QByteArray IndexedPng(const Dib& dib);

}  // namespace qor
