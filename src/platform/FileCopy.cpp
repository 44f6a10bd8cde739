#include "platform/FileCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "platform/BinaryFile.h"
#include "platform/FileFaults.h"
#include "platform/GamePath.h"
#include "platform/QorError.h"

namespace qor {
namespace {

constexpr qint64 kCopyChunk = 1 << 20;

QorError Refused(const QString& what, const QString& path) {
  return QorError(kErrPermission, QStringLiteral("Permission denied (%1: %2)").arg(what, path));
}

// Writes were checked as they went, so a failed commit is a failed rename unless the save
// file recorded a write error. It keeps no errno for a rename (and with an existing target not
// even a reason), so the folder's state tells the usual causes apart and gives them the
// numbers a failed rename always had.
QorError CommitError(const QSaveFile& file) {
  const int systemError = errno;
  const QFileDevice::FileError error = file.error();
  if (error == QFileDevice::WriteError || error == QFileDevice::ResourceError) {
    return FileError(file, QStringLiteral("write"));
  }
  if (systemError != 0 && systemError != EINTR) {
    return SystemError(systemError, QStringLiteral("rename"), file.fileName());
  }
  QString detail = QStringLiteral("rename: %1").arg(file.fileName());
  if (error == QFileDevice::RenameError) detail += QStringLiteral(" (%1)").arg(file.errorString());
  const QFileInfo folder(FolderOf(file.fileName()));
  if (!folder.isDir()) {
    return QorError(kErrPathNotFound, QStringLiteral("Path not found (%1)").arg(detail));
  }
  if (!folder.isWritable()) {
    return QorError(kErrPermission, QStringLiteral("Permission denied (%1)").arg(detail));
  }
  return QorError(kErrDeviceIo, QStringLiteral("Device I/O error (%1)").arg(detail));
}

}  // namespace

QString FolderOf(const QString& path) {
  const int slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QStringLiteral(".") : path.left(slash + 1);
}

bool CanWrite(const QString& path) {
  const QString resolved = ResolvePath(path);
  const QFileInfo info(resolved);
  return info.exists() && info.isWritable() && !WriteRefused(resolved);
}

ReplacementFile::ReplacementFile(const QString& target)
    : m_target(ResolvePath(target)), m_file(m_target) {
  const QFileInfo info(m_target);
  if (info.isDir()) {
    throw QorError(
        kErrPathAccess,
        QStringLiteral("Path/File access error (a folder is in the way): %1").arg(m_target));
  }
  m_targetExisted = info.exists();
  if (WriteRefused(m_target)) throw Refused(QStringLiteral("replace"), m_target);
  if (WriteRefused(FolderOf(m_target))) throw Refused(QStringLiteral("create in"), m_target);
  // QSaveFile refuses a read-only target with a bare write error.
  if (m_targetExisted && !info.isWritable()) {
    throw QorError(
        kErrPermission,
        QStringLiteral("Permission denied (a read-only file is in the way): %1").arg(m_target));
  }
  errno = 0;
  // Unbuffered, so every write meets its failure at once and copies go in large pieces.
  if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    throw FileError(m_file, QStringLiteral("create"));
  }
}

// An uncommitted QSaveFile throws its content away when destroyed.
ReplacementFile::~ReplacementFile() = default;

void ReplacementFile::Write(const QByteArray& bytes) {
  m_prepared = false;
  errno = 0;
  if (m_file.write(bytes) != bytes.size()) throw FileError(m_file, QStringLiteral("write"));
}

void ReplacementFile::CopyFrom(const QString& source) {
  QFile input(ResolvePath(source));
  if (!input.exists()) {
    throw QorError(kErrFileNotFound, QStringLiteral("File not found: %1").arg(input.fileName()));
  }
  errno = 0;
  if (!input.open(QIODevice::ReadOnly)) throw FileError(input, QStringLiteral("open"));
  if (!m_permissions) KeepPermissionsOf(input.fileName());
  while (!input.atEnd()) {
    errno = 0;
    const QByteArray chunk = input.read(kCopyChunk);
    if (chunk.isEmpty() && input.error() != QFileDevice::NoError) {
      throw FileError(input, QStringLiteral("read"));
    }
    Write(chunk);
  }
  if (input.error() != QFileDevice::NoError) throw FileError(input, QStringLiteral("read"));
}

