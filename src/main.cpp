// The program: the application object and the start-up, then the main window until it closes.

#include <QApplication>

#include "app/AppState.h"
#include "editor/Startup.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("QorStyleEditor"));
  QApplication::setApplicationVersion(QStringLiteral(QOR_VERSION_TEXT));

  qor::AppState app;
  const auto window = qor::StartUp(app, QApplication::applicationDirPath());
  return application.exec();
}
