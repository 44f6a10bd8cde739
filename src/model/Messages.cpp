/*
 * Passes texts and caught errors to the model's Feedback object, which does the showing. A text
 * given by id is looked up in model.Language at the moment of the call, so it follows the language
 * loaded then. ErrorText only builds a string from its arguments; ReportError hands that string on
 * as a critical message.
 */
#include "model/Messages.h"

#include <QStringList>

namespace qor {

MessageResult ShowMessage(Model& model, const QString& text, MessageStyle style) {
  return model.Feedback().ShowMessage(text, style);
}

MessageResult ShowMessage(Model& model, TextId text, MessageStyle style) {
  return ShowMessage(model, model.Language[text], style);
}

QString ErrorText(const LanguageTable& language, const QorError& error, const QString& codeSource) {
  QString heading = language[TextId::ErrorHeading];
  QString rule;
  QString numberLabel, descriptionLabel, sourceLabel, codeLabel;
  // The heading alone decides: when it is present, an empty label stays empty and is not replaced
  // by the English one.
  if (heading.isEmpty()) {
    // A language that leaves the heading empty gets the whole box in English.
    heading = QStringLiteral("An error has occurred, try again!");
    rule = QStringLiteral("---------------------------------");
    numberLabel = QStringLiteral("Error Number");
    descriptionLabel = QStringLiteral("Description");
    sourceLabel = QStringLiteral("Error Source");
    codeLabel = QStringLiteral("Code Source");
  } else {
    // One dash per UTF-16 unit of the heading, so "Fehler" gets six.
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

// The result of the box is dropped, so callers get no answer back.
void ReportError(Model& model, const QorError& error, const QString& codeSource) {
  model.Feedback().ShowMessage(ErrorText(model.Language, error, codeSource),
                               MessageStyle::Critical);
}

// Nothing here takes the text away again: the caller ends it with HideBusy, also when the work in
// between throws.
void ShowBusy(Model& model, TextId text) { model.Feedback().ShowBusy(model.Language[text]); }

void HideBusy(Model& model) { model.Feedback().HideBusy(); }

}  // namespace qor
