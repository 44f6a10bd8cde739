#pragma once
// Icons and cursors: the 256-colour image is preferred, as the picture loader of the system
// the game came from asked for. Qt's icon reader turns paletted images into 32-bit ones, so a
// paletted one is read as the BMP it is (its bitmap without the file header) plus its mask.

#include <QByteArray>

#include "decoders/DecodeSupport.h"

namespace qor::decoders {

// format is Qt's name of the kind, "ico" or "cur", for the images left to Qt's reader.
Decoded DecodeIcon(const QByteArray& data, const char* format);

}  // namespace qor::decoders