void ReplacementFile::KeepPermissionsOf(const QString& path) {
  m_permissions = QFile::permissions(path);
}

void ReplacementFile::Prepare() {
  if (m_prepared) return;
  errno = 0;
  if (!m_file.flush()) throw FileError(m_file, QStringLiteral("flush"));
  // QSaveFile::commit ignores a failed sync, and content that never reached the disk must
  // not take the target's place.
  if (::fsync(m_file.handle()) != 0) throw SystemError(errno, QStringLiteral("sync"), m_target);
  // QSaveFile copies an existing target's permissions itself.
  if (!m_targetExisted && m_permissions && !m_file.setPermissions(*m_permissions)) {
    throw FileError(m_file, QStringLiteral("set permissions"));
  }
  m_prepared = true;
}

void ReplacementFile::Commit() {
  Prepare();
  errno = 0;
  if (!m_file.commit()) throw CommitError(m_file);
  m_committed = true;
  // QSaveFile writes through a symbolic link, so the changed name is in the link's folder.
  const QString replaced = QFileInfo(m_target).canonicalFilePath();
  SyncFolder(FolderOf(replaced.isEmpty() ? m_target : replaced));
}

void CopyFileReplacing(const QString& source, const QString& target) {
  ReplacementFile file(target);
  file.CopyFrom(source);
  file.Commit();
}

void CopyFileInPlace(const QString& source, const QString& target) {
  QFile input(ResolvePath(source));
  if (!input.exists()) {
    throw QorError(kErrFileNotFound, QStringLiteral("File not found: %1").arg(input.fileName()));
  }
  errno = 0;
  if (!input.open(QIODevice::ReadOnly)) throw FileError(input, QStringLiteral("open"));
  BinaryFile output(target, BinaryFile::Mode::Update);
  // A copy of another size is not this file's, and writing it would grow or cut the file.
  if (input.size() != output.Length()) {
    throw QorError(kErrInvalidCall,
                   QStringLiteral("Invalid procedure call or argument (%1 is not the size of %2)")
                       .arg(input.fileName(), output.Path()));
  }
  std::int64_t offset = 0;
  while (!input.atEnd()) {
    errno = 0;
    const QByteArray chunk = input.read(kCopyChunk);
    if (chunk.isEmpty()) throw FileError(input, QStringLiteral("read"));
    output.WriteAt(offset, chunk.constData(), chunk.size());
    offset += chunk.size();
  }
  output.Sync();
}

void WriteFileReplacing(const QString& target, const QByteArray& bytes) {
  ReplacementFile file(target);
  file.Write(bytes);
  file.Commit();
}

void RemoveFileIfPresent(const QString& path) {
  const QString resolved = ResolvePath(path);
  if (!FileExists(resolved)) return;
  if (WriteRefused(FolderOf(resolved))) throw Refused(QStringLiteral("delete"), resolved);
  QFile file(resolved);
  errno = 0;
  if (!file.remove()) throw FileError(file, QStringLiteral("delete"));
  SyncFolder(FolderOf(resolved));
}

void RenamePath(const QString& from, const QString& to) {
  if (WriteRefused(FolderOf(QDir::cleanPath(to)))) throw Refused(QStringLiteral("rename"), to);
  if (QFileInfo::exists(to) || !QDir().rename(from, to)) {
    throw QorError(kErrPathAccess,
                   QStringLiteral("Path/File access error (rename: %1 to %2)").arg(from, to));
  }
}

void RemoveFolderTree(const QString& folder) {
  if (!QFileInfo(folder).isDir()) return;
  if (!QDir(folder).removeRecursively()) {
    throw QorError(kErrPathAccess,
                   QStringLiteral("Path/File access error (delete: %1)").arg(folder));
  }
}

void SyncFolder(const QString& folder) {
  const QByteArray name = QFile::encodeName(ResolvePath(folder));
  const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw SystemError(errno, QStringLiteral("open folder"), folder);
  const int result = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  // Some file systems cannot sync a folder at all; the names are then as safe as they get.
  if (result != 0 && error != EINVAL && error != ENOTSUP) {
    throw SystemError(error, QStringLiteral("sync folder"), folder);
  }
}

}  // namespace qor
