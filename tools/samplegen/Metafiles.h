#pragma once
// Windows metafiles written byte by byte, for the decoder tests and the fuzzers' seeds: Qt
// cannot write either format, and no metafile of anyone else's is used.

#include <QByteArray>
#include <QPoint>
#include <QRgb>
#include <cstdint>

namespace qor::samplegen {

struct WmfShape {
  bool placeable = true;  // with the 22-byte header that gives the frame and the scale
  int unitsPerInch = 96;
  QPoint origin;        // of the window
  int extraWidth = 0;   // the placeable frame this much wider than the window
  bool extras = false;  // an ellipse and a line of text after the rectangle
};

// A WMF filling the rectangle (16, 8)-(48, 40) of a 64 x 48 window without an outline.
QByteArray BuildWmf(QRgb fill, const WmfShape& shape = {});

// An EMF of 64 x 48 device pixels (bounds to boundsRight) filling the rectangle (16, 8)-(48, 40)
// without an outline; extras adds an ellipse.
QByteArray BuildEmf(QRgb fill, std::int32_t boundsRight = 63, bool extras = false);

}  // namespace qor::samplegen
