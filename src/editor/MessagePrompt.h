#pragma once
// The program's message boxes: the style decides the icon and the buttons, the answer comes
// back as the button pressed. Closing a box counts as its escape button. Lines of the form
// "label<tab> : value", as in the error box, are shown as a table so the values line up.

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include "app/UserFeedback.h"

namespace qor {

MessageResult RunMessageBox(QWidget* owner, const QString& caption, const QString& text,
                            MessageStyle style);

// The text a box from RunMessageBox was given, however it shows it.
QString MessageText(const QMessageBox& box);

}  // namespace qor
