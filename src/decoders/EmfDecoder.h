#pragma once
// Enhanced metafiles, converted by libemf2svg into SVG and drawn over the background.

#include <QByteArray>
#include <QImage>
#include <QRgb>

namespace qor::decoders {

QImage RenderEmf(const QByteArray& data, QRgb background);

}  // namespace qor::decoders
