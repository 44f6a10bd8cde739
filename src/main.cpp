// Start-up: the splash window while the language loads, then the main window until it closes.

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include "app/AppState.h"
#include "app/Language.h"
#include "app/Settings.h"
#include "dialogs/SplashScreen.h"
#include "editor/MainWindow.h"

namespace {

// Keeps the splash window painted while the start-up waits.
void Wait(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(10);
  }
}

int Main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("QorStyleEditor"));
  QApplication::setApplicationVersion(QStringLiteral(QOR_VERSION_TEXT));

  qor::AppState app;
  app.ProgramFolder = QApplication::applicationDirPath();
  app.SettingsFile = qor::SettingsFilePath(app);

  auto splash = std::make_unique<qor::SplashScreen>();
  splash->show();
  splash->repaint();
  QApplication::processEvents();

  qor::InitLanguage(app);
  Wait(1100);

  qor::MainWindow window(app);
  splash->hide();
  splash.reset();
  window.show();
  return application.exec();
}

}  // namespace

int main(int argc, char** argv) { return Main(argc, argv); }
