#pragma once
// A binary file opened for one operation: reads and in-place writes at offsets, closed when
// it goes out of scope. Paths are looked up without regard to case. Failures throw QorError.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>

#include "platform/QorError.h"

namespace qor {

class BinaryFile {
 public:
  enum class Mode {
    Read,    // the file must exist
    Update,  // read and write in place; the file must exist and is never truncated
  };

  BinaryFile(const QString& path, Mode mode);
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  const QString& Path() const { return m_path; }
  std::int64_t Length() const { return m_file.size(); }

  // Reads exactly size bytes at offset; fewer bytes in the file is an error.
  void ReadAt(std::int64_t offset, void* data, std::int64_t size);
  QByteArray ReadAt(std::int64_t offset, std::int64_t size);
  template <typename T>
  T ReadValueAt(std::int64_t offset);

  void WriteAt(std::int64_t offset, const void* data, std::int64_t size);
  // Flushes the written bytes through to the disk.
  void Sync();

 private:
  QString m_path;
  QFile m_file;
};

// The error record of a failed operation on file; what names the operation.
QorError FileError(const QFileDevice& file, const QString& what);

// The error record of a system call on path that failed with the error number error.
QorError SystemError(int error, const QString& what, const QString& path);

// Little-endian values as the game's files store them.
template <typename T>
T BinaryFile::ReadValueAt(std::int64_t offset) {
  unsigned char bytes[sizeof(T)];
  ReadAt(offset, bytes, sizeof(T));
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  }
  return static_cast<T>(value);
}

}  // namespace qor
