#pragma once
// Picture files to 8-bit pictures: the decoders of every format the editor imports (BMP, GIF,
// JPEG, icons, PNG, TGA, TIFF, WebP and the two metafile kinds) and the reduction of their
// pixels to a 256-entry colour table. The format is always told by the bytes of the file, never
// by its name, since users rename pictures freely.

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QString>
#include <vector>
#include <QStringList>
#include <functional>

#include "platform/Dib.h"

namespace qor {

// The longest side a picture may have: its sizes are kept in signed 16-bit numbers.
constexpr int kMaxPictureSide = 32767;
// The smallest side a slot's picture has; smaller pictures are centred on the background.
constexpr int kMinPictureSide = 16;

// What becomes of a picture's transparent parts: pixels of alpha below 128, pixels on a
// transparent entry of a GIF's or PNG's colour table, the pixels an icon's mask hides, and the
// margins of a picture with a side below kMinPictureSide, which is centred on a square of that
// side. Metafiles are always drawn over the background.
enum class Transparency {
  // Laid over the background, soft edges blended: for pictures that cannot be transparent.
  Flatten,
  // Put on one entry of their own that no shown pixel uses, coloured as the background; every
  // other pixel keeps its own colour, soft edges unblended. A picture that would show nothing
  // of the background decodes exactly as flattened.
  Keep,
};

struct DecodedPicture {
  Dib picture;
  // The entry the transparent pixels are on when kept; -1 when none is transparent.
  int transparentEntry = -1;
};

// How far a decode has come, for a window that decodes on a worker thread and offers a Cancel.
struct DecodeProgress {
  // Called on the decoding thread with rising percentages: 0 as decoding starts, more as the
  // pixels are read and, for a picture of many colours, quantised, and 100 when done. Returning
  // false stops the decode at its next report with QorError kErrCancelled; an exception thrown
  // here comes out of the decode as it is.
  std::function<bool(int percent)> report;
};

// Decodes the picture file at path into an 8-bit picture (platform/Dib.h: 256-entry colour
// table, bottom-up rows). Safe to run on any thread, several at once, while the application
// object lives: a metafile's text is drawn with its fonts.
// Throws QorError (platform/QorError.h) on failure; never returns an empty Dib.
DecodedPicture DecodePicture(const QString& path, QRgb background, Transparency transparency,
                             const DecodeProgress* progress = nullptr);
// The same from bytes in memory (used by tests and fuzzing).
DecodedPicture DecodePictureData(const QByteArray& data, QRgb background, Transparency transparency,
                                 const DecodeProgress* progress = nullptr);
// Flattened, as a slot without transparency takes it.
Dib DecodePicture(const QString& path, QRgb background);
Dib DecodePictureData(const QByteArray& data, QRgb background);
// The conversion to 8 bits on its own: a picture with a colour table of at most 256 entries
// keeps its table and entry numbers; any other is quantised. Alpha is ignored.
Dib ToEightBit(const QImage& image);
// An extra format Qt reads here, for the open dialog: its name ("PNG") and its file name
// patterns ("*.png").
struct ExtraPictureFormat {
  QString Name;
  QString Patterns;
};
// Only those whose reader plugin is present (PNG, TGA, TIFF, WebP).
std::vector<ExtraPictureFormat> ExtraPictureFormats();

}  // namespace qor
