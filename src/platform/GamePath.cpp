/*
 * Maps a path in any letter case to the spelling found on disk. ResolvePath does the work and the
 * lookups below go through it, each call reading the disk afresh, since nothing is cached. A
 * result may therefore name something that does not exist.
 */
#include "platform/GamePath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace qor {
namespace {

QString Normalised(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }

// The entry of folder whose name equals name without regard to case, or an empty text.
QString MatchEntry(const QString& folder, const QString& name) {
  const QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
  const QStringList entries =
      dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  // If two entries differ only in case, the first one listed wins.
  for (const QString& entry : entries) {
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
  }
  return {};
}

}  // namespace

QString ResolvePath(const QString& path) {
  const QString normal = Normalised(path);
  if (normal.isEmpty() || QFileInfo::exists(normal)) return normal;

  const bool absolute = normal.startsWith(QLatin1Char('/'));
  const bool trailing = normal.endsWith(QLatin1Char('/'));
  const QStringList parts = normal.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString resolved = absolute ? QStringLiteral("/") : QString();
  bool matching = true;
  // With only "/g/data" on disk, "/g/Data/X.rx" becomes "/g/data/X.rx": "Data" takes the listed
  // spelling, "X.rx" stays as given.
  for (int i = 0; i < parts.size(); ++i) {
    QString part = parts[i];
    if (matching && part != QLatin1String(".") && part != QLatin1String("..")) {
      const QString candidate = resolved + part;
      if (!QFileInfo::exists(candidate)) {
        const QString match = MatchEntry(resolved.isEmpty() ? QStringLiteral(".") : resolved,
                                         part);
        if (match.isEmpty()) {
          // Nothing can exist below a missing component, so the rest is appended without listing
          // folders.
          matching = false;
        } else {
          part = match;
        }
      }
    }
    resolved += part;
    if (i + 1 < parts.size()) resolved += QLatin1Char('/');
  }
  // The split dropped the empty last part, and with it the closing slash.
  if (trailing && !resolved.endsWith(QLatin1Char('/'))) resolved += QLatin1Char('/');
  return resolved;
}

QString ResolveIn(const QString& folder, const QString& relative) {
  return ResolvePath(WithTrailingSlash(Normalised(folder)) + Normalised(relative));
}

bool FileExists(const QString& path) {
  const QFileInfo info(ResolvePath(path));
  return info.exists() && !info.isDir();
}

bool FolderExists(const QString& path) { return QFileInfo(ResolvePath(path)).isDir(); }

bool FileMatchExists(const QString& folder, const QString& relativePattern) {
  const QString pattern = Normalised(relativePattern);
  const int slash = pattern.lastIndexOf(QLatin1Char('/'));
  // Only the folders are resolved; the last component may hold wildcards, which ResolvePath would
  // take literally. Without a slash, -1 + 1 makes the whole pattern the name.
  const QString parent =
      ResolveIn(folder, slash < 0 ? QString() : pattern.left(slash + 1));
  const QString name = pattern.mid(slash + 1);
  QDir dir(parent);
  if (!dir.exists()) return false;
  // Name filters compare without regard to case unless told otherwise.
  dir.setNameFilters({name});
  dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
  return !dir.entryList().isEmpty();
}

QString WithTrailingSlash(const QString& folder) {
  // An empty folder stays empty, since adding "/" would turn a relative path into one from the
  // root.
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
  return folder + QLatin1Char('/');
}

}  // namespace qor
