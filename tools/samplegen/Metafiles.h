#pragma once
// Windows metafiles written byte by byte, for the decoder tests and the fuzzers' seeds: Qt
// cannot write either format, and no metafile of anyone else's is used.

#include <QByteArray>
#include <QPoint>
#include <QRgb>
#include <QSize>
#include <cstdint>

namespace qor::samplegen {

struct WmfShape {
  bool placeable = true;  // with the 22-byte header that gives the frame and the scale
  int unitsPerInch = 96;
  QPoint origin;        // of the window
  int extraWidth = 0;   // the placeable frame this much wider than the window
  bool extras = false;  // an ellipse and a line of text after the rectangle
  int extraHeight = 0;  // the placeable frame this much higher than the window
  // STRETCHDIB records drawing a two-colour run-length bitmap over the window, each bitmap
  // claiming bitmapSize and ending its runs at once: a few bytes that unpack to a whole bitmap.
  int bitmaps = 0;
  QSize bitmapSize{64, 48};
};

// A WMF filling the rectangle (16, 8)-(48, 40) of a 64 x 48 window without an outline.
QByteArray BuildWmf(QRgb fill, const WmfShape& shape = {});

// An EMF of 64 x 48 device pixels (bounds to boundsRight and boundsBottom) filling the rectangle
// (16, 8)-(48, 40) without an outline; extras adds an ellipse.
QByteArray BuildEmf(QRgb fill, std::int32_t boundsRight = 63, bool extras = false,
                    std::int32_t boundsBottom = 47);

}  // namespace qor::samplegen
