#pragma once
// The editor without a window, for modders' scripts and packagers: info, apply-style,
// export-style, preview, set-picture and restore, each running the same core as the window's
// commands. A refused or failed command says why on the error stream, in the language's own
// message texts, and leaves the game's files as they were.

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "app/AppState.h"
#include "app/ProgramFolders.h"

namespace qor {

// How a subcommand ends.
enum SubcommandExit : int {
  kExitDone = 0,
  kExitFailed = 1,  // refused or failed; the reason went to the error stream
  kExitUsage = 2,   // the arguments were not understood
};

// The subcommands, in the order the help lists them, each with one line about it.
struct SubcommandInfo {
  QString Name;
  QString Summary;
};
const std::vector<SubcommandInfo>& Subcommands();

// Whether the program's first argument names a subcommand.
bool IsSubcommand(const QString& argument);

// The picture slot a name on the command line stands for ("background", "buttons", "logo",
// "left-decoration", "right-decoration", "pointer", "net-logo"); 0 for none.
int SlotNamed(const QString& name);

// Runs the subcommand: arguments[0] is the program, arguments[1] the subcommand. Progress
// shows on errors when showProgress is set (the error stream is a terminal).
int RunSubcommand(AppState& app, const ProgramFolders& folders, const QStringList& arguments,
                  QTextStream& out, QTextStream& errors, bool showProgress);

}  // namespace qor
