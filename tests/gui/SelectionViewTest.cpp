// The selection box under the mouse, the keys and the wheel on the real window: the events go
// where the window system would send them, and the box, the slot and the panels follow.

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "app/ZoomCommands.h"
#include "editor/SelectionBox.h"
#include "gui/WindowTestSupport.h"

namespace qor {
namespace {

// A mouse that presses on one widget and keeps sending to it while it moves, as a real drag
// does: positions are taken from one point on the screen, so a widget that moves under the
// mouse sees the mouse where it really is.
class Drag {
 public:
  Drag(QWidget* pressed, QPoint at, Qt::KeyboardModifiers keys = {})
      : m_widget(pressed), m_screen(pressed->mapToGlobal(at)), m_keys(keys) {
    QTest::mousePress(m_widget, Qt::LeftButton, m_keys, at);
  }
  ~Drag() {
    QTest::mouseRelease(m_widget, Qt::LeftButton, m_keys, m_widget->mapFromGlobal(m_screen));
  }
  void By(int dx, int dy) {
    m_screen += QPoint(dx, dy);
    QTest::mouseEvent(QTest::MouseMove, m_widget, Qt::NoButton, m_keys,
                      m_widget->mapFromGlobal(m_screen));
    QApplication::processEvents();
  }

 private:
  QWidget* m_widget;
  QPoint m_screen;
  Qt::KeyboardModifiers m_keys;
};

class SelectionViewTest : public ::testing::Test, public test::WindowFixture {
 protected:
  // The window with the fake game in a 600 x 400 view, in the given mode.
  std::unique_ptr<MainWindow> Open(EditorMode mode) {
    auto window = ShowWindow();
    test::OpenFakeGame(app, QStringLiteral("ORN"));
    test::SizeViewTo(*window, QSize(600, 400));
    window->Actions()->ModeButton(mode)->trigger();
    QApplication::processEvents();
    app.Game.BlendNeeded = false;
    return window;
  }
  static SelectionBox* Box(MainWindow& window) { return window.View()->Selection(); }
  static void Wheel(QWidget* widget, QPoint angle, Qt::KeyboardModifiers keys) {
    const QPointF at(5, 5);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), angle, Qt::NoButton, keys,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    QApplication::processEvents();
  }
};

TEST_F(SelectionViewTest, DragPastTheCanvasEdgeEndsFlush) {
  // Left Decoration: a 50 x 80 box at (30, 40) on a 100 x 400 canvas.
  auto window = Open(EditorMode::LeftDecoration);
  ASSERT_EQ(Box(*window)->geometry(), QRect(30, 40, 50, 80));
  {
    Drag drag(Box(*window), QPoint(10, 10));
    drag.By(5, 7);
    EXPECT_EQ(Box(*window)->geometry(), QRect(35, 47, 50, 80));
    drag.By(60, 900);
  }
  EXPECT_EQ(Box(*window)->geometry(), QRect(50, 320, 50, 80));
  EXPECT_EQ(app.Slot(4).TargetLeft, 50 * 15.0f);
  EXPECT_EQ(app.Slot(4).TargetTop, 320 * 15.0f);
  EXPECT_TRUE(app.Game.BlendNeeded);
  EXPECT_TRUE(window->Actions()->Get(Action::BlendColourPalettes)->isEnabled());
  EXPECT_EQ(window->StatusBar()->Panel(3)->text(), QStringLiteral("X: 50"));
  EXPECT_EQ(window->StatusBar()->Panel(4)->text(), QStringLiteral("Y: 320"));
  // The picture under the box did not move.
  EXPECT_EQ(Box(*window)->Rendered().pixel(0, 0), test::FakeColour(5 + 3 * 6));
}

TEST_F(SelectionViewTest, ShiftDragPansThePictureAndStopsAtItsEdge) {
  // Background: the 400 x 300 part at (20, 10) of a 500 x 350 picture fills the canvas.
  auto window = Open(EditorMode::Background);
  {
    Drag drag(Box(*window), QPoint(100, 100), Qt::ShiftModifier);
    drag.By(10, 0);
    EXPECT_EQ(app.Slot(1).SourceLeft, 10 * 15.0f);
    EXPECT_EQ(Box(*window)->Rendered().pixel(0, 0), test::FakeColour(10 + 3 * 10));
    drag.By(50, -30);
  }
  EXPECT_EQ(app.Slot(1).SourceLeft, 0.0f);
  EXPECT_EQ(app.Slot(1).SourceTop, 40 * 15.0f);
  {
    // At the picture's left edge only the vertical still follows, up to the bottom edge.
    Drag drag(Box(*window), QPoint(100, 100), Qt::ShiftModifier);
    drag.By(20, 0);
    drag.By(0, -20);
  }
  EXPECT_EQ(app.Slot(1).SourceLeft, 0.0f);
  EXPECT_EQ(app.Slot(1).SourceTop, 50 * 15.0f);
  EXPECT_EQ(Box(*window)->geometry(), QRect(0, 0, 400, 300));
  EXPECT_EQ(Box(*window)->Rendered().pixel(0, 0), test::FakeColour((3 * 50) % 256));
  EXPECT_EQ(window->StatusBar()->Panel(7)->text(), QStringLiteral("Y: 50"));
  EXPECT_TRUE(app.Game.BlendNeeded);
}

TEST_F(SelectionViewTest, CornerHandleWithOneAxisAtItsMinimumStillChangesTheOther) {
  auto window = Open(EditorMode::LeftDecoration);
  SelectionBox* box = Box(*window);
  {
    // The right edge down to 16 pixels, then one more is refused.
    Drag drag(box->Handle(3), QPoint(2, 2));
    drag.By(-34, 0);
    drag.By(-1, 0);
  }
  EXPECT_EQ(box->geometry(), QRect(30, 40, 16, 80));
  {
    Drag drag(box->Handle(4), QPoint(2, 2));
    drag.By(-5, -10);
  }
  EXPECT_EQ(box->geometry(), QRect(30, 40, 16, 70));
  EXPECT_EQ(app.Slot(4).SourceWidth, 16 * 15.0f);
  EXPECT_EQ(app.Slot(4).SourceHeight, 70 * 15.0f);
  // The handles went with the edges.
  EXPECT_EQ(box->Handle(4)->geometry(), QRect(11, 65, 5, 5));
  EXPECT_EQ(window->StatusBar()->Panel(5)->text(), QStringLiteral("16 x 70"));
  {
    // The top-left corner drags both edges, and the part of the picture with them.
    Drag drag(box->Handle(0), QPoint(2, 2));
    drag.By(-3, -4);
  }
  EXPECT_EQ(box->geometry(), QRect(27, 36, 19, 74));
  EXPECT_EQ(app.Slot(4).SourceLeft, 2 * 15.0f);
  EXPECT_EQ(app.Slot(4).SourceTop, 2 * 15.0f);
  EXPECT_EQ(box->Rendered().pixel(0, 0), test::FakeColour(2 + 3 * 2));
}

TEST_F(SelectionViewTest, CtrlOrAltDragDoesNothing) {
  auto window = Open(EditorMode::LeftDecoration);
  for (const Qt::KeyboardModifiers keys :
       {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier),
        Qt::ShiftModifier | Qt::ControlModifier}) {
    Drag drag(Box(*window), QPoint(10, 10), keys);
    drag.By(12, 15);
  }
  EXPECT_EQ(Box(*window)->geometry(), QRect(30, 40, 50, 80));
  EXPECT_EQ(app.Slot(4).SourceLeft, 5 * 15.0f);
  EXPECT_FALSE(app.Game.BlendNeeded);
}

