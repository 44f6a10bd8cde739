/*
 * Settles how a decoded picture's see-through parts end up, either blended into a background
 * colour or gathered on one colour table entry. The blending path draws onto an opaque canvas,
 * while a separate test tells whether any background would show at all. The keeping path has a
 * paletted form, which preserves entry numbers while an entry is free, and otherwise hands an ARGB
 * copy to the truecolour form. Both keeping forms cut alpha at 128 and return the picture with its
 * transparent entry, or -1.
 */
#include "decoders/Transparency.h"

#include <QList>
#include <QPainter>
#include <QPoint>
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "decoders/PalettedPictures.h"
#include "decoders/Quantise.h"

namespace qor::decoders {

// Each side is raised to the minimum separately: a 10x40 picture gets a 16x40 canvas and is drawn
// 3 pixels from the left. An opaque picture that is large enough comes back untouched.
QImage Flatten(QImage image, QRgb background) {
  const int width = std::max(image.width(), kMinPictureSide);
  const int height = std::max(image.height(), kMinPictureSide);
  if (!image.hasAlphaChannel() && width == image.width() && height == image.height()) {
    return image;
  }
  QImage canvas(width, height, QImage::Format_RGB32);
  if (canvas.isNull()) ThrowOutOfMemory(width, height);
  canvas.fill(background);
  {
    QPainter painter(&canvas);
    painter.drawImage(QPoint((width - image.width()) / 2, (height - image.height()) / 2), image);
  }
  // A parameter can outlive the call until the caller's whole expression ends.
  image = QImage();
  return canvas;
}

// The cheap tests come first, so pixels are scanned only when alpha alone can decide. The limit
// here is 255, not 128, because flattening blends even slightly translucent pixels.
bool HasTransparency(const Decoded& decoded) {
  const QImage& image = decoded.image;
  if (decoded.drawn) return false;
  if (image.width() < kMinPictureSide || image.height() < kMinPictureSide) return true;
  if (!decoded.mask.empty()) return true;
  if (IsPaletted(image)) {
    const QImage indexed = AsIndexed8(image);
    std::array<bool, 256> blended{};
    bool any = false;
    const QList<QRgb> table = indexed.colorTable();
    for (qsizetype k = 0; k < table.size() && k < 256; ++k) {
      blended[static_cast<std::size_t>(k)] = qAlpha(table[k]) < 255;
      any = any || blended[static_cast<std::size_t>(k)];
    }
    // A translucent entry counts only if some pixel uses it, hence the scan that follows.
    if (!any) return false;
    for (int y = 0; y < indexed.height(); ++y) {
      const uchar* line = indexed.constScanLine(y);
      for (int x = 0; x < indexed.width(); ++x) {
        if (blended[line[x]]) return true;
      }
    }
    return false;
  }
  if (!image.hasAlphaChannel()) return false;
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  if (argb.isNull()) ThrowOutOfMemory(image.width(), image.height());
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      if (qAlpha(line[x]) < 255) return true;
    }
  }
  return false;
}

