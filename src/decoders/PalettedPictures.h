#pragma once
// Paletted pictures keep their table and entry numbers on their way to 8 bits; what shows the
// background takes an entry no shown pixel uses.

#include <QImage>
#include <QRgb>
#include <array>

#include "decoders/DecodeSupport.h"
#include "platform/Dib.h"

namespace qor::decoders {

bool IsPaletted(const QImage& image);
// The picture at 8 bits a pixel, entries in place.
QImage AsIndexed8(const QImage& image);
RgbQuad ToQuad(QRgb colour);
// The picture's colour table, black past its own entries.
std::array<QRgb, 256> PaddedTable(const QImage& indexed);
// Copies the entry numbers of indexed, centred, onto a width x height picture; the margins and
// the pixels the mask marks take entry fill.
Dib PlacePaletted(const QImage& indexed, const Mask& mask, int width, int height, int fill,
                  const std::array<QRgb, 256>& table);
// The distance the nearest-colour searches here go by: the sum of the channels' differences.
int ColourDistance(QRgb a, QRgb b);
// A paletted picture flattened: transparent entries blended into the background in the table,
// the margins of a small picture and the masked pixels on the background.
Dib FinishPaletted(const QImage& source, const Mask& mask, QRgb background);

}  // namespace qor::decoders