TEST_F(SelectionViewTest, HandlesShowTheirSizePointersAndTheBoxItsOwn) {
  auto window = Open(EditorMode::LeftDecoration);
  SelectionBox* box = Box(*window);
  EXPECT_EQ(box->Handle(0)->cursor().shape(), Qt::SizeFDiagCursor);
  EXPECT_EQ(box->Handle(1)->cursor().shape(), Qt::SizeVerCursor);
  EXPECT_EQ(box->Handle(2)->cursor().shape(), Qt::SizeBDiagCursor);
  EXPECT_EQ(box->Handle(3)->cursor().shape(), Qt::SizeHorCursor);
  EXPECT_EQ(box->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(box->Handle(5)->geometry(), QRect(22, 75, 5, 5));
  EXPECT_TRUE(box->Handle(5)->isVisible());
}

TEST_F(SelectionViewTest, ArrowKeysMoveTheBoxShiftByTen) {
  auto window = Open(EditorMode::LeftDecoration);
  SelectionBox* box = Box(*window);
  QTest::keyClick(box, Qt::Key_Right);
  EXPECT_EQ(box->geometry().topLeft(), QPoint(31, 40));
  QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(box->geometry().topLeft(), QPoint(31, 50));
  for (int i = 0; i < 5; ++i) QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(box->geometry().topLeft(), QPoint(0, 50));
  EXPECT_EQ(app.Slot(4).TargetLeft, 0.0f);
  EXPECT_TRUE(app.Game.BlendNeeded);

  // At 200 % one picture pixel is two screen pixels.
  window->Actions()->Get(ZoomAction(6))->trigger();
  QTest::keyClick(Box(*window), Qt::Key_Down);
  EXPECT_EQ(Box(*window)->geometry().topLeft(), QPoint(0, 102));
  EXPECT_EQ(app.Slot(4).TargetTop, 51 * 15.0f);
}

// A drag from press to release is one step of the history, whatever the mouse did on the way;
// arrow keys in a row are one more. Ctrl+Z takes each back whole.
TEST_F(SelectionViewTest, ADragAndANudgeRunAreOneStepEach) {
  auto window = Open(EditorMode::LeftDecoration);
  SelectionBox* box = Box(*window);
  const QUndoStack& history = app.History.Stack();
  ASSERT_EQ(history.count(), 0);
  {
    Drag drag(box, QPoint(10, 10));
    drag.By(5, 7);
    drag.By(4, 3);
    EXPECT_EQ(history.count(), 0);
  }
  EXPECT_EQ(history.count(), 1);
  EXPECT_EQ(box->geometry().topLeft(), QPoint(39, 50));
  EXPECT_EQ(window->Actions()->Get(Action::Undo)->text(),
            QStringLiteral("&Undo \"Move Selection\""));
  {
    Drag drag(box->Handle(4), QPoint(2, 2));
    drag.By(-10, -20);
  }
  EXPECT_EQ(history.count(), 2);
  EXPECT_EQ(history.undoText(), QStringLiteral("Resize Selection"));
  for (int i = 0; i < 3; ++i) QTest::keyClick(box, Qt::Key_Right);
  QTest::keyClick(box, Qt::Key_Up);
  EXPECT_EQ(history.count(), 3);
  EXPECT_EQ(box->geometry().topLeft(), QPoint(42, 49));

  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Box(*window)->geometry().topLeft(), QPoint(39, 50));
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Box(*window)->geometry(), QRect(30, 40, 50, 80));
  EXPECT_EQ(app.Slot(4).TargetLeft, 30 * 15.0f);
  EXPECT_EQ(app.Slot(4).TargetWidth, 50 * 15.0f);
  EXPECT_FALSE(window->Actions()->Get(Action::Undo)->isEnabled());
}

