// The about box's texts, its layout growing with a long licence text, and the link.

#include <gtest/gtest.h>

#include <cstdlib>

#include "GameFixture.h"
#include "app/AboutBox.h"
#include "platform/Twips.h"

namespace qor::test {
namespace {

class AboutBoxTest : public GameFixture {};

TEST_F(AboutBoxTest, TextsComeFromTheLanguageTable) {
  app.Language[TextId::FansiteCountry] = QStringLiteral("&Deutschland");
  const AboutTexts texts = MakeAboutTexts(app.Language);
  EXPECT_EQ(texts.Title, QStringLiteral("Qor Style Editor - About"));
  EXPECT_EQ(texts.Version, QStringLiteral("Version 1.0.1"));
  EXPECT_TRUE(texts.License.startsWith(QStringLiteral("LICENSE AGREEMENT\r\n\r\n")));
  EXPECT_TRUE(texts.License.endsWith(app.Language[TextId::LicenseText]));
  EXPECT_EQ(texts.Bugs, app.Language[TextId::ReportBugsText]);
  EXPECT_EQ(texts.Link, QStringLiteral("Deutschland"));
}

TEST_F(AboutBoxTest, TheBugRequestStaysBelowTheLicenceAndTheBoxGrows) {
  struct Row {
    int licenseHeight;
    int bugsTop;  // expected
  };
  const QSize link(60, 14);
  // A short licence leaves the bug request 200 twips below the credit line; a long one
  // pushes it to 200 twips below itself.
  const int belowCredit = PixelsY(3345) + PixelsY(285) + PixelsY(200);
  const Row rows[] = {{40, belowCredit},
                      {PixelsY(3345) - PixelsY(240), belowCredit},
                      {600, PixelsY(240) + 600 + PixelsY(200)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.licenseHeight);
    const AboutLayout layout = AboutBoxLayout(13, row.licenseHeight, 30, link);
    EXPECT_EQ(layout.Bugs.top(), row.bugsTop);
    EXPECT_GE(layout.Bugs.top(), layout.License.bottom() + 1 + PixelsY(200));
    EXPECT_EQ(layout.Link.top(), layout.Bugs.bottom() + 1 + PixelsY(200));
    EXPECT_LE(std::abs(layout.Link.center().x() - layout.Bugs.center().x()), 1);  // centred
    EXPECT_EQ(layout.Client.height(), layout.Link.bottom() + 1 + PixelsY(150));
  }
}

TEST_F(AboutBoxTest, ALinkThatCannotBeOpenedSaysSo) {
  OpenFansite(app);
  EXPECT_EQ(ui.openedAddresses, QStringList{kFansiteAddress});
  EXPECT_TRUE(ui.messages.empty());
  ui.addressOpens = false;
  OpenFansite(app);
  EXPECT_TRUE(ShownMessage(TextId::WebsiteFailed, MessageStyle::Information));
}

}  // namespace
}  // namespace qor::test
