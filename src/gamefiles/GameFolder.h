#pragma once
// What a game folder holds: the folder layout every edition has, the edition its executables
// show, the one release that must not be edited, the stored resolution of a game this editor
// prepared, and the menu palette file's name. Failures to read throw QorError.

#include <QByteArray>
#include <QString>
#include <optional>

namespace qor {

// The game's "Data/Gfx" folders, its six "Pal" palettes and a "Setup.?bm" menu palette.
bool HasGameLayout(const QString& folder);

// "ZAR", "ORN", or "Unknown" when the executables show both editions or neither.
QString DetectEdition(const QString& folder);

// The second edition's release whose executable carries the excluded fingerprint.
bool IsExcludedRelease(const QString& folder);

// Bytes written as their decimal numbers without leading zeros, one after the other: how the
// executable's version fingerprint is compared.
QString FingerprintDigits(const QByteArray& bytes);

// The resolution the state file records (0 for "guimain.rx", 1 for the 1024 x 768 container;
// 0 when the file is not valid or too short to hold both check values), or nothing when the
// game was never prepared. Reads only the file's first 15 bytes.
std::optional<int> StoredResolution(const QString& folder);

// The menu palette file's name in "data/gfx/" ("setup.bbm" before "setup.lbm"), or an empty
// text when there is none.
QString MenuPaletteName(const QString& folder);

}  // namespace qor
