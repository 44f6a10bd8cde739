#pragma once
// The formats Qt's image readers decode: BMP, JPEG, PNG, TIFF, WebP, TGA and the icons Qt's
// reader handles better than ours. Their headers' sizes are checked before (FormatSniffing.h).

#include <QByteArray>
#include <QImage>

namespace qor::decoders {

bool QtCanRead(const QByteArray& data, const char* format);
// Reads image imageNumber of the file, refusing a claimed size or depth past the limits.
QImage ReadWithQt(const QByteArray& data, const char* format, int imageNumber = 0);

}  // namespace qor::decoders
