/*
 * Handles what the editor is told on its command line: the help text and options, a style file to
 * import, and a check of the installation. The parser is described before it parses and queried
 * afterwards. A style path is judged by its header, kept in the program state, and offered once
 * when a game is open. The installation check instead sets up the state without a window, prints
 * the folders in use and returns an exit status.
 */
#include "app/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>
#include <algorithm>
#include <cstdint>
#include <utility>

#include "app/ConsoleUi.h"
#include "app/Language.h"
#include "app/Messages.h"
#include "app/Settings.h"
#include "app/StyleCommands.h"
#include "app/Subcommands.h"
#include "platform/GamePath.h"
#include "platform/QorError.h"
#include "style/StyleFile.h"

namespace qor {
namespace {

// Shared by the option's definition, PrintsOnly and ReadCommandLine, which must agree on the name.
const QString kCheckInstallOption = QStringLiteral("check-install");

// The header's lengths and sizes against each other and the file's length, as the reader
// takes them: without pictures the file ends with the header and both stored lengths are 0;
// with pictures the stored lengths are one less than the real ones and the packed stream
// and palette fill the rest of the file exactly.
// A style file's header and lengths, of one game edition and resolution or the other.
bool IsStyleHeader(const QByteArray& header, qint64 fileSize) {
  // The reader reports a malformed header by throwing, which becomes a plain no here. Beyond that,
  // the two copies of the check value must match, and edition and resolution may not exceed 1.
  try {
    const StyleFile style = ReadStyleFileHeader(header, fileSize);
    return style.CheckValue == style.CheckValueCopy && style.Edition <= 1 && style.Resolution <= 1;
  } catch (const QorError&) {
    return false;
  }
}

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

void DescribeCommandLine(QCommandLineParser& parser) {
  QString description =
      QStringLiteral("Qor Style Editor: edits the main-menu graphics of the strategy game Qor.\n\n"
                     "Without a command it starts the editor's window. These commands run "
                     "without a window or a display, each with its own --help.\n");
  // The list comes from the subcommand table, so a command added there shows up in the help by
  // itself. The negative width left-aligns the name: one of 4 letters gets 9 spaces after it,
  // which lines up the summaries.
  for (const SubcommandInfo& command : Subcommands()) {
    description += QStringLiteral("  %1 %2\n").arg(command.Name, -13).arg(command.Summary);
  }
  description += QStringLiteral(
      "\nExit status of the commands: 0 done, 1 refused or failed (the reason is printed), 2 the "
      "arguments were not understood.");
  parser.setApplicationDescription(description);
  // Qt's own window options are single-dash words; read as letters, "-reverse" would be -v.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOption(QCommandLineOption(
      kCheckInstallOption,
      QStringLiteral("Checks that the program finds its language and help files, prints the "
                     "folders it reads from and writes to, and exits: 0 when all is there.")));
  parser.addPositionalArgument(
      QStringLiteral("style"),
      QStringLiteral("A style file (.ysl), offered for import once a game is open."),
      QStringLiteral("[style]"));
}

bool PrintsOnly(const QCommandLineParser& parser) {
  static const QStringList printing = {QStringLiteral("h"),        QStringLiteral("help"),
                                       QStringLiteral("help-all"), QStringLiteral("v"),
                                       QStringLiteral("version"),  kCheckInstallOption};
  // optionNames() gives the names as they were typed, "v" for -v and "version" for --version, so
  // both spellings are listed above. The parser must have parsed by now.
  const QStringList given = parser.optionNames();
  return std::any_of(given.begin(), given.end(),
                     [](const QString& name) { return printing.contains(name); });
}

CommandLineRequest ReadCommandLine(const QCommandLineParser& parser) {
  CommandLineRequest request;
  request.CheckInstall = parser.isSet(kCheckInstallOption);
  const QStringList positional = parser.positionalArguments();
  if (!positional.isEmpty()) {
    // Some launchers hand over a file:// address instead of a path.
    const QUrl url(positional.first());
    const QString path = url.isLocalFile() ? url.toLocalFile() : positional.first();
    // Made absolute so that a later change of the working directory cannot make the path point
    // elsewhere.
    request.StylePath = QFileInfo(path).absoluteFilePath();
  }
  return request;
}

