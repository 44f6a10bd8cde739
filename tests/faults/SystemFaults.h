#pragma once
// A test seam under the program's file work: the C library's file calls (open, read, write,
// fsync, rename, link, unlink) are replaced in the test programs by ones that count each call
// on a path below the temporary folder by its kind, and make a planned one fail as the system
// would have failed it, or end the process there as a crash would. Qt's own file classes and
// our code meet the fault in the very call that would have failed on a real disk. Set a plan
// only while no file work runs on another thread.

#include <array>
#include <cerrno>
#include <optional>

namespace qor {

// The kinds of call that touch the disk.
enum class FileOperation {
  OpenRead,   // opening a file or folder for reading only
  OpenWrite,  // opening a file for writing, creating it or not
  Write,      // one write of bytes
  Flush,      // fsync or fdatasync of a file or a folder
  Rename,     // giving a file a name: rename, or linking a staged file to its name
  Remove,     // unlinking a file
  Read,       // one read of bytes
};
inline constexpr int kFileOperationKinds = 7;

using FileOperationCounts = std::array<int, kFileOperationKinds>;

// What happens at the planned call.
enum class FaultAction {
  Fail,        // the call fails with the error; a write first takes half its bytes, as a
               // filling disk does, and the next write to the same file fails
  FailOnward,  // that call and every later one that changes the disk fail: a disk that broke
  Crash,       // the process ends at once (_exit), a write after taking half its bytes
};

// The occurrence-th call of the kind, counted from 1 since the plan was set.
struct FileFault {
  FileOperation Operation = FileOperation::Write;
  int Occurrence = 1;
  int Error = EIO;
  FaultAction Action = FaultAction::Fail;
};

// The exit status of a process the Crash action ended.
inline constexpr int kCrashExitStatus = 86;

// Plans a fault, or none, and starts counting afresh.
void SetFileFault(std::optional<FileFault> fault);

// The calls of each kind made since the last SetFileFault.
FileOperationCounts CountedFileOperations();

const char* FileOperationName(FileOperation operation);

}  // namespace qor
