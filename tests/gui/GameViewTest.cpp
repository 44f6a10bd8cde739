// With a game put together by hand, the mode buttons, status panels and the editing view follow
// the core's state; the preview is drawn with its scroll bars; closing asks through the core.

#include <gtest/gtest.h>

#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include "app/Settings.h"
#include "gui/WindowTestSupport.h"

namespace qor {
namespace {

using test::AnswerNextBox;
using test::SeenBox;

// Drives the main window with a fake game, or with fields of app filled by hand, then compares the
// widgets with the shared state in app. Tests work the window through its mode buttons, scroll
// bars and close box and read the result back from both sides. The fake picture's colour at (x, y)
// is entry x + 3 x y, so one pixel tells which part of the source was drawn. Scroll bars count
// pixels, while a slot keeps its position negative and in fifteenths of a pixel. The window is
// shown before the game is opened or a preview is drawn.
class GameViewTest : public ::testing::Test, public test::WindowFixture {};

// What differs between the editions: the number of the image in status panel 1, and whether mode 7
// can be used.
struct EditionCase {
  const char* edition;
  int editionImage;
  bool netLogoMode;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct;
// without it a failing case would be printed as raw bytes.
void PrintTo(const EditionCase& c, std::ostream* out) { *out << c.edition; }

class EditionViewTest : public GameViewTest, public ::testing::WithParamInterface<EditionCase> {};

TEST_P(EditionViewTest, ModesAndPanelsFollowTheOpenedGame) {
  const EditionCase& c = GetParam();
  auto window = ShowWindow();
  test::OpenFakeGame(app, QString::fromLatin1(c.edition));

  for (int n = 1; n <= 9; ++n) {
    // The condition after the colon is read as a whole: mode 7 depends on the edition, modes 3 and
    // 6 are out, the rest are available. For ORN mode 7 is therefore visible but disabled, which
    // is why visibility has a check of its own.
    const bool available = n == 7 ? c.netLogoMode : n != 3 && n != 6;
    EXPECT_EQ(window->Actions()->ModeButton(test::Mode(n))->isVisible(), n != 3 && n != 6) << n;
    EXPECT_EQ(window->Actions()->ModeButton(test::Mode(n))->isEnabled(), available) << n;
    EXPECT_EQ(window->Actions()->ModeButton(test::Mode(n))->isChecked(), n == 1) << n;
    // The current mode's item is the one that cannot be chosen.
    EXPECT_EQ(window->Actions()->ModeItem(test::Mode(n))->isEnabled(), available && n != 1) << n;
  }
  StatusPanels* status = window->StatusBar();
  EXPECT_EQ(status->Image(1), c.editionImage);
  EXPECT_FALSE(status->Panel(1)->pixmap().isNull());
  EXPECT_EQ(status->Image(10), static_cast<int>(StatusImage::ColourCounts));
  for (int n = 1; n <= 13; ++n) {
    // Panels 1 and 10 show an image, checked above, so they are left out of the comparison of
    // texts.
    if (n != 1 && n != 10) {
      EXPECT_EQ(status->Panel(n)->text(), app.StatusText[static_cast<std::size_t>(n)]) << n;
    }
  }
  EXPECT_EQ(status->Panel(2)->text(), QStringLiteral("400 x 300"));
  EXPECT_EQ(status->Panel(6)->text(), QStringLiteral("X: 20"));
  EXPECT_EQ(status->Panel(8)->text(), QStringLiteral("500 x 350"));
  EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("editMenu"))->isEnabled());
  EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("toolsBar"))->isEnabled());
  EXPECT_TRUE(window->CanvasSwatch()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionViewTest,
                         ::testing::Values(EditionCase{"ORN", 1, false},
                                           EditionCase{"ZAR", 2, true}),
                         [](const ::testing::TestParamInfo<EditionCase>& tested) {
                           // The name becomes part of the test's name, so it must be unique and
                           // made of letters and digits.
                           return std::string(tested.param.edition);
                         });