TEST_F(SelectionViewTest, WheelScrollsShiftWheelScrollsSidewaysCtrlWheelZooms) {
  auto window = Open(EditorMode::Background);
  window->Actions()->Get(ZoomAction(6))->trigger();  // the canvas is 800 x 600
  QScrollBar* horizontal = window->View()->HorizontalBar();
  QScrollBar* vertical = window->View()->VerticalBar();
  ASSERT_TRUE(vertical->isEnabled());
  const int notch = QApplication::wheelScrollLines() * vertical->singleStep();

  Wheel(Box(*window), QPoint(0, -120), Qt::NoModifier);
  EXPECT_EQ(vertical->value(), notch);
  EXPECT_EQ(app.Slot(1).ScrollY, -notch * 15.0f);
  EXPECT_EQ(window->View()->CanvasHost()->y(), -notch);
  EXPECT_EQ(horizontal->value(), 0);

  Wheel(Box(*window), QPoint(0, -120), Qt::ShiftModifier);
  EXPECT_EQ(horizontal->value(), QApplication::wheelScrollLines() * horizontal->singleStep());
  EXPECT_EQ(vertical->value(), notch);

  // Half a notch is kept until the other half comes.
  Wheel(window->View()->Canvas(), QPoint(0, -60), Qt::ControlModifier);
  EXPECT_EQ(app.Game.ZoomLevel, 200);
  Wheel(window->View()->Canvas(), QPoint(0, -60), Qt::ControlModifier);
  EXPECT_EQ(app.Game.ZoomLevel, 175);
  EXPECT_EQ(window->Zoom()->List()->currentText(), QStringLiteral("175 %"));
  Wheel(Box(*window), QPoint(0, -120), Qt::ControlModifier);
  EXPECT_EQ(app.Game.ZoomLevel, 150);
  Wheel(Box(*window), QPoint(0, 120), Qt::ControlModifier);
  EXPECT_EQ(app.Game.ZoomLevel, 175);
  // The zoom change started the picture from its corner again.
  EXPECT_EQ(vertical->value(), 0);
}

TEST_F(SelectionViewTest, AfterAZoomChangeAnotherSlotShowsFromItsTopLeftCorner) {
  auto window = Open(EditorMode::RightDecoration);  // canvas 100 x 400
  window->Actions()->Get(ZoomAction(6))->trigger();
  window->View()->VerticalBar()->setValue(120);
  QApplication::processEvents();
  ASSERT_EQ(window->View()->CanvasHost()->y(), -120);

  window->Actions()->ModeButton(EditorMode::Background)->trigger();
  window->Actions()->Get(ZoomAction(5))->trigger();
  window->Actions()->ModeButton(EditorMode::RightDecoration)->trigger();
  EXPECT_EQ(app.Game.ZoomLevel, 175);
  EXPECT_EQ(window->View()->VerticalBar()->value(), 0);
  EXPECT_EQ(window->View()->CanvasHost()->pos(), QPoint(0, 0));
  EXPECT_EQ(window->View()->Canvas()->size(), QSize(175, 700));
}

}  // namespace
}  // namespace qor
