#pragma once
// The about box's rules: its texts from the language table, the vertical layout that grows
// with a long licence text, and opening the fan site link.

#include <QRect>
#include <QSize>
#include <QString>

#include "app/AppState.h"

namespace qor {

// The site the about box links to, shown as the link's tool tip.
inline const QString kFansiteAddress = QStringLiteral(QOR_WEBSITE);

struct AboutTexts {
  QString Title;
  QString Version;  // "Version 1.0.1"
  QString License;  // heading, a blank line, the licence notice
  QString Bugs;
  QString Link;  // the fan site's country, without "&"
};

AboutTexts MakeAboutTexts(const LanguageTable& language);

// Where the parts go, in pixels of the box's inside. The licence and bug texts wrap at their
// fixed widths; their heights (and the link's size) are what those texts need.
struct AboutLayout {
  QSize Client;
  QRect Version;
  QRect Logo;
  QRect License;
  QRect Credit;
  QRect Bugs;
  QRect Link;
};

// The widths the licence and bug texts wrap at.
int AboutLicenseWidth();
int AboutBugsWidth();

AboutLayout AboutBoxLayout(int versionHeight, int licenseHeight, int bugsHeight, QSize link);

// The link was clicked: the site opens in the user's browser; when it cannot, message 105.
void OpenFansite(AppState& app);

}  // namespace qor
