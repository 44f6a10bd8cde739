/*
 * Builds a frameless black window that stays on top, with a picture inside a border and three
 * white texts over it, then centres it on the primary screen. All the work is done in the
 * constructor; afterwards only the version label is kept, for VersionText.
 */
#include "dialogs/SplashScreen.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "platform/Twips.h"

// The pictures are compiled into this library, and the splash is the first to show one:
// registering them here keeps the linker from dropping them.
static void RegisterPictures() { Q_INIT_RESOURCE(resources); }

namespace qor {
namespace {

QLabel* WhiteLabel(QWidget* parent, const QString& text, const QFont& font, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  label->adjustSize();
  label->move(PixelsX(left), PixelsY(top));
  return label;
}

}  // namespace

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("SplashScreen"));
  setFixedSize(PixelsX(5745), PixelsY(4620));
  setAutoFillBackground(true);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);

  // Must come before the ":/images" path is opened below. The function sits outside the namespace
  // because Q_INIT_RESOURCE cannot be used inside one.
  RegisterPictures();
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("splashPicture"));
  picture->setGeometry(PixelsX(120), PixelsY(150), PixelsX(5505), PixelsY(4320));
  // scaled() without an aspect mode stretches the picture to fill the label exactly.
  picture->setPixmap(QPixmap(QStringLiteral(":/images/splash.svg")).scaled(picture->size()));

  QFont title(QStringLiteral("Arial"), 18, QFont::Bold);
  // Positions are measured from the window, but the label's parent is the picture, so the
  // picture's own offset of 120 and 150 is taken off: 2625 becomes 2505.
  WhiteLabel(picture, QStringLiteral("Style Editor"), title, 2625 - 120, 2535 - 150);
  m_versionLabel =
      WhiteLabel(picture, QStringLiteral("Version %1").arg(QStringLiteral(QOR_VERSION_TEXT)),
                 QFont(QStringLiteral("Arial"), 8), 3195 - 120, 2955 - 150);
  m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
  QFont credit(QStringLiteral("Arial"), 9);
  credit.setItalic(true);
  WhiteLabel(picture, QStringLiteral("A free editor for Qor menu styles"), credit,
             3660 - 120 - 1800, 4095 - 150);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
}

}  // namespace qor
