// The rollback journal on its own: an operation stopped anywhere after the journal is on the
// disk is undone whole, and a journal that is damaged, cut short or about other files than the
// folder holds is removed without touching anything.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "platform/FileCopy.h"
#include "platform/QorError.h"
#include "platform/RollbackJournal.h"
#include "samplegen/GameFiles.h"
#include "support/TempGame.h"

namespace qor {
namespace {

using test::ReadAll;
using test::TempFolder;

// A folder with two files and a journal that overwrites parts of one, creates a third and
// removes the second, begun but not committed.
struct JournalFolder {
  JournalFolder() {
    samplegen::WriteFile(Path("a.bin"), "0123456789abcdef");
    samplegen::WriteFile(Path("b.bin"), "to be removed");
    RollbackJournal journal(JournalFile(), folder.Path());
    journal.Overwrite(Path("a.bin"), 2, "XY");
    journal.Overwrite(Path("a.bin"), 10, "ZZZZ");
    journal.Create(Path("c.bin"));
    journal.Remove(Path("b.bin"));
    journal.SetOutsideChange(true);
    journal.Begin();
    journal.WriteRegions();
    samplegen::WriteFile(Path("c.bin"), "new");
    journal.RemoveFiles();
  }
  QString Path(const char* name) const { return folder.File(QString::fromLatin1(name)); }
  QString JournalFile() const { return Path("ops.journal"); }
  QStringList Names() const { return QDir(folder.Path()).entryList(QDir::Files, QDir::Name); }

  TempFolder folder;
};

TEST(RollbackJournalTest, AnUncommittedOperationIsRolledBackWhole) {
  JournalFolder f;
  ASSERT_EQ(ReadAll(f.Path("a.bin")), QByteArray("01XY456789ZZZZef"));
  ASSERT_EQ(f.Names(), (QStringList{"a.bin", "c.bin", "ops.journal"}));

  const JournalRecovery recovery = RecoverJournal(f.JournalFile(), f.folder.Path());
  EXPECT_TRUE(recovery.Found);
  EXPECT_TRUE(recovery.RolledBack);
  EXPECT_FALSE(recovery.Damaged);
  EXPECT_TRUE(recovery.OutsideChange);
  EXPECT_EQ(ReadAll(f.Path("a.bin")), QByteArray("0123456789abcdef"));
  EXPECT_EQ(ReadAll(f.Path("b.bin")), QByteArray("to be removed"));
  EXPECT_EQ(f.Names(), (QStringList{"a.bin", "b.bin"}));

  // Nothing left to do a second time.
  EXPECT_FALSE(RecoverJournal(f.JournalFile(), f.folder.Path()).Found);
}

TEST(RollbackJournalTest, ACommittedOperationStays) {
  TempFolder folder;
  const QString file = folder.File(QStringLiteral("a.bin"));
  samplegen::WriteFile(file, "0123456789");
  RollbackJournal journal(folder.File(QStringLiteral("ops.journal")), folder.Path());
  journal.Overwrite(file, 4, "--");
  journal.Begin();
  journal.WriteRegions();
  journal.Commit();
  EXPECT_EQ(ReadAll(file), QByteArray("0123--6789"));
  EXPECT_FALSE(RecoverJournal(folder.File(QStringLiteral("ops.journal")), folder.Path()).Found);
  EXPECT_EQ(ReadAll(file), QByteArray("0123--6789"));
}

// Whatever is wrong with the journal, the folder's files stay exactly as they are.
TEST(RollbackJournalTest, ADamagedOrForeignJournalIsRemovedUntouched) {
  struct Case {
    const char* name;
    std::function<void(const JournalFolder&, QByteArray&)> damage;
  };
  const Case cases[] = {
      {"empty", [](const JournalFolder&, QByteArray& bytes) { bytes.clear(); }},
      {"cut after its header", [](const JournalFolder&, QByteArray& bytes) { bytes.truncate(12); }},
      {"cut before its checksum", [](const JournalFolder&, QByteArray& bytes) { bytes.chop(33); }},
      {"last byte missing", [](const JournalFolder&, QByteArray& bytes) { bytes.chop(1); }},
      {"one byte changed",
       [](const JournalFolder&, QByteArray& bytes) { bytes[bytes.size() / 2] ^= 0x20; }},
      {"another format", [](const JournalFolder&, QByteArray& bytes) { bytes[0] = 'X'; }},
      {"a file grown since",
       [](const JournalFolder& f, QByteArray&) {
         QFile file(f.Path("a.bin"));
         ASSERT_TRUE(file.open(QIODevice::Append));
         file.write("more");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JournalFolder f;
    QByteArray bytes = ReadAll(f.JournalFile());
    c.damage(f, bytes);
    samplegen::WriteFile(f.JournalFile(), bytes);
    const QByteArray a = ReadAll(f.Path("a.bin"));
    const QByteArray created = ReadAll(f.Path("c.bin"));

    const JournalRecovery recovery = RecoverJournal(f.JournalFile(), f.folder.Path());
    EXPECT_TRUE(recovery.Found);
    EXPECT_TRUE(recovery.Damaged);
    EXPECT_FALSE(recovery.RolledBack);
    EXPECT_FALSE(recovery.OutsideChange);
    EXPECT_EQ(ReadAll(f.Path("a.bin")), a);
    EXPECT_EQ(ReadAll(f.Path("c.bin")), created);
    EXPECT_EQ(f.Names(), (QStringList{"a.bin", "c.bin"}));
  }
}

// A journal is written once per operation: one left over from an unfinished one is recovered
// first, never overwritten.
TEST(RollbackJournalTest, BeginRefusesWhileAnotherJournalIsThere) {
  JournalFolder f;
  RollbackJournal second(f.JournalFile(), f.folder.Path());
  second.Overwrite(f.Path("a.bin"), 0, "!");
  EXPECT_THROW(second.Begin(), QorError);
  EXPECT_EQ(ReadAll(f.Path("a.bin")), QByteArray("01XY456789ZZZZef"));
  EXPECT_TRUE(RecoverJournal(f.JournalFile(), f.folder.Path()).RolledBack);
}

}  // namespace
}  // namespace qor
