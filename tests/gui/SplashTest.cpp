/*
 * Constructs the splash form directly and checks its version text and pixel size.
 */
#include <gtest/gtest.h>

#include "dialogs/frmSplash.h"

namespace qor {
namespace {

TEST(frmSplash, ShowsTheVersion) {
  frmSplash splash;
  EXPECT_EQ(splash.VersionText(), QStringLiteral("Version 1.0.1"));
  EXPECT_EQ(splash.size(), QSize(383, 308));
}

}  // namespace
}  // namespace qor
