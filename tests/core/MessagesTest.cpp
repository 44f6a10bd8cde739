/*
 * Checks the text and style of the error box that ReportError shows, and how Trapped turns a
 * thrown QorError into such a box and a false result. A scripted user interface is attached to the
 * AppState and records the messages, so each test reads the box back from it. The first test fills
 * the language texts before reporting, because the heading found there also decides which labels
 * are used.
 */
#include <gtest/gtest.h>

#include "app/AppState.h"
#include "model/BuiltinTexts.h"
#include "app/Messages.h"
#include "support/ScriptedUi.h"

namespace qor {
namespace {

TEST(ReportError, ShowsTheSixLineErrorBox) {
  struct Case {
    const char* name;
    QString heading;
    bool translatedLabels;
    QorError error;
    QString expected;
  };
  // The line under the heading is as long as the heading: 33 dashes for the English one, 12 for
  // "Fehler! Oha!". In the second case the heading is empty, and the labels then come out in
  // English although translated ones are set. An error made without a source reports
  // QorStyleEditor.
  const Case cases[] = {
      {"English", BuiltinText(TextId::ErrorHeading), false,
       QorError(53, QStringLiteral("File not found: /x/English.lng")),
       QStringLiteral("An error has occurred, try again!\r\n"
                      "---------------------------------\r\n"
                      "Error Number\t : 53\r\n"
                      "Description\t : File not found: /x/English.lng\r\n"
                      "Error Source\t : QorStyleEditor\r\n"
                      "Code Source\t : modGeneral_ReadLanguage")},
      {"empty heading, translated labels", QString(), true,
       QorError(-2147467259, QStringLiteral("Unspecified"), QStringLiteral("QorStyleEditor")),
       QStringLiteral("An error has occurred, try again!\r\n"
                      "---------------------------------\r\n"
                      "Error Number\t : -2147467259\r\n"
                      "Description\t : Unspecified\r\n"
                      "Error Source\t : QorStyleEditor\r\n"
                      "Code Source\t : modGeneral_ReadLanguage")},
      {"12-character heading", QStringLiteral("Fehler! Oha!"), true,
       QorError(62, QStringLiteral("Eingabe nach Dateiende"), QStringLiteral("Datei")),
       QStringLiteral("Fehler! Oha!\r\n"
                      "------------\r\n"
                      "Fehlernummer\t : 62\r\n"
                      "Beschreibung\t : Eingabe nach Dateiende\r\n"
                      "Fehlerquelle\t : Datei\r\n"
                      "Codequelle\t : modGeneral_ReadLanguage")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppState app;
    test::ScriptedUi ui;
    app.SetUserInterface(&ui);
    // The built-in labels go in first; a case with translated labels then overwrites them.
    for (TextId id : {TextId::ErrorNumberLabel, TextId::ErrorDescriptionLabel,
                      TextId::ErrorSourceLabel, TextId::CodeSourceLabel}) {
      app.Language[id] = BuiltinText(id);
    }
    app.Language[TextId::ErrorHeading] = c.heading;
    if (c.translatedLabels) {
      app.Language[TextId::ErrorNumberLabel] = QStringLiteral("Fehlernummer");
      app.Language[TextId::ErrorDescriptionLabel] = QStringLiteral("Beschreibung");
      app.Language[TextId::ErrorSourceLabel] = QStringLiteral("Fehlerquelle");
      app.Language[TextId::CodeSourceLabel] = QStringLiteral("Codequelle");
    }

    ReportError(app, c.error, QStringLiteral("modGeneral_ReadLanguage"));

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, c.expected);
    EXPECT_EQ(ui.messages[0].style, MessageStyle::Critical);
    EXPECT_FALSE(ui.messages[0].text.endsWith(QLatin1Char('\n')));
  }
}

// No language text is set in this test, yet the labels are expected in English.
TEST(ReportError, TrappedProceduresReportWithTheirCodeSource) {
  AppState app;
  test::ScriptedUi ui;
  app.SetUserInterface(&ui);

  const bool done = Trapped(app, QStringLiteral("modImpExp_ImportStyle"), [] {
    throw QorError(kErrPastEnd, QStringLiteral("Input past end of file"));
  });

  EXPECT_FALSE(done);
  ASSERT_EQ(ui.messages.size(), 1u);
  // Only the last two lines are compared: the source the error got by default and the procedure
  // name handed to Trapped.
  EXPECT_TRUE(ui.messages[0].text.endsWith(QStringLiteral(
      "\r\nError Source\t : QorStyleEditor\r\nCode Source\t : modImpExp_ImportStyle")));
  // A body that throws nothing gives true and adds no box, so the count stays at 1.
  EXPECT_TRUE(Trapped(app, QStringLiteral("x"), [] {}));
  EXPECT_EQ(ui.messages.size(), 1u);
}

}  // namespace
}  // namespace qor
