#include "app/ProgramFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/GamePath.h"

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
  QDir(partial).removeRecursively();
  bool copied = QDir().mkpath(partial);
  QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (copied && it.hasNext()) {
    const QString path = it.next();
    const QString to = QDir(partial).filePath(QDir(source).relativeFilePath(path));
    if (it.fileInfo().isDir()) {
      copied = QDir().mkpath(to);
    } else {
      copied = QFile::copy(path, to) &&
               QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
    }
  }
  if (copied && QDir().rename(partial, target)) return true;
  QDir(partial).removeRecursively();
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