DecodedPicture KeepTruecolour(QImage image, QRgb background, Progress& progress) {
  QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  if (argb.isNull()) ThrowOutOfMemory(image.width(), image.height());
  image = QImage();
  const int width = std::max(argb.width(), kMinPictureSide);
  const int height = std::max(argb.height(), kMinPictureSide);
  if (width != argb.width() || height != argb.height()) {
    QImage canvas(width, height, QImage::Format_ARGB32);
    if (canvas.isNull()) ThrowOutOfMemory(width, height);
    // Zero means alpha 0, so the loop below treats the margins like any other transparent pixel.
    canvas.fill(0u);
    const int left = (width - argb.width()) / 2;
    const int top = (height - argb.height()) / 2;
    for (int y = 0; y < argb.height(); ++y) {
      std::memcpy(canvas.scanLine(top + y) + std::size_t{4} * left, argb.constScanLine(y),
                  std::size_t{4} * argb.width());
    }
    argb = std::move(canvas);
  }
  // Asking for writable bits detaches shared pixels here, where a failed copy can still be
  // reported, before the loop writes through scanLine.
  if (!argb.bits()) ThrowOutOfMemory(width, height);
  // Every transparent pixel becomes one value, so that it takes one entry.
  QPoint firstTransparent(-1, -1);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
    for (int x = 0; x < width; ++x) {
      if (qAlpha(line[x]) < 128) {
        line[x] = 0;
        if (firstTransparent.x() < 0) firstTransparent = QPoint(x, y);
      } else {
        // MapExactly compares alpha too when keep is set, so one colour at alphas 200 and 255
        // would otherwise take two entries.
        line[x] |= 0xFF000000;
      }
    }
  }
  // False when the lowest alpha is, say, 200: HasTransparency accepts such a picture, yet it ends
  // with -1 here.
  const bool keep = firstTransparent.x() >= 0;
  Dib dib(width, height);
  int transparent = -1;
  if (MapExactly(argb, dib, keep)) {
    // MapExactly doesn't report which entry the zero pixels got, so it is read back from one of
    // them.
    if (keep) transparent = dib.At(firstTransparent.x(), firstTransparent.y());
  } else {
    transparent = Quantise(argb, dib, progress, keep);
  }
  if (transparent >= 0) dib.Colours()[static_cast<std::size_t>(transparent)] = ToQuad(background);
  return {std::move(dib), transparent};
}

DecodedPicture KeepPaletted(const QImage& source, const Mask& mask, QRgb background,
                            Progress& progress) {
  const QImage indexed = AsIndexed8(source);
  std::array<QRgb, 256> table = PaddedTable(indexed);
  std::array<bool, 256> clear{};
  // Must be taken before the table's alpha is forced to full below, which erases the difference.
  for (std::size_t k = 0; k < 256; ++k) clear[k] = qAlpha(table[k]) < 128;
  const int width = std::max(indexed.width(), kMinPictureSide);
  const int height = std::max(indexed.height(), kMinPictureSide);
  bool anyTransparent = width != indexed.width() || height != indexed.height();
  std::array<bool, 256> shown{};
  for (int y = 0; y < indexed.height(); ++y) {
    const uchar* line = indexed.constScanLine(y);
    const std::uint8_t* hidden =
        mask.empty() ? nullptr : mask.data() + static_cast<std::size_t>(y) * indexed.width();
    for (int x = 0; x < indexed.width(); ++x) {
      if ((hidden && hidden[x]) || clear[line[x]]) {
        anyTransparent = true;
      } else {
        shown[line[x]] = true;
      }
    }
  }
  // Entries of half alpha or more are shown in their own colour, unblended.
  for (QRgb& colour : table) colour |= 0xFF000000;
  if (!anyTransparent) return {PlacePaletted(indexed, {}, width, height, 0, table), -1};

  // Entries used only by hidden pixels count as free. If shown pixels use entries 0 to 4 and 6,
  // entry 5 is taken.
  const auto unshown = std::find(shown.begin(), shown.end(), false);
  if (unshown == shown.end()) {
    // The conversion carries the table's alpha into the pixels, so only the mask has to be applied
    // by hand.
    QImage argb = indexed.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull()) ThrowOutOfMemory(indexed.width(), indexed.height());
    for (int y = 0; !mask.empty() && y < argb.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
      const std::uint8_t* hidden = mask.data() + static_cast<std::size_t>(y) * argb.width();
      for (int x = 0; x < argb.width(); ++x) {
        if (hidden[x]) line[x] = 0;
      }
    }
    return KeepTruecolour(std::move(argb), background, progress);
  }
  const int transparent = static_cast<int>(unshown - shown.begin());
  table[static_cast<std::size_t>(transparent)] = background;
  Dib dib = PlacePaletted(indexed, mask, width, height, transparent, table);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = dib.PictureRow(y);
    for (int x = 0; x < width; ++x) {
      // Clear entries are never marked as shown, so this moves no visible pixel.
      if (clear[row[x]]) row[x] = static_cast<std::uint8_t>(transparent);
    }
  }
  return {std::move(dib), transparent};
}

}  // namespace qor::decoders
