/*
 * Sets up a frameless black window that stays on top, places a bordered picture with a title,
 * version and credit line over it, and centres the whole on the primary screen. Everything happens
 * in the constructor, with measures in twips turned into pixels by Px. The child widgets belong to
 * the window or the picture and are deleted with them.
 */
#include "dialogs/frmSplash.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "app/GameState.h"

namespace qor {
namespace {

// Used for both axes in this file, so heights and tops go through the horizontal factor too.
int Px(int twips) { return RoundHalfEven(twips / kTwipsPerPixelX); }

QLabel* WhiteLabel(QWidget* parent, const QString& text, const QFont& font, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  // Fits the label to its text after the font and style are set, since both can affect the size.
  label->adjustSize();
  label->move(Px(left), Px(top));
  return label;
}

}  // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmSplash"));
  setFixedSize(Px(5745), Px(4620));
  setAutoFillBackground(true);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);

  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("pbxSplash"));
  picture->setGeometry(Px(120), Px(150), Px(5505), Px(4320));
  picture->setPixmap(QPixmap(QStringLiteral(":/images/splash.svg")).scaled(picture->size()));

  QFont title(QStringLiteral("Arial"), 18, QFont::Bold);
  // The label is placed inside the picture, so the picture's offset is subtracted from window
  // positions: 2535 - 150 gives a top of 2385.
  WhiteLabel(picture, QStringLiteral("Style Editor"), title, 2625 - 120, 2535 - 150);
  m_lblVersion = WhiteLabel(picture, QStringLiteral("Version %1").arg(QStringLiteral(QOR_VERSION_TEXT)),
                            QFont(QStringLiteral("Arial"), 8), 3195 - 120, 2955 - 150);
  m_lblVersion->setObjectName(QStringLiteral("lblVersion"));
  QFont credit(QStringLiteral("Arial"), 9);
  credit.setItalic(true);
  WhiteLabel(picture, QStringLiteral("A free editor for Qor menu styles"), credit, 3660 - 120 - 1800,
             4095 - 150);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Subtracting the window's own centre gives its top-left corner. Without a primary screen the
    // window is not moved.
    move(area.center() - rect().center());
  }
}

}  // namespace qor
