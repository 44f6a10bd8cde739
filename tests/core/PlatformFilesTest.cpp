/*
 * Tests file replacement, copying and removal, the numbers given by failed replacements, and INI
 * key editing checked against the exact saved text. Successful replacements run in the test
 * process on a temporary folder. Failures run from a table, each in a forked child that gives up
 * root: the case arranges a folder, a snapshot is taken, the replacement is tried, and the
 * snapshot is compared again. Only an exit code travels back to the parent, so error numbers and
 * the small outcome codes share one range, and expectations are checked in the parent.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/FileCopy.h"
#include "platform/IniFile.h"
#include "platform/QorError.h"

namespace qor {
namespace {

// An open failure and an empty file both give an empty array, so a test that cares whether the
// file is there must compare with non-empty content or check for the file separately.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly truncates an existing file. The size comparison turns a short write into
// false rather than a half-written fixture.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky:
// st_mode 0100640 gives 0640. A failed stat gives -1, which equals no expected mode.
int Mode(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
  return static_cast<int>(info.st_mode & 07777);
}

// chmod ignores the umask, so the file gets exactly this mode. The return type has to be void for
// ASSERT_EQ, and a failure here ends only this helper, not the test that called it.
void SetMode(const QString& path, int mode) {
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)), 0)
      << path.toStdString();
}

// What a failed replacement must leave behind: the old content, nothing, or a folder.
QByteArray Snapshot(const QString& path) {
  // Folders are tested first because QFile::exists is true for them too, and reading one would
  // look like an empty file.
  if (QFileInfo(path).isDir()) return "<folder>";
  if (!QFile::exists(path)) return "<none>";
  return ReadBytes(path);
}

class ReplacementFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
  QString File(const QString& name) const { return m_folder.filePath(name); }
  // Hidden and system entries are listed as well, so a staged file left behind under a dotted name
  // still shows up and breaks the comparison.
  QStringList Entries() const {
    return QDir(m_folder.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }

  QTemporaryDir m_folder;
};

// Runs the same replacement twice, once dropped without a commit and once committed. The first
// must leave the target and the folder listing as they were.
TEST_F(ReplacementFileTest, TheTargetChangesOnlyOnCommit) {
  const QString target = File(QStringLiteral("guimain.rx"));
  ASSERT_TRUE(WriteBytes(target, "old content"));
  {
    ReplacementFile file(target);
    EXPECT_EQ(file.Target(), target);
    file.Write("new ");
    file.Write("content");
    // Read while the object is alive and both writes are done: the new bytes must not have reached
    // the target yet.
    EXPECT_EQ(ReadBytes(target), "old content");
  }
  EXPECT_EQ(ReadBytes(target), "old content");
  // The target being the sole entry shows that destroying an uncommitted replacement also removed
  // what it had staged.
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("guimain.rx")});

  {
    ReplacementFile file(target);
    file.Write("new content");
    file.Commit();
  }
  EXPECT_EQ(ReadBytes(target), "new content");
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("guimain.rx")});

  // A shorter content leaves nothing of the longer one behind.
  WriteFileReplacing(target, "x");
  EXPECT_EQ(ReadBytes(target), "x");
}

TEST_F(ReplacementFileTest, CopiesCreateAndReplaceTargets) {
  const QString source = File(QStringLiteral("source"));
  const QString target = File(QStringLiteral("target"));
  // 3 MiB plus 17 bytes is no multiple of a usual block size, so a copy made in blocks must also
  // handle a short last one.
  QByteArray big(3 * 1024 * 1024 + 17, Qt::Uninitialized);
  // i * 7 alone repeats every 256 bytes, which would make all 4096-byte blocks equal. Adding i /
  // 4096 shifts each block by one from its neighbour, so a repeated or swapped neighbour shows.
  for (qsizetype i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
  ASSERT_TRUE(WriteBytes(source, big));

  CopyFileReplacing(source, target);
  EXPECT_EQ(ReadBytes(target), big);

  // The target now holds over 3 MB and the source 5 bytes, so any tail kept from the first copy
  // would make the comparison fail.
  ASSERT_TRUE(WriteBytes(source, "small"));
  CopyFileReplacing(source, target);
  EXPECT_EQ(ReadBytes(target), "small");
  EXPECT_EQ(ReadBytes(source), "small");
}

// The rows fix an order of precedence: the mode of an existing target wins, then that of the file
// named through KeepPermissionsOf, then that of the copied source. In the last row 0604 is named
// and the source has 0750, so the new target gets 0604.
TEST_F(ReplacementFileTest, PermissionsComeFromTheTargetOrForANewOneFromWhatWasNamed) {
  const struct {
    const char* name;
    std::optional<int> target;  // mode of the existing target
    std::optional<int> keepOf;  // mode of the file given to KeepPermissionsOf
    std::optional<int> source;  // mode of the file copied from; written bytes when none
    int expected;
  } cases[] = {
      {"existing target written", 0640, std::nullopt, std::nullopt, 0640},
      {"existing target copied over", 0751, std::nullopt, 0600, 0751},
      {"existing target ignores the named file", 0640, 0604, std::nullopt, 0640},
      {"new target takes the named file's", std::nullopt, 0604, std::nullopt, 0604},
      {"new target takes the source's", std::nullopt, std::nullopt, 0750, 0750},
      {"the named file wins over the source", std::nullopt, 0604, 0750, 0604},
  };
  // All rows share one folder, so each needs its own number. Otherwise a row about a new target
  // would find the one an earlier row committed.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString target = File(QStringLiteral("target%1").arg(n));
    const QString other = File(QStringLiteral("other%1").arg(n));
    // The increment sits in the last of the three names so that target, other and source of a row
    // carry the same number.
    const QString source = File(QStringLiteral("source%1").arg(n++));
    if (c.target) {
      ASSERT_TRUE(WriteBytes(target, "old"));
      SetMode(target, *c.target);
    }
    if (c.keepOf) {
      ASSERT_TRUE(WriteBytes(other, "other"));
      SetMode(other, *c.keepOf);
    }
    if (c.source) {
      ASSERT_TRUE(WriteBytes(source, "new"));
      SetMode(source, *c.source);
    }

    ReplacementFile file(target);
    if (c.keepOf) file.KeepPermissionsOf(other);
    if (c.source) {
      file.CopyFrom(source);
    } else {
      file.Write("new");
    }
    file.Commit();
    EXPECT_EQ(ReadBytes(target), "new");
    // EXPECT_EQ prints decimal, where 0640 reads as 416, so the mode is added to the message in
    // octal.
    EXPECT_EQ(Mode(target), c.expected) << std::oct << Mode(target);
  }
}

TEST_F(ReplacementFileTest, RemovingAFileThatIsNotThereIsNoFailure) {
  const QString path = File(QStringLiteral("state.dat"));
  ASSERT_TRUE(WriteBytes(path, "x"));
  RemoveFileIfPresent(path);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_NO_THROW(RemoveFileIfPresent(path));
  EXPECT_NO_THROW(SyncFolder(m_folder.path()));
}

// Exit codes of a failure case's child process besides the error number.
constexpr int kNoFailure = 1;
// These codes travel through the same exit status as the error numbers, which holds 0 to 255. An
// error number from 1 to 4, or above 255, could not be told apart in the parent.
constexpr int kTargetChanged = 2;
constexpr int kSetupFailed = 3;
constexpr int kNoUnprivilegedUser = 4;

// Runs body in a child process under an unprivileged user, because root writes into
// read-only folders and files alike. The child's exit code is body's result.
int RunUnprivileged(const std::function<int()>& body) {
  // A result of -1 means that the fork or the wait failed, or that the child did not exit
  // normally, for example after a signal. It matches no expected number, so the case fails.
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (::geteuid() == 0) {
      const uid_t nobody = 65534;
      // The order matters: groups and group id go first, because after setuid the process no
      // longer has the right to change them. If a step is refused, the case is reported as not
      // runnable instead of being run as root.
      if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
        ::_exit(kNoUnprivilegedUser);
      }
    }
    // Stays in place when body throws, as the fixture helpers do. Nothing may escape the catch:
    // the child would unwind into its copy of the test runner and carry on with the remaining
    // tests. _exit also skips the exit handlers inherited from the parent.
    int result = kSetupFailed;
    try {
      result = body();
    } catch (...) {
    }
    ::_exit(result);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

struct FailureCase {
  const char* name;
  const char* target;  // relative to a fresh folder
  // Prepares the fresh folder; act then attempts the replacement.
  std::function<void(const QString& folder)> arrange;
  // A QorError thrown here is the expected outcome. Any other exception leaves RunFailureCase and
  // ends as kSetupFailed.
  std::function<void(const QString& folder, const QString& target)> act;
  int number;
};

// Throws instead of using a gtest assertion, because it runs in the child, where a recorded
// failure would be lost with the process. The result of mkpath needs no check: without the folder
// the write fails.
void MakeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  if (!WriteBytes(path, bytes)) throw std::runtime_error("fixture not written");
}

void ChangeMode(const QString& path, int mode) {
  if (::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)) != 0) {
    throw std::runtime_error("mode not changed");
  }
}

// Every file below folder, staged content included when it has a name.
QStringList FilesBelow(const QString& folder) {
  QStringList files;
  // Folders are not listed, just the files in them. Sorting afterwards is needed because the
  // iterator promises no order and the two lists are compared element by element.
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  files.sort();
  return files;
}

// The failure number when the target and its folder stayed as they were, or one of the
// codes above.
int RunFailureCase(const FailureCase& c) {
  // Created in the child after root was given up, so the folder belongs to the user the case runs
  // as, who may then change modes in it and remove it.
  QTemporaryDir dir;
  if (!dir.isValid()) return kSetupFailed;
  const QString folder = dir.path() + QLatin1Char('/');
  const QString target = folder + QString::fromUtf8(c.target);
  c.arrange(folder);
  // Taken after arrange and before act, so the fixture itself does not count as a change.
  const QByteArray before = Snapshot(target);
  const QStringList filesBefore = FilesBelow(folder);
  int result = kNoFailure;
  try {
    c.act(folder, target);
  } catch (const QorError& error) {
    result = error.Number();
  }
  // Writable again so that nothing hides from the check and the folder can be removed.
  const QString readOnly = folder + QStringLiteral("ro");
  if (QFileInfo(readOnly).isDir()) ChangeMode(readOnly, 0755);
  // This check comes before the result is returned, so a replacement that wrongly succeeds is
  // reported as kTargetChanged, and so is an error with the right number that left a staged file
  // behind.
  if (Snapshot(target) != before || FilesBelow(folder) != filesBefore) return kTargetChanged;
  return result;
}

TEST(ReplacementFileFailureTest, FailuresLeaveTheTargetAndGiveTheirNumber) {
  const auto write = [](const QString&, const QString& target) {
    WriteFileReplacing(target, "new");
  };
  const auto none = [](const QString&) {};
  const std::vector<FailureCase> cases = {
      {"a missing folder", "missing/t", none, write, kErrPathAccess},
      {"a read-only folder", "ro/t",
       [](const QString& folder) {
         // The file has to be written before its folder loses write permission; the other way
         // round the fixture could not be made.
         MakeFile(folder + QStringLiteral("ro/t"), "old");
         ChangeMode(folder + QStringLiteral("ro"), 0555);
       },
       write, kErrPathAccess},
      {"a read-only target", "t",
       [](const QString& folder) {
         MakeFile(folder + QStringLiteral("t"), "old");
         ChangeMode(folder + QStringLiteral("t"), 0444);
       },
       write, kErrPermission},
      {"a folder in the way", "t",
       [](const QString& folder) { QDir().mkpath(folder + QStringLiteral("t")); }, write,
       kErrPathAccess},
      {"the folder made read-only before the commit", "ro/t",
       [](const QString& folder) { MakeFile(folder + QStringLiteral("ro/t"), "old"); },
       [](const QString& folder, const QString& target) {
         // The content is written while ro is still writable, so the refusal comes late. The
         // number expected is kErrPermission, while a folder that was read-only from the start
         // gives kErrPathAccess.
         ReplacementFile file(target);
         file.Write("new");
         ChangeMode(folder + QStringLiteral("ro"), 0555);
         file.Commit();
       },
       kErrPermission},
      {"the folder removed before the commit", "gone/t",
       [](const QString& folder) { QDir().mkpath(folder + QStringLiteral("gone")); },
       [](const QString& folder, const QString& target) {
         ReplacementFile file(target);
         file.Write("new");
         QDir(folder + QStringLiteral("gone")).removeRecursively();
         file.Commit();
       },
       kErrPathNotFound},
      {"a missing source", "t",
       [](const QString& folder) { MakeFile(folder + QStringLiteral("t"), "old"); },
       [](const QString& folder, const QString& target) {
         CopyFileReplacing(folder + QStringLiteral("no such source"), target);
       },
       kErrFileNotFound},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int result = RunUnprivileged([&c] { return RunFailureCase(c); });
    // GTEST_SKIP returns from the whole test, not just this row. That fits, since a user that
    // cannot be switched to once will not be available to the other rows.
    if (result == kNoUnprivilegedUser) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(result, c.number) << "1: no failure, 2: target changed, 3: setup failed";
  }
}

class IniFileKeyTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
  QTemporaryDir m_folder;
};

// Each row edits one key and compares the whole text, so untouched lines are checked too. A plain
// line splits at its first =, which makes a=b=c the key a with the value b=c. A key that would be
// misread is written in quotes with inner quotes doubled: the key "q becomes """q".
TEST_F(IniFileKeyTest, EveryKeyIsFoundAgainAndReplacedInPlace) {
  const QString s = QStringLiteral("S");
  const struct {
    const char* name;
    QByteArray before;
    QString key;
    QString value;
    QByteArray afterSet;
    // The text after the key is removed from afterSet. It need not equal before: where the key was
    // there at the start, its line is gone.
    QByteArray afterRemove;
    QString otherKey;  // a neighbour that must keep its value throughout
    QString otherValue;
  } cases[] = {
      {"a value holding =", "[S]\nGamePath=/old/\nLanguage=1\n", "GamePath", "/a=b/",
       "[S]\nGamePath=/a=b/\nLanguage=1\n", "[S]\nLanguage=1\n", "Language", "1"},
      {"a new key holding =", "[S]\nGamePath=/x/\n", "/games/a=b/", "True",
       "[S]\nGamePath=/x/\n\"/games/a=b/\"=True\n", "[S]\nGamePath=/x/\n", "GamePath", "/x/"},
      {"a key holding = written by hand", "[S]\n  \"/Games/A=B/\" = False\nGamePath=/x/\n",
       "/games/a=b/", "True", "[S]\n\"/games/a=b/\"=True\nGamePath=/x/\n", "[S]\nGamePath=/x/\n",
       "GamePath", "/x/"},
      {"a plain key beside a longer one holding =", "[S]\n\"a=b\"=2\na=1\n", "a", "3",
       "[S]\n\"a=b\"=2\na=3\n", "[S]\n\"a=b\"=2\n", "a=b", "2"},
      {"a key holding = beside its plain start", "[S]\na=1\n\"a=b\"=2\n", "A=B", "4",
       "[S]\na=1\n\"A=B\"=4\n", "[S]\na=1\n", "a", "1"},
      {"a plain line whose value holds = is no longer key", "[S]\na=b=c\n", "a=b", "x",
       "[S]\na=b=c\n\"a=b\"=x\n", "[S]\na=b=c\n", "a", "b=c"},
      {"a key starting with a quote", "[S]\nz=0\n", "\"q", "1", "[S]\nz=0\n\"\"\"q\"=1\n",
       "[S]\nz=0\n", "z", "0"},
      {"a hand-written key starting with a quote", "[S]\n\"odd=1\nz=0\n", "\"odd", "2",
       "[S]\n\"\"\"odd\"=2\nz=0\n", "[S]\nz=0\n", "z", "0"},
      {"a key like a section", "[S]\nz=0\n", "[T]", "1", "[S]\nz=0\n\"[T]\"=1\n", "[S]\nz=0\n", "z",
       "0"},
      {"a key like a comment", "[S]\nz=0\n", "; c", "1", "[S]\nz=0\n\"; c\"=1\n", "[S]\nz=0\n", "z",
       "0"},
  };
  const QString path = m_folder.filePath(QStringLiteral("settings.ini"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IniFile ini = IniFile::FromBytes(c.before);
    // SetValue tells whether the text changed: true for a new or different value, and false
    // further down for setting the same value or removing an absent key.
    EXPECT_TRUE(ini.SetValue(s, c.key, c.value));
    EXPECT_EQ(ini.ToBytes(), c.afterSet);
    EXPECT_EQ(ini.Value(s, c.key), c.value);
    EXPECT_EQ(ini.Value(s, c.otherKey), c.otherValue);

    // Read back from the saved text, written again and again, the file keeps one line.
    ini.Save(path);
    IniFile reread = IniFile::Load(path);
    // Looking up the upper-case form shows that keys compare without regard to case: /GAMES/A=B/
    // finds /games/a=b/.
    EXPECT_EQ(reread.Value(s, c.key.toUpper()), c.value);
    EXPECT_FALSE(reread.SetValue(s, c.key, c.value));
    // Goes to another value and back. Since the text must equal afterSet again, both writes have
    // to replace the line in place and not append a second one.
    EXPECT_TRUE(reread.SetValue(s, c.key, QStringLiteral("other")));
    EXPECT_TRUE(reread.SetValue(s, c.key, c.value));
    EXPECT_EQ(reread.ToBytes(), c.afterSet);

    // An empty optional removes the key's line, as opposed to an empty string, which would be a
    // value.
    EXPECT_TRUE(reread.SetValue(s, c.key, std::nullopt));
    EXPECT_EQ(reread.ToBytes(), c.afterRemove);
    EXPECT_EQ(reread.Value(s, c.key), std::nullopt);
    EXPECT_EQ(reread.Value(s, c.otherKey), c.otherValue);
    EXPECT_FALSE(reread.SetValue(s, c.key, std::nullopt));
  }
}

}  // namespace
}  // namespace qor
