// Moving, panning, resizing and nudging the selection box: each axis within its limits, the
// slot's rectangles kept in step with the box.

#include <gtest/gtest.h>

#include "app/SelectionDrag.h"
#include "app/ZoomCommands.h"
#include "platform/Twips.h"
#include "support/ScriptedUi.h"

namespace qor {
namespace {

constexpr float kT = 15.0f;  // twips per pixel on both axes

// Background slot: a 500 x 350 picture on a 400 x 300 canvas.
class SelectionDragTest : public ::testing::Test {
 protected:
  SelectionDragTest() {
    app.SetUserInterface(&ui);
    app.Game.GameOpen = true;
    app.Game.ZoomLevel = 100;
    app.Game.CurrentSlot = 1;
    app.Buffer(1) = PictureBuffer(500, 350);
    PictureSlot& slot = app.Slot(1);
    slot.CanvasWidth = 400 * kT;
    slot.CanvasHeight = 300 * kT;
  }
  ~SelectionDragTest() override { app.SetUserInterface(nullptr); }

  // Selects source (in picture pixels) with the box at target (canvas pixels), at 100 %.
  void Select(QRect source, QPoint target) {
    PictureSlot& slot = app.Slot(1);
    slot.SourceLeft = static_cast<float>(source.x()) * kT;
    slot.SourceTop = static_cast<float>(source.y()) * kT;
    slot.SourceWidth = slot.TargetWidth = static_cast<float>(source.width()) * kT;
    slot.SourceHeight = slot.TargetHeight = static_cast<float>(source.height()) * kT;
    slot.TargetLeft = static_cast<float>(target.x()) * kT;
    slot.TargetTop = static_cast<float>(target.y()) * kT;
    app.Game.BlendNeeded = false;
  }
  // The box as the view shows the slot's target at the zoom level.
  QRect Box() const {
    const PictureSlot& slot = app.Slot(1);
    const double z = app.Game.ZoomLevel / 100.0;
    return QRect(PixelsX(slot.TargetLeft * z), PixelsY(slot.TargetTop * z),
                 PixelsX(slot.TargetWidth * z), PixelsY(slot.TargetHeight * z));
  }
  QRect Canvas() const {
    const double z = app.Game.ZoomLevel / 100.0;
    return QRect(0, 0, RoundHalfEven(400 * z), RoundHalfEven(300 * z));
  }
  const PictureSlot& Slot() const { return app.Slot(1); }

