/*
 * Defines open, read, write, fsync, rename and their kin under the C library's own names, so that
 * calls arrive here first and can be counted, refused or cut short before the real function runs.
 * An open on a watched path marks the descriptor it returns; later reads, writes and flushes go by
 * that mark, since they carry no path. Each watched call asks Decide, which counts it and compares
 * it with one shared plan under a mutex. Until SetFileFault is first called, nothing is counted
 * and nothing fails.
 */
#include "SystemFaults.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace qor {
namespace {

// The C library's own function behind each replaced one.
template <typename Function>
Function Next(const char* name) {
  // RTLD_NEXT searches the libraries loaded after this one. An ordinary lookup could find the
  // replacement itself, which would then call itself without end.
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Only files below the temporary folder count: test games, settings and styles live there,
// while the libraries, fonts and plugins the program loads on the way do not.
const std::string& WatchedRoot() {
  // Built on first use, because a file may be opened before this file's globals are constructed. A
  // later change of TMPDIR has no effect.
  static const std::string root = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string path = tmp && *tmp ? tmp : "/tmp";
    // The closing slash keeps the match to whole folder names: with "/tmp/", "/tmp/a" is watched
    // and "/tmpfiles/a" is not.
    if (path.back() != '/') path += '/';
    return path;
  }();
  return root;
}

// A plain prefix test on the text, so a relative path is not watched even when it leads into the
// folder.
bool Watched(const char* path) {
  return path && std::strncmp(path, WatchedRoot().data(), WatchedRoot().size()) == 0;
}

constexpr int kTrackedDescriptors = 1 << 16;
// One mark per descriptor number, all false at first. They are atomic because reads, writes and
// closes on different threads consult them without the plan's mutex.
std::array<std::atomic<bool>, kTrackedDescriptors> g_watchedDescriptors{};

bool WatchedDescriptor(int fd) {
  return fd >= 0 && fd < kTrackedDescriptors && g_watchedDescriptors[static_cast<std::size_t>(fd)];
}

// Numbers outside the table are ignored, which also covers the -1 of a failed open.
void TrackDescriptor(int fd, bool watched) {
  if (fd >= 0 && fd < kTrackedDescriptors)
    g_watchedDescriptors[static_cast<std::size_t>(fd)] = watched;
}

// The one plan in force and its progress; the mutex guards every other field.
struct Plan {
  std::mutex mutex;
  // Set by the first SetFileFault and never cleared, so file work before that is left out of the
  // counts.
  bool armed = false;
  std::optional<FileFault> fault;
  FileOperationCounts counts{};
  bool broken = false;       // FailOnward has struck
  int failNextWriteTo = -1;  // the descriptor a partial write left failing
};

Plan& ThePlan() {
  static Plan plan;
  return plan;
}

// After FailOnward has struck, reading still works; opening for writing counts as a change and
// fails.
bool ChangesDisk(FileOperation operation) {
  return operation != FileOperation::OpenRead && operation != FileOperation::Read;
}

enum class Verdict { Pass, Fail, HalfThenFail, Crash };

// The default value means go ahead, which is what the bare "return {}" in Decide relies on.
struct Decision {
  Verdict verdict = Verdict::Pass;
  int error = 0;
};

// Counts the call, then picks its fate. With Fail planned for the third Write, writes 1 and 2
// pass, the third gets HalfThenFail, and the next write to the same descriptor fails outright;
// after that writes pass again.
Decision Decide(FileOperation operation, int fd = -1) {
  Plan& plan = ThePlan();
  std::lock_guard lock(plan.mutex);
  if (!plan.armed) return {};
  // Counted before any verdict, so calls that are made to fail are in the totals too.
  const int count = ++plan.counts[static_cast<std::size_t>(operation)];
  if (!plan.fault) return {};
  const FileFault& fault = *plan.fault;
  if (plan.broken && ChangesDisk(operation)) return {Verdict::Fail, fault.Error};
  // The test for fd >= 0 matters because -1 stands both for "no descriptor given" and for "no
  // write left to fail".
  if (operation == FileOperation::Write && fd >= 0 && fd == plan.failNextWriteTo) {
    plan.failNextWriteTo = -1;
    return {Verdict::Fail, fault.Error};
  }
  if (fault.Operation != operation || fault.Occurrence != count) return {};
  switch (fault.Action) {
    case FaultAction::Crash:
      return {Verdict::Crash, 0};
    case FaultAction::FailOnward:
      plan.broken = true;
      return {Verdict::Fail, fault.Error};
    case FaultAction::Fail:
      if (operation == FileOperation::Write) {
        plan.failNextWriteTo = fd;
        return {Verdict::HalfThenFail, fault.Error};
      }
      return {Verdict::Fail, fault.Error};
  }
  return {};
}

// _exit skips exit handlers, static destructors and the flushing of stdio buffers, so nothing gets
// tidied up on the way out.
[[noreturn]] void Crash() { _exit(kCrashExitStatus); }

int Refuse(int error) {
  errno = error;
  return -1;
}

template <typename Open>
int OpenCounted(Open open, const char* path, int flags, mode_t mode) {
  const bool watched = Watched(path);
  if (watched) {
    // O_TMPFILE shares a bit with O_DIRECTORY on Linux, so all its bits are compared; otherwise
    // opening a folder for reading would count as OpenWrite.
    const bool writing = (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0 ||
                         (flags & O_TMPFILE) == O_TMPFILE;
    const Decision decision = Decide(writing ? FileOperation::OpenWrite : FileOperation::OpenRead);
    if (decision.verdict == Verdict::Crash) Crash();
    if (decision.verdict != Verdict::Pass) return Refuse(decision.error);
  }
  const int fd = open(path, flags, mode);
  // Stored for unwatched files as well, so that a reused number does not keep the mark of an
  // earlier file.
  TrackDescriptor(fd, watched);
  return fd;
}

// The caller passes a mode just when a file may be created; reading an argument that was not
// passed is undefined.
mode_t ModeArgument(int flags, va_list args) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

using OpenFunction = int (*)(const char*, int, ...);

// 0 when the call goes ahead, or -1 with errno set when it is to fail; a crash ends here.
int Intercept(bool watched, FileOperation operation) {
  if (!watched) return 0;
  const Decision decision = Decide(operation);
  if (decision.verdict == Verdict::Crash) Crash();
  return decision.verdict == Verdict::Pass ? 0 : Refuse(decision.error);
}

int PathCall(FileOperation operation, const char* path) {
  return Intercept(Watched(path), operation);
}

int DescriptorCall(FileOperation operation, int fd) {
  return Intercept(WatchedDescriptor(fd), operation);
}

}  // namespace

// Passing no fault still arms the counting, so a run can first be measured and then repeated with
// a fault at a chosen occurrence.
void SetFileFault(std::optional<FileFault> fault) {
  Plan& plan = ThePlan();
  std::lock_guard lock(plan.mutex);
  plan.armed = true;
  plan.fault = fault;
  plan.counts.fill(0);
  plan.broken = false;
  plan.failNextWriteTo = -1;
}

FileOperationCounts CountedFileOperations() {
  Plan& plan = ThePlan();
  std::lock_guard lock(plan.mutex);
  return plan.counts;
}

const char* FileOperationName(FileOperation operation) {
  switch (operation) {
    case FileOperation::OpenRead:
      return "OpenRead";
    case FileOperation::OpenWrite:
      return "OpenWrite";
    case FileOperation::Write:
      return "Write";
    case FileOperation::Flush:
      return "Flush";
    case FileOperation::Rename:
      return "Rename";
    case FileOperation::Remove:
      return "Remove";
    case FileOperation::Read:
      return "Read";
  }
  return "?";
}

}  // namespace qor

