#include "platform/BinaryFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/FileFaults.h"
#include "platform/GamePath.h"
#include "platform/QorError.h"

namespace qor {
QorError FileError(const QFileDevice& file, const QString& what) {
  // Qt keeps only a text of the reason, and loses it on some paths; the system's error number
  // of the failed call tells a full disk from a failing one.
  // An opening keeps the numbers it always had for a missing or refused path.
  const int systemError = errno;
  const bool opening =
      file.error() == QFileDevice::OpenError || file.error() == QFileDevice::PermissionsError;
  const bool deviceFailed = systemError == EIO || systemError == ENOSPC || systemError == EDQUOT;
  if (systemError != 0 && systemError != EINTR && (!opening || deviceFailed)) {
    return SystemError(systemError, what, file.fileName());
  }
  QString detail = QStringLiteral("%1: %2").arg(what, file.fileName());
  // Qt keeps the system's reason for a failed write; a full disk says so in it.
  const QFileDevice::FileError error = file.error();
  if (error == QFileDevice::WriteError || error == QFileDevice::ResourceError) {
    detail += QStringLiteral(" (%1)").arg(file.errorString());
  }
  switch (error) {
    case QFileDevice::PermissionsError:
      return QorError(kErrPermission, QStringLiteral("Permission denied (%1)").arg(detail));
    case QFileDevice::ResourceError:
      return QorError(kErrDiskFull, QStringLiteral("Disk full (%1)").arg(detail));
    case QFileDevice::OpenError:
      return QorError(kErrPathAccess, QStringLiteral("Path/File access error (%1)").arg(detail));
    default:
      return QorError(kErrDeviceIo, QStringLiteral("Device I/O error (%1)").arg(detail));
  }
}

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

BinaryFile::BinaryFile(const QString& path, Mode mode) : m_path(ResolvePath(path)) {
  m_file.setFileName(m_path);
  if (!m_file.exists()) {
    throw QorError(kErrFileNotFound, QStringLiteral("File not found: %1").arg(m_path));
  }
  if (mode == Mode::Update && WriteRefused(m_path)) {
    throw QorError(kErrPermission, QStringLiteral("Permission denied (open: %1)").arg(m_path));
  }
  // Unbuffered: every write reaches the system at once and fails there, so no failed write can
  // leave bytes in a buffer that a later flush puts at another offset.
  const QIODevice::OpenMode flags =
      QIODevice::Unbuffered |
      (mode == Mode::Read ? QIODevice::ReadOnly : QIODevice::ReadWrite | QIODevice::ExistingOnly);
  errno = 0;
  if (!m_file.open(flags)) throw FileError(m_file, QStringLiteral("open"));
}

void BinaryFile::ReadAt(std::int64_t offset, void* data, std::int64_t size) {
  if (offset < 0 || size < 0 || offset + size > m_file.size()) {
    throw QorError(kErrPastEnd, QStringLiteral("Input past end of file: %1").arg(m_path));
  }
  errno = 0;
  if (!m_file.seek(offset)) throw FileError(m_file, QStringLiteral("seek"));
  if (m_file.read(static_cast<char*>(data), size) != size) {
    throw FileError(m_file, QStringLiteral("read"));
  }
}

QByteArray BinaryFile::ReadAt(std::int64_t offset, std::int64_t size) {
  QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
  ReadAt(offset, bytes.data(), size);
  return bytes;
}

void BinaryFile::WriteAt(std::int64_t offset, const void* data, std::int64_t size) {
  errno = 0;
  if (!m_file.seek(offset)) throw FileError(m_file, QStringLiteral("seek"));
  if (m_file.write(static_cast<const char*>(data), size) != size) {
    throw FileError(m_file, QStringLiteral("write"));
  }
}

void BinaryFile::Sync() {
  errno = 0;
  if (!m_file.flush()) throw FileError(m_file, QStringLiteral("flush"));
  if (::fsync(m_file.handle()) != 0) throw SystemError(errno, QStringLiteral("sync"), m_path);
}

}  // namespace qor
