#include "app/Placement.h"

#include "app/Settings.h"
#include "platform/Twips.h"

namespace qor {
namespace {

// Window sizes in twips: the minimum counts the frame, the default does not.
constexpr int kMinimumWidth = 8280;
constexpr int kMinimumHeight = 6210;
constexpr int kDefaultWidth = 9000;
constexpr int kDefaultHeight = 6800;

// No screen reaches this many pixels from the origin; a stored place or size beyond it is a
// damaged settings file, not a window.
constexpr int kFarthestPixels = 100000;

// A window frame thicker than this is a frame not yet known, not a real one.
constexpr int kThickestFrame = 100;

int StoredNumber(const AppState& app, const char* key) {
  return RoundHalfEven(LeadingNumber(ReadSetting(app, QString::fromLatin1(key))));
}

bool Within(int value, int low, int high) { return value >= low && value <= high; }

// Pixels a window can take; nothing stored has a width of 0.
bool Plausible(int left, int top, int width, int height) {
  return Within(left, -kFarthestPixels, kFarthestPixels) &&
         Within(top, -kFarthestPixels, kFarthestPixels) && Within(width, 1, kFarthestPixels) &&
         Within(height, 1, kFarthestPixels);
}

QRect CentredDefault(QSize screen) {
  const QSize size = DefaultWindowSize();
  const QSize free = screen - size;
  return QRect(QPoint(free.width() / 2, free.height() / 2), size);
}

}  // namespace

QSize MinimumWindowSize() { return QSize(PixelsX(kMinimumWidth), PixelsY(kMinimumHeight)); }

QSize DefaultWindowSize() { return QSize(PixelsX(kDefaultWidth), PixelsY(kDefaultHeight)); }

QSize MinimumInnerSize(QSize frame) {
  const QSize outer = MinimumWindowSize();
  const bool known = frame.width() >= 0 && frame.height() >= 0 && frame.width() <= kThickestFrame &&
                     frame.height() <= kThickestFrame;
  return known ? outer - frame : outer;
}

Placement ReadPlacement(const AppState& app, QSize screen) {
  const int state = StoredNumber(app, "ClientState");
  const int top = PixelsY(StoredNumber(app, "ClientTop"));
  const int left = PixelsX(StoredNumber(app, "ClientLeft"));
  const int width = PixelsX(StoredNumber(app, "ClientWidth"));
  const int height = PixelsY(StoredNumber(app, "ClientHeight"));

  Placement placement;
  if (state == 1 || state == 2) {
    // A minimised or maximised window keeps the default normal size for when it is restored.
    placement.Show = state == 1 ? WindowShow::Minimised : WindowShow::Maximised;
    placement.Geometry = QRect(QPoint(), DefaultWindowSize());
  } else if (Plausible(left, top, width, height)) {
    placement.Geometry = QRect(left, top, width, height);
  } else {
    placement.Geometry = CentredDefault(screen);
  }
  return placement;
}

void WritePlacement(AppState& app, const Placement& placement) {
  const QRect& geometry = placement.Geometry;
  auto write = [&app](const char* key, double value) {
    WriteSetting(app, QString::fromLatin1(key), QString::number(RoundHalfEven(value)));
  };
  write("ClientState", static_cast<int>(placement.Show));
  write("ClientTop", geometry.top() * kTwipsPerPixelY);
  write("ClientLeft", geometry.left() * kTwipsPerPixelX);
  write("ClientWidth", geometry.width() * kTwipsPerPixelX);
  write("ClientHeight", geometry.height() * kTwipsPerPixelY);
}

}  // namespace qor
