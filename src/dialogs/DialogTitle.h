#pragma once
// Dialog sizes that leave the window manager room to show the whole title.

#include <QSize>
#include <QString>

namespace qor {

// The narrowest window whose title bar shows title whole: the text in a bold variant of the
// program's font, as window managers draw titles, with room for the window's icon and buttons.
int TitleBarWidth(const QString& title);

// size, widened when needed to TitleBarWidth(title).
QSize WithRoomForTitle(QSize size, const QString& title);

}  // namespace qor
