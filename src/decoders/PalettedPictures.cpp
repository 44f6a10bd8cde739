/*
 * Flattens a paletted picture to an 8-bit bitmap without renumbering its shown pixels.
 * FinishPaletted brings it to 8 bits, blends the table into the background, picks the entry that
 * margins and masked pixels take, and hands all of it to PlacePaletted, which copies the rows. The
 * blending comes before the pick, so colours are compared as they will be shown.
 */
#include "decoders/PalettedPictures.h"

#include <QList>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qor::decoders {
namespace {

QRgb OverBackground(QRgb colour, QRgb background) {
  const int alpha = qAlpha(colour);
  const auto mix = [alpha](int top, int bottom) {
    // Adding 127 rounds to the nearest value. An alpha of 0 gives exactly the background and 255
    // exactly the colour; 255 over 0 at alpha 128 gives 128.
    return (top * alpha + bottom * (255 - alpha) + 127) / 255;
  };
  return qRgb(mix(qRed(colour), qRed(background)), mix(qGreen(colour), qGreen(background)),
              mix(qBlue(colour), qBlue(background)));
}

}  // namespace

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

// The target must be at least as large as indexed on both sides, or the margin widths turn
// negative. The mask is either empty or one byte per source pixel, row after row without padding.
Dib PlacePaletted(const QImage& indexed, const Mask& mask, int width, int height, int fill,
                  const std::array<QRgb, 256>& table) {
  Dib dib(width, height);
  // An odd margin puts its extra column on the right: 5 pixels on 8 leave 1 to the left and 2 to
  // the right.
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

Dib FinishPaletted(const QImage& source, const Mask& mask, QRgb background) {
  const QImage indexed = AsIndexed8(source);
  std::array<QRgb, 256> table = PaddedTable(indexed);
  // Transparent entries (GIF, PNG) are blended into the background in the table itself, so
  // every pixel keeps its entry number.
  for (QRgb& colour : table) colour = OverBackground(colour, background);

  const int width = std::max(indexed.width(), kMinPictureSide);
  const int height = std::max(indexed.height(), kMinPictureSide);
  int fill = 0;
  // Without margins or a mask nothing takes fill, so the scan is skipped and the table stays as
  // blended.
  if (width != indexed.width() || height != indexed.height() || !mask.empty()) {
    // The background takes an entry no shown pixel uses, or failing that the nearest colour.
    std::array<bool, 256> used{};
    for (int y = 0; y < indexed.height(); ++y) {
      const uchar* line = indexed.constScanLine(y);
      const std::uint8_t* hidden =
          mask.empty() ? nullptr : mask.data() + static_cast<std::size_t>(y) * indexed.width();
      for (int x = 0; x < indexed.width(); ++x) {
        // Masked pixels do not count, since they will be overwritten with fill.
        if (!hidden || !hidden[x]) used[line[x]] = true;
      }
    }
    const auto unused = std::find(used.begin(), used.end(), false);
    if (unused != used.end()) {
      fill = static_cast<int>(unused - used.begin());
      // No shown pixel has this entry, so changing its colour alters nothing else in the picture.
      table[static_cast<std::size_t>(fill)] = background;
    } else {
      // Above the largest possible distance, 3 x 255 = 765, so entry 0 is always accepted first; a
      // later entry replaces it only when strictly nearer.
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

}  // namespace qor::decoders
