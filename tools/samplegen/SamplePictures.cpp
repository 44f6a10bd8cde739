/*
 * Draws three pictures with fixed shapes and noise seeds, encodes them in memory and hands the
 * bytes to WriteFile. The landscape stays 32-bit and ends as a JPEG, while the crest and the stone
 * texture are 8-bit images with a colour table and end as BMPs. The crest is painted in 32-bit
 * first and then matched to its table colour by colour, and the texture computes its palette
 * indices directly. Each drawing function creates its own Noise objects, so the order of calls
 * between them does not matter, but the order of draws inside each one does.
 */
#include "samplegen/SamplePictures.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

#include "samplegen/GameFiles.h"
#include "samplegen/Noise.h"

namespace qor::samplegen {
namespace {

// Builds a closed shape with a wavy top edge and the picture's bottom edge as its floor. The three
// sine weights add up to 1, so y stays within base plus or minus amplitude.
QPainterPath Ridge(double width, double height, double base, double amplitude, double waves,
                   double phase) {
  QPainterPath path(QPointF(0, height));
  const int steps = 240;
  for (int i = 0; i <= steps; ++i) {
    const double x = width * i / steps;
    const double t = 2 * std::numbers::pi * i / steps;
    const double y = base + amplitude * (0.6 * std::sin(waves * t + phase) +
                                         0.3 * std::sin(2.7 * waves * t + 2 * phase) +
                                         0.1 * std::sin(7.3 * waves * t + phase / 3));
    path.lineTo(x, y);
  }
  path.lineTo(width, height);
  path.closeSubpath();
  return path;
}

// A negative quality leaves the format's default in place.
QByteArray Encode(const QImage& image, const char* format, int quality = -1) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (quality >= 0) writer.setQuality(quality);
  if (!writer.write(image)) {
    throw std::runtime_error("cannot encode a sample picture: " +
                             writer.errorString().toStdString());
  }
  return bytes;
}

// The drawing's colours become entries in the order of the table; every pixel must be one of
// them, which holds for drawings made without antialiasing.
QImage ToPaletted(const QImage& drawing, const QList<QRgb>& table) {
  // Reading the drawing as QRgb needs a 32-bit format, and an index has to fit one byte, so the
  // table may hold at most 256 colours.
  QImage paletted(drawing.size(), QImage::Format_Indexed8);
  paletted.setColorTable(table);
  for (int y = 0; y < drawing.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(drawing.constScanLine(y));
    uchar* out = paletted.scanLine(y);
    for (int x = 0; x < drawing.width(); ++x) {
      // The table entries come from qRgb and are opaque, so the top byte is forced to 255 before
      // comparing. If a colour is listed twice, the first entry wins.
      const auto found = std::find(table.begin(), table.end(), line[x] | 0xFF000000);
      if (found == table.end()) throw std::runtime_error("a sample picture colour has no entry");
      out[x] = static_cast<uchar>(found - table.begin());
    }
  }
  return paletted;
}

}  // namespace