TEST_F(GameViewTest, CanvasShowsTheSelectedPartOfThePicture) {
  auto window = ShowWindow();
  test::OpenFakeGame(app, QStringLiteral("ZAR"));
  // The checks below describe slot 1, so the test stops if the game opened elsewhere.
  ASSERT_EQ(app.Game.CurrentSlot, 1);

  EXPECT_TRUE(window->View()->CanvasHost()->isVisible());
  EXPECT_EQ(window->View()->Canvas()->size(), QSize(400, 300));
  EXPECT_EQ(window->View()->Canvas()->palette().color(QPalette::Window), QColor(0x60, 0x40, 0x20));
  EXPECT_EQ(window->View()->Selection()->geometry(), QRect(0, 0, 400, 300));
  EXPECT_EQ(window->CanvasSwatch()->Colour(), QColor(0x60, 0x40, 0x20));
  // The border is the canvas colour inverted channel by channel: 0xFF - 0x60 = 0x9F, 0xFF - 0x40 =
  // 0xBF and 0xFF - 0x20 = 0xDF.
  EXPECT_EQ(window->View()->Selection()->BorderColour(), QColor(0x9F, 0xBF, 0xDF));

  // Source (20, 10) of the picture lands on the box's corner: entry 20 + 3 x 10.
  const QImage shown = window->View()->Selection()->Rendered();
  ASSERT_EQ(shown.size(), QSize(400, 300));
  EXPECT_EQ(shown.pixel(0, 0), test::FakeColour(50));
  // Pixel (7, 2) of the box is source (27, 12), which is entry 27 + 36 = 63. A second point shows
  // that rows and columns both advance one to one.
  EXPECT_EQ(shown.pixel(7, 2), test::FakeColour(20 + 7 + 3 * 12));

  // The Left Decoration's box sits at its target, showing its own source.
  window->Actions()->ModeButton(test::Mode(4))->trigger();
  EXPECT_EQ(app.Game.CurrentSlot, 4);
  EXPECT_TRUE(window->Actions()->ModeButton(test::Mode(4))->isChecked());
  EXPECT_FALSE(window->Actions()->ModeButton(test::Mode(1))->isChecked());
  EXPECT_FALSE(window->Actions()->ModeItem(test::Mode(4))->isEnabled());
  EXPECT_TRUE(window->Actions()->ModeItem(test::Mode(1))->isEnabled());
  EXPECT_EQ(window->View()->Canvas()->size(), QSize(100, 400));
  EXPECT_EQ(window->View()->Selection()->geometry(), QRect(30, 40, 50, 80));
  // The source of this box starts at (5, 6), so its corner is entry 5 + 18 = 23, although the box
  // itself stands at (30, 40).
  EXPECT_EQ(window->View()->Selection()->Rendered().pixel(0, 0), test::FakeColour(5 + 3 * 6));
  EXPECT_EQ(window->StatusBar()->Panel(3)->text(), QStringLiteral("X: 30"));
  EXPECT_EQ(window->StatusBar()->Panel(5)->text(), QStringLiteral("50 x 80"));
}

TEST_F(GameViewTest, TallCanvasGetsAVerticalScrollBar) {
  auto window = ShowWindow();
  test::OpenFakeGame(app, QStringLiteral("ORN"));
  test::SizeViewTo(*window, QSize(560, 320));
  // The numbers below are worked out from this inner size, so the test stops if the view did not
  // reach it.
  ASSERT_EQ(window->View()->Surface()->size(), QSize(560, 320));
  window->Actions()->ModeButton(test::Mode(4))->trigger();  // canvas 100 x 400

  QScrollBar* bar = window->View()->VerticalBar();
  EXPECT_TRUE(bar->isEnabled());
  // The range is what does not fit: 400 - 320 = 80. The page is the visible height.
  EXPECT_EQ(bar->maximum(), 80);
  EXPECT_EQ(bar->pageStep(), 320);
  EXPECT_EQ(bar->singleStep(), 33);
  // The canvas is 100 wide in a view of 560, so there is nothing to scroll across.
  EXPECT_FALSE(window->View()->HorizontalBar()->isEnabled());

  bar->setValue(40);
  EXPECT_EQ(window->View()->CanvasHost()->y(), -40);
  // The bar's 40 pixels are kept as 40 x 15 = 600, negative because the canvas moves up as the bar
  // goes down.
  EXPECT_FLOAT_EQ(app.Slot(4).ScrollY, -600.0f);
}

