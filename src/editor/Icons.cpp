/*
 * Turns button, mode and status numbers into pictures rendered from SVG resources. The numbered
 * functions find a base name with Pick, build a resource path from it and pass that to SvgIcon,
 * while the cursor and the logo go straight to RenderSvg. Only the name lists and the registration
 * flag are kept between calls, so each call renders its picture again.
 */
#include "editor/Icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>

// The pictures are compiled into the dialogs' library; referencing their registration here
// keeps the linker from dropping them from the program.
static void RegisterPictures() { Q_INIT_RESOURCE(resources); }

namespace qor {
namespace {

constexpr QSize kLogoSize(155, 249);

QImage RenderSvg(const QString& path, QSize size) {
  // The static's initialiser registers the resources once, at the first render and before the
  // renderer opens its path.
  static const bool registered = (RegisterPictures(), true);
  (void)registered;
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, and the SVG leaves those it doesn't cover as they are.
  image.fill(Qt::transparent);
  QSvgRenderer renderer(path);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

// Renders at one and two device pixels per point so the icon stays sharp on dense screens.
QIcon SvgIcon(const QString& path, int size) {
  QIcon icon;
  for (const int scale : {1, 2}) {
    QPixmap pixmap = QPixmap::fromImage(RenderSvg(path, QSize(size, size) * scale));
    // At size 16 the pixmaps are 16 and 32 pixels wide; the ratio makes both count as 16 points.
    pixmap.setDevicePixelRatio(scale);
    icon.addPixmap(pixmap);
  }
  return icon;
}

// Numbers count from 1. Zero, negative or too large numbers give an empty string, which the
// callers turn into a null picture.
QString Pick(const QStringList& names, int number) {
  if (number < 1 || number > names.size()) return {};
  return names[number - 1];
}

}  // namespace

QIcon ToolIcon(int button) {
  static const QStringList names = {QStringLiteral("save"),        QStringLiteral("blend"),
                                    QStringLiteral("load"),        QStringLiteral("selectall"),
                                    QStringLiteral("showpalette"), QStringLiteral("clear"),
                                    QStringLiteral("editpalette"), QStringLiteral("transparent"),
                                    QStringLiteral("undo"),        QStringLiteral("redo")};
  const QString name = Pick(names, button);
  if (name.isEmpty()) return {};
  return SvgIcon(QStringLiteral(":/icons/tool-%1.svg").arg(name), 16);
}

QIcon ModeIcon(int mode) {
  static const QStringList names = {QStringLiteral("background"),
                                    QStringLiteral("buttons"),
                                    QStringLiteral("logo"),
                                    QStringLiteral("leftdecoration"),
                                    QStringLiteral("rightdecoration"),
                                    QStringLiteral("mousepointer"),
                                    QStringLiteral("rizezezilogo"),
                                    QStringLiteral("buttontext"),
                                    QStringLiteral("preview")};
  const QString name = Pick(names, mode);
  if (name.isEmpty()) return {};
  return SvgIcon(QStringLiteral(":/icons/mode-%1.svg").arg(name), 24);
}

QPixmap StatusImage(int image) {
  static const QStringList names = {QStringLiteral("edition1"), QStringLiteral("edition2"),
                                    QStringLiteral("colours")};
  const QString name = Pick(names, image);
  if (name.isEmpty()) return {};
  return SvgIcon(QStringLiteral(":/icons/status-%1.svg").arg(name), 16).pixmap(QSize(16, 16));
}

QCursor MoveCursor() {
  const QPixmap picture =
      QPixmap::fromImage(RenderSvg(QStringLiteral(":/icons/cursor-move.svg"), QSize(32, 32)));
  // The hot spot of 16, 16 is the middle of the 32 pixel picture.
  return QCursor(picture, 16, 16);
}

QImage ProgramLogo() { return RenderSvg(QStringLiteral(":/images/logo.svg"), kLogoSize); }

}  // namespace qor
