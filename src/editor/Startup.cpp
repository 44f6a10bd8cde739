#include "editor/Startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>

#include "app/Language.h"
#include "app/Settings.h"
#include "app/UserInterface.h"
#include "dialogs/SplashScreen.h"
#include "editor/MessagePrompt.h"

namespace qor {
namespace {

// Shows messages over the splash; there is nothing else yet to be busy over or to redraw.
class StartupInterface final : public UserInterface {
 public:
  explicit StartupInterface(QWidget* owner) : m_owner(owner) {}

  MessageResult ShowMessage(const QString& text, MessageStyle style) override {
    return RunMessageBox(m_owner, kProgramTitle, text, style);
  }
  void ShowBusy(const QString&) override {}
  void HideBusy() override {}

 private:
  QWidget* m_owner;
};

// Keeps the splash window painted while the start-up waits.
void Wait(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(10);
  }
}

}  // namespace

std::unique_ptr<MainWindow> StartUp(AppState& app, const QString& programFolder,
                                    int splashMilliseconds) {
  app.ProgramFolder = programFolder;
  if (app.SettingsFile.isEmpty()) app.SettingsFile = SettingsFilePath(app);

  auto splash = std::make_unique<SplashScreen>();
  splash->show();
  splash->repaint();
  QApplication::processEvents();

  {
    // Owned by the splash, the box stays above a window that stays on top.
    StartupInterface startup(splash.get());
    app.SetUserInterface(&startup);
    const auto detach = qScopeGuard([&app] { app.SetUserInterface(nullptr); });
    InitLanguage(app);
  }
  Wait(splashMilliseconds);

  auto window = std::make_unique<MainWindow>(app);
  splash->hide();
  splash.reset();
  window->show();
  return window;
}

}  // namespace qor
