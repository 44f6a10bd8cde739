// What only a real window manager shows: the frame it adds around the main window. These run
// on an X server with a window manager (under-window-manager.sh) and skip elsewhere.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "WindowTestSupport.h"
#include "app/Settings.h"

namespace qor {
namespace {

class UnderWindowManager : public ::testing::Test, public test::WindowFixture {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
      GTEST_SKIP() << "needs an X server with a window manager";
    }
  }

  QString Stored(const char* key) const { return ReadSetting(app, QString::fromLatin1(key)); }
};

TEST_F(UnderWindowManager, TheWindowKeepsItsPlaceAndSizeOverThreeStarts) {
  QStringList stored;
  QRect first;
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(start);
    auto window = ShowWindow();
    // The frame is known once the window manager has put the window into it.
    ASSERT_TRUE(test::WaitFor([&] { return window->frameGeometry() != window->geometry(); }));
    test::WaitFor([] { return false; });  // let the manager finish placing it
    if (start == 0) first = window->geometry();
    EXPECT_EQ(window->geometry(), first);
    ASSERT_TRUE(window->close());
    stored << QStringList{Stored("ClientLeft"), Stored("ClientTop"), Stored("ClientWidth"),
                          Stored("ClientHeight")}
                  .join(QLatin1Char(' '));
  }
  EXPECT_EQ(stored[1], stored[0]);
  EXPECT_EQ(stored[2], stored[0]);
}

}  // namespace
}  // namespace qor
