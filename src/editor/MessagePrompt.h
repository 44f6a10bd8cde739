#pragma once
// The program's message boxes: the style decides the icon and the buttons, the answer comes
// back as the button pressed. Closing a box counts as its escape button.

#include <QString>
#include <QWidget>

#include "model/UserFeedback.h"

namespace qor {

MessageResult RunMessageBox(QWidget* owner, const QString& caption, const QString& text,
                            MessageStyle style);

}  // namespace qor
