#pragma once
// Windows metafiles, played by libwmf into SVG and drawn over the background.

#include <QByteArray>
#include <QImage>
#include <QRgb>

namespace qor::decoders {

QImage RenderWmf(const QByteArray& data, QRgb background);

}  // namespace qor::decoders