// The replacements. Each passes straight through for anything outside the temporary folder.
extern "C" {

int open(const char* path, int flags, ...) {
  static const auto real = qor::Next<qor::OpenFunction>("open");
  va_list args;
  va_start(args, flags);
  const mode_t mode = qor::ModeArgument(flags, args);
  va_end(args);
  return qor::OpenCounted(real, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  static const auto real = qor::Next<qor::OpenFunction>("open64");
  va_list args;
  va_start(args, flags);
  const mode_t mode = qor::ModeArgument(flags, args);
  va_end(args);
  return qor::OpenCounted(real, path, flags, mode);
}

int close(int fd) {
  static const auto real = qor::Next<int (*)(int)>("close");
  // Cleared before the real close, since afterwards another thread may be given the same number
  // and its fresh mark would be wiped.
  qor::TrackDescriptor(fd, false);
  return real(fd);
}

ssize_t read(int fd, void* buffer, size_t size) {
  static const auto real = qor::Next<ssize_t (*)(int, void*, size_t)>("read");
  if (qor::DescriptorCall(qor::FileOperation::Read, fd) != 0) return -1;
  return real(fd, buffer, size);
}

ssize_t write(int fd, const void* buffer, size_t size) {
  static const auto real = qor::Next<ssize_t (*)(int, const void*, size_t)>("write");
  // Asks Decide directly rather than through DescriptorCall, which passes no descriptor and would
  // turn HalfThenFail into a plain failure.
  if (!qor::WatchedDescriptor(fd)) return real(fd, buffer, size);
  const qor::Decision decision = qor::Decide(qor::FileOperation::Write, fd);
  switch (decision.verdict) {
    case qor::Verdict::Pass:
      return real(fd, buffer, size);
    case qor::Verdict::Fail:
      return qor::Refuse(decision.error);
    case qor::Verdict::HalfThenFail:
      // Half of one byte is zero, so a write this small is refused instead of reporting 0 bytes
      // written.
      if (size < 2) return qor::Refuse(decision.error);
      return real(fd, buffer, size / 2);
    case qor::Verdict::Crash:
      if (size >= 2) real(fd, buffer, size / 2);
      qor::Crash();
  }
  return -1;
}

int fsync(int fd) {
  static const auto real = qor::Next<int (*)(int)>("fsync");
  if (qor::DescriptorCall(qor::FileOperation::Flush, fd) != 0) return -1;
  return real(fd);
}

int fdatasync(int fd) {
  static const auto real = qor::Next<int (*)(int)>("fdatasync");
  if (qor::DescriptorCall(qor::FileOperation::Flush, fd) != 0) return -1;
  return real(fd);
}

int rename(const char* from, const char* to) noexcept {
  static const auto real = qor::Next<int (*)(const char*, const char*)>("rename");
  // The target decides: a move out of the temporary folder to elsewhere passes uncounted.
  if (qor::PathCall(qor::FileOperation::Rename, to) != 0) return -1;
  return real(from, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
              unsigned int flags) noexcept {
  static const auto real =
      qor::Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  if (qor::PathCall(qor::FileOperation::Rename, to) != 0) return -1;
  return real(fromFolder, from, toFolder, to, flags);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept {
  static const auto real = qor::Next<int (*)(int, const char*, int, const char*, int)>("linkat");
  // Counted as Rename, because linking a staged file to its name is another way of putting it in
  // place.
  if (qor::PathCall(qor::FileOperation::Rename, to) != 0) return -1;
  return real(fromFolder, from, toFolder, to, flags);
}

int unlink(const char* path) noexcept {
  static const auto real = qor::Next<int (*)(const char*)>("unlink");
  if (qor::PathCall(qor::FileOperation::Remove, path) != 0) return -1;
  return real(path);
}

}  // extern "C"