StyleFileCheck CheckStyleFile(const QString& path) {
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
    return StyleFileCheck::Unreadable;
  }
  // Only the header is read, however large the file; its full size is passed along for the length
  // checks. A file shorter than the header gives fewer bytes, and the header reader has to judge
  // those.
  const QByteArray header = file.read(StyleFile::kHeaderSize);
  return IsStyleHeader(header, file.size()) ? StyleFileCheck::Style : StyleFileCheck::NotAStyle;
}

void TakeStyleArgument(AppState& app, const QString& path) {
  // Cleared first, so a refused file leaves no earlier path waiting.
  app.StyleToOffer.clear();
  switch (CheckStyleFile(path)) {
    case StyleFileCheck::Style:
      app.StyleToOffer = path;
      return;
    case StyleFileCheck::Unreadable:
      ShowMessage(app, app.Language[TextId::StyleFileUnreadable].arg(Shown(path)),
                  MessageStyle::Exclamation);
      return;
    case StyleFileCheck::NotAStyle:
      ShowMessage(app, app.Language[TextId::NotAStyleFile].arg(Shown(path)),
                  MessageStyle::Exclamation);
      return;
  }
}

void OfferStyleArgument(AppState& app) {
  // Without an open game the path stays stored, and a later call can still offer it.
  if (app.StyleToOffer.isEmpty() || !app.Game.GameOpen) return;
  // The path is taken out before the question is shown, so it is offered only once, whatever the
  // answer, and a call made while the question is open finds nothing to offer.
  const QString path = std::exchange(app.StyleToOffer, QString());
  const QString question =
      app.Language[TextId::ImportStyleArgument].arg(QFileInfo(path).fileName());
  if (ShowMessage(app, question, MessageStyle::QuestionYesNo) == MessageResult::Yes) {
    // The import runs inside the history's Record, under the Import Style name. The lambda holds
    // the local path by reference, so it must run before Record returns.
    app.History.Record(TextId::ImportStyle, [&] { ImportStyle(app, path); });
  }
}

void StartWithoutWindow(AppState& app, const ProgramFolders& folders) {
  // As the start-up takes them.
  app.ProgramFolder = folders.Data;
  app.Layout = folders.Layout;
  // A settings file chosen beforehand is kept. Otherwise the choice depends on the program folder,
  // which is why that is set first.
  if (app.SettingsFile.isEmpty()) app.SettingsFile = SettingsFilePath(app);
  InitLanguage(app);
}

int CheckInstall(AppState& app, const ProgramFolders& folders, QTextStream& out,
                 QTextStream& errors) {
  ConsoleUi console(app, errors, false);
  app.SetUserInterface(&console);
  // The program state keeps a bare pointer to the local console. The guard is declared after the
  // console and so runs before it is destroyed, on every way out.
  const auto detach = qScopeGuard([&app] { app.SetUserInterface(nullptr); });
  // The console must already be attached here, because its message count is how a failure while
  // loading the language is noticed below.
  StartWithoutWindow(app, folders);

  const bool installed = folders.Layout == ProgramLayout::Installed;
  const QString language = LanguageName(app, app.Language.CurrentIndex);
  out << "Layout: " << (installed ? "installed" : "portable") << '\n';
  out << "Reads from: " << Shown(app.ProgramFolder) << '\n';
  out << "Language: " << language << ", " << Shown(LanguageFilePath(app, language)) << '\n';
  out << "Help: " << Shown(app.Language.HelpFile) << '\n';
  out << "Settings: " << Shown(app.SettingsFile) << '\n';
  out << "Styles from: " << Shown(StylesFolder(app, false)) << '\n';
  out << "Styles to: " << Shown(StylesFolder(app, true)) << '\n';
  if (installed) out << "User data: " << Shown(UserDataFolder()) << '\n';
  // Flushed before anything is added to the errors, so the report comes first when both streams go
  // to the same terminal.
  out.flush();

  // A language file that could not be read was told, and left no help file chosen.
  bool complete = console.Messages() == 0 && !app.Language.HelpFile.isEmpty();
  // Looked at only when a help file was chosen and no message was shown; otherwise the result is
  // already incomplete, and naming the help file as missing could mislead.
  if (complete && !FileExists(app.Language.HelpFile)) {
    errors << "The help file " << Shown(app.Language.HelpFile) << " is missing.\n";
    complete = false;
  }
  if (!complete)
    errors << "The installation in " << Shown(app.ProgramFolder) << " is incomplete.\n";
  errors.flush();
  // The exit status promised in the help text: 0 when all is there, 1 when not.
  return complete ? 0 : 1;
}

}  // namespace qor
