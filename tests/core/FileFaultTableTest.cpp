// Every file operation of every command that writes, made to fail in turn: the k-th open,
// write, flush, rename or removal of each kind the command performs, counted on a run with no
// fault. After each failure the game's files are each as before the command or as a
// successful run leaves them, a later opening works or says why not, the user was told, and
// the same command run again succeeds.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "FaultRuns.h"
#include "GameFixture.h"
#include "app/StyleCommands.h"
#include "faults/SystemFaults.h"
#include "gamefiles/GameFiles.h"
#include "gamefiles/StateFile.h"
#include "style/StyleFile.h"

namespace qor {
namespace {

using test::ReadAll;
using test::ScriptedUi;
using test::TempFolder;
using namespace test::faultruns;

struct Case {
  Command command;
  const char* edition;
  int error;  // EIO, or ENOSPC for the writes and flushes of a full disk
  FaultAction action = FaultAction::Fail;  // one failing call, or a disk that stays broken
};

// The command succeeded as a whole: nothing shown, and the game open or closed as it leaves it.
void ExpectSucceeded(Command command, const GameRun& run, const Files& after) {
  const Session& s = run.session;
  EXPECT_TRUE(s.ui.messages.empty()) << s.Messages().join(QLatin1Char('\n')).toStdString();
  if (command != Command::Setting) {
    EXPECT_EQ(s.app.Game.GameOpen, command != Command::Restore);
  }
  const Files files = run.Snapshot(command);
  for (const auto& [name, bytes] : after) {
    EXPECT_TRUE(files.contains(name) && files.at(name) == bytes) << name.toStdString();
  }
  for (const auto& entry : files) {
    EXPECT_TRUE(after.contains(entry.first)) << entry.first.toStdString() << " is left over";
  }
}

struct Reference {
  Files before;
  Files after;
  FileOperationCounts counts{};
};

std::string PointName(FileOperation kind, int k) {
  return std::string(FileOperationName(kind)) + " #" + std::to_string(k);
}

class FileFaultTableTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { WritePristineGame(m_pristine.Path(), GetParam().edition); }
  void TearDown() override { SetFileFault(std::nullopt); }

  std::unique_ptr<GameRun> NewRun() {
    auto run = std::make_unique<GameRun>(m_pristine.Path());
    Prepare(GetParam().command, *run);
    return run;
  }

  Reference Measure() {
    const Command command = GetParam().command;
    Reference reference;
    std::unique_ptr<GameRun> run = NewRun();
    reference.before = run->Snapshot(command);
    SetFileFault(std::nullopt);
    Perform(command, *run);
    reference.counts = CountedFileOperations();
    reference.after = run->Snapshot(command);
    EXPECT_TRUE(run->session.ui.messages.empty())
        << run->session.Messages().join(QLatin1Char('\n')).toStdString();
    return reference;
  }

