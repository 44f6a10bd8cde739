// The splash screen shows the program picture with the version on it.

#include <gtest/gtest.h>

#include <QLabel>

#include "dialogs/SplashScreen.h"

namespace qor {
namespace {

TEST(SplashScreenTest, ShowsThePictureAndTheVersion) {
  SplashScreen splash;
  EXPECT_EQ(splash.VersionText(), QStringLiteral("Version 1.0.1"));
  EXPECT_EQ(splash.size(), QSize(383, 308));
  auto* picture = splash.findChild<QLabel*>(QStringLiteral("splashPicture"));
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->pixmap().isNull());
  EXPECT_EQ(picture->findChild<QLabel*>(QStringLiteral("versionLabel"))->text(),
            splash.VersionText());
}

}  // namespace
}  // namespace qor
