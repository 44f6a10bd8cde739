/*
 * Puts message boxes, the error box and the busy text on screen through app.Ui(), and keeps them
 * in order with the queue in app.Errors. The functions that show a message, an error or the busy
 * text first empty that queue through ShowTrappedErrors, so older failures appear before newer
 * output. ErrorText just builds a string, and ShowErrorBox displays it without touching the queue,
 * which lets the emptying loop call it without recursion.
 */
#include "app/Messages.h"

#include <QStringList>

#include "app/AppState.h"

namespace qor {

MessageResult ShowMessage(AppState& app, const QString& text, MessageStyle style) {
  ShowTrappedErrors(app);
  return app.Ui().ShowMessage(text, style);
}

MessageResult ShowMessage(AppState& app, TextId text, MessageStyle style) {
  return ShowMessage(app, app.Language[text], style);
}

QString ErrorText(const LanguageTable& language, const QorError& error, const QString& codeSource) {
  QString heading = language[TextId::ErrorHeading];
  QString rule;
  QString numberLabel, descriptionLabel, sourceLabel, codeLabel;
  if (heading.isEmpty()) {
    // A language that leaves the heading empty gets the whole box in English.
    heading = QStringLiteral("An error has occurred, try again!");
    rule = QStringLiteral("---------------------------------");
    numberLabel = QStringLiteral("Error Number");
    descriptionLabel = QStringLiteral("Description");
    sourceLabel = QStringLiteral("Error Source");
    codeLabel = QStringLiteral("Code Source");
  } else {
    // The rule gets one dash per character of the translated heading, so a heading of 20
    // characters is underlined by 20 dashes.
    rule = QString(heading.size(), QLatin1Char('-'));
    numberLabel = language[TextId::ErrorNumberLabel];
    descriptionLabel = language[TextId::ErrorDescriptionLabel];
    sourceLabel = language[TextId::ErrorSourceLabel];
    codeLabel = language[TextId::CodeSourceLabel];
  }
  const QString separator = QStringLiteral("\t : ");
  const QStringList lines = {
      heading,
      rule,
      numberLabel + separator + QString::number(error.Number()),
      descriptionLabel + separator + error.Description(),
      sourceLabel + separator + error.Source(),
      codeLabel + separator + codeSource,
  };
  return lines.join(QStringLiteral("\r\n"));
}

namespace {

void ShowErrorBox(AppState& app, const QorError& error, const QString& codeSource) {
  app.Ui().ShowMessage(ErrorText(app.Language, error, codeSource), MessageStyle::Critical);
}

}  // namespace

void ReportError(AppState& app, const QorError& error, const QString& codeSource) {
  ShowTrappedErrors(app);
  ShowErrorBox(app, error, codeSource);
}

void ShowTrappedErrors(AppState& app) {
  // Taken first: a box's own event loop may run a command that traps more.
  while (!app.Errors.empty()) {
    // A copy, not a reference, because the erase below destroys the front element while the box
    // still needs its text. With the error off the queue before the box opens, a nested call
    // carries on with the next one and shows none twice.
    const TrappedError trapped = app.Errors.front();
    app.Errors.erase(app.Errors.begin());
    ShowErrorBox(app, trapped.Error, trapped.CodeSource);
  }
}

void ShowBusy(AppState& app, TextId text) {
  ShowTrappedErrors(app);
  app.Ui().ShowBusy(app.Language[text]);
}

void HideBusy(AppState& app) {
  ShowTrappedErrors(app);
  app.Ui().HideBusy();
}

}  // namespace qor
