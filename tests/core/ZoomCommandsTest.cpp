/*
 * Checks how zoom levels are chosen, by typing, list, menu, fitting or dragging, and what a change
 * does to the slots, the command states and the view. The fixture joins an AppState to a ZoomUi
 * that draws nothing and only records the calls it gets. A test runs a command on the state, then
 * compares the new level with the redraws, beeps and text selections recorded. FitLevel and
 * DragZoomHandle are plain arithmetic and are tested without the fixture.
 */
#include <gtest/gtest.h>

#include "app/ZoomCommands.h"
#include "platform/Twips.h"
#include "support/ScriptedUi.h"

namespace qor {
namespace {

// Records how the view was asked to redraw and answers the view size.
class ZoomUi : public test::ScriptedUi {
 public:
  void ShowContainer(bool resetScroll) override { containers.push_back(resetScroll); }
  void DrawPreview(bool resetScrollBars) override { previews.push_back(resetScrollBars); }
  QSize ViewSize() const override { return view; }
  void ShowZoomLevel() override { ++levelsShown; }
  void SelectZoomText() override { ++textSelections; }

  // Keeps the flag of each call in order, so comparing with a single true checks both that one
  // redraw was asked for and that it reset the scrolling.
  std::vector<bool> containers;
  std::vector<bool> previews;
  // Tests overwrite this to fit pictures into a view of another size.
  QSize view{600, 800};
  int levelsShown = 0;
  int textSelections = 0;
};

// Starts with an open game at 100 %, a 40 x 30 picture in each slot up to the preview, and slot 1
// current. ui is declared after app and destroyed before it, so the destructor first takes the
// interface away from app.
class ZoomCommandsTest : public ::testing::Test {
 protected:
  ZoomCommandsTest() {
    app.SetUserInterface(&ui);
    app.Game.GameOpen = true;
    app.Game.ZoomLevel = 100;
    for (int n = kFirstPictureSlot; n <= kPreviewSlot; ++n) app.Buffer(n) = PictureBuffer(40, 30);
    app.Game.CurrentSlot = 1;
  }
  ~ZoomCommandsTest() override { app.SetUserInterface(nullptr); }

  void SetCanvas(int n, int width, int height) {
    // Takes pixels and stores twips. Only the canvas size changes; selection and scroll stay as
    // they are.
    app.Slot(n).CanvasWidth = static_cast<float>(width) * kTwipsPerPixelX;
    app.Slot(n).CanvasHeight = static_cast<float>(height) * kTwipsPerPixelY;
  }

  AppState app;
  ZoomUi ui;
};

// A typed number is checked before it is rounded: 49.6 would round to 50 and 200.5 to the even
// 200, yet both are refused. Accepted ones then round half to even, 75.5 to 76 and 124.5 to 124.
TEST_F(ZoomCommandsTest, TypedLevelIsAppliedOnlyWhenItsNumberLiesIn50To200) {
  const struct {
    const char* text;
    int level;  // 0: refused
  } cases[] = {
      {"75", 75},   {"75 %", 75}, {" 150 % ", 150}, {"50", 50},  {"200", 200},
      {"50.4", 50}, {"75.5", 76}, {"124.5", 124},   {"49.6", 0}, {"200.5", 0},
      {"201", 0},   {"49", 0},    {"abc", 0},       {"", 0},     {"-75", 0},
  };
  for (const auto& c : cases) {
    // No accepted row gives 125, so finding it afterwards proves that a refused text left the
    // level alone.
    app.Game.ZoomLevel = 125;
    // The counters run on through all rows, so each row compares the difference: a refusal beeps
    // once and selects the text once.
    const int beeps = ui.beeps;
    const int selections = ui.textSelections;
    const bool applied = ZoomTyped(app, QString::fromLatin1(c.text));
    EXPECT_EQ(applied, c.level != 0) << c.text;
    EXPECT_EQ(app.Game.ZoomLevel, c.level != 0 ? c.level : 125) << c.text;
    EXPECT_EQ(ui.beeps - beeps, c.level != 0 ? 0 : 1) << c.text;
    EXPECT_EQ(ui.textSelections - selections, c.level != 0 ? 0 : 1) << c.text;
  }
}

TEST_F(ZoomCommandsTest, ListChoiceRoundsBeforeItChecksTheRange) {
  // 200.4 rounds to 200 and is taken from the list; typed it would be refused too late.
  EXPECT_TRUE(ApplyZoom(app, QStringLiteral("200.4 %")));
  EXPECT_EQ(app.Game.ZoomLevel, 200);
  EXPECT_FALSE(ApplyZoom(app, QStringLiteral("none")));
  EXPECT_EQ(app.Game.ZoomLevel, 200);
  // One beep over both calls, so it belongs to the refused "none" and the accepted choice made no
  // sound.
  EXPECT_EQ(ui.beeps, 1);
}

TEST_F(ZoomCommandsTest, ZoomChangeSendsEverySlotBackToItsTopLeftCorner) {
  // All picture slots get a scroll position, not just the current one, since a zoom change must
  // reset the hidden ones as well.
  for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
    app.Slot(n).ScrollSet = 1.0f;
    app.Slot(n).ScrollX = -150.0f * static_cast<float>(n);
    app.Slot(n).ScrollY = -30.0f;
  }
  ZoomMenuCommand(app, 4);
  EXPECT_EQ(app.Game.ZoomLevel, 150);
  for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
    EXPECT_EQ(app.Slot(n).ScrollSet, 0.0f) << n;
    EXPECT_EQ(app.Slot(n).ScrollX, 0.0f) << n;
    EXPECT_EQ(app.Slot(n).ScrollY, 0.0f) << n;
  }
  EXPECT_EQ(ui.containers, std::vector<bool>{true});
  EXPECT_TRUE(ui.previews.empty());
  EXPECT_EQ(ui.levelsShown, 1);
}

