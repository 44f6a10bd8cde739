#include "app/Messages.h"

#include <QStringList>

namespace qor {
namespace {

enum : int {
  kErrorHeading = 106,
  kErrorNumberLabel = 107,
  kDescriptionLabel = 108,
  kErrorSourceLabel = 109,
  kCodeSourceLabel = 110,
};

}  // namespace

int ShowMessage(AppState& app, const QString& text, int style) {
  return app.Ui().ShowMessage(text, style);
}

QString ErrorText(const LanguageTable& language, const QorError& error,
                  const QString& codeSource) {
  QString heading = language[kErrorHeading];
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
    rule = QString(heading.size(), QLatin1Char('-'));
    numberLabel = language[kErrorNumberLabel];
    descriptionLabel = language[kDescriptionLabel];
    sourceLabel = language[kErrorSourceLabel];
    codeLabel = language[kCodeSourceLabel];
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

void ReportError(AppState& app, const QorError& error, const QString& codeSource) {
  app.Ui().ShowMessage(ErrorText(app.Language, error, codeSource), kStyleCritical);
}

void ShowBusy(AppState& app, int languageIndex) {
  app.Ui().ShowBusy(app.Language[languageIndex]);
}

void HideBusy(AppState& app) { app.Ui().HideBusy(); }

}  // namespace qor
