#include "app/Placement.h"

#include "app/Settings.h"
#include "platform/Twips.h"

namespace qor {
namespace {

// Outer window sizes in twips.
constexpr int kMinimumWidth = 8280;
constexpr int kMinimumHeight = 6210;
constexpr int kDefaultWidth = 9000;
constexpr int kDefaultHeight = 6800;

int StoredNumber(const AppState& app, const char* key) {
  return RoundHalfEven(LeadingNumber(ReadSetting(app, QString::fromLatin1(key))));
}

}  // namespace

QSize MinimumWindowSize() { return QSize(PixelsX(kMinimumWidth), PixelsY(kMinimumHeight)); }

QSize DefaultWindowSize() { return QSize(PixelsX(kDefaultWidth), PixelsY(kDefaultHeight)); }

Placement ReadPlacement(const AppState& app, QSize screen) {
  const int state = StoredNumber(app, "ClientState");
  const int top = StoredNumber(app, "ClientTop");
  const int left = StoredNumber(app, "ClientLeft");
  const int width = StoredNumber(app, "ClientWidth");
  const int height = StoredNumber(app, "ClientHeight");

  Placement placement;
  if (state == 1 || state == 2) {
    // A minimised or maximised window keeps the default normal size for when it is restored.
    placement.Show = state == 1 ? WindowShow::Minimised : WindowShow::Maximised;
    placement.Outer = QRect(QPoint(), DefaultWindowSize());
  } else if (width != 0) {
    placement.Outer = QRect(PixelsX(left), PixelsY(top), PixelsX(width), PixelsY(height));
  } else {
    const QSize size = DefaultWindowSize();
    const QSize free = screen - size;
    placement.Outer = QRect(QPoint(free.width() / 2, free.height() / 2), size);
  }
  return placement;
}

void WritePlacement(const AppState& app, const Placement& placement) {
  const QRect& outer = placement.Outer;
  auto write = [&app](const char* key, double value) {
    WriteSetting(app, QString::fromLatin1(key), QString::number(RoundHalfEven(value)));
  };
  write("ClientState", static_cast<int>(placement.Show));
  write("ClientTop", outer.top() * kTwipsPerPixelY);
  write("ClientLeft", outer.left() * kTwipsPerPixelX);
  write("ClientWidth", outer.width() * kTwipsPerPixelX);
  write("ClientHeight", outer.height() * kTwipsPerPixelY);
}

}  // namespace qor
