#pragma once
// GIF: our own decoder, since Qt's turns every GIF into 32-bit pixels and so loses the entry
// numbers a paletted picture keeps. Only the first image of the file is read.

#include <QByteArray>
#include <QImage>

namespace qor::decoders {

// The first image on its logical screen, 8-bit with the file's table padded to 256 entries;
// the transparent entry, if any, has alpha 0.
QImage DecodeGif(const QByteArray& data);

}  // namespace qor::decoders
