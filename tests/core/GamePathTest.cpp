/*
 * Tests finding files below a folder whatever the letter case of their names, matching name
 * patterns there, and changing a file in place. The tests create files through Touch in one
 * spelling, ask for them in another and compare the result with the name on disk. They need a file
 * system that tells letter case apart, since one of them keeps setup.bbm and SETUP.BBM side by
 * side.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "platform/BinaryFile.h"
#include "platform/GamePath.h"
#include "samplegen/GameFiles.h"
#include "support/TempGame.h"

namespace qor {
namespace {

class GamePathTest : public ::testing::Test {
 protected:
  // Uses the name exactly as given, without ResolveIn, so the spelling on disk is the one the test
  // chose.
  void Touch(const QString& relative, const QByteArray& bytes = "x") {
    samplegen::WriteFile(folder.File(relative), bytes);
  }
  test::TempFolder folder;
};

TEST_F(GamePathTest, FindsEveryComponentInAnyLetterCase) {
  Touch(QStringLiteral("Data/Gfx/Res/GUIMAIN.RX"));
  const QString resolved = ResolveIn(folder.Path(), QStringLiteral("data/gfx/res/guimain.rx"));
  EXPECT_EQ(resolved, folder.File(QStringLiteral("Data/Gfx/Res/GUIMAIN.RX")));
  EXPECT_TRUE(FileExists(folder.File(QStringLiteral("data/gfx/res/guimain.rx"))));
  EXPECT_TRUE(FolderExists(folder.File(QStringLiteral("DATA/GFX/"))));
  // A trailing slash asks for a folder, so this is no file.
  EXPECT_FALSE(FileExists(folder.File(QStringLiteral("data/gfx/"))));
  // Backslashes separate components too, and a trailing one is kept as a slash.
  EXPECT_EQ(ResolveIn(folder.Path(), QStringLiteral("data\\gfx\\RES\\")),
            folder.File(QStringLiteral("Data/Gfx/Res/")));
}

TEST_F(GamePathTest, AnExactMatchWins) {
  Touch(QStringLiteral("setup.bbm"), "lower");
  Touch(QStringLiteral("SETUP.BBM"), "upper");
  EXPECT_EQ(ResolveIn(folder.Path(), QStringLiteral("SETUP.BBM")),
            folder.File(QStringLiteral("SETUP.BBM")));
  EXPECT_EQ(ResolveIn(folder.Path(), QStringLiteral("setup.bbm")),
            folder.File(QStringLiteral("setup.bbm")));
}

TEST_F(GamePathTest, ANewFileUsesTheCaseOfItsExistingFolders) {
  QDir().mkpath(folder.File(QStringLiteral("Data/Gfx/Res")));
  EXPECT_EQ(ResolveIn(folder.Path(), QStringLiteral("data/gfx/res/RollBack.mnx")),
            folder.File(QStringLiteral("Data/Gfx/Res/RollBack.mnx")));
  // Where a case variant of the file exists, that name is used.
  Touch(QStringLiteral("Data/Gfx/Res/ROLLBACK.MNX"));
  // The same request now gives the other name, so writing to it replaces that file instead of
  // adding a second one.
  EXPECT_EQ(ResolveIn(folder.Path(), QStringLiteral("data/gfx/res/RollBack.mnx")),
            folder.File(QStringLiteral("Data/Gfx/Res/ROLLBACK.MNX")));
  // Components below a missing folder are kept as given.
  EXPECT_EQ(ResolveIn(folder.Path(), QStringLiteral("Missing/Sub/file.dat")),
            folder.File(QStringLiteral("Missing/Sub/file.dat")));
}

TEST_F(GamePathTest, PatternsMatchWithoutRegardToCase) {
  Touch(QStringLiteral("QORGOLD_800.EXE"));
  Touch(QStringLiteral("Data/Gfx/Setup.lbm"));
  QDir().mkpath(folder.File(QStringLiteral("Qor_1024.exe")));  // a folder does not count
  // A question mark stands for one character: "Setup.?bm" fits Setup.lbm, while "setup.b?m" needs
  // a b after the dot. A missing folder simply has no match.
  const struct {
    const char* pattern;
    bool found;
  } cases[] = {
      {"Qor*_800.exe", true},        {"Qor*_1024.exe", false}, {"data/gfx/Setup.?bm", true},
      {"DATA/GFX/setup.b?m", false}, {"QN_ZAR*.exe", false},   {"missing/*.exe", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileMatchExists(folder.Path(), QString::fromLatin1(c.pattern)), c.found) << c.pattern;
  }
}

TEST_F(GamePathTest, BinaryFileReadsAndWritesInPlace) {
  Touch(QStringLiteral("Data/state.DAT"), QByteArray("\x01\x02\x03\x04\x05", 5));
  const QString path = folder.File(QStringLiteral("data/STATE.dat"));
  {
    BinaryFile file(path, BinaryFile::Mode::Update);
    // Low byte first: 02 and 03 at offsets 1 and 2 give 0x0302.
    EXPECT_EQ(file.ReadValueAt<std::int16_t>(1), 0x0302);
    file.WriteAt(3, "\xFF", 1);
    file.Sync();
    // Only byte 4 is left in the file of five, and a short read throws.
    EXPECT_THROW(file.ReadAt(4, 2), QorError);
  }
  EXPECT_EQ(test::ReadAll(folder.File(QStringLiteral("Data/state.DAT"))),
            QByteArray("\x01\x02\x03\xFF\x05", 5));
  // Update mode needs an existing file and does not create one.
  EXPECT_THROW(BinaryFile(folder.File(QStringLiteral("none.dat")), BinaryFile::Mode::Update),
               QorError);
}

}  // namespace
}  // namespace qor
