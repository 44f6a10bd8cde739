#include "app/ProgramFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/FileCopy.h"
#include "platform/GamePath.h"
#include "platform/QorError.h"

namespace qor {
namespace {

const QString kSampleGames = QStringLiteral("SampleGames");

bool HasLanguageFolder(const QString& folder) {
  return FolderExists(ResolveIn(folder, QStringLiteral("Language")));
}

// Copies the folder tree, every file writable by the user whatever it was in share/. Nothing
// is left at target unless the whole tree arrived: a half copied game would open as damaged.
bool CopyFolder(const QString& source, const QString& target) {
  const QString partial = target + QStringLiteral(".partial");
  try {
    RemoveFolderTree(partial);
    if (!QDir().mkpath(partial)) return false;
    QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const QString to = QDir(partial).filePath(QDir(source).relativeFilePath(path));
      if (it.fileInfo().isDir()) {
        if (!QDir().mkpath(to)) throw QorError(kErrPathAccess, to);
      } else {
        CopyFileReplacing(path, to);
        if (!QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner)) {
          throw QorError(kErrPermission, to);
        }
      }
    }
    RenamePath(partial, target);
    return true;
  } catch (const QorError&) {
    // The next opening of the folder dialog tries again.
  }
  try {
    RemoveFolderTree(partial);
  } catch (const QorError&) {
    // Removed with the next try.
  }
  return false;
}

}  // namespace

ProgramFolders FindProgramFolders(const QString& executableFolder, const QString& installedData) {
  const QString executable = QDir::cleanPath(executableFolder);
  if (!HasLanguageFolder(executable)) {
    const QString shared = QDir::cleanPath(executable + QLatin1Char('/') + installedData);
    if (HasLanguageFolder(shared)) return {shared, ProgramLayout::Installed};
  }
  return {executable, ProgramLayout::Portable};
}

ProgramFolders FindProgramFolders(const QString& executableFolder) {
  return FindProgramFolders(executableFolder, QStringLiteral(QOR_INSTALLED_DATA));
}

QString UserDataFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
      .filePath(QStringLiteral("QorStyleEditor"));
}

QString DefaultGameFolder(const AppState& app) {
  if (app.Layout == ProgramLayout::Portable) return app.ProgramFolder;
  const QString own = UserDataFolder();
  QDir().mkpath(own);
  const QString samples = ResolveIn(app.ProgramFolder, kSampleGames);
  const QString copies = QDir(own).filePath(kSampleGames);
  // A failed copy is tried again next time; the dialog opens in the user's folder either way.
  if (FolderExists(samples) && !QFileInfo::exists(copies)) CopyFolder(samples, copies);
  return own;
}

}  // namespace qor