  TempFolder m_pristine;
};

// Each file the same as before the command or as its success left it, absent ones included.
void ExpectBeforeOrAfter(const Files& files, const Reference& reference) {
  std::set<QString> names;
  for (const Files* map : {&files, &reference.before, &reference.after}) {
    for (const auto& entry : *map) names.insert(entry.first);
  }
  const auto same = [](const Files& a, const Files& b, const QString& name) {
    const bool inA = a.contains(name);
    return inA == b.contains(name) && (!inA || a.at(name) == b.at(name));
  };
  for (const QString& name : names) {
    EXPECT_TRUE(same(files, reference.before, name) || same(files, reference.after, name))
        << name.toStdString() << " is neither as before nor as after";
  }
  // The files the game itself reads, not the editor's own: pictures and palette from two
  // different states show the menu in wrong colours.
  bool allBefore = true;
  bool allAfter = true;
  for (const QString& name : names) {
    const QString file = QFileInfo(name).fileName();
    if (!name.startsWith(QStringLiteral("Game/")) ||
        file.compare(kStateFileName, Qt::CaseInsensitive) == 0 ||
        file.compare(QStringLiteral("RollBack.mnx"), Qt::CaseInsensitive) == 0) {
      continue;
    }
    allBefore = allBefore && same(files, reference.before, name);
    allAfter = allAfter && same(files, reference.after, name);
  }
  EXPECT_TRUE(allBefore || allAfter) << "the game's files are partly as before, partly as after";
}

TEST_P(FileFaultTableTest, EveryFailurePointLeavesTheGameWholeToldAndRetryable) {
  const Case c = GetParam();
  const Reference reference = Measure();
  if (HasFailure()) return;
  const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));

  int points = 0;
  QStringList harmless;
  QStringList perKind;
  for (int kind = 0; kind < kFileOperationKinds; ++kind) {
    const auto operation = static_cast<FileOperation>(kind);
    const int count = reference.counts[static_cast<std::size_t>(kind)];
    perKind << QStringLiteral("%1 %2")
                   .arg(QString::fromLatin1(FileOperationName(operation)))
                   .arg(count);
    if (c.error == ENOSPC && operation != FileOperation::Write &&
        operation != FileOperation::Flush) {
      continue;
    }
    // Reads fail where the game's files are read: the openings.
    if (operation == FileOperation::Read && c.command != Command::FirstOpening &&
        c.command != Command::LaterOpening) {
      continue;
    }
    // An opening reads every container entry alike, one read each: the first and last few,
    // and a dozen between, stand for them.
    const int stride = operation == FileOperation::Read ? std::max(1, count / 12) : 1;
    for (int k = 1; k <= count; k += (k < 4 || k > count - 4) ? 1 : stride) {
      SCOPED_TRACE(PointName(operation, k));
      ++points;
      std::unique_ptr<GameRun> run = NewRun();
      if (HasFatalFailure()) return;
      Session& s = run->session;
      s.ui.messages.clear();
      SetFileFault(FileFault{operation, k, c.error, c.action});
      Perform(c.command, *run);
      SetFileFault(std::nullopt);
      // A disk that stays broken fails the rollback too; its journal is then rolled back by the
      // next opening, once the disk works again.
      if (QFileInfo::exists(JournalPath(run->folder))) {
        EXPECT_EQ(c.action, FaultAction::FailOnward) << "a single failure left a journal";
        if (RecoverGameFolder(run->folder).MarkerToClear) {
          WriteSetting(s.app, s.app.Game.GameFolder, std::nullopt);
        }
      }

      const Files failed = run->Snapshot(c.command);
      const bool told = !s.ui.messages.empty();
      ExpectBeforeOrAfter(failed, reference);

      if (c.command == Command::Setting) {
        // The file is the old one, with one message saying so, or the new one.
        const bool kept = failed.at(QStringLiteral("settings")) ==
                          reference.before.at(QStringLiteral("settings"));
        EXPECT_EQ(s.ui.messages.size(), kept ? 1U : 0U)
            << s.Messages().join(QLatin1Char('\n')).toStdString();
        if (kept && !s.ui.messages.empty()) {
          EXPECT_TRUE(s.ui.messages.front().text.startsWith(
              QStringLiteral("Qor Style Editor's settings could not be saved")));
        }
        s.app.SettingsFailureShown = false;
      } else if (s.ui.messages.empty()) {
        // Nothing told: then nothing may have gone wrong that matters.
        harmless << QString::fromStdString(PointName(operation, k));
        ExpectSucceeded(c.command, *run, reference.after);
      } else if (c.error == ENOSPC) {
        EXPECT_TRUE(s.Messages().join(QLatin1Char('\n')).contains(noSpace))
            << s.Messages().join(QLatin1Char('\n')).toStdString();
      } else if (c.command == Command::LaterOpening) {
        // The disk failed, not the game: its files are not to be called invalid.
        EXPECT_FALSE(s.Messages().contains(s.app.Language[TextId::StateFileInvalid]))
            << s.Messages().join(QLatin1Char('\n')).toStdString();
      }

      // A later opening by another start of the editor with the same settings opens the game
      // or refuses it with a message.
      if (c.command != Command::Setting) {
        const Files raw = RawFilesBelow(run->root.Path());
        {
          Session later;
          const QString settings = SettingsFilePath(s.app);
          if (QFileInfo::exists(settings)) {
            QFile::copy(settings, SettingsFilePath(later.app));
          }
          later.Open(run->folder);
          EXPECT_TRUE(later.app.Game.GameOpen || !later.ui.messages.empty())
              << "a later opening failed without a word";
          if (later.app.Game.GameOpen) CloseGameCommand(later.app);
        }
        PutBack(run->root.Path(), raw);
      }

      // Closing and trying again succeeds and leaves the files as a success does.
      s.ui.messages.clear();
      switch (c.command) {
        case Command::FirstOpening:
        case Command::LaterOpening:
        case Command::Setting:
          Perform(c.command, *run);
          break;
        case Command::Save:
        case Command::ExportStyle:
        case Command::ImportStyle:
          ASSERT_TRUE(s.app.Game.GameOpen) << "the failure closed the game";
          // A save that went through has nothing left to save.
          if (told || c.command != Command::Save) Perform(c.command, *run);
          break;
        case Command::Restore:
          // A restore that failed before the game's files were back leaves the game open; one
          // that failed while removing the copies closed it, and the next opening of the
          // folder finishes it.
          if (s.app.Game.GameOpen) {
            Perform(c.command, *run);
          } else {
            RecoverGameFolder(run->folder);
          }
          break;
      }
      {
        SCOPED_TRACE("retry");
        ExpectSucceeded(c.command, *run, reference.after);
      }
    }
  }
  std::cout << CommandName(c.command) << ' ' << c.edition << ' '
            << (c.error == ENOSPC ? "ENOSPC" : "EIO")
            << (c.action == FaultAction::FailOnward ? " onward" : "") << ": "
            << perKind.join(QStringLiteral(", ")).toStdString() << "; " << points
            << " failure points; told nothing (harmless): "
            << (harmless.isEmpty() ? QStringLiteral("none") : harmless.join(QStringLiteral(", ")))
                   .toStdString()
            << '\n';
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return std::string(CommandName(info.param.command)) + info.param.edition +
         (info.param.error == ENOSPC ? "DiskFull" : "Failing") +
         (info.param.action == FaultAction::FailOnward ? "Onward" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FileFaultTableTest,
    ::testing::Values(
        Case{Command::FirstOpening, "ORN", EIO}, Case{Command::FirstOpening, "ORN", ENOSPC},
        Case{Command::FirstOpening, "ZAR", EIO}, Case{Command::FirstOpening, "ZAR", ENOSPC},
        Case{Command::LaterOpening, "ORN", EIO}, Case{Command::LaterOpening, "ZAR", EIO},
        Case{Command::Save, "ORN", EIO}, Case{Command::Save, "ZAR", EIO},
        Case{Command::Save, "ORN", ENOSPC}, Case{Command::Save, "ZAR", ENOSPC},
        Case{Command::Restore, "ORN", EIO}, Case{Command::Restore, "ZAR", EIO},
        Case{Command::Restore, "ORN", ENOSPC}, Case{Command::ExportStyle, "ORN", EIO},
        Case{Command::ExportStyle, "ORN", ENOSPC}, Case{Command::ImportStyle, "ORN", EIO},
        Case{Command::Setting, "ORN", EIO}, Case{Command::Setting, "ORN", ENOSPC},
        // A disk that stays broken: each command once, full and failing both met.
        Case{Command::FirstOpening, "ORN", ENOSPC, FaultAction::FailOnward},
        Case{Command::Save, "ZAR", EIO, FaultAction::FailOnward},
        Case{Command::Save, "ORN", ENOSPC, FaultAction::FailOnward},
        Case{Command::Restore, "ORN", EIO, FaultAction::FailOnward},
        Case{Command::Setting, "ORN", ENOSPC, FaultAction::FailOnward}),
    CaseName);

}  // namespace
}  // namespace qor
