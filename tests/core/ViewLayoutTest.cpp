#include <gtest/gtest.h>

#include "app/ViewLayout.h"

namespace qor {
namespace {

TEST(FitPreviewAxis, ScrollsOnlyWhenTheZoomedPictureIsLargerThanThePanel) {
  const struct {
    int panel;
    int extent;
    int zoom;
    PreviewAxis expected;
  } cases[] = {
      {700, 800, 100, {true, 700, 100, 700, 71}}, {800, 800, 100, {false, 800, 0, 0, 0}},
      {700, 800, 50, {false, 800, 0, 0, 0}},      {1000, 800, 150, {true, 667, 133, 667, 68}},
      {199, 100, 200, {true, 100, 0, 100, 11}},  // 99.5 rounds to the even 100
  };
  for (const auto& c : cases) {
    const PreviewAxis axis = FitPreviewAxis(c.panel, c.extent, c.zoom / 100.0);
    EXPECT_EQ(axis.Scrolls, c.expected.Scrolls) << c.panel << " " << c.zoom;
    EXPECT_EQ(axis.Visible, c.expected.Visible) << c.panel << " " << c.zoom;
    EXPECT_EQ(axis.Maximum, c.expected.Maximum) << c.panel << " " << c.zoom;
    EXPECT_EQ(axis.LargeChange, c.expected.LargeChange) << c.panel << " " << c.zoom;
    EXPECT_EQ(axis.SmallChange, c.expected.SmallChange) << c.panel << " " << c.zoom;
  }
}

}  // namespace
}  // namespace qor
