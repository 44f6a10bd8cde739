#pragma once
// The window's pictures, drawn from the program's SVG resources: the tool and mode button
// icons, the status bar images and the program logo.

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace qor {

// Tool buttons 1 to 8 of the tools bar, then 9 Undo and 10 Redo.
QIcon ToolIcon(int button);

// Mode buttons 1 to 9.
QIcon ModeIcon(int mode);

// Status images: 1 the "ORN" edition, 2 the other edition, 3 the colour counts; a null pixmap
// for any other number.
QPixmap StatusImage(int image);

// The selection box's pointer: a four-way arrow, hot spot at its centre.
QCursor MoveCursor();

// The program logo, 155 x 249 pixels on a transparent background.
QImage ProgramLogo();

}  // namespace qor