  AppState app;
  test::ScriptedUi ui;
};

TEST_F(SelectionDragTest, MovingTheBoxStopsFlushAtTheCanvasEdges) {
  const struct {
    QPoint box;  // 100 x 100 at 100 %
    QPoint offset;
    QPoint expected;
  } cases[] = {
      {{10, 10}, {5, 7}, {15, 17}},        // inside
      {{10, 10}, {-30, -30}, {0, 0}},      // past the left and top edges: flush
      {{250, 150}, {80, 90}, {300, 200}},  // past the right and bottom edges: flush
      {{0, 50}, {-5, 5}, {0, 55}},         // at the left edge the other axis still moves
      {{300, 200}, {4, 4}, {300, 200}},    // at the right and bottom edges: nothing
      {{0, 0}, {-1, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    Select(QRect(0, 0, 100, 100), c.box);
    QRect box = Box();
    const bool moved = MoveSelection(app, box, Canvas(), QPoint(50, 50) + c.offset, QPoint(50, 50));
    EXPECT_EQ(box.topLeft(), c.expected) << c.box.x() << "," << c.box.y();
    EXPECT_EQ(box.size(), QSize(100, 100));
    EXPECT_EQ(moved, c.expected != c.box);
    EXPECT_EQ(app.Game.BlendNeeded, moved);
    EXPECT_EQ(Slot().TargetLeft, static_cast<float>(c.expected.x()) * kT);
    EXPECT_EQ(Slot().TargetTop, static_cast<float>(c.expected.y()) * kT);
    // The panels follow even a refused move, showing where the box is.
    EXPECT_EQ(app.StatusText[3], QStringLiteral("X: %1").arg(c.expected.x()));
  }
}

TEST_F(SelectionDragTest, BoxWholeCanvasSizeCannotMove) {
  Select(QRect(0, 0, 400, 300), QPoint(0, 0));
  QRect box = Box();
  EXPECT_FALSE(MoveSelection(app, box, Canvas(), QPoint(9, 9), QPoint(3, 3)));
  EXPECT_EQ(box, QRect(0, 0, 400, 300));
  EXPECT_FALSE(app.Game.BlendNeeded);
}

TEST_F(SelectionDragTest, MovedBoxIsStoredInHundredPercentTwips) {
  app.Game.ZoomLevel = 200;
  Select(QRect(0, 0, 100, 100), QPoint(10, 10));
  QRect box = Box();  // (20, 20, 200, 200) on an 800 x 600 canvas
  ASSERT_TRUE(MoveSelection(app, box, Canvas(), QPoint(33, 0), QPoint(0, 0)));
  EXPECT_EQ(box.topLeft(), QPoint(53, 20));
  // An odd screen pixel at 200 % is half a picture pixel.
  EXPECT_EQ(Slot().TargetLeft, 53 * kT / 2);
  EXPECT_EQ(Slot().TargetWidth, Slot().SourceWidth);
}

TEST_F(SelectionDragTest, PanningMovesThePictureUnderTheBoxUntilItsEdge) {
  const struct {
    int zoom;
    QPoint source;  // 400 x 300 of the 500 x 350 picture, picture pixels
    QPoint offset;  // screen pixels
    QPointF expected;
  } cases[] = {
      {100, {20, 10}, {10, 4}, {10, 6}},         // the picture follows the mouse
      {100, {20, 10}, {30, 20}, {0, 0}},         // past the left and top edges: flush
      {100, {0, 0}, {5, 5}, {0, 0}},             // already at the edges: nothing
      {100, {20, 10}, {-200, -100}, {100, 50}},  // past the right and bottom edges: flush
      {100, {100, 50}, {-5, 0}, {100, 50}},      // already at the right edge
      {200, {20, 10}, {2, -3}, {19, 11.5}},      // two screen pixels are one picture pixel
      {75, {20, 10}, {3, 0}, {16, 10}},
  };
  for (const auto& c : cases) {
    app.Game.ZoomLevel = static_cast<std::int16_t>(c.zoom);
    Select(QRect(c.source, QSize(400, 300)), QPoint(0, 0));
    QPoint anchor(50, 50);
    const QPoint mouse = anchor + c.offset;
    const bool moved = PanSelection(app, mouse, anchor);
    EXPECT_FLOAT_EQ(Slot().SourceLeft, static_cast<float>(c.expected.x()) * kT) << c.zoom;
    EXPECT_FLOAT_EQ(Slot().SourceTop, static_cast<float>(c.expected.y()) * kT) << c.zoom;
    EXPECT_EQ(moved, QPointF(c.source) != c.expected);
    EXPECT_EQ(app.Game.BlendNeeded, moved);
    EXPECT_EQ(anchor, mouse);  // the next step is measured from here
  }
}

TEST_F(SelectionDragTest, PanOfOnePixelOrLessIsIgnored) {
  Select(QRect(20, 10, 400, 300), QPoint(0, 0));
  for (const QPoint offset : {QPoint(1, 1), QPoint(-1, 0), QPoint(0, -1)}) {
    QPoint anchor(50, 50);
    EXPECT_FALSE(PanSelection(app, anchor + offset, anchor));
    EXPECT_EQ(anchor, QPoint(50, 50));
    EXPECT_EQ(Slot().SourceLeft, 20 * kT);
  }
}

TEST_F(SelectionDragTest, HandleDragsResizeEachAxisWithinItsLimits) {
  const struct {
    const char* what;
    int zoom;
    QRect source;  // picture pixels; the box sits at target at 100 %
    QPoint target;
    int handle;
    QPoint offset;      // screen pixels
    QRect expectedBox;  // screen pixels
    QRect expectedSource;
  } cases[] = {
      {"bottom-right grows",
       100,
       {50, 40, 100, 100},
       {10, 10},
       4,
       {10, 20},
       {10, 10, 110, 120},
       {50, 40, 110, 120}},
      {"top-left grows both ways",
       100,
       {50, 40, 100, 100},
       {10, 10},
       0,
       {-5, -5},
       {5, 5, 105, 105},
       {45, 35, 105, 105}},
      {"source at the picture's left: only the top moves",
       100,
       {0, 40, 100, 100},
       {10, 10},
       0,
       {-5, -5},
       {10, 5, 100, 105},
       {0, 35, 100, 105}},
      {"box at the canvas's left: only the top moves",
       100,
       {50, 40, 100, 100},
       {0, 10},
       0,
       {-5, -5},
       {0, 5, 100, 105},
       {50, 35, 100, 105}},
      {"right edge down to 16",
       100,
       {50, 40, 20, 100},
       {10, 10},
       3,
       {-4, 9},
       {10, 10, 16, 100},
       {50, 40, 16, 100}},
      {"right edge below 16 refused",
       100,
       {50, 40, 20, 100},
       {10, 10},
       3,
       {-5, 0},
       {10, 10, 20, 100},
       {50, 40, 20, 100}},
      {"corner at the width's minimum: the height still follows",
       100,
       {50, 40, 16, 100},
       {10, 10},
       4,
       {-1, 5},
       {10, 10, 16, 105},
       {50, 40, 16, 105}},
      {"right edge past the canvas refused",
       100,
       {50, 40, 100, 100},
       {295, 10},
       2,
       {10, -10},
       {295, 0, 100, 110},
       {50, 30, 100, 110}},
      {"right edge past the picture refused",
       100,
       {400, 40, 100, 100},
       {10, 10},
       3,
       {5, 0},
       {10, 10, 100, 100},
       {400, 40, 100, 100}},
      {"top handle ignores the horizontal",
       100,
       {50, 40, 100, 100},
       {10, 10},
       1,
       {30, 10},
       {10, 20, 100, 90},
       {50, 50, 100, 90}},
      {"left handle ignores the vertical",
       100,
       {50, 40, 100, 100},
       {10, 10},
       7,
       {10, 30},
       {20, 10, 90, 100},
       {60, 40, 90, 100}},
      {"at 200 % the minimum is 32 screen pixels",
       200,
       {50, 40, 17, 100},
       {10, 10},
       5,
       {0, 0},
       {20, 20, 34, 200},
       {50, 40, 17, 100}},
  };
  for (const auto& c : cases) {
    app.Game.ZoomLevel = static_cast<std::int16_t>(c.zoom);
    Select(c.source, c.target);
    QRect box = Box();
    const bool changed =
        ResizeSelection(app, c.handle, box, Canvas(), QPoint(2, 2) + c.offset, QPoint(2, 2));
    EXPECT_EQ(box, c.expectedBox) << c.what;
    const PictureSlot& slot = Slot();
    EXPECT_EQ(QRectF(slot.SourceLeft / kT, slot.SourceTop / kT, slot.SourceWidth / kT,
                     slot.SourceHeight / kT),
              QRectF(c.expectedSource))
        << c.what;
    EXPECT_EQ(changed, c.expectedSource != c.source) << c.what;
    EXPECT_EQ(app.Game.BlendNeeded, changed) << c.what;
    EXPECT_EQ(slot.TargetWidth, slot.SourceWidth) << c.what;
  }
}

TEST_F(SelectionDragTest, HandleAtTwoHundredPercentStopsAtThirtyTwoScreenPixels) {
  app.Game.ZoomLevel = 200;
  Select(QRect(50, 40, 17, 100), QPoint(10, 10));  // box 34 screen pixels wide
  QRect box = Box();
  EXPECT_TRUE(ResizeSelection(app, 3, box, Canvas(), QPoint(0, 0), QPoint(2, 0)));
  EXPECT_EQ(box.width(), 32);
  EXPECT_EQ(Slot().SourceWidth, 16 * kT);
  EXPECT_FALSE(ResizeSelection(app, 3, box, Canvas(), QPoint(0, 0), QPoint(1, 0)));
  EXPECT_EQ(box.width(), 32);
}

TEST_F(SelectionDragTest, ArrowKeysMoveByPicturePixelsWithinTheCanvas) {
  const struct {
    int zoom;
    QPoint box;  // screen pixels; the box is 100 x 100 picture pixels
    int columns;
    int rows;
    QPoint expected;  // screen pixels
  } cases[] = {
      {100, {10, 10}, 1, 0, {11, 10}},    {100, {10, 10}, 0, -10, {10, 0}},
      {200, {20, 20}, -1, 1, {18, 22}},   {75, {15, 15}, 10, 0, {23, 15}},
      {50, {10, 10}, 1, 0, {11, 10}},      // less than a screen pixel still moves one
      {100, {295, 10}, 10, 0, {300, 10}},  // flush at the right edge
  };
  for (const auto& c : cases) {
    app.Game.ZoomLevel = static_cast<std::int16_t>(c.zoom);
    Select(QRect(0, 0, 100, 100), QPoint(0, 0));
    QRect box(c.box, Box().size());
    NudgeSelection(app, box, Canvas(), c.columns, c.rows);
    EXPECT_EQ(box.topLeft(), c.expected) << c.zoom;
  }
}

TEST(SelectionHandles, SquaresOfEightyTwipsAtTheWrittenPlaces) {
  // A 400 x 300 box is 6000 x 4500 twips; a handle is 80 twips, five pixels.
  const QRect expected[] = {{0, 0, 5, 5},     {197, 0, 5, 5},   {395, 0, 5, 5}, {395, 147, 5, 5},
                            {395, 295, 5, 5}, {197, 295, 5, 5}, {0, 295, 5, 5}, {0, 147, 5, 5}};
  for (int k = 0; k < kHandleCount; ++k) {
    EXPECT_EQ(HandleRect(k, QSize(400, 300)), expected[k]) << k;
  }
  EXPECT_EQ(HandleCursor(0), Qt::SizeFDiagCursor);
  EXPECT_EQ(HandleCursor(2), Qt::SizeBDiagCursor);
  EXPECT_EQ(HandleCursor(5), Qt::SizeVerCursor);
  EXPECT_EQ(HandleCursor(7), Qt::SizeHorCursor);
}

TEST(SelectionHandles, OnlyTheLeftButtonDragsAndOnlyShiftPans) {
  const struct {
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    BoxDrag drag;
  } cases[] = {
      {Qt::LeftButton, Qt::NoModifier, BoxDrag::Move},
      {Qt::LeftButton, Qt::KeypadModifier, BoxDrag::Move},
      {Qt::LeftButton, Qt::ShiftModifier, BoxDrag::Pan},
      {Qt::LeftButton, Qt::ControlModifier, BoxDrag::None},
      {Qt::LeftButton, Qt::AltModifier, BoxDrag::None},
      {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, BoxDrag::None},
      {Qt::RightButton, Qt::NoModifier, BoxDrag::None},
      {Qt::LeftButton | Qt::RightButton, Qt::NoModifier, BoxDrag::None},
      {Qt::NoButton, Qt::NoModifier, BoxDrag::None},
  };
  for (const auto& c : cases) EXPECT_EQ(BoxDragFor(c.buttons, c.modifiers), c.drag);
}

TEST(ZoomSteps, WheelStepsThroughTheListLevels) {
  const struct {
    int level;
    int direction;
    int expected;
  } cases[] = {{100, 1, 125}, {100, -1, 75}, {75, -1, 50},   {50, -1, 50},
               {200, 1, 200}, {110, 1, 125}, {110, -1, 100}, {58, 1, 75}};
  for (const auto& c : cases) {
    EXPECT_EQ(SteppedZoomLevel(c.level, c.direction), c.expected) << c.level << c.direction;
  }
}

}  // namespace
}  // namespace qor
