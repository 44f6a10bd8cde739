#pragma once
// Windows games on Linux live in Wine prefixes, mostly below hidden folders: Wine's own
// "~/.wine", Steam's compatibility data, and the folders of Lutris, Heroic, Bottles and
// PlayOnLinux. Finding them, and reading Windows paths inside them, only looks at folders;
// no program is run.

#include <QString>
#include <vector>

namespace qor {

struct WinePrefix {
  QString Name;    // e.g. "Wine", "Steam Qor" or "Bottles Gaming"
  QString DriveC;  // the prefix's "drive_c" folder, without a trailing "/"
};

// Every prefix below home and in the Steam libraries that home's Steam installations list,
// each once however many paths lead to it: Wine's own first, then Steam's, then the others,
// each kind by name.
std::vector<WinePrefix> FindWinePrefixes(const QString& home);

// The folder a Windows path such as "C:\Games\Qor" names in the prefix that holds folder, by
// the prefix's drive links ("C:" being its "drive_c" and "Z:" the root when it has none);
// names are matched without regard to case. Empty when folder is in no prefix or the drive
// is unknown.
QString WindowsPathInPrefix(const QString& windowsPath, const QString& folder);

}  // namespace qor
