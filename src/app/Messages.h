#pragma once
// Everything the editor says outside menus and dialogs: message boxes, the one error box and
// the busy text over the view.

#include <QString>
#include <exception>
#include <utility>

#include "app/AppState.h"
#include "app/QorError.h"

namespace qor {

int ShowMessage(AppState& app, const QString& text, int style);

// The six-line text of the error box.
QString ErrorText(const LanguageTable& language, const QorError& error,
                  const QString& codeSource);

// Shows the error box for a caught failure; the code source names the trapping procedure.
void ReportError(AppState& app, const QorError& error, const QString& codeSource);

void ShowBusy(AppState& app, int languageIndex);
void HideBusy(AppState& app);

// Runs body as an error-trapped procedure: a failure is reported with the code source and
// false returned, so the caller goes on.
template <typename Body>
bool Trapped(AppState& app, const QString& codeSource, Body&& body) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const std::exception& error) {
    ReportError(app, QorError::From(error), codeSource);
    return false;
  }
}

}  // namespace qor
