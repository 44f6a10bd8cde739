// A crash at every write, sync, rename and removal of a first opening, a save and a restore:
// each run ends a child process at that call, as a kill or a power cut would, and the next
// start of the editor finds the game as before the command or as after it, never a mix. The
// command run again then leaves the files of a run that was never interrupted, and a crash
// while recovering is recovered from in turn.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <iostream>
#include <memory>
#include <set>

#include "FaultRuns.h"
#include "GameFixture.h"
#include "app/GameFolderChoice.h"
#include "faults/SystemFaults.h"
#include "gamefiles/GameFiles.h"
#include "gamefiles/StateFile.h"

namespace qor {
namespace {

using test::TempFolder;
using namespace test::faultruns;

struct CrashCase {
  Command command;
  const char* edition;
};

const QString kMarkerName = QStringLiteral("(marker)");

// The files below the run's root and whether the settings mark the game as opened.
Files StateOf(const GameRun& run, const AppState& app) {
  Files files = FilesBelow(run.root.Path());
  files[kMarkerName] = ReadSetting(app, run.folder).toUtf8();
  return files;
}

std::string Differences(const Files& a, const Files& b) {
  std::set<QString> names;
  for (const auto& entry : a) names.insert(entry.first);
  for (const auto& entry : b) names.insert(entry.first);
  std::string text;
  for (const QString& name : names) {
    const bool inA = a.contains(name);
    if (inA != b.contains(name) || (inA && a.at(name) != b.at(name))) {
      text += " " + name.toStdString();
    }
  }
  return text.empty() ? " none" : text;
}

// A session that starts as the next start of the editor would, with the settings the crashed
// one left.
std::unique_ptr<Session> NextStart(const GameRun& run) {
  auto next = std::make_unique<Session>();
  const QString settings = SettingsFilePath(run.session.app);
  if (QFileInfo::exists(settings)) QFile::copy(settings, SettingsFilePath(next->app));
  return next;
}

// What the command needs in memory, on a game prepared for it on disk: the game open, and
// for a save a new style in it.
void Reopen(Command command, GameRun& run) {
  if (command == Command::Save || command == Command::Restore) run.session.Open(run.folder);
  if (command == Command::Save) run.session.FakeBlend();
}

// Reopens and then runs the command in a child process that the planned crash ends. Returns
// the child's exit status.
int RunAndCrash(Command command, GameRun& run, std::optional<FileFault> fault,
                const std::function<void(GameRun&)>& body) {
  std::cout.flush();
  const pid_t child = fork();
  if (child == 0) {
    // No destructor may run here: the temporary folders belong to the parent.
    Reopen(command, run);
    SetFileFault(fault);
    body(run);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class CrashRecoveryTest : public ::testing::TestWithParam<CrashCase> {
 protected:
  void SetUp() override { WritePristineGame(m_pristine.Path(), GetParam().edition); }
  void TearDown() override { SetFileFault(std::nullopt); }

  // The game as the command finds it on disk, prepared once and copied for every run.
  QString PreparedGame() {
    if (!m_prepared) {
      m_prepared = std::make_unique<GameRun>(m_pristine.Path());
      Prepare(GetParam().command, *m_prepared);
      if (m_prepared->session.app.Game.GameOpen) CloseGameCommand(m_prepared->session.app);
    }
    return m_prepared->folder;
  }

  TempFolder m_pristine;
  std::unique_ptr<GameRun> m_prepared;
};

// The command once more after the recovery, in the next start's session; what an uninterrupted
// run leaves is expected from it.
void RunAgain(Command command, Session& next, const QString& folder) {
  switch (command) {
    case Command::FirstOpening:
      next.Open(folder);
      break;
    case Command::Save:
      next.Open(folder);
      next.FakeBlend();
      SaveToGame(next.app);
      break;
    case Command::Restore:
      next.Open(folder);
      RestoreGame(next.app);
      break;
    default:
      FAIL() << "not a command the crash test runs";
  }
}

TEST_P(CrashRecoveryTest, EveryCrashPointRecoversToBeforeOrAfterAndRunsAgain) {
  const CrashCase c = GetParam();
  // The uninterrupted run, counted.
  Files before;
  Files after;
  FileOperationCounts counts{};
  {
    GameRun run(PreparedGame());
    Reopen(c.command, run);
    before = StateOf(run, run.session.app);
    SetFileFault(std::nullopt);
    Perform(c.command, run);
    counts = CountedFileOperations();
    after = StateOf(run, run.session.app);
    ASSERT_TRUE(run.session.ui.messages.empty());
    ASSERT_FALSE(before == after);
  }

  const FileOperation kinds[] = {FileOperation::Write, FileOperation::Flush, FileOperation::Rename,
                                 FileOperation::Remove};
  std::map<FileOperation, int> crashes;
  std::set<FileOperation> ranAgain;
  int asBefore = 0;
  int asAfter = 0;
  bool recoveryCrashed = false;
  for (const FileOperation kind : kinds) {
    for (int k = 1; k <= counts[static_cast<std::size_t>(kind)]; ++k) {
      SCOPED_TRACE(std::string(FileOperationName(kind)) + " #" + std::to_string(k));
      GameRun run(PreparedGame());
      const int status = RunAndCrash(c.command, run, FileFault{kind, k, EIO, FaultAction::Crash},
                                     [&c](GameRun& r) { Perform(c.command, r); });
      ASSERT_EQ(status, kCrashExitStatus) << "the child did not reach the crash point";
      ++crashes[kind];
      const bool journalLeft = QFileInfo::exists(JournalPath(run.folder));

      // Once per command: the recovery itself crashes at each of its own writes first.
      if (journalLeft && !recoveryCrashed && kind == FileOperation::Write) {
        recoveryCrashed = true;
        const Files crashed = RawFilesBelow(run.root.Path());
        SetFileFault(std::nullopt);
        RecoverGameFolder(run.folder);
        const FileOperationCounts recoveryCounts = CountedFileOperations();
        PutBack(run.root.Path(), crashed);
        for (const FileOperation recoveryKind : kinds) {
          for (int r = 1; r <= recoveryCounts[static_cast<std::size_t>(recoveryKind)]; ++r) {
            SCOPED_TRACE(std::string("recovery ") + FileOperationName(recoveryKind) + " #" +
                         std::to_string(r));
            const int recoveryStatus = RunAndCrash(
                Command::FirstOpening, run, FileFault{recoveryKind, r, EIO, FaultAction::Crash},
                [](GameRun& g) { RecoverGameFolder(g.folder); });
            EXPECT_EQ(recoveryStatus, kCrashExitStatus);
            RecoverGameFolder(run.folder);
            EXPECT_FALSE(QFileInfo::exists(JournalPath(run.folder)));
            const Files recovered = FilesBelow(run.root.Path());
            Files gameBefore = before;
            gameBefore.erase(kMarkerName);
            EXPECT_TRUE(recovered == gameBefore)
                << "differs in" << Differences(recovered, gameBefore);
            PutBack(run.root.Path(), crashed);
          }
        }
      }

      // The next start: choosing the folder recovers it, before anything reads it.
      std::unique_ptr<Session> next = NextStart(run);
      AnswerFolderChoice(next->app, run.folder, QStringLiteral("Low"));
      const Files recovered = StateOf(run, next->app);
      const bool wasBefore = recovered == before;
      const bool wasAfter = recovered == after;
      EXPECT_TRUE(wasBefore || wasAfter)
          << "differs from before in" << Differences(recovered, before) << "; from after in"
          << Differences(recovered, after);
      EXPECT_FALSE(QFileInfo::exists(JournalPath(run.folder)));
      const int told =
          static_cast<int>(next->Messages().count(next->app.Language[TextId::GameFilesRecovered]));
      EXPECT_EQ(told, journalLeft ? 1 : 0)
          << next->Messages().join(QLatin1Char('\n')).toStdString();
      asBefore += wasBefore ? 1 : 0;
      asAfter += wasAfter && !wasBefore ? 1 : 0;

      // Undone, the command runs again as if it had never been interrupted. The game recovered
      // is the same at every point, byte for byte, so once for each kind of call shows it.
      if (wasBefore && ranAgain.insert(kind).second) {
        next->ui.messages.clear();
        RunAgain(c.command, *next, run.folder);
        EXPECT_TRUE(next->ui.messages.empty())
            << next->Messages().join(QLatin1Char('\n')).toStdString();
        const Files again = StateOf(run, next->app);
        EXPECT_TRUE(again == after) << "run again, differs in" << Differences(again, after);
      }
      if (HasFailure()) return;
    }
  }
  std::cout << CommandName(c.command) << ' ' << c.edition << ": crashes at";
  for (const FileOperation kind : kinds)
    std::cout << ' ' << FileOperationName(kind) << ' ' << crashes[kind];
  std::cout << "; recovered as before " << asBefore << ", as after " << asAfter << '\n';
}

// Restore with the game's files as before the command returns the generated originals.
TEST(CrashRecoveryRestoreTest, RestoreAfterARecoveredSaveGivesTheOriginalFilesBack) {
  TempFolder pristine;
  samplegen::WriteSampleGame(pristine.Path(), {});
  GameRun run(pristine.Path());
  const Files original = FilesBelow(run.root.Path());
  const int status =
      RunAndCrash(Command::Save, run, FileFault{FileOperation::Write, 3, EIO, FaultAction::Crash},
                  [](GameRun& r) { Perform(Command::Save, r); });
  ASSERT_EQ(status, kCrashExitStatus);
  std::unique_ptr<Session> next = NextStart(run);
  next->Open(run.folder);
  ASSERT_TRUE(next->app.Game.GameOpen);
  RestoreGame(next->app);
  const Files restored = FilesBelow(run.root.Path());
  EXPECT_TRUE(restored == original) << "differs in" << Differences(restored, original);
}

std::string CrashCaseName(const ::testing::TestParamInfo<CrashCase>& info) {
  return std::string(CommandName(info.param.command)) + info.param.edition;
}

INSTANTIATE_TEST_SUITE_P(Commands, CrashRecoveryTest,
                         ::testing::Values(CrashCase{Command::FirstOpening, "ORN"},
                                           CrashCase{Command::FirstOpening, "ZAR"},
                                           CrashCase{Command::Save, "ORN"},
                                           CrashCase{Command::Save, "ZAR"},
                                           CrashCase{Command::Restore, "ORN"},
                                           CrashCase{Command::Restore, "ZAR"}),
                         CrashCaseName);

}  // namespace
}  // namespace qor
