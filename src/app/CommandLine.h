#pragma once
// The command line: --help and --version, --check-install for packagers, and one style file,
// which is how a file manager hands a ".ysl" file to the editor. The style is offered for
// import once a game is open, as a style means nothing without one.

#include <QCommandLineParser>
#include <QString>
#include <QTextStream>

#include "app/AppState.h"
#include "app/ProgramFolders.h"

namespace qor {

// What the command line asks for besides --help and --version, which the parser answers.
struct CommandLineRequest {
  bool CheckInstall = false;
  QString StylePath;  // absolute; empty when none was given
};

// The description, the options and the style argument.
void DescribeCommandLine(QCommandLineParser& parser);

// Whether the arguments ask only for something printed, which needs no window.
bool PrintsOnly(const QCommandLineParser& parser);

// The request of a parser that parsed the arguments.
CommandLineRequest ReadCommandLine(const QCommandLineParser& parser);

enum class StyleFileCheck { Style, Unreadable, NotAStyle };

// A cheap look at a file before it is offered: it is a file that can be read, and its header
// is a style file's (equal check values, a known edition and resolution, picture sizes and
// stored lengths that agree with each other and the file's length). The import checks the
// whole file again.
StyleFileCheck CheckStyleFile(const QString& path);

// The style named on the command line, once the main window shows: a file that is no style
// is told and forgotten, a style is kept for the next game that opens.
void TakeStyleArgument(AppState& app, const QString& path);

// After a game opened: asks once whether to import the kept style, and imports it on Yes.
void OfferStyleArgument(AppState& app);

// The start-up's first steps for a run without the window: the program's folders, the
// settings file, and the language the settings choose.
void StartWithoutWindow(AppState& app, const ProgramFolders& folders);

// --check-install: takes the folders as a start does, loads the stored language through the
// same code, checks that its help file is there and prints the folders read and written.
// Returns 0 when all is there; otherwise 1 after the messages went to errors.
int CheckInstall(AppState& app, const ProgramFolders& folders, QTextStream& out,
                 QTextStream& errors);

}  // namespace qor
