// The write refusal the safety tests stand on: a refused file or folder behaves as a read-only
// one would for a user who is not root, for every way the editor writes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "WriteRefusal.h"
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

}  // namespace
}  // namespace qor
