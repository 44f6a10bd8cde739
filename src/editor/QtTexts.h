#pragma once
// Qt's own texts in the standard dialogs (the file, colour and message boxes' buttons and
// labels) in the editor's language, from the translations the system's Qt ships.

#include <QString>

namespace qor {

// Qt's texts for locale ("de"), or Qt's own English for an empty one. False when the system
// has no translation for it; the dialogs then stay English.
bool UseQtTexts(const QString& locale);

}  // namespace qor
