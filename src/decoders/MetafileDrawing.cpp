/*
 * Draws SVG onto an opaque canvas over a background, shrinking large drawings into a fixed box.
 * CheckMetafileSize and RenderSvg both take the canvas size from MetafileCanvas, so the size
 * checked early is the size allocated later.
 */
#include "decoders/MetafileDrawing.h"

#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

#include "decoders/DecodeSupport.h"

namespace qor::decoders {

QSize MetafileCanvas(qint64 width, qint64 height) {
  // The tighter side sets the scale: 8192 x 3072 gives 0.5 and a canvas of 4096 x 1536. The floor
  // of 1 keeps a very long, thin drawing from rounding to nothing.
  const double scale = std::min({1.0, static_cast<double>(kMaxMetafileWidth) / width,
                                 static_cast<double>(kMaxMetafileHeight) / height});
  return {static_cast<int>(std::max<qint64>(1, std::lround(width * scale))),
          static_cast<int>(std::max<qint64>(1, std::lround(height * scale)))};
}

void CheckMetafileSize(qint64 width, qint64 height) {
  CheckSides(width, height);
  const QSize canvas = MetafileCanvas(width, height);
  CheckSize(canvas.width(), canvas.height());
}

QImage RenderSvg(const QByteArray& svg, int width, int height, QRgb background) {
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) ThrowInvalid(QStringLiteral("the metafile draws nothing readable"));
  const QSize size = MetafileCanvas(width, height);
  CheckSize(size.width(), size.height());
  QImage canvas(size, QImage::Format_RGB32);
  if (canvas.isNull()) ThrowOutOfMemory(size.width(), size.height());
  canvas.fill(background);
  QPainter painter(&canvas);
  // Each axis has its own factor, as the canvas sides were rounded separately.
  painter.scale(static_cast<double>(size.width()) / width,
                static_cast<double>(size.height()) / height);
  // One drawing unit is one pixel of the natural size, as the libraries lay the drawing out.
  renderer.render(&painter, QRectF(QPointF(0, 0), renderer.viewBoxF().size()));
  return canvas;
}

}  // namespace qor::decoders
