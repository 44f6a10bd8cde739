/*
 * Supplies the about box's strings and geometry. The caller first measures the licence and bug
 * texts wrapped at the two widths given here, then passes the heights to the layout, which places
 * the bug text, the link and the bottom edge below one another. Positions are written in twips and
 * converted to pixels.
 */
#include "app/AboutBox.h"

#include <algorithm>
#include <cmath>

#include "app/Language.h"
#include "app/Messages.h"
#include "platform/Twips.h"

namespace qor {

AboutTexts MakeAboutTexts(const LanguageTable& language) {
  AboutTexts texts;
  texts.Title = WindowTitle(language, TextId::AboutTitle);
  texts.Version =
      language[TextId::VersionLabel] + QLatin1Char(' ') + QStringLiteral(QOR_VERSION_TEXT);
  texts.License =
      language[TextId::LicenseHeading] + QStringLiteral("\r\n\r\n") + language[TextId::LicenseText];
  texts.Bugs = language[TextId::ReportBugsText];
  // remove() edits in place, so it works on a copy and leaves the language table as it is.
  texts.Link = QString(language[TextId::FansiteCountry]).remove(QLatin1Char('&'));
  return texts;
}

int AboutLicenseWidth() { return PixelsX(4425); }
int AboutBugsWidth() { return PixelsX(7425); }

AboutLayout AboutBoxLayout(int versionHeight, int licenseHeight, int bugsHeight, QSize link) {
  AboutLayout layout;
  layout.Version = QRect(PixelsX(210), PixelsY(30), PixelsX(2325), versionHeight);
  layout.Logo = QRect(PixelsX(210), PixelsY(240), 155, 206);
  layout.License = QRect(PixelsX(2985), PixelsY(240), AboutLicenseWidth(), licenseHeight);
  // bottom() is top + height - 1, hence each + 1 below. At 15 twips to a pixel this line ends at
  // 241 and the bug text starts at 255, unless the licence is over 226 pixels high.
  layout.Credit = QRect(PixelsX(180), PixelsY(3345), PixelsX(2370), PixelsY(285));
  // The bug request starts 200 twips below the credit line, and never less than 200 twips
  // below the licence, however long a translation makes it.
  const int bugsTop = std::max(layout.Credit.bottom() + 1 + PixelsY(200),
                               layout.License.bottom() + 1 + PixelsY(200));
  layout.Bugs = QRect(PixelsX(150), bugsTop, AboutBugsWidth(), bugsHeight);
  const int linkLeft = PixelsX(150) + (AboutBugsWidth() - link.width()) / 2;
  layout.Link = QRect(QPoint(linkLeft, layout.Bugs.bottom() + 1 + PixelsY(200)), link);
  layout.Client = QSize(PixelsX(7665), layout.Link.bottom() + 1 + PixelsY(150));
  return layout;
}

void OpenFansite(AppState& app) {
  if (app.Ui().OpenAddress(kFansiteAddress)) return;
  ShowMessage(app, TextId::WebsiteFailed, MessageStyle::Information);
}

}  // namespace qor
