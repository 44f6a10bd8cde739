#pragma once
// The game's menu palette file, "data/gfx/setup.bbm" or "data/gfx/setup.lbm": an IFF "FORM"
// whose 768-byte colour map sits at a fixed offset. The editor reads the map into the base
// palette when a game is opened and writes the final palette back into it, in place.

#include <QByteArrayView>
#include <cstdint>

#include "model/Model.h"

namespace qor {

// The colour map's place in the file; a file that ends before the map's last byte is not one
// the editor may write into.
inline constexpr std::int64_t kPaletteColourMapOffset = 48;
inline constexpr std::int64_t kPaletteColourMapEnd = kPaletteColourMapOffset + 3 * kPaletteSize;

// Reads the colour map of the game's menu palette into the base palette and FilePalette,
// then marks the fixed, reserved and shade entries and sets the Remap column that moves
// pixels off duplicate and reserved entries. Entry 0 shows displayTransparent. False without a
// message when there is no file or it does not have the expected layout; other failures are
// reported.
bool ReadPalette(Model& model, PackedColour displayTransparent);
// The same on the file's bytes in memory, for fuzzing the reader.
bool ReadPalette(Model& model, QByteArrayView bytes, PackedColour displayTransparent);

// Writes the final palette into the colour map of the game's menu palette, keeping the
// file's own colours for the system entries. Only the colour map's bytes change. Failures are
// reported; the result says whether the colours were written.
bool SavePalette(Model& model);

// The colour map SavePalette writes at kPaletteColourMapOffset.
QByteArray PaletteColourMap(const Model& model);

// The menu palette file ReadPalette reads ("setup.bbm" before "setup.lbm") and the one
// SavePalette writes ("setup.lbm" before "setup.bbm"); empty when the game has neither.
QString PaletteFileToRead(const QString& gameFolder);
QString PaletteFileToWrite(const QString& gameFolder);

}  // namespace qor
