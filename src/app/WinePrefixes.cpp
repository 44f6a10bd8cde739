#include "app/WinePrefixes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "platform/GamePath.h"

namespace qor {
namespace {

// Where Steam keeps its own library: the native, Flatpak and Snap installations. The first
// two of the native paths are usually links to one folder; the prefixes are counted once.
const char* const kSteamRoots[] = {
    ".local/share/Steam",
    ".steam/steam",
    ".steam/root",
    ".var/app/com.valvesoftware.Steam/.local/share/Steam",
    ".var/app/com.valvesoftware.Steam/data/Steam",
    "snap/steam/common/.local/share/Steam",
};

// Folders whose every subfolder may be a prefix, with the name the places list gives it.
struct PrefixParent {
  const char* label;  // put before the subfolder's name; none for Lutris's game folders
  const char* folder;
};
const PrefixParent kPrefixParents[] = {
    {"Heroic", "Games/Heroic/Prefixes/default"},
    {"Heroic", "Games/Heroic/Prefixes"},
    {"", "Games"},
    {"Bottles", ".local/share/bottles/bottles"},
    {"Bottles", ".var/app/com.usebottles.bottles/data/bottles/bottles"},
    {"PlayOnLinux", ".PlayOnLinux/wineprefix"},
};

QString Tidy(const QString& folder) {
  QString tidy = QDir::cleanPath(folder);
  while (tidy.size() > 1 && tidy.endsWith(QLatin1Char('/'))) tidy.chop(1);
  return tidy;
}

QStringList SubfolderNames(const QString& folder) {
  return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                QDir::Name | QDir::IgnoreCase);
}

// Wine keeps "drive_c" at the prefix's top; Proton one folder down, in "pfx".
QString DriveCOf(const QString& prefix) {
  for (const char* inner : {"/drive_c", "/pfx/drive_c"}) {
    const QString driveC = prefix + QLatin1String(inner);
    if (QFileInfo(driveC).isDir()) return driveC;
  }
  return {};
}

// The values of one key in a Steam text file (a ".vdf" or ".acf"), in file order.
QStringList SteamValues(const QString& path, const QString& key) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromUtf8(file.readAll());
  const QRegularExpression pair(
      QStringLiteral("\"%1\"\\s+\"((?:[^\"\\\\]|\\\\.)*)\"").arg(QRegularExpression::escape(key)),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression escaped(QStringLiteral("\\\\(.)"));
  QStringList values;
  for (const QRegularExpressionMatch& match : pair.globalMatch(text)) {
    values << match.captured(1).replace(escaped, QStringLiteral("\\1"));
  }
  return values;
}

class PrefixFinder {
 public:
  void Add(const QString& name, const QString& prefix) {
    const QString driveC = DriveCOf(prefix);
    if (driveC.isEmpty()) return;
    const QString same = QFileInfo(driveC).canonicalFilePath();
    if (m_seen.contains(same)) return;
    m_seen.insert(same);
    m_found.push_back({name, Tidy(driveC)});
  }

  void AddEach(const QString& label, const QString& parent) {
    for (const QString& name : SubfolderNames(parent)) {
      Add(label.isEmpty() ? name : label + QLatin1Char(' ') + name,
          parent + QLatin1Char('/') + name);
    }
  }

  // A Steam library's prefixes are named after their game when its manifest is there; games
  // added to Steam by hand have none and keep their number.
  void AddSteamLibrary(const QString& library) {
    const QString steamApps = library + QStringLiteral("/steamapps");
    const QString compatData = steamApps + QStringLiteral("/compatdata");
    for (const QString& id : SubfolderNames(compatData)) {
      const QStringList names = SteamValues(
          steamApps + QStringLiteral("/appmanifest_%1.acf").arg(id), QStringLiteral("name"));
      const QString game = names.isEmpty() || names.front().isEmpty() ? id : names.front();
      Add(QStringLiteral("Steam ") + game, compatData + QLatin1Char('/') + id);
    }
  }

  std::vector<WinePrefix> Found() const { return m_found; }

 private:
  QSet<QString> m_seen;
  std::vector<WinePrefix> m_found;
};

// The prefix folder holding folder: the nearest folder at or above it with a "drive_c".
QString PrefixHolding(const QString& folder) {
  QString candidate = Tidy(folder);
  while (!candidate.isEmpty()) {
    if (QFileInfo(candidate + QStringLiteral("/drive_c")).isDir()) return candidate;
    if (candidate == QStringLiteral("/")) break;
    candidate = Tidy(QFileInfo(candidate).path());
  }
  return {};
}

}  // namespace

std::vector<WinePrefix> FindWinePrefixes(const QString& home) {
  PrefixFinder finder;
  const QString base = Tidy(home) + QLatin1Char('/');
  finder.Add(QStringLiteral("Wine"), base + QStringLiteral(".wine"));
  finder.AddEach(QStringLiteral("Wine"), base + QStringLiteral(".local/share/wineprefixes"));

  for (const char* root : kSteamRoots) {
    const QString steam = base + QLatin1String(root);
    if (!QFileInfo(steam).isDir()) continue;
    QStringList libraries = {steam};
    for (const char* list : {"/steamapps/libraryfolders.vdf", "/config/libraryfolders.vdf"}) {
      libraries << SteamValues(steam + QLatin1String(list), QStringLiteral("path"));
    }
    for (const QString& library : libraries) finder.AddSteamLibrary(library);
  }

  for (const PrefixParent& parent : kPrefixParents) {
    finder.AddEach(QLatin1String(parent.label), base + QLatin1String(parent.folder));
  }
  return finder.Found();
}

QString WindowsPathInPrefix(const QString& windowsPath, const QString& folder) {
  static const QRegularExpression drivePath(QStringLiteral("^([A-Za-z]):(?:[\\\\/](.*))?$"));
  const QRegularExpressionMatch match = drivePath.match(windowsPath);
  if (!match.hasMatch()) return {};
  const QString prefix = PrefixHolding(folder);
  if (prefix.isEmpty()) return {};

  const QString letter = match.captured(1).toLower();
  const QFileInfo link(prefix + QStringLiteral("/dosdevices/") + letter + QLatin1Char(':'));
  QString drive;
  if (link.isDir()) {
    drive = link.isSymLink() ? link.symLinkTarget() : link.absoluteFilePath();
  } else if (letter == QLatin1String("c")) {
    drive = prefix + QStringLiteral("/drive_c");
  } else if (letter == QLatin1String("z")) {
    drive = QStringLiteral("/");
  }
  if (drive.isEmpty()) return {};
  const QString rest = match.captured(2).replace(QLatin1Char('\\'), QLatin1Char('/'));
  return Tidy(ResolvePath(QDir::cleanPath(drive + QLatin1Char('/') + rest)));
}

}  // namespace qor
