#pragma once
// What becomes of a decoded picture's transparent parts: laid over the background, or kept on
// one entry of their own (Transparency in PictureDecoder.h).

#include <QImage>
#include <QRgb>

#include "decoders/DecodeSupport.h"
#include "decoders/PictureDecoder.h"

namespace qor::decoders {

// Lays a truecolour picture on the background: its transparent parts, and the margins of a
// picture smaller than the least side. The picture is taken by value, and freed once drawn.
QImage Flatten(QImage image, QRgb background);
// Whether anything of the picture would show the background when flattened: a picture without
// it takes the flattening path, whose bytes are the same with transparency kept or not.
bool HasTransparency(const Decoded& decoded);
// A truecolour picture with its transparency kept. Alpha is cut at half, so a soft edge
// brings no colour of its own; the margins of a small picture are transparent.
DecodedPicture KeepTruecolour(QImage image, QRgb background, Progress& progress);
// A paletted picture with its transparency kept: the entry numbers stay, and the transparent
// pixels go to the lowest entry no shown pixel uses. With every entry shown the picture takes
// the truecolour way.
DecodedPicture KeepPaletted(const QImage& source, const Mask& mask, QRgb background,
                            Progress& progress);

}  // namespace qor::decoders