TEST_F(ZoomCommandsTest, ThePreviewIsRedrawnWithFreshScrollBars) {
  // Both values are set to put the app in preview; the redraw then goes to DrawPreview and not to
  // ShowContainer.
  app.Game.PreviewActive = true;
  app.Game.CurrentSlot = kPreviewSlot;
  ZoomMenuCommand(app, 0);
  EXPECT_EQ(app.Game.ZoomLevel, 50);
  EXPECT_EQ(ui.previews, std::vector<bool>{true});
  EXPECT_TRUE(ui.containers.empty());
}

TEST_F(ZoomCommandsTest, NormalSizeIsOfferedExactlyAwayFrom100) {
  // Visits each menu level, so the command is seen switching off at 100 and on again at the next
  // level.
  for (int i = 0; i < static_cast<int>(std::size(kZoomLevels)); ++i) {
    ZoomMenuCommand(app, i);
    EXPECT_EQ(app.Game.ZoomLevel, kZoomLevels[i]);
    EXPECT_EQ(app.Commands().IsEnabled(Action::NormalSize), kZoomLevels[i] != 100) << i;
  }
  NormalSizeCommand(app);
  EXPECT_EQ(app.Game.ZoomLevel, 100);
  EXPECT_FALSE(app.Commands().IsEnabled(Action::NormalSize));
}

// The level is the smaller of the two side ratios in percent, less one, rounded half to even and
// kept at 50 or more. A picture that fits skips the subtraction: 600 x 800 in a view of that size
// gives 100, not 99.
TEST(FitLevel, OnlyShrinksAndNeverBelow50) {
  const struct {
    int width, height, viewWidth, viewHeight, level;
  } cases[] = {
      {1024, 768, 600, 800, 58},  // 600 / 1024 x 100 - 1 = 57.6
      {1024, 768, 600, 400, 51},  // the height needs less: 52.08 - 1
      {400, 300, 600, 800, 100},  // fits: never more than 100
      {600, 800, 600, 800, 100},  // exactly the view's size fits
      {4000, 300, 600, 800, 50},  // 14 is raised to 50
      {800, 300, 700, 800, 86},   // 86.5 rounds to the even 86
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitLevel(c.width, c.height, c.viewWidth, c.viewHeight), c.level)
        << c.width << " x " << c.height << " in " << c.viewWidth << " x " << c.viewHeight;
  }
}

TEST_F(ZoomCommandsTest, FitToScreenFitsTheCanvasAndReturnsTo100WhenSwitchedOff) {
  SetCanvas(1, 1024, 768);
  ui.view = QSize(600, 800);
  SetAutoFit(app);  // not checked: nothing
  EXPECT_EQ(app.Game.ZoomLevel, 100);

  // The command is a switch: this call checks it and fits at once, and the second one below
  // unchecks it.
  FitToScreenCommand(app);
  EXPECT_TRUE(app.Commands().IsChecked(Action::FitToScreen));
  EXPECT_EQ(app.Game.ZoomLevel, 58);

  // A level chosen by hand stays until the next fit.
  ZoomMenuCommand(app, 6);
  EXPECT_EQ(app.Game.ZoomLevel, 200);
  // Fits again because choosing 200 by hand left the command checked.
  SetAutoFit(app);
  EXPECT_EQ(app.Game.ZoomLevel, 58);

  FitToScreenCommand(app);
  EXPECT_FALSE(app.Commands().IsChecked(Action::FitToScreen));
  EXPECT_EQ(app.Game.ZoomLevel, 100);
}

TEST_F(ZoomCommandsTest, FitToScreenFitsThePreviewPicture) {
  app.Game.PreviewActive = true;
  app.Game.CurrentSlot = kPreviewSlot;
  // In preview the picture's own size is fitted, not a slot's canvas. The width decides, as 500 /
  // 800 is less than 500 / 600.
  app.Buffer(kPreviewSlot) = PictureBuffer(800, 600);
  ui.view = QSize(500, 500);
  FitToScreenCommand(app);
  EXPECT_EQ(app.Game.ZoomLevel, 62);  // 500 / 800 x 100 - 1 = 61.5, to the even 62
  EXPECT_FALSE(ui.previews.empty());
}

