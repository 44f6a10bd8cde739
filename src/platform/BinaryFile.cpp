#include "platform/BinaryFile.h"

#include <unistd.h>

#include "platform/FileFaults.h"
#include "platform/GamePath.h"
#include "platform/QorError.h"

namespace qor {
QorError FileError(const QFileDevice& file, const QString& what) {
  const QString detail = QStringLiteral("%1: %2").arg(what, file.fileName());
  switch (file.error()) {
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

BinaryFile::BinaryFile(const QString& path, Mode mode) : m_path(ResolvePath(path)) {
  m_file.setFileName(m_path);
  if (!m_file.exists()) {
    throw QorError(kErrFileNotFound, QStringLiteral("File not found: %1").arg(m_path));
  }
  if (mode == Mode::Update && WriteRefused(m_path)) {
    throw QorError(kErrPermission, QStringLiteral("Permission denied (open: %1)").arg(m_path));
  }
  const QIODevice::OpenMode flags =
      mode == Mode::Read ? QIODevice::ReadOnly : QIODevice::ReadWrite | QIODevice::ExistingOnly;
  if (!m_file.open(flags)) throw FileError(m_file, QStringLiteral("open"));
}

void BinaryFile::ReadAt(std::int64_t offset, void* data, std::int64_t size) {
  if (offset < 0 || size < 0 || offset + size > m_file.size()) {
    throw QorError(kErrPastEnd, QStringLiteral("Input past end of file: %1").arg(m_path));
  }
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
  if (!m_file.seek(offset)) throw FileError(m_file, QStringLiteral("seek"));
  if (m_file.write(static_cast<const char*>(data), size) != size) {
    throw FileError(m_file, QStringLiteral("write"));
  }
}

void BinaryFile::Sync() {
  if (!m_file.flush()) throw FileError(m_file, QStringLiteral("flush"));
  if (::fsync(m_file.handle()) != 0) {
    throw QorError(kErrDeviceIo, QStringLiteral("Device I/O error (sync): %1").arg(m_path));
  }
}

}  // namespace qor
