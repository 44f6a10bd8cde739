// The zoom list, slider, Zoom menu, Fit to Screen and Select All reach the core and the view
// follows: the canvas is laid out at the level, the list shows it.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "app/CommandStates.h"
#include "app/ZoomCommands.h"
#include "editor/SelectionBox.h"
#include "gui/WindowTestSupport.h"

namespace qor {
namespace {

class ZoomViewTest : public ::testing::Test, public test::WindowFixture {
 protected:
  static void TypeLevel(MainWindow& window, const char* text) {
    QLineEdit* edit = window.Zoom()->List()->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text));
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
  }
  static void SendMouse(QWidget* widget, QEvent::Type type, int x, Qt::MouseButtons buttons) {
    const QPointF at(x, widget->height() / 2);
    QMouseEvent event(type, at, widget->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
    QApplication::processEvents();
  }
};

TEST_F(ZoomViewTest, TypedLevelWithEnterLaysTheCanvasOutAtIt) {
  auto window = ShowWindow();
  test::OpenFakeGame(app, QStringLiteral("ORN"));  // Background: canvas 400 x 300
  test::SizeViewTo(*window, QSize(600, 400));

  TypeLevel(*window, "75");
  EXPECT_EQ(app.Game.ZoomLevel, 75);
  EXPECT_EQ(window->Zoom()->List()->currentText(), QStringLiteral("75 %"));
  EXPECT_EQ(window->View()->Canvas()->size(), QSize(300, 225));
  EXPECT_TRUE(window->Actions()->Get(Action::NormalSize)->isEnabled());

  // Past 200 after rounding is still refused: the level in force comes back, selected for
  // retyping.
  TypeLevel(*window, "200.5");
  EXPECT_EQ(app.Game.ZoomLevel, 75);
  EXPECT_EQ(window->Zoom()->List()->lineEdit()->text(), QStringLiteral("75 %"));
  EXPECT_EQ(window->Zoom()->List()->lineEdit()->selectedText(), QStringLiteral("75 %"));
  EXPECT_EQ(window->View()->Canvas()->size(), QSize(300, 225));

  // What was typed is read, not a list item it starts like.
  TypeLevel(*window, "20");
  EXPECT_EQ(app.Game.ZoomLevel, 75);
  EXPECT_EQ(window->Zoom()->List()->lineEdit()->text(), QStringLiteral("75 %"));
}

TEST_F(ZoomViewTest, EnterFromTheWindowSystemReachesTheComboBoxFirst) {
  auto window = ShowWindow();
  test::OpenFakeGame(app, QStringLiteral("ORN"));
  QComboBox* list = window->Zoom()->List();
  list->lineEdit()->setText(QStringLiteral("150"));
  // A real key press goes to the focused combo box, not to its line edit.
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(app.Game.ZoomLevel, 150);
  list->lineEdit()->setText(QStringLiteral("125"));
  QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(app.Game.ZoomLevel, 125);
}

TEST_F(ZoomViewTest, ZoomMenuAndNormalSizeSetTheLevelAndScrollToTheCorner) {
  auto window = ShowWindow();
  test::OpenFakeGame(app, QStringLiteral("ORN"));
  test::SizeViewTo(*window, QSize(600, 400));

  window->Actions()->Get(ZoomAction(6))->trigger();
  EXPECT_EQ(app.Game.ZoomLevel, 200);
  EXPECT_EQ(window->Zoom()->List()->currentText(), QStringLiteral("200 %"));
  EXPECT_EQ(window->View()->Canvas()->size(), QSize(800, 600));
  window->View()->HorizontalBar()->setValue(50);
  QApplication::processEvents();
  ASSERT_NE(app.Slot(1).ScrollX, 0.0f);

  window->Actions()->Get(ZoomAction(5))->trigger();
  EXPECT_EQ(app.Game.ZoomLevel, 175);
  EXPECT_EQ(app.Slot(1).ScrollX, 0.0f);
  EXPECT_EQ(window->View()->HorizontalBar()->value(), 0);

  window->Actions()->Get(Action::NormalSize)->trigger();
  EXPECT_EQ(app.Game.ZoomLevel, 100);
  EXPECT_EQ(window->View()->Canvas()->size(), QSize(400, 300));
  EXPECT_FALSE(window->Actions()->Get(Action::NormalSize)->isEnabled());
}

TEST_F(ZoomViewTest, FitToScreenShrinksToTheViewAndBackTo100) {
  auto window = ShowWindow();
  test::OpenFakeGame(app, QStringLiteral("ORN"));
  test::SizeViewTo(*window, QSize(600, 400));
  // The hand-made 800 x 600 menu is shown as it is, not composed again from a blend.
  app.Game.BlendNeeded = false;
  window->Actions()->ModeButton(EditorMode::Preview)->trigger();
  const QSize panel = window->View()->Panel()->size();

  QAction* fit = window->Actions()->Get(Action::FitToScreen);
  fit->trigger();
  EXPECT_TRUE(fit->isChecked());
  EXPECT_EQ(app.Game.ZoomLevel, FitLevel(800, 600, panel.width(), panel.height()));
  EXPECT_LT(app.Game.ZoomLevel, 100);
  EXPECT_EQ(window->Zoom()->List()->currentText(), QStringLiteral("%1 %").arg(app.Game.ZoomLevel));

  // The mode switch fits again: the 400 x 300 canvas fits, and auto-fit never enlarges.
  window->Actions()->ModeButton(EditorMode::Background)->trigger();
  EXPECT_EQ(app.Game.ZoomLevel, 100);
  window->Actions()->Get(ZoomAction(0))->trigger();
  EXPECT_EQ(app.Game.ZoomLevel, 50);

  fit->trigger();
  EXPECT_FALSE(fit->isChecked());
  EXPECT_EQ(app.Game.ZoomLevel, 100);
}

TEST_F(ZoomViewTest, FitToScreenOfA1024By768CanvasInA600PixelViewGives58) {
  auto window = ShowWindow();
  test::OpenFakeGame(app, QStringLiteral("ZAR"));
  app.Buffer(1) = test::FakePicture(1024, 768);
  app.Slot(1).CanvasWidth = app.Slot(1).SourceWidth = app.Slot(1).TargetWidth = 1024 * 15.0f;
  app.Slot(1).CanvasHeight = app.Slot(1).SourceHeight = app.Slot(1).TargetHeight = 768 * 15.0f;
  app.Slot(1).SourceLeft = app.Slot(1).SourceTop = 0;
  // The panel's outer size is what the picture is fitted to.
  const int frame = window->View()->Panel()->width() - window->View()->Surface()->width();
  test::SizeViewTo(*window, QSize(600 - frame, 600 - frame));
  ASSERT_EQ(window->View()->Panel()->size(), QSize(600, 600));

  window->Actions()->Get(Action::FitToScreen)->trigger();
  EXPECT_EQ(app.Game.ZoomLevel, 58);
  EXPECT_EQ(window->Zoom()->List()->currentText(), QStringLiteral("58 %"));
  EXPECT_EQ(window->View()->Canvas()->size(), QSize(594, 445));
}

TEST_F(ZoomViewTest, DraggingTheHandlePastEitherEndGivesExactlyTheEndLevel) {
  auto window = ShowWindow();
  test::OpenFakeGame(app, QStringLiteral("ORN"));
  QPushButton* handle = window->Zoom()->Handle();

  SendMouse(handle, QEvent::MouseButtonPress, 4, Qt::LeftButton);
  SendMouse(handle, QEvent::MouseMove, 2000, Qt::LeftButton);
  EXPECT_EQ(app.Game.ZoomLevel, 200);
  EXPECT_EQ(window->Zoom()->List()->currentText(), QStringLiteral("200 %"));
  SendMouse(handle, QEvent::MouseMove, -2000, Qt::LeftButton);
  EXPECT_EQ(app.Game.ZoomLevel, 50);
  // Without the left button the handle stays.
  SendMouse(handle, QEvent::MouseMove, 2000, Qt::NoButton);
  EXPECT_EQ(app.Game.ZoomLevel, 50);
  SendMouse(handle, QEvent::MouseButtonRelease, 4, Qt::NoButton);
  EXPECT_FALSE(window->Zoom()->Dragging());
  EXPECT_EQ(window->View()->Canvas()->size(), QSize(200, 150));
}

TEST_F(ZoomViewTest, SelectAllPutsTheBoxOverTheWholeCanvas) {
  auto window = ShowWindow();
  test::OpenFakeGame(app, QStringLiteral("ORN"));
  test::SizeViewTo(*window, QSize(600, 500));
  window->Actions()->ModeButton(EditorMode::LeftDecoration)->trigger();  // canvas 100 x 400
  ASSERT_EQ(app.Game.CurrentSlot, 4);

  window->Actions()->Get(Action::SelectAll)->trigger();
  // The picture is 60 x 90: its whole size, at the canvas corner.
  EXPECT_EQ(window->View()->Selection()->geometry(), QRect(0, 0, 60, 90));
  EXPECT_EQ(app.Slot(4).SourceLeft, 0.0f);
  EXPECT_EQ(app.Slot(4).SourceTop, 0.0f);
}

}  // namespace
}  // namespace qor
