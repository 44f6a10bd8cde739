#pragma once
// Everything the editor says outside menus and dialogs: message boxes, the one error box and
// the busy text over the view.

#include <QString>
#include <utility>

#include "app/UserFeedback.h"
#include "model/LanguageTable.h"
#include "model/TrappedErrors.h"
#include "platform/QorError.h"

namespace qor {

class AppState;

// Errors trapped before come first, as they happened before the message.
MessageResult ShowMessage(AppState& app, const QString& text, MessageStyle style);
// A text of the language table.
MessageResult ShowMessage(AppState& app, TextId text, MessageStyle style);

// The six-line text of the error box.
QString ErrorText(const LanguageTable& language, const QorError& error, const QString& codeSource);

// Shows the error box for a caught failure; the code source names the trapping procedure.
void ReportError(AppState& app, const QorError& error, const QString& codeSource);

// The error boxes of the failures the file and picture operations trapped, oldest first.
void ShowTrappedErrors(AppState& app);

void ShowBusy(AppState& app, TextId text);
// Errors trapped during the busy work show before the busy text goes.
void HideBusy(AppState& app);

// Runs body as an error-trapped procedure: a failure is reported with the code source and
// false returned, so the caller goes on.
template <typename Body>
bool Trapped(AppState& app, const QString& codeSource, Body&& body) {
  const bool completed = TrapError(app, codeSource, std::forward<Body>(body));
  ShowTrappedErrors(app);
  return completed;
}

}  // namespace qor
