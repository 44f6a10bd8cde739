// The write refusal the safety tests stand on: a refused file or folder behaves as a read-only
// one would for a user who is not root, for every way the editor writes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "WriteRefusal.h"
#include "faults/SystemFaults.h"
#include "platform/BinaryFile.h"
#include "platform/FileCopy.h"
#include "platform/QorError.h"
#include "samplegen/GameFiles.h"
#include "support/TempGame.h"

namespace qor {
namespace {

using test::ReadAll;
using test::RefusedWrites;
using test::TempFolder;

// The error number the operation threw, or 0.
int Thrown(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const QorError& error) {
    return error.Number();
  }
  return 0;
}

TEST(FileFaultsTest, ARefusedFileCanBeReadButNotWritten) {
  TempFolder folder;
  const QString file = folder.File(QStringLiteral("game.bin"));
  const QByteArray bytes("0123456789");
  samplegen::WriteFile(file, bytes);
  const RefusedWrites readOnly({file});

  EXPECT_FALSE(CanWrite(file));
  EXPECT_TRUE(CanWrite(folder.Path()));
  EXPECT_EQ(Thrown([&] { BinaryFile(file, BinaryFile::Mode::Read).ReadAt(0, 4); }), 0);
  EXPECT_EQ(Thrown([&] { BinaryFile(file, BinaryFile::Mode::Update); }), kErrPermission);
  EXPECT_EQ(Thrown([&] { WriteFileReplacing(file, "new"); }), kErrPermission);
  EXPECT_EQ(ReadAll(file), bytes);
  EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList{"game.bin"});
}

TEST(FileFaultsTest, ARefusedFolderTakesNoNewNameAndLosesNone) {
  TempFolder folder;
  const QString file = folder.File(QStringLiteral("game.bin"));
  const QByteArray bytes("0123456789");
  samplegen::WriteFile(file, bytes);
  const RefusedWrites readOnly({folder.Path()});

  EXPECT_FALSE(CanWrite(folder.Path()));
  EXPECT_TRUE(CanWrite(file)) << "a file in a read-only folder can still change in place";
  EXPECT_EQ(Thrown([&] { WriteFileReplacing(folder.File(QStringLiteral("new.bin")), "x"); }),
            kErrPermission);
  EXPECT_EQ(Thrown([&] { WriteFileReplacing(file, "new"); }), kErrPermission);
  EXPECT_EQ(Thrown([&] { RemoveFileIfPresent(file); }), kErrPermission);
  EXPECT_EQ(ReadAll(file), bytes);
  EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList{"game.bin"});
}

TEST(FileFaultsTest, CopyingInPlaceKeepsTheTargetsSize) {
  TempFolder folder;
  const QString target = folder.File(QStringLiteral("target.bin"));
  const QString same = folder.File(QStringLiteral("same.bin"));
  const QString longer = folder.File(QStringLiteral("longer.bin"));
  samplegen::WriteFile(target, "abcdef");
  samplegen::WriteFile(same, "ABCDEF");
  samplegen::WriteFile(longer, "ABCDEFG");

  EXPECT_EQ(Thrown([&] { CopyFileInPlace(longer, target); }), kErrInvalidCall);
  EXPECT_EQ(ReadAll(target), QByteArray("abcdef"));
  EXPECT_EQ(Thrown([&] { CopyFileInPlace(same, target); }), 0);
  EXPECT_EQ(ReadAll(target), QByteArray("ABCDEF"));
}

// A replacement counts as what it is on the disk: the staged file's open, its write, our sync
// of it, Qt's own sync in the commit, the rename, and the folder opened and synced after it.
// A fault in the very system call fails the replacement with the system's reason, and only
// after the rename does the new content stand.
TEST(FileFaultsTest, APlannedFaultFailsTheKthCallOfItsKind) {
  TempFolder folder;
  const QString file = folder.File(QStringLiteral("style.ysl"));
  SetFileFault(std::nullopt);
  WriteFileReplacing(file, "old");
  FileOperationCounts expected{};
  expected[static_cast<std::size_t>(FileOperation::OpenRead)] = 1;
  expected[static_cast<std::size_t>(FileOperation::OpenWrite)] = 1;
  expected[static_cast<std::size_t>(FileOperation::Write)] = 1;
  expected[static_cast<std::size_t>(FileOperation::Flush)] = 3;
  expected[static_cast<std::size_t>(FileOperation::Rename)] = 1;
  EXPECT_EQ(CountedFileOperations(), expected);

  struct Case {
    FileOperation operation;
    int occurrence;
    int error;
    int number;     // 0: the replacement succeeds
    bool replaced;  // the new content took the old one's place
  };
  const Case cases[] = {
      {FileOperation::OpenWrite, 1, EIO, kErrDeviceIo, false},
      {FileOperation::Write, 1, ENOSPC, kErrDiskFull, false},
      {FileOperation::Flush, 1, ENOSPC, kErrDiskFull, false},
      // Qt ignores a failed sync in its commit; ours came before it.
      {FileOperation::Flush, 2, EIO, 0, true},
      {FileOperation::Rename, 1, EACCES, kErrPermission, false},
      {FileOperation::Flush, 3, EIO, kErrDeviceIo, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FileOperationName(c.operation)) + " #" + std::to_string(c.occurrence));
    WriteFileReplacing(file, "old");
    SetFileFault(FileFault{c.operation, c.occurrence, c.error});
    QString description;
    int number = 0;
    try {
      WriteFileReplacing(file, "new");
    } catch (const QorError& error) {
      number = error.Number();
      description = error.Description();
    }
    SetFileFault(std::nullopt);
    EXPECT_EQ(number, c.number);
    if (c.number != 0) {
      EXPECT_TRUE(description.contains(QString::fromLocal8Bit(std::strerror(c.error))))
          << description.toStdString();
    }
    EXPECT_EQ(ReadAll(file), QByteArray(c.replaced ? "new" : "old"));
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList{"style.ysl"});
  }
}

// An in-place write that meets a full disk takes what the disk had room for, at its own offset,
// and fails: unbuffered, no byte of it can land anywhere else later. A read-only opening counts
// apart from one for writing.
TEST(FileFaultsTest, AFailingInPlaceWriteFailsWhereItWrites) {
  TempFolder folder;
  const QString file = folder.File(QStringLiteral("game.bin"));
  samplegen::WriteFile(file, "0123456789");
  SetFileFault(FileFault{FileOperation::Write, 2, ENOSPC});
  const int number = Thrown([&] {
    BinaryFile(file, BinaryFile::Mode::Read).ReadAt(0, 4);
    BinaryFile update(file, BinaryFile::Mode::Update);
    update.WriteAt(0, "ab", 2);
    update.WriteAt(4, "cd", 2);
  });
  const FileOperationCounts counts = CountedFileOperations();
  SetFileFault(std::nullopt);
  EXPECT_EQ(number, kErrDiskFull);
  EXPECT_EQ(counts[static_cast<std::size_t>(FileOperation::OpenRead)], 1);
  EXPECT_EQ(counts[static_cast<std::size_t>(FileOperation::OpenWrite)], 1);
  EXPECT_EQ(counts[static_cast<std::size_t>(FileOperation::Read)], 1);
  // The half the disk took, then the rest refused.
  EXPECT_EQ(counts[static_cast<std::size_t>(FileOperation::Write)], 3);
  EXPECT_EQ(ReadAll(file), QByteArray("ab23c56789"));
}

}  // namespace
}  // namespace qor
