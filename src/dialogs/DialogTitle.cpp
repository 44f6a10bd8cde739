#include "dialogs/DialogTitle.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>

namespace qor {
namespace {

// The window's icon and its close, maximise and minimise buttons, with the gaps between.
constexpr int kTitleBarExtras = 120;

}  // namespace

int TitleBarWidth(const QString& title) {
  QFont font = QApplication::font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(title) + kTitleBarExtras;
}

QSize WithRoomForTitle(QSize size, const QString& title) {
  return QSize(std::max(size.width(), TitleBarWidth(title)), size.height());
}

}  // namespace qor
