#pragma once
// Telling a picture's format from its content, and the size checks on the headers of the
// formats Qt reads, so that a forged size stops before Qt allocates anything.

#include <QByteArray>

#include "decoders/DecodeSupport.h"

namespace qor::decoders {

enum class Kind { Bmp, Gif, Jpeg, Png, Icon, Cursor, Tiff, WebP, Tga, Wmf, Emf, Unknown };

Kind SniffKind(const QByteArray& data);
// The 18-byte header every WMF has, after the placeable header when there is one.
bool IsPlainWmfHeader(const Bytes& bytes, qint64 offset);
// The size and the data the header of a kind Qt reads claims, checked before Qt reads it.
void CheckClaimedSize(Kind kind, const QByteArray& data);
// A BMP must hold all of its pixels: Qt would fill in the rows a cut file lacks.
void CheckBmpHeader(const Bytes& bytes);

}  // namespace qor::decoders