// mouseX is measured from the handle's left edge, so a mouse at 4, half of the width 8, means no
// move. Otherwise the new left edge is handleLeft + mouseX - 4: 130 + 5 - 4 = 131. At the ends the
// handle rests half its width beyond the rule, at 80 - 4 = 76 and 230 + 4 = 234, while the level
// is exactly 50 or 200.
TEST(DragZoomHandle, FollowsTheMouseAndStopsExactlyAtBothEnds) {
  // Handle 8 wide on a rule from 80 that it travels 150 pixels along.
  const struct {
    int handleLeft, mouseX;
    ZoomDragStep expected;
  } cases[] = {
      {130, 4, {false, 0, 0}},                                  // centred on the mouse already
      {130, 5, {true, 131, 101}},                               // 51 / 150 x 150 + 50
      {130, 34, {true, 160, 130}}, {130, -60, {true, 76, 50}},  // past the left end
      {130, -46, {true, 76, 50}},                               // exactly at the left end
      {220, 30, {true, 234, 200}},                              // past the right end
      {130, -45, {true, 81, 51}},
  };
  for (const auto& c : cases) {
    const ZoomDragStep step = DragZoomHandle(c.handleLeft, 8, c.mouseX, 80, 150);
    EXPECT_EQ(step.Moved, c.expected.Moved) << c.handleLeft << " " << c.mouseX;
    // Without a move the other two fields carry no result, so the zeros in the table are not
    // compared.
    if (!step.Moved) continue;
    EXPECT_EQ(step.HandleLeft, c.expected.HandleLeft) << c.handleLeft << " " << c.mouseX;
    EXPECT_EQ(step.Level, c.expected.Level) << c.handleLeft << " " << c.mouseX;
  }
}

// Each side of the selection is the smaller of canvas and picture: 100 x 400 with 160 x 90 gives
// 100 x 90.
TEST_F(ZoomCommandsTest, SelectAllTakesAsMuchOfThePictureAsTheCanvasHolds) {
  const struct {
    QSize canvas;
    QSize picture;
    QSize selection;
  } cases[] = {
      {{400, 300}, {500, 350}, {400, 300}},  // larger picture: the canvas size
      {{240, 139}, {64, 64}, {64, 64}},      // smaller picture: the picture size
      {{100, 400}, {160, 90}, {100, 90}},    // each axis on its own
      {{320, 120}, {320, 120}, {320, 120}},
  };
  std::vector<std::pair<int, Redraw>> redraws;
  QObject::connect(&app, &StyleDocument::PictureChanged,
                   [&redraws](int n, Redraw redraw) { redraws.emplace_back(n, redraw); });
  for (const auto& c : cases) {
    PictureSlot& slot = app.Slot(1);
    // Clears what the previous row left in the slot. The canvas has to be set after this, or it
    // would be wiped too.
    slot = PictureSlot{};
    SetCanvas(1, c.canvas.width(), c.canvas.height());
    app.Buffer(1) = PictureBuffer(c.picture.width(), c.picture.height());
    // Starts from a shifted selection of 240 twips, a size no row expects, so the command has to
    // change both corner and size to pass.
    slot.SourceLeft = slot.TargetLeft = 30;
    slot.SourceTop = slot.TargetTop = 45;
    slot.SourceWidth = slot.TargetWidth = slot.SourceHeight = slot.TargetHeight = 240;
    slot.ScrollSet = 1;
    // Emptied just before the command, so that only its own signals are compared below.
    redraws.clear();

    SelectAllCommand(app);
    const float width = static_cast<float>(c.selection.width()) * kTwipsPerPixelX;
    const float height = static_cast<float>(c.selection.height()) * kTwipsPerPixelY;
    EXPECT_EQ(slot.SourceWidth, width) << c.canvas.width();
    EXPECT_EQ(slot.TargetWidth, width) << c.canvas.width();
    EXPECT_EQ(slot.SourceHeight, height) << c.canvas.width();
    EXPECT_EQ(slot.TargetHeight, height) << c.canvas.width();
    EXPECT_EQ(slot.SourceLeft, 0.0f);
    EXPECT_EQ(slot.SourceTop, 0.0f);
    EXPECT_EQ(slot.TargetLeft, 0.0f);
    EXPECT_EQ(slot.TargetTop, 0.0f);
    EXPECT_EQ(slot.ScrollSet, 0.0f);
    // The view lays the slot out again from the top left.
    EXPECT_EQ(redraws, (std::vector<std::pair<int, Redraw>>{{1, Redraw::LayoutFromTopLeft}}));
  }
}

}  // namespace
}  // namespace qor
