/*
 * Checks the arithmetic that turns picture slots kept in twips into pixels on the screen, and
 * window places kept as twip settings into screen rectangles. Tables pair inputs with worked-out
 * results; 15 twips make one pixel, and several inputs land on a half on purpose, to pin rounding
 * to the even neighbour. The container tests build a slot with SlotOf, lay it out, then look at
 * both the returned layout and what changed in the slot. The placement tests go through a settings
 * file in a temporary folder, filled by Store and read by ReadPlacement.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/Placement.h"
#include "app/Settings.h"
#include "app/ViewLayout.h"
#include "app/WindowState.h"
#include "platform/Twips.h"
#include "support/TempGame.h"

namespace qor {
namespace {

// Visible and Maximum count picture pixels, not screen pixels. A panel of 1000 at 150 % shows 1000
// / 1.5 = 666.7, so 667 of the 800, and the bar runs to 800 - 667 = 133. The expected small step
// is a tenth of the visible part plus one: 700 gives 71. An axis that fits reports its whole
// extent as visible and 0 for the rest.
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
  // The row with panel 199 scrolls although its maximum is 0: the zoomed 200 pixels exceed 199,
  // while the rounded visible part already covers all 100.
  for (const auto& c : cases) {
    const PreviewAxis axis = FitPreviewAxis(c.panel, c.extent, c.zoom / 100.0);
    EXPECT_EQ(axis.Scrolls, c.expected.Scrolls) << c.panel << " " << c.zoom;
    EXPECT_EQ(axis.Visible, c.expected.Visible) << c.panel << " " << c.zoom;
    EXPECT_EQ(axis.Maximum, c.expected.Maximum) << c.panel << " " << c.zoom;
    EXPECT_EQ(axis.LargeChange, c.expected.LargeChange) << c.panel << " " << c.zoom;
    EXPECT_EQ(axis.SmallChange, c.expected.SmallChange) << c.panel << " " << c.zoom;
  }
}

TEST(LayoutViewArea, ThePanelLeavesRoomForTheBarsAndItsMargins) {
  // The panel is 600 - 16 - 3 = 581 wide and 400 - 16 - 3 = 381 high. It starts at y 1, so the
  // horizontal bar follows at 1 + 381 = 382.
  const ViewAreaLayout layout = LayoutViewArea(QSize(600, 400));
  // Bars of 240 twips (16 pixels), margins of 50 (3) and 20 (1) twips.
  EXPECT_EQ(layout.Panel, QRect(0, 1, 581, 381));
  EXPECT_EQ(layout.HorizontalBar, QRect(0, 382, 581, 16));
  EXPECT_EQ(layout.VerticalBar, QRect(581, 1, 16, 381));
  // A tiny area gives an empty panel, never a negative one.
  EXPECT_EQ(LayoutViewArea(QSize(10, 10)).Panel.size(), QSize(0, 0));
}

// A slot in pixels, converted to the twips it is kept in.
PictureSlot SlotOf(QRect canvas, QRect target, QSize source) {
  // Whole pixels times 15 stay exact in a float at these sizes, so the tests can compare twips
  // with plain equality. The source corner and the scroll fields keep what a new PictureSlot
  // holds.
  PictureSlot slot;
  slot.CanvasLeft = static_cast<float>(canvas.x() * 15);
  slot.CanvasTop = static_cast<float>(canvas.y() * 15);
  slot.CanvasWidth = static_cast<float>(canvas.width() * 15);
  slot.CanvasHeight = static_cast<float>(canvas.height() * 15);
  slot.TargetLeft = static_cast<float>(target.x() * 15);
  slot.TargetTop = static_cast<float>(target.y() * 15);
  slot.TargetWidth = static_cast<float>(target.width() * 15);
  slot.TargetHeight = static_cast<float>(target.height() * 15);
  slot.SourceWidth = static_cast<float>(source.width() * 15);
  slot.SourceHeight = static_cast<float>(source.height() * 15);
  return slot;
}

TEST(LayoutContainer, PlacesCanvasAndBoxAtTheZoomLevel) {
  // Corner and size scale by the same 1.5, so x 30 becomes 45 and 400 x 300 becomes 600 x 450.
  // That fits the 1000 x 1000 area, so neither axis needs a bar.
  PictureSlot slot = SlotOf({0, 0, 400, 300}, {30, 41, 50, 80}, {50, 80});
  const ContainerLayout layout = LayoutContainer(slot, 150, QSize(1000, 1000), true);
  EXPECT_EQ(layout.Canvas, QRect(0, 0, 600, 450));
  // 41 x 1.5 = 61.5 pixels rounds to the even 62.
  EXPECT_EQ(layout.Selection, QRect(45, 62, 75, 120));
  EXPECT_FALSE(layout.Horizontal.Enabled);
  EXPECT_FALSE(layout.Vertical.Enabled);
  EXPECT_EQ(layout.Offset, QPoint(0, 0));
}

// The box shows at whole pixels of the zoom level; the target stays where the user put it, so
// showing a slot again and again at 75 % or 50 % never walks a box at an odd pixel.
TEST(LayoutContainer, LeavesTheStoredTargetAsItIs) {
  for (const int zoom : {50, 75, 100, 150}) {
    PictureSlot slot = SlotOf({0, 0, 400, 300}, {31, 41, 50, 80}, {50, 80});
    const PictureSlot before = slot;
    // Repeating the call lets an error add up. At 50 % the box at 41 belongs at 20.5 and shows at
    // 20; if that were written back, the target would have moved to 40.
    for (int k = 0; k < 3; ++k) LayoutContainer(slot, zoom, QSize(1000, 1000), false);
    EXPECT_TRUE(SamePlacement(slot, before)) << zoom;
    EXPECT_EQ(slot.TargetLeft, 31.0f * 15) << zoom;
    EXPECT_EQ(slot.TargetTop, 41.0f * 15) << zoom;
  }
}

// The canvas of 100 x 400 fits 560 across but not 320 down, so only the vertical bar is on, with
// 400 - 320 = 80 as its maximum. Slots keep the scroll as negative twips and bars as positive
// pixels: -600 / 15 gives a bar value of 40.
TEST(LayoutContainer, ScrollsOnlyAnAxisTheCanvasOverflows) {
  const struct {
    const char* name;
    float scrollY;  // twips before
    bool reset;
    float expectedScrollY;
    int expectedValue;
  } cases[] = {
      {"kept", -600.0f, false, -600.0f, 40},
      {"reset to the corner", -600.0f, true, 0.0f, 0},
  };
  for (const auto& c : cases) {
    PictureSlot slot = SlotOf({0, 0, 100, 400}, {0, 0, 100, 400}, {100, 400});
    slot.ScrollX = -150.0f;  // the canvas fits across: dropped
    slot.ScrollY = c.scrollY;
    const ContainerLayout layout = LayoutContainer(slot, 100, QSize(560, 320), c.reset);
    EXPECT_FALSE(layout.Horizontal.Enabled) << c.name;
    EXPECT_EQ(slot.ScrollX, 0.0f) << c.name;
    // Ends the test when the bar is off, because the values below describe an enabled bar.
    ASSERT_TRUE(layout.Vertical.Enabled) << c.name;
    EXPECT_EQ(layout.Vertical.Maximum, 80) << c.name;
    EXPECT_EQ(layout.Vertical.PageStep, 320) << c.name;
    EXPECT_EQ(layout.Vertical.SingleStep, 33) << c.name;
    EXPECT_EQ(layout.Vertical.Value, c.expectedValue) << c.name;
    EXPECT_EQ(slot.ScrollY, c.expectedScrollY) << c.name;
    EXPECT_EQ(layout.Offset, QPoint(0, -c.expectedValue)) << c.name;
    // A reset also sets ScrollSet to 1; without one the flag keeps the 0 it started with.
    EXPECT_EQ(slot.ScrollSet, c.reset ? 1.0f : 0.0f) << c.name;
  }
}

TEST(LayoutCurrentContainer, BringsTheSelectionCommandsUpToDate) {
  AppState app;
  app.Game.CurrentSlot = kBackgroundSlot;
  app.Buffer(kBackgroundSlot) = PictureBuffer(500, 350);
  app.Slot(kBackgroundSlot) = SlotOf({0, 0, 400, 300}, {0, 0, 100, 100}, {100, 100});
  app.Game.GameOpen = true;
  // The returned layout is dropped here; the call is made for its side effect on the command
  // states.
  LayoutCurrentContainer(app, QSize(800, 600), true);
  // A part smaller than the canvas can grow to all of it.
  EXPECT_TRUE(app.Commands().IsEnabled(Action::SelectAll));
  EXPECT_TRUE(app.Commands().IsEnabled(Action::TileSelection));

  // The preview has no canvas: nothing is laid out or changed.
  app.Game.CurrentSlot = kPreviewSlot;
  EXPECT_EQ(LayoutCurrentContainer(app, QSize(800, 600), true).Canvas, QRect());
}

TEST(ScrollCurrentSlot, MovesThePictureByWholePixels) {
  AppState app;
  app.Game.CurrentSlot = kLeftDecorationSlot;
  // The picture moves against the bar, so a bar value of 40 is stored as -40 x 15 = -600 twips.
  // The horizontal call after it must leave ScrollY alone.
  ScrollCurrentSlot(app, Qt::Vertical, 40);
  ScrollCurrentSlot(app, Qt::Horizontal, 3);
  EXPECT_FLOAT_EQ(app.Slot(kLeftDecorationSlot).ScrollY, -600.0f);
  EXPECT_FLOAT_EQ(app.Slot(kLeftDecorationSlot).ScrollX, -45.0f);
}

// The offset is (level - 50) / 150 of the travel: level 100 on 300 pixels gives 50 / 150 x 300 =
// 100.
TEST(ZoomHandleOffset, TravelsTheRuleFromFiftyToTwoHundred) {
  EXPECT_EQ(ZoomHandleOffset(50, 300), 0);
  EXPECT_EQ(ZoomHandleOffset(100, 300), 100);
  EXPECT_EQ(ZoomHandleOffset(200, 300), 300);
  EXPECT_EQ(ZoomHandleOffset(125, 10), 5);  // 5.0 exactly
  EXPECT_EQ(ZoomHandleOffset(75, 3), 0);    // 0.5 rounds to the even 0
}

TEST(CentredIn, RoundsHalvesToEven) {
  // Content larger than the area gets a negative corner and sticks out on both sides: (200 - 249)
  // / 2 = -24.5, which goes to -24.
  EXPECT_EQ(CentredIn(QSize(300, 200), QSize(155, 249)), QPoint(72, -24));  // 72.5, -24.5
  EXPECT_EQ(CentredIn(QSize(301, 201), QSize(155, 249)), QPoint(73, -24));
}

// Gives each test its own settings file, so nothing stored by one is seen by the next. The folder
// is declared before app and is therefore destroyed after it.
class PlacementTest : public ::testing::Test {
 protected:
  PlacementTest() { app.SettingsFile = folder.File(QStringLiteral("QorStyleEditor.ini")); }
  void Store(std::initializer_list<std::pair<const char*, const char*>> values) {
    // Writes just the named keys. Values stored earlier in the same test stay in force, and the
    // tests below build on that.
    for (const auto& [key, value] : values) {
      WriteSetting(app, QString::fromLatin1(key), QString::fromLatin1(value));
    }
  }
  test::TempFolder folder;
  AppState app;
};

TEST_F(PlacementTest, ReadsTheStoredPlaceInTwipsOrCentresTheDefault) {
  const QSize screen(1024, 768);
  // With nothing stored the default size is centred: (1024 - 600) / 2 = 212 across. Down, (768 -
  // 453) / 2 = 157.5 drops its half and gives 157, not the even 158.
  Placement none = ReadPlacement(app, screen);
  EXPECT_EQ(none.Show, WindowShow::Normal);
  EXPECT_EQ(none.Geometry, QRect(212, 157, 600, 453));

  Store({{"ClientState", "0"},
         {"ClientTop", "1500"},
         {"ClientLeft", "3000"},
         {"ClientWidth", "9750"},
         {"ClientHeight", "7500"}});
  EXPECT_EQ(ReadPlacement(app, screen).Geometry, QRect(200, 100, 650, 500));

  // Minimised and maximised keep the default size for the normal window; any other state
  // is a normal window.
  const std::pair<const char*, WindowShow> states[] = {{"1", WindowShow::Minimised},
                                                       {"2", WindowShow::Maximised},
                                                       {"7", WindowShow::Normal},
                                                       {"x", WindowShow::Normal}};
  for (const auto& [stored, show] : states) {
    // Replaces the state alone; the place stored above still applies, which is why the normal
    // states give 650 x 500.
    Store({{"ClientState", stored}});
    const Placement placement = ReadPlacement(app, screen);
    EXPECT_EQ(placement.Show, show) << stored;
    EXPECT_EQ(placement.Geometry.size(),
              show == WindowShow::Normal ? QSize(650, 500) : DefaultWindowSize())
        << stored;
  }
}

TEST_F(PlacementTest, WritesThePlaceBackInTwips) {
  // The rectangle is written for a maximised window too, each number times 15: 150 becomes 2250
  // and 520 becomes 7800.
  WritePlacement(app, Placement{WindowShow::Maximised, QRect(150, 60, 700, 520)});
  EXPECT_EQ(ReadSetting(app, QStringLiteral("ClientState")), QStringLiteral("2"));
  EXPECT_EQ(ReadSetting(app, QStringLiteral("ClientLeft")), QStringLiteral("2250"));
  EXPECT_EQ(ReadSetting(app, QStringLiteral("ClientTop")), QStringLiteral("900"));
  EXPECT_EQ(ReadSetting(app, QStringLiteral("ClientWidth")), QStringLiteral("10500"));
  EXPECT_EQ(ReadSetting(app, QStringLiteral("ClientHeight")), QStringLiteral("7800"));
}

// One bad number discards the whole place, not just its own side. A size must come to between 1
// and 100000 pixels: 7 / 15 = 0.47 rounds to 0 and is refused, 15 / 15 = 1 is kept. A bad state is
// milder: it means a normal window and leaves the stored rectangle in use.
TEST_F(PlacementTest, APlaceNoScreenCouldShowGivesTheCentredDefault) {
  const QSize screen(1024, 768);
  const QRect centred(212, 157, 600, 453);
  const struct {
    const char* key;
    const char* value;
    QRect expected;
  } cases[] = {
      {"ClientTop", "3000000000", centred},
      {"ClientLeft", "-3000000000", centred},
      {"ClientTop", "1e300", centred},
      {"ClientWidth", "1e300", centred},
      {"ClientHeight", "-1e300", centred},
      {"ClientWidth", "-9750", centred},
      {"ClientHeight", "0", centred},
      {"ClientWidth", "7", centred},                             // less than half a pixel
      {"ClientWidth", "1500015", centred},                       // 100001 pixels
      {"ClientLeft", "-1500015", centred},                       // 100001 pixels left of the screen
      {"ClientWidth", "1500000", QRect(200, 100, 100000, 500)},  // the largest kept
      {"ClientLeft", "-1500000", QRect(-100000, 100, 650, 500)},
      {"ClientHeight", "15", QRect(200, 100, 650, 1)},  // small, but the minimum holds it
      {"ClientState", "1e300", QRect(200, 100, 650, 500)},
  };
  for (const auto& c : cases) {
    // Puts a good place back first, because the cases share one settings file and the previous bad
    // value would still be in it.
    Store({{"ClientState", "0"},
           {"ClientTop", "1500"},
           {"ClientLeft", "3000"},
           {"ClientWidth", "9750"},
           {"ClientHeight", "7500"}});
    Store({{c.key, c.value}});
    const Placement placement = ReadPlacement(app, screen);
    EXPECT_EQ(placement.Show, WindowShow::Normal) << c.key << "=" << c.value;
    EXPECT_EQ(placement.Geometry, c.expected) << c.key << "=" << c.value;
  }
}

// A frame counts when both sides lie between 0 and 100, and is then subtracted: 552 - 8 = 544. One
// side out of range drops the whole frame, so 8 x 300 leaves the width at 552 too.
TEST(MinimumInnerSize, TakesOffOnlyAFrameThatCanBeReal) {
  const QSize minimum = MinimumWindowSize();
  // The expected sizes are worked out from 552 x 414, so another minimum ends the test here
  // instead of failing row after row.
  ASSERT_EQ(minimum, QSize(552, 414));
  const struct {
    QSize frame;
    QSize expected;
  } cases[] = {
      {{0, 0}, {552, 414}},   {{8, 30}, {544, 384}}, {{100, 100}, {452, 314}},
      {{-4, 30}, {552, 414}}, {{8, -1}, {552, 414}}, {{101, 30}, {552, 414}},
      {{8, 300}, {552, 414}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MinimumInnerSize(c.frame), c.expected)
        << c.frame.width() << " x " << c.frame.height();
  }
}

TEST(RoundHalfEven, KeepsNumbersBeyondIntsRangeAtItsEnds) {
  constexpr int kMost = std::numeric_limits<int>::max();
  constexpr int kLeast = std::numeric_limits<int>::min();
  const struct {
    double value;
    int expected;
  } cases[] = {
      {3e9, kMost},
      {-3e9, kLeast},
      {1e300, kMost},
      {-1e300, kLeast},
      {HUGE_VAL, kMost},
      {-HUGE_VAL, kLeast},
      {std::nan(""), 0},
      {2147483647.4, kMost},
      {2147483647.5, kMost},  // rounds to 2^31, one past the end
      {2147483646.5, 2147483646},
      {-2147483648.0, kLeast},
      {-2147483648.5, kLeast},
      {-2147483647.5, -2147483648},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace qor
