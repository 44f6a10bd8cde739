// qor-make-icons: draws the program's SVG icon at the hicolor theme's PNG sizes, so the build
// makes every size from the one drawing.
//
//   qor-make-icons SOURCE.svg OUT_FOLDER NAME SIZE...
//
// writes OUT_FOLDER/<SIZE>x<SIZE>/apps/NAME.png for each size.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

// A wrong command line or size gives 2, a drawing that cannot be read or an icon that cannot be
// written gives 1.
enum ExitCode : int { kOk = 0, kFailed = 1, kUsage = 2 };

void Complain(const QString& text) {
  std::fprintf(stderr, "qor-make-icons: %s\n", qPrintable(text));
}

// Stretches the drawing over the whole square, so one that is not square itself comes out
// distorted.
bool WriteIcon(QSvgRenderer& renderer, int size, const QString& path) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, and the drawing may not cover them all.
  image.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is saved.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
  }
  if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !image.save(path, "PNG")) {
    Complain(QStringLiteral("cannot write %1").arg(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  // The program, SOURCE, OUT_FOLDER, NAME and at least one size.
  if (arguments.size() < 5) {
    Complain(QStringLiteral("usage: qor-make-icons SOURCE.svg OUT_FOLDER NAME SIZE..."));
    return kUsage;
  }
  QSvgRenderer renderer(arguments[1]);
  if (!renderer.isValid()) {
    Complain(QStringLiteral("cannot read the drawing %1").arg(arguments[1]));
    return kFailed;
  }
  const QDir out(arguments[2]);
  // Sizes are checked one by one as they are drawn: "16 48 x" writes two icons, then returns
  // kUsage.
  for (const QString& text : arguments.mid(4)) {
    bool ok = false;
    const int size = text.toInt(&ok);
    if (!ok || size < 1) {
      Complain(QStringLiteral("not a size: %1").arg(text));
      return kUsage;
    }
    // The first arg fills both %1 places: 48 gives 48x48/apps/NAME.png.
    const QString path =
        out.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(arguments[3]));
    if (!WriteIcon(renderer, size, path)) return kFailed;
  }
  return kOk;
}
