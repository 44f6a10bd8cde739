#include "platform/FileCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/QorError.h"
#include "platform/BinaryFile.h"
#include "platform/GamePath.h"

namespace qor {
namespace {

constexpr qint64 kCopyChunk = 1 << 20;

QorError SystemError(int error, const QString& what, const QString& path) {
  const QString detail =
      QStringLiteral("%1: %2 (%3)").arg(what, path, QString::fromLocal8Bit(std::strerror(error)));
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return QorError(kErrPermission, QStringLiteral("Permission denied (%1)").arg(detail));
    case ENOSPC:
    case EDQUOT:
      return QorError(kErrDiskFull, QStringLiteral("Disk full (%1)").arg(detail));
    case ENOENT:
      return QorError(kErrPathNotFound, QStringLiteral("Path not found (%1)").arg(detail));
    default:
      return QorError(kErrDeviceIo, QStringLiteral("Device I/O error (%1)").arg(detail));
  }
}

QString FolderOf(const QString& path) {
  const int slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QStringLiteral(".") : path.left(slash + 1);
}

}  // namespace

ReplacementFile::ReplacementFile(const QString& target) : m_target(ResolvePath(target)) {
  const QFileInfo info(m_target);
  if (info.isDir()) {
    throw QorError(
        kErrPathAccess,
        QStringLiteral("Path/File access error (a folder is in the way): %1").arg(m_target));
  }
  if (info.exists()) KeepPermissionsOf(m_target);

  // A hidden name beside the target, so the rename never crosses file systems.
  const QString stem = FolderOf(m_target) + QLatin1Char('.') + info.fileName() + QLatin1Char('.');
  for (int attempt = 0; attempt < 16; ++attempt) {
    const QString name =
        stem + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
    m_file.setFileName(name);
    if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return;
    if (m_file.exists()) continue;
    throw FileError(m_file, QStringLiteral("create"));
  }
  throw QorError(kErrPathAccess,
                 QStringLiteral("Path/File access error (no temporary name): %1").arg(m_target));
}

ReplacementFile::~ReplacementFile() {
  if (m_committed) return;
  m_file.close();
  m_file.remove();
}

void ReplacementFile::Write(const QByteArray& bytes) {
  if (m_file.write(bytes) != bytes.size()) throw FileError(m_file, QStringLiteral("write"));
}

void ReplacementFile::CopyFrom(const QString& source) {
  QFile input(ResolvePath(source));
  if (!input.exists()) {
    throw QorError(kErrFileNotFound, QStringLiteral("File not found: %1").arg(input.fileName()));
  }
  if (!input.open(QIODevice::ReadOnly)) throw FileError(input, QStringLiteral("open"));
  if (!m_permissionsSet) KeepPermissionsOf(input.fileName());
  while (!input.atEnd()) {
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
  m_permissionsSet = true;
}

void ReplacementFile::Commit() {
  if (!m_file.flush()) throw FileError(m_file, QStringLiteral("flush"));
  if (::fsync(m_file.handle()) != 0) {
    throw SystemError(errno, QStringLiteral("sync"), m_file.fileName());
  }
  if (m_permissionsSet && !m_file.setPermissions(m_permissions)) {
    throw FileError(m_file, QStringLiteral("set permissions"));
  }
  m_file.close();
  const QByteArray from = QFile::encodeName(m_file.fileName());
  const QByteArray to = QFile::encodeName(m_target);
  if (std::rename(from.constData(), to.constData()) != 0) {
    throw SystemError(errno, QStringLiteral("rename"), m_target);
  }
  m_committed = true;
  SyncFolder(FolderOf(m_target));
}

void CopyFileReplacing(const QString& source, const QString& target) {
  ReplacementFile file(target);
  file.CopyFrom(source);
  file.Commit();
}

void WriteFileReplacing(const QString& target, const QByteArray& bytes) {
  ReplacementFile file(target);
  file.Write(bytes);
  file.Commit();
}

void RemoveFileIfPresent(const QString& path) {
  const QString resolved = ResolvePath(path);
  if (!FileExists(resolved)) return;
  QFile file(resolved);
  if (!file.remove()) throw FileError(file, QStringLiteral("delete"));
  SyncFolder(FolderOf(resolved));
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
