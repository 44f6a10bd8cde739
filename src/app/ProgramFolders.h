#pragma once
// Where the program finds its own files: beside the executable in the portable layout (the
// build tree, an unpacked copy), or in share/ of the prefix it was installed to. What the
// installed program writes goes to the user's folders, as its share/ is not the user's.

#include <QString>

#include "app/AppState.h"

namespace qor {

struct ProgramFolders {
  QString Data;  // Language/, Help/, Images/, Styles/ and SampleGames/ are read from here
  ProgramLayout Layout = ProgramLayout::Portable;
};

// Portable when Language/ sits beside the executable; installed when it sits in the folder
// installedData names relative to the executable's folder. With neither the executable's
// folder is taken, so the start-up tells of the missing language file as it always has.
ProgramFolders FindProgramFolders(const QString& executableFolder, const QString& installedData);

// The same with the data folder this build installs to ("../share/qor-style-editor" unless
// the install folders were changed).
ProgramFolders FindProgramFolders(const QString& executableFolder);

// Where the installed program writes its own files: "QorStyleEditor" in the user's data
// folder ($XDG_DATA_HOME, ~/.local/share).
QString UserDataFolder();

// Where the game folder dialog starts when no game was chosen before: the program's folder,
// which holds the sample games. Opening a game writes into its folder, and an installed
// program's share/ cannot be written, so there the sample games are copied into the user's
// data folder once and the dialog starts in that one.
QString DefaultGameFolder(const AppState& app);

}  // namespace qor