TEST_F(GameViewTest, AMessageBoxLeavesThePictureWhereItWasScrolled) {
  auto window = ShowWindow();
  test::OpenFakeGame(app, QStringLiteral("ORN"));
  test::SizeViewTo(*window, QSize(560, 320));
  // The width is changed before the mode is chosen, so that the canvas is already laid out with
  // it. The factor of 15 turns pixels into the unit of the slot.
  app.Slot(4).CanvasWidth = 700 * 15.0f;  // 700 x 400: scrolls both ways
  window->Actions()->ModeButton(test::Mode(4))->trigger();
  QScrollBar* across = window->View()->HorizontalBar();
  QScrollBar* down = window->View()->VerticalBar();
  ASSERT_TRUE(across->isEnabled());
  ASSERT_TRUE(down->isEnabled());
  across->setValue(30);
  down->setValue(40);
  // 30 x 15 = 450 and 40 x 15 = 600. Both positions are confirmed first, since the later checks
  // would prove nothing if scrolling had not taken effect.
  ASSERT_FLOAT_EQ(app.Slot(4).ScrollX, -450.0f);
  ASSERT_FLOAT_EQ(app.Slot(4).ScrollY, -600.0f);
  ASSERT_TRUE(window->isActiveWindow());

  // The box takes the activation; the window gets it back when the box closes, as a window
  // manager gives it.
  SeenBox seen;
  // The answer is arranged before the message is shown, because the test gets control back only
  // after the box has been dealt with.
  AnswerNextBox(window.get(), QMessageBox::Ok, &seen);
  window->ShowMessage(QStringLiteral("Prompt"), MessageStyle::Information);
  ASSERT_TRUE(seen.shown);
  window->activateWindow();
  // Activation arrives as an event some time after the request, so the test waits for it instead
  // of reading the state at once.
  ASSERT_TRUE(test::WaitFor([&] { return window->isActiveWindow(); }));
  EXPECT_FLOAT_EQ(app.Slot(4).ScrollX, -450.0f);
  EXPECT_FLOAT_EQ(app.Slot(4).ScrollY, -600.0f);
  EXPECT_EQ(across->value(), 30);
  EXPECT_EQ(down->value(), 40);
  EXPECT_EQ(window->View()->CanvasHost()->pos(), QPoint(-30, -40));

  // The language applied again on activation keeps it too; a new size starts from the corner.
  window->ApplyTexts();
  EXPECT_EQ(down->value(), 40);
  // The extra 20 pixels change the size of the window, which, unlike an activation, is meant to
  // reset the scroll position.
  window->resize(window->size() + QSize(0, 20));
  QApplication::processEvents();
  EXPECT_FLOAT_EQ(app.Slot(4).ScrollX, 0.0f);
  EXPECT_FLOAT_EQ(app.Slot(4).ScrollY, 0.0f);
  EXPECT_EQ(down->value(), 0);
}

