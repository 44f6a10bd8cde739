// The program: the command line, the application object and the start-up, then the main window
// until it closes.

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QTextStream>
#include <QTimer>
#include <optional>
#include <unistd.h>
#include <vector>

#include "app/AppState.h"
#include "app/CommandLine.h"
#include "app/ProgramFolders.h"
#include "app/Subcommands.h"
#include "editor/Startup.h"

namespace {

void NameTheProgram() {
  QCoreApplication::setApplicationName(QStringLiteral("QorStyleEditor"));
  QCoreApplication::setApplicationVersion(QStringLiteral(QOR_VERSION_TEXT));
}

// The program named as it is typed, not by the path it ran from, for the usage lines the help
// prints. It lives as long as the program, as Qt's arguments must.
char* TypedName(const char* argv0) {
  static QByteArray program = QFileInfo(QString::fromLocal8Bit(argv0)).fileName().toLocal8Bit();
  return program.data();
}

// --help, --version and --check-install only print, so they run on a console application and
// work without a display. Empty when the window is to start.
std::optional<int> RunPrintingOptions(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  qor::DescribeCommandLine(parser);
  // Qt's own window options are unknown here; the window's application takes them off.
  parser.parse(arguments);
  if (!qor::PrintsOnly(parser)) return std::nullopt;

  std::vector<char*> named(argv, argv + argc);
  named[0] = TypedName(argv[0]);
  named.push_back(nullptr);
  int namedCount = argc;
  QCoreApplication console(namedCount, named.data());
  NameTheProgram();
  parser.process(console);  // --help and --version print and end the program here
  qor::AppState app;
  QTextStream out(stdout);
  QTextStream errors(stderr);
  return qor::CheckInstall(app, qor::FindProgramFolders(QCoreApplication::applicationDirPath()),
                           out, errors);
}

// A subcommand runs the core without a window on Qt's offscreen platform, which needs no
// display; the application is a GUI one only because pictures' text is drawn with fonts.
std::optional<int> RunSubcommandIfAsked(int argc, char** argv) {
  if (argc < 2 || !qor::IsSubcommand(QString::fromLocal8Bit(argv[1]))) return std::nullopt;
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  static char platformOption[] = "-platform";
  static char offscreen[] = "offscreen";
  std::vector<char*> qtArguments = {TypedName(argv[0]), platformOption, offscreen};
  arguments[0] = QString::fromLocal8Bit(qtArguments[0]);
  int qtCount = static_cast<int>(qtArguments.size());
  qtArguments.push_back(nullptr);
  QGuiApplication application(qtCount, qtArguments.data());
  NameTheProgram();
  qor::AppState app;
  QTextStream out(stdout);
  QTextStream errors(stderr);
  return qor::RunSubcommand(app, qor::FindProgramFolders(QCoreApplication::applicationDirPath()),
                            arguments, out, errors, isatty(STDERR_FILENO) == 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> done = RunSubcommandIfAsked(argc, argv)) return *done;
  if (const std::optional<int> printed = RunPrintingOptions(argc, argv)) return *printed;

  QApplication application(argc, argv);
  NameTheProgram();
  QGuiApplication::setDesktopFileName(QStringLiteral(QOR_APP_ID));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/program-icon.svg")));
  QCommandLineParser parser;
  qor::DescribeCommandLine(parser);
  parser.process(application);
  const qor::CommandLineRequest request = qor::ReadCommandLine(parser);

  qor::AppState app;
  const qor::ProgramFolders folders = qor::FindProgramFolders(QApplication::applicationDirPath());
  app.Layout = folders.Layout;
  const auto window = qor::StartUp(app, folders.Data);
  if (!request.StylePath.isEmpty()) {
    // Told over the main window once it is painted.
    QTimer::singleShot(0, window.get(),
                       [&app, path = request.StylePath] { qor::TakeStyleArgument(app, path); });
  }
  return application.exec();
}
