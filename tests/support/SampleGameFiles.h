#pragma once
// Where a generated game keeps the files the editor reads and writes, relative to its folder.

#include <QString>

namespace qor::test {

inline const QString kLowContainer = QStringLiteral("data/gfx/res/guimain.rx");
inline const QString kHighContainer = QStringLiteral("data/gfx/res/guimainh.rx");
inline const QString kPalette = QStringLiteral("data/gfx/setup.bbm");
inline const QString kState = QStringLiteral("MNX.dat");
inline const QString kContainerCopy = QStringLiteral("data/gfx/res/RollBack.mnx");
inline const QString kPaletteCopy = QStringLiteral("data/gfx/RollBack.mnx");

}  // namespace qor::test
