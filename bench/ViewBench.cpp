// The selection box following the mouse on a 1024 x 768 canvas at 200 %, and a zoom change of
// that canvas, each drawn by the real window; beside the floor of copying the view's screen
// pixels once.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "app/Language.h"
#include "app/WindowState.h"
#include "app/ZoomCommands.h"
#include "editor/MainWindow.h"
#include "editor/SelectionBox.h"

namespace qor {
namespace {

constexpr float kTwips = 15.0f;

// A shown window with a Background slot whose 1280 x 960 picture is placed on a 1024 x 768
// canvas, box slightly smaller than the canvas so it can move, at 200 %.
struct ViewFixture {
  ViewFixture() {
    app.ProgramFolder = dir.path();
    app.SettingsFile = dir.path() + QStringLiteral("/QorStyleEditor.ini");
    SetDefaultLanguage(app);
    window = std::make_unique<MainWindow>(app);
    window->show();
    QApplication::processEvents();
    // After the placement has fitted the frame to the (small) offscreen screen.
    window->resize(1280, 900);
    QApplication::processEvents();

    app.Game.Edition = kEditionZar;
    for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
      PictureBuffer picture(n == 1 ? 1280 : 64, n == 1 ? 960 : 64);
      for (int i = 0; i < 256; ++i) {
        picture.Colours()[static_cast<std::size_t>(i)] =
            RgbQuad{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3),
                    static_cast<std::uint8_t>(255 - i), 0};
      }
      for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
          picture.At(x, y) = static_cast<std::uint8_t>((x * 7 + y * 13) ^ (x >> 3));
        }
      }
      app.Buffer(n) = std::move(picture);
      PictureSlot& slot = app.Slot(n);
      const float canvasWidth = n == 1 ? 1024 : 64;
      const float canvasHeight = n == 1 ? 768 : 64;
      slot.CanvasWidth = canvasWidth * kTwips;
      slot.CanvasHeight = canvasHeight * kTwips;
      slot.SourceLeft = slot.SourceTop = n == 1 ? 40 * kTwips : 0;
      slot.SourceWidth = slot.TargetWidth = (canvasWidth - (n == 1 ? 24 : 0)) * kTwips;
      slot.SourceHeight = slot.TargetHeight = (canvasHeight - (n == 1 ? 24 : 0)) * kTwips;
      slot.TargetLeft = slot.TargetTop = n == 1 ? 12 * kTwips : 0;
      slot.EntryIndex = n - 1;
    }
    app.Buffer(kPreviewSlot) = PictureBuffer(1024, 768);
    InitGameView(app);
    ApplyZoomLevel(app, 200);
    Paint();
    box = window->View()->Selection();
  }
  ~ViewFixture() { window.reset(); }

  // What the window system does next: the parts that changed are painted.
  static void Paint() { QApplication::processEvents(); }

  void SendMove(QPoint at, Qt::KeyboardModifiers keys) {
    QMouseEvent move(QEvent::MouseMove, at, box->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     keys);
    QApplication::sendEvent(box, &move);
  }
  void Press(QPoint at, Qt::KeyboardModifiers keys) {
    QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, keys);
    QApplication::sendEvent(box, &press);
  }

  QTemporaryDir dir;
  AppState app;
  std::unique_ptr<MainWindow> window;
  SelectionBox* box = nullptr;
};

void SetPixels(benchmark::State& state, QSize view) {
  state.counters["screen_pixels"] = view.width() * view.height();
}

// One step of a drag of the box: moved by a pixel, stored, panels updated and painted.
void BM_DragStepMove(benchmark::State& state) {
  ViewFixture fixture;
  const QPoint anchor(100, 100);
  fixture.Press(anchor, Qt::NoModifier);
  fixture.SendMove(anchor + QPoint(1, 0), Qt::NoModifier);
  if (fixture.box->x() != 25) state.SkipWithError("the box did not move");
  fixture.SendMove(anchor - QPoint(1, 0), Qt::NoModifier);
  int step = 0;
  for (auto _ : state) {
    fixture.SendMove(anchor + QPoint(step % 2 == 0 ? 1 : -1, 0), Qt::NoModifier);
    ++step;
    ViewFixture::Paint();
  }
  SetPixels(state, fixture.window->View()->Surface()->size());
  if (fixture.box->x() != 24 && fixture.box->x() != 25) state.SkipWithError("the box did not move");
}
BENCHMARK(BM_DragStepMove)->Unit(benchmark::kMillisecond);

// One step of a Shift-drag: the picture under the box panned by a picture pixel and redrawn.
void BM_DragStepPan(benchmark::State& state) {
  ViewFixture fixture;
  QPoint at(100, 100);
  fixture.Press(at, Qt::ShiftModifier);
  fixture.SendMove(at + QPoint(2, 0), Qt::ShiftModifier);
  if (fixture.app.Slot(1).SourceLeft != 39 * kTwips) state.SkipWithError("nothing panned");
  fixture.SendMove(at, Qt::ShiftModifier);
  int step = 0;
  for (auto _ : state) {
    at += QPoint(step % 2 == 0 ? 2 : -2, 0);
    fixture.SendMove(at, Qt::ShiftModifier);
    ++step;
    ViewFixture::Paint();
  }
  SetPixels(state, fixture.window->View()->Surface()->size());
  const float left = fixture.app.Slot(1).SourceLeft;
  if (left != 40 * kTwips && left != 39 * kTwips) state.SkipWithError("nothing panned");
}
BENCHMARK(BM_DragStepPan)->Unit(benchmark::kMillisecond);

// A zoom change between 175 % and 200 %: the canvas laid out anew and painted.
void BM_ZoomChange(benchmark::State& state) {
  ViewFixture fixture;
  int step = 0;
  for (auto _ : state) {
    ApplyZoomLevel(fixture.app, step % 2 == 0 ? 175 : 200);
    ++step;
    ViewFixture::Paint();
  }
  SetPixels(state, fixture.window->View()->Surface()->size());
}
BENCHMARK(BM_ZoomChange)->Unit(benchmark::kMillisecond);

// The floor: the view's screen pixels copied once.
void BM_ScreenCopyFloor(benchmark::State& state) {
  ViewFixture fixture;
  const QSize view = fixture.window->View()->Surface()->size();
  QImage from(view, QImage::Format_RGB32);
  from.fill(Qt::darkCyan);
  QImage to(view, QImage::Format_RGB32);
  for (auto _ : state) {
    std::memcpy(to.bits(), from.constBits(), static_cast<std::size_t>(from.sizeInBytes()));
    benchmark::DoNotOptimize(to.bits());
    benchmark::ClobberMemory();
  }
  SetPixels(state, view);
}
BENCHMARK(BM_ScreenCopyFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qor
