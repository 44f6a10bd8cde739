#pragma once
// A test seam, nothing else. Tests run as root, who may write any file whatever its mode, so a
// read-only game cannot be made on disk: a refusal set here makes the writability check and
// every open for writing (in-place updates, replacements, removals) treat the paths it accepts
// as read-only. And a disk cannot be made to fail on cue: every file operation of the platform
// is counted here by its kind, and a planned fault makes the k-th of a kind fail as the system
// would have failed it. Set either only while no file work runs on another thread.

#include <QString>
#include <array>
#include <cerrno>
#include <functional>
#include <optional>

namespace qor {

// Paths reach the refusal resolved and without a trailing "/": files and folders alike.
using WriteRefusal = std::function<bool(const QString& path)>;

// Sets the refusal; an empty one writes as the file system allows.
void SetWriteRefusal(WriteRefusal refusal);

// Whether the refusal turns writes to path down.
bool WriteRefused(const QString& path);

// The kinds of operation that touch the disk, as the platform performs them.
enum class FileOperation {
  OpenRead,   // opening an existing file for reading
  OpenWrite,  // opening a file for writing: in place, or a new content staged beside it
  Write,      // one write of bytes
  Flush,      // flushing a file or a folder's names to the disk
  Rename,     // putting a staged content in place of its target
  Remove,     // deleting a file
};
inline constexpr int kFileOperationKinds = 6;

using FileOperationCounts = std::array<int, kFileOperationKinds>;

// The occurrence-th operation of the kind, counted from 1 since the fault was set, fails with
// the system error number given.
struct FileFault {
  FileOperation Operation = FileOperation::Write;
  int Occurrence = 1;
  int Error = EIO;
};

// Plans a fault, or none, and starts counting afresh.
void SetFileFault(std::optional<FileFault> fault);

// The operations of each kind performed since the last SetFileFault.
FileOperationCounts CountedFileOperations();

// The platform calls this before each operation: it counts it and throws the planned fault
// (a QorError as the real failure of what on path gives) when its turn has come.
void PassFileOperation(FileOperation operation, const QString& what, const QString& path);

const char* FileOperationName(FileOperation operation);

}  // namespace qor
