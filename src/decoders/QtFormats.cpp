#include "decoders/QtFormats.h"

#include <QBuffer>
#include <QImageReader>
#include <QSize>

#include "decoders/DecodeSupport.h"

namespace qor::decoders {

bool QtCanRead(const QByteArray& data, const char* format) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  return reader.canRead();
}

QImage ReadWithQt(const QByteArray& data, const char* format, int imageNumber) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  if (imageNumber > 0 && !reader.jumpToImage(imageNumber)) {
    ThrowInvalid(QStringLiteral("no image %1 in the file").arg(imageNumber));
  }
  // Qt reads 16-bit channels into 64-bit pixels, so the depth it will decode to counts too. A
  // damaged header can leave the reader's format anything at all.
  const QSize claimed = reader.size();
  // Taken as a number at once: a value outside the enumeration must not be held as one.
  const int decodedFormat = static_cast<int>(reader.imageFormat());
  const qint64 depth =
      decodedFormat > QImage::Format_Invalid && decodedFormat < QImage::NImageFormats
          ? QImage::toPixelFormat(static_cast<QImage::Format>(decodedFormat)).bitsPerPixel()
          : 32;
  if (claimed.isValid()) CheckSize(claimed.width(), claimed.height(), (depth + 7) / 8);
  QImage image;
  if (!reader.read(&image) || image.isNull()) ThrowInvalid(reader.errorString());
  CheckSides(image.width(), image.height());
  return image;
}

}  // namespace qor::decoders