QImage DrawLandscape(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  const double w = width;
  const double h = height;
  {
    // The inner scope ends the painter before the grain loop touches the pixels directly.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    QLinearGradient sky(0, 0, 0, h * 0.62);
    sky.setColorAt(0.0, QColor(24, 34, 92));
    sky.setColorAt(0.45, QColor(160, 82, 118));
    sky.setColorAt(0.8, QColor(236, 128, 78));
    sky.setColorAt(1.0, QColor(252, 200, 122));
    // Covers every pixel, which matters because a new QImage starts with undefined contents.
    painter.fillRect(image.rect(), sky);

    QRadialGradient sun(w * 0.68, h * 0.5, h * 0.26);
    sun.setColorAt(0.0, QColor(255, 250, 214));
    sun.setColorAt(0.12, QColor(255, 236, 170));
    sun.setColorAt(0.3, QColor(255, 190, 110, 150));
    // Past its radius the gradient repeats this last stop, whose alpha of 0 leaves the rest of the
    // sky unchanged.
    sun.setColorAt(1.0, QColor(255, 150, 90, 0));
    painter.fillRect(image.rect(), sun);

    // Ridges from the farthest, hazy and bluish, to the nearest, dark and green.
    const std::array<QColor, 4> tops = {QColor(122, 92, 136), QColor(86, 84, 110),
                                        QColor(58, 92, 64), QColor(34, 70, 38)};
    const std::array<QColor, 4> feet = {QColor(92, 70, 110), QColor(60, 62, 84), QColor(36, 64, 44),
                                        QColor(18, 42, 22)};
    // Painted back to front, so each nearer ridge covers the feet of the one behind. At a height
    // of 600 the base lines lie at 336, 390, 444 and 498, while the amplitude shrinks from 42 to
    // 20.4.
    for (int layer = 0; layer < 4; ++layer) {
      const double base = h * (0.56 + 0.09 * layer);
      const QPainterPath ridge =
          Ridge(w, h, base, h * (0.07 - 0.012 * layer), 1.5 + layer * 0.8, layer * 1.7);
      QLinearGradient fill(0, base - h * 0.08, 0, h);
      fill.setColorAt(0.0, tops[static_cast<std::size_t>(layer)]);
      fill.setColorAt(1.0, feet[static_cast<std::size_t>(layer)]);
      painter.fillPath(ridge, fill);
    }

    // A lake mirroring the sky, and trees along the nearest ridge.
    QLinearGradient water(0, h * 0.8, 0, h);
    water.setColorAt(0.0, QColor(232, 150, 100));
    water.setColorAt(1.0, QColor(60, 50, 100));
    painter.setBrush(water);
    painter.drawEllipse(QRectF(w * 0.08, h * 0.82, w * 0.46, h * 0.12));
    // Each tree takes its x, y and size from three successive draws in separate statements.
    // Reordering them, or adding a draw, moves the trees that follow.
    Noise placement(7);
    for (int i = 0; i < 18; ++i) {
      const double x = w * (0.55 + 0.43 * (placement.Next() % 1000) / 1000.0);
      const double y = h * (0.8 + 0.12 * (placement.Next() % 1000) / 1000.0);
      const double size = h * (0.03 + 0.03 * (placement.Next() % 1000) / 1000.0);
      QRadialGradient crown(x - size * 0.3, y - size * 0.4, size * 1.2);
      crown.setColorAt(0.0, QColor(70, 110, 50));
      crown.setColorAt(1.0, QColor(14, 36, 18));
      painter.setBrush(crown);
      painter.drawEllipse(QPointF(x, y), size * 0.7, size);
    }
  }

  // Film grain, as a camera would add.
  Noise grain(1);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // One value shifts all three channels, so the grain changes brightness rather than hue.
      // Without the clamp, 253 + 5 = 258 would wrap to 2 in qRgb.
      const int n = grain.Grain(5);
      const auto shift = [n](int c) { return std::clamp(c + n, 0, 255); };
      line[x] = qRgb(shift(qRed(line[x])), shift(qGreen(line[x])), shift(qBlue(line[x])));
    }
  }
  return image;
}

QImage DrawCrest() {
  const QList<QRgb> table = {qRgb(255, 0, 255),   qRgb(22, 40, 110), qRgb(224, 178, 40),
                             qRgb(246, 244, 236), qRgb(178, 24, 32), qRgb(20, 16, 12)};
  QImage drawing(160, 192, QImage::Format_RGB32);
  drawing.fill(table[0]);
  {
    // Antialiasing stays off here, since blended edge colours would have no table entry and
    // ToPaletted would throw.
    QPainter painter(&drawing);
    QPainterPath shield;
    shield.moveTo(16, 12);
    shield.lineTo(144, 12);
    shield.lineTo(144, 100);
    shield.cubicTo(144, 140, 110, 166, 80, 182);
    shield.cubicTo(50, 166, 16, 140, 16, 100);
    shield.closeSubpath();
    painter.fillPath(shield, QColor(table[5]));
    // Scales about (80, 97), the middle of the shield's bounds, so the border is even on both
    // sides. The second scaling adds to this one: 0.9 * 0.88 = 0.792, which moves the left edge
    // from 16 to 22.4 and then to about 29.3.
    painter.translate(80, 97);
    painter.scale(0.9, 0.9);
    painter.translate(-80, -97);
    painter.fillPath(shield, QColor(table[2]));
    painter.translate(80, 97);
    painter.scale(0.88, 0.88);
    painter.translate(-80, -97);
    painter.fillPath(shield, QColor(table[1]));
    // The chevron and star use unscaled picture coordinates.
    painter.resetTransform();

    // A white chevron and a red star above it.
    QPainterPath chevron;
    chevron.moveTo(30, 130);
    chevron.lineTo(80, 80);
    chevron.lineTo(130, 130);
    chevron.lineTo(130, 150);
    chevron.lineTo(80, 100);
    chevron.lineTo(30, 150);
    chevron.closeSubpath();
    painter.fillPath(chevron.intersected(shield), QColor(table[3]));
    QPainterPath star;
    // Ten points alternate between radius 24 and 10. The first angle points straight up because y
    // grows downwards, giving (80, 28).
    for (int i = 0; i < 10; ++i) {
      const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
      const double radius = i % 2 == 0 ? 24 : 10;
      const QPointF point(80 + radius * std::cos(angle), 52 + radius * std::sin(angle));
      if (i == 0) {
        star.moveTo(point);
      } else {
        star.lineTo(point);
      }
    }
    star.closeSubpath();
    painter.fillPath(star, QColor(table[4]));
  }
  return ToPaletted(drawing, table);
}