TEST_F(GameViewTest, RightClickOnTheCanvasShowsTheContextMenu) {
  auto window = ShowWindow();
  test::OpenFakeGame(app, QStringLiteral("ORN"));
  // Mode 4 leaves bare canvas around its box, so the canvas and the box can each be clicked on
  // their own.
  window->Actions()->ModeButton(test::Mode(4))->trigger();
  QTest::mouseClick(window->View()->Canvas(), Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_TRUE(window->Actions()->ContextMenu()->isVisible());
  // The menu is hidden again so that the next check sees it opened by the second click and not
  // left from the first.
  window->Actions()->ContextMenu()->hide();
  QTest::mouseClick(window->View()->Selection(), Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_TRUE(window->Actions()->ContextMenu()->isVisible());
  window->Actions()->ContextMenu()->hide();
}

TEST_F(GameViewTest, BusyLabelHidesThePictureAndBringsItBack) {
  auto window = ShowWindow();
  test::OpenFakeGame(app, QStringLiteral("ORN"));
  window->ShowBusy(app.Language[TextId::BusyClearing]);
  EXPECT_FALSE(window->View()->CanvasHost()->isVisible());
  EXPECT_TRUE(window->View()->Busy()->isVisible());
  window->HideBusy();
  EXPECT_TRUE(window->View()->CanvasHost()->isVisible());
  EXPECT_FALSE(window->View()->Busy()->isVisible());
}

TEST_F(GameViewTest, PreviewModeDisablesEditing) {
  auto window = ShowWindow();
  test::OpenFakeGame(app, QStringLiteral("ORN"));
  // The action starts out disabled in the editing view, so its being enabled later is due to the
  // zoomed preview.
  EXPECT_FALSE(window->Actions()->Get(Action::NormalSize)->isEnabled());
  // The zoom is set before the preview mode is chosen, as that step is what updates the action.
  app.Game.ZoomLevel = 150;
  window->Actions()->ModeButton(test::Mode(9))->trigger();
  // Shown zoomed, the preview offers its normal size.
  EXPECT_TRUE(window->Actions()->Get(Action::NormalSize)->isEnabled());

  EXPECT_TRUE(app.Game.PreviewActive);
  EXPECT_TRUE(window->Actions()->ModeButton(test::Mode(9))->isChecked());
  EXPECT_FALSE(window->Actions()->ModeItem(test::Mode(9))->isEnabled());
  EXPECT_FALSE(window->findChild<QAction*>(QStringLiteral("editMenu"))->isEnabled());
  EXPECT_FALSE(window->CanvasSwatch()->isEnabled());
  for (const Action picture : {Action::LoadPicture, Action::ClearPicture}) {
    EXPECT_FALSE(window->Actions()->Get(picture)->isEnabled());
  }
  // These panels describe the part being edited, so they are emptied while the preview shows the
  // whole menu.
  for (int n = 2; n <= 8; ++n) EXPECT_TRUE(window->StatusBar()->Panel(n)->text().isEmpty()) << n;
  EXPECT_TRUE(window->StatusBar()->Panel(11)->text().isEmpty());
}

// A zoom and a view width with the scroll bar they call for. The three bar values count only where
// scrolls is true; otherwise they are zero and not compared.
struct PreviewCase {
  int zoom;
  int panelWidth;
  bool scrolls;
  int maximum;
  int largeChange;
  int smallChange;
  int drawnWidth;
};

void PrintTo(const PreviewCase& c, std::ostream* out) {
  *out << "zoom " << c.zoom << " in " << c.panelWidth << " pixels";
}

class DrawPreviewTest : public GameViewTest, public ::testing::WithParamInterface<PreviewCase> {
 protected:
  // The preview of an 800 x 600 menu shown in a view of the given inner size.
  std::unique_ptr<MainWindow> ShowPreview(QSize inner, int zoom) {
    auto window = ShowWindow();
    // The state is filled in directly instead of opening a game, so the preview has a known size
    // and known colours. The buffer, the flags and the zoom are set before the view is resized.
    app.Buffer(kPreviewSlot) = test::FakePicture(800, 600);
    app.Game.GameOpen = true;
    app.Game.PreviewActive = true;
    app.Game.CurrentSlot = kPreviewSlot;
    app.Game.ZoomLevel = static_cast<std::int16_t>(zoom);
    test::SizeViewTo(*window, inner);
    // An EXPECT is used because this function returns a value, which an ASSERT does not allow.
    EXPECT_EQ(window->View()->Surface()->size(), inner);
    return window;
  }
};

TEST_P(DrawPreviewTest, SetsUpTheHorizontalScrollBar) {
  const PreviewCase& c = GetParam();
  auto window = ShowPreview(QSize(c.panelWidth, 700), c.zoom);
  // The bar is put at its start first, so the zero expected below does not depend on what the
  // resizing left behind.
  window->View()->HorizontalBar()->setValue(0);
  window->DrawPreview(true);

  const QScrollBar* bar = window->View()->HorizontalBar();
  EXPECT_EQ(bar->isEnabled(), c.scrolls);
  if (c.scrolls) {
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), c.maximum);
    EXPECT_EQ(bar->pageStep(), c.largeChange);
    EXPECT_EQ(bar->singleStep(), c.smallChange);
  }
  EXPECT_EQ(bar->value(), 0);
  // The drawn width is the smaller of the zoomed picture and the view: at 50 percent 800 becomes
  // 400, at 100 percent a view of 700 cuts it to 700.
  EXPECT_EQ(window->View()->Surface()->Picture().width(), c.drawnWidth);
}

// The bar counts pixels of the source, not of the screen. At 100 percent 800 - 700 leaves 100. At
// 150 percent a view of 1000 shows 1000 / 1.5, rounded to 667, source pixels, so 800 - 667 leaves
// 133.
INSTANTIATE_TEST_SUITE_P(ZoomAndWidth, DrawPreviewTest,
                         ::testing::Values(PreviewCase{100, 700, true, 100, 700, 71, 700},
                                           PreviewCase{100, 800, false, 0, 0, 0, 800},
                                           PreviewCase{50, 700, false, 0, 0, 0, 400},
                                           PreviewCase{150, 1000, true, 133, 667, 68, 1000}),
                         [](const ::testing::TestParamInfo<PreviewCase>& tested) {
                           // Gives names such as Zoom100Width700; zoom and width together keep the
                           // cases apart.
                           return "Zoom" + std::to_string(tested.param.zoom) + "Width" +
                                  std::to_string(tested.param.panelWidth);
                         });

