#pragma once
// Metafiles: both kinds become SVG through their libraries and are drawn with Qt's SVG
// renderer over the background, at their natural size or scaled down into the largest
// metafile box: a drawing has no pixels of its own, so the size its header claims costs
// nothing until it is drawn.

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QSize>
#include <QtGlobal>

namespace qor::decoders {

// Metafiles are drawn at their natural size up to this box, and scaled down into it keeping
// their shape beyond: four times the sides of the largest menu, whatever frame they claim.
constexpr int kMaxMetafileWidth = 4 * 1024;
constexpr int kMaxMetafileHeight = 4 * 768;

// The pixels a drawing of the natural size width x height is drawn on.
QSize MetafileCanvas(qint64 width, qint64 height);
// Run on the frame a metafile claims, before its drawing is played.
void CheckMetafileSize(qint64 width, qint64 height);
// Draws svg, laid out at the natural size width x height, over the background.
QImage RenderSvg(const QByteArray& svg, int width, int height, QRgb background);

}  // namespace qor::decoders