QImage DrawStoneTexture() {
  constexpr int kSide = 64;
  // Value noise on lattices whose periods divide the side, so the edges meet when tiled.
  Noise noise(3);
  std::array<std::array<double, kSide>, kSide> value{};
  // Each pass adds a finer layer weighted by cell / 28. As 16 + 8 + 4 = 28, the weights add up to
  // 1.
  for (const int cell : {16, 8, 4}) {
    const int cells = kSide / cell;
    std::vector<double> lattice(static_cast<std::size_t>(cells * cells));
    for (double& v : lattice) v = (noise.Next() % 1000) / 1000.0;
    const auto at = [&](int i, int j) {
      // Index cells wraps to 0, so the last column and row blend into the first ones.
      return lattice[static_cast<std::size_t>(((j + cells) % cells) * cells + (i + cells) % cells)];
    };
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const double fx = static_cast<double>(x % cell) / cell;
        const double fy = static_cast<double>(y % cell) / cell;
        // Smoothstep easing flattens the slope at lattice points and so avoids visible creases;
        // 0.25 becomes about 0.156 and 0.5 stays 0.5.
        const double sx = fx * fx * (3 - 2 * fx);
        const double sy = fy * fy * (3 - 2 * fy);
        const int i = x / cell;
        const int j = y / cell;
        const double top = at(i, j) + (at(i + 1, j) - at(i, j)) * sx;
        const double bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * sx;
        value[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] +=
            (top + (bottom - top) * sy) * cell / 28.0;
      }
    }
  }

  // 48 shades of warm grey for the stone, 8 darker ones for the mortar.
  QList<QRgb> table;
  for (int k = 0; k < 48; ++k) table.append(qRgb(70 + k * 3, 66 + k * 3, 60 + k * 5 / 2));
  for (int k = 0; k < 8; ++k) table.append(qRgb(34 + k * 4, 32 + k * 4, 30 + k * 3));
  QImage texture(kSide, kSide, QImage::Format_Indexed8);
  texture.setColorTable(table);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const double v =
          std::clamp(value[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)], 0.0, 0.999);
      // Blocks of 32 x 32 in courses offset by half a block.
      const int shifted = y < kSide / 2 ? x : (x + kSide / 4) % kSide;
      // Joints are two pixels wide. Upright ones fall at x = 0 and 32 in the upper course and at
      // 16 and 48 in the lower, which also line up across tile edges.
      const bool mortar = y % (kSide / 2) < 2 || shifted % (kSide / 2) < 2;
      // For an indexed image setPixel takes a table index, not a colour.
      texture.setPixel(
          x, y,
          static_cast<uint>(mortar ? 48 + static_cast<int>(v * 8) : static_cast<int>(v * 48)));
    }
  }
  return texture;
}

// Files are written one after another, so an exception leaves the earlier ones in place.
void WriteSamplePictures(const QString& folder) {
  WriteFile(QDir(folder).filePath(QStringLiteral("Sunset Hills.jpg")),
            Encode(DrawLandscape(800, 600), "jpeg", 90));
  WriteFile(QDir(folder).filePath(QStringLiteral("Crest.bmp")), Encode(DrawCrest(), "bmp"));
  WriteFile(QDir(folder).filePath(QStringLiteral("Textures/Stone.bmp")),
            Encode(DrawStoneTexture(), "bmp"));
}

}  // namespace qor::samplegen