TEST_F(DrawPreviewTest, ScrollingDrawsFromTheBarsPosition) {
  auto window = ShowPreview(QSize(700, 500), 100);
  window->DrawPreview(true);
  // The height of 600 in a view of 500 leaves 100, and only the visible part is drawn.
  EXPECT_EQ(window->View()->VerticalBar()->maximum(), 100);
  EXPECT_EQ(window->View()->Surface()->Picture().size(), QSize(700, 500));

  window->View()->HorizontalBar()->setValue(50);
  window->View()->VerticalBar()->setValue(2);
  const QImage& drawn = window->View()->Surface()->Picture();
  // The corner shows source (50, 2), entry 50 + 6 = 56. Pixel (10, 1) is then source (60, 3),
  // entry 60 + 9 = 69.
  EXPECT_EQ(drawn.pixel(0, 0), test::FakeColour(50 + 3 * 2));
  EXPECT_EQ(drawn.pixel(10, 1), test::FakeColour(60 + 3 * 3));

  // Setting the bars up again starts from the corner.
  window->DrawPreview(true);
  EXPECT_EQ(window->View()->HorizontalBar()->value(), 0);
  EXPECT_EQ(window->View()->Surface()->Picture().pixel(0, 0), test::FakeColour(0));
}

TEST_F(DrawPreviewTest, BusyTextClearsThePreviewAndHideBusyRedrawsIt) {
  auto window = ShowPreview(QSize(700, 500), 100);
  window->DrawPreview(true);
  // The position is moved off zero so that the redraw can be told from a fresh start.
  window->View()->HorizontalBar()->setValue(30);
  window->ShowBusy(app.Language[TextId::BusyBuildingPreview]);
  EXPECT_TRUE(window->View()->Surface()->Picture().isNull());
  window->HideBusy();
  ASSERT_FALSE(window->View()->Surface()->Picture().isNull());
  // Coming back from the busy text keeps the position, whereas DrawPreview(true) would put the bar
  // back to 0.
  EXPECT_EQ(window->View()->HorizontalBar()->value(), 30);
  EXPECT_EQ(window->View()->Surface()->Picture().pixel(0, 0), test::FakeColour(30));
}

TEST_F(DrawPreviewTest, HalvesEveryOtherPixelAtFiftyPercent) {
  auto window = ShowPreview(QSize(700, 500), 50);
  window->DrawPreview(true);
  const QImage& drawn = window->View()->Surface()->Picture();
  // At half size the whole picture fits into the view, so it is drawn complete and no scrolling
  // shifts the points below.
  ASSERT_EQ(drawn.size(), QSize(400, 300));
  // Nearest pixel: whole columns and rows are dropped, nothing is blended.
  for (const QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(5, 7), QPoint(399, 299)}) {
    bool found = false;
    for (int dx = 0; dx < 2 && !found; ++dx) {
      for (int dy = 0; dy < 2 && !found; ++dy) {
        // A drawn pixel stands for a block of 2 x 2 source pixels, and any of the four is
        // accepted. For (5, 7) the columns are 10 and 11 and the rows 14 and 15, which gives
        // entries 52, 53, 55 and 56. The remainder keeps large sums within the 256 entries: (399,
        // 299) starts at 798 + 1794 = 2592, which is entry 32.
        found = drawn.pixel(p) == test::FakeColour((2 * p.x() + dx + 3 * (2 * p.y() + dy)) % 256);
      }
    }
    EXPECT_TRUE(found) << p.x() << "," << p.y();
  }
}

TEST_F(GameViewTest, CloseBoxAsksAndCanBeCancelled) {
  auto window = ShowWindow();
  test::OpenFakeGame(app, QStringLiteral("ORN"));
  // The picture is marked as changed and not taken from the game, so that closing has something to
  // ask about.
  app.Game.FromGame[1] = false;
  app.Game.PictureChanged[1] = true;
  app.Game.PictureChanged[0] = true;

  SeenBox seen;
  AnswerNextBox(window.get(), QMessageBox::Cancel, &seen);
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(seen.text, app.Language[TextId::UnsavedStyle]);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(app.Game.GameOpen);
  // The window's size is stored only when it really closes, so an empty setting shows that Cancel
  // stopped before that step.
  EXPECT_TRUE(ReadSetting(app, QStringLiteral("ClientWidth")).isEmpty());

  SeenBox again;
  // The changes are still pending after Cancel, so the second attempt has to ask again; a fresh
  // record keeps the two boxes apart.
  AnswerNextBox(window.get(), QMessageBox::No, &again);
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(again.shown);
  EXPECT_FALSE(app.Game.GameOpen);
  // Answering No gives the changes up: the game is closed, its picture is released and the
  // window's size is stored.
  EXPECT_TRUE(app.Buffer(1).IsEmpty());
  EXPECT_FALSE(ReadSetting(app, QStringLiteral("ClientWidth")).isEmpty());
}

}  // namespace
}  // namespace qor
