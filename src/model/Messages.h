#pragma once
// Everything the editor says outside menus and dialogs: message boxes, the one error box and
// the busy text over the view.

#include <QString>
#include <exception>
#include <utility>

#include "model/LanguageTable.h"
#include "model/Model.h"
#include "platform/QorError.h"

namespace qor {

MessageResult ShowMessage(Model& model, const QString& text, MessageStyle style);
// A text of the language table.
MessageResult ShowMessage(Model& model, TextId text, MessageStyle style);

// The six-line text of the error box.
QString ErrorText(const LanguageTable& language, const QorError& error, const QString& codeSource);

// Shows the error box for a caught failure; the code source names the trapping procedure.
void ReportError(Model& model, const QorError& error, const QString& codeSource);

void ShowBusy(Model& model, TextId text);
void HideBusy(Model& model);

// Runs body as an error-trapped procedure: a failure is reported with the code source and
// false returned, so the caller goes on.
template <typename Body>
bool Trapped(Model& model, const QString& codeSource, Body&& body) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const std::exception& error) {
    ReportError(model, QorError::From(error), codeSource);
    return false;
  }
}

}  // namespace qor
