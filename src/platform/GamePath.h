#pragma once
// Path lookup for game folders copied from Windows, where every name may come in any letter
// case. Paths use "/" as separator; a backslash in a relative name is taken as one too.

#include <QString>

namespace qor {

// The existing path that matches path component by component without regard to case; an
// exact match wins. Components that match nothing are kept as given, so the result also
// names the file to create when none exists yet.
QString ResolvePath(const QString& path);

// folder joined with a relative name such as "data/gfx/res/guimain.rx", resolved.
QString ResolveIn(const QString& folder, const QString& relative);

bool FileExists(const QString& path);
bool FolderExists(const QString& path);

// Whether a file matching the pattern exists; "*" and "?" may appear in the last component,
// which is compared without regard to case like the folders above it.
bool FileMatchExists(const QString& folder, const QString& relativePattern);

// "/" at the end of a folder text, as the game folder keeps it.
QString WithTrailingSlash(const QString& folder);

}  // namespace qor
