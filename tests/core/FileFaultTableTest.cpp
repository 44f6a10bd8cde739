// Every file operation of every command that writes, made to fail in turn: the k-th open,
// write, flush, rename or removal of each kind the command performs, counted on a run with no
// fault. After each failure the game's files are each as before the command or as a
// successful run leaves them, a later opening works or says why not, the user was told, and
// the same command run again succeeds.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "GameFixture.h"
#include "app/StyleCommands.h"
#include "platform/FileFaults.h"
#include "style/StyleFile.h"

namespace qor {
namespace {

using test::FolderDialogUi;
using test::ReadAll;
using test::ScriptedUi;
using test::TempFolder;

enum class Command { FirstOpening, LaterOpening, Save, Restore, ExportStyle, ImportStyle, Setting };

const char* CommandName(Command command) {
  switch (command) {
    case Command::FirstOpening:
      return "FirstOpening";
    case Command::LaterOpening:
      return "LaterOpening";
    case Command::Save:
      return "Save";
    case Command::Restore:
      return "Restore";
    case Command::ExportStyle:
      return "ExportStyle";
    case Command::ImportStyle:
      return "ImportStyle";
    case Command::Setting:
      return "Setting";
  }
  return "?";
}

struct Case {
  Command command;
  const char* edition;
  int error;  // EIO, or ENOSPC for the writes and flushes of a full disk
};

const QString kStyleName = QStringLiteral("Fault.ysl");
const QString kSettingKey = QStringLiteral("FaultTableKey");

// Names below a folder with their bytes; the editor's random check values read as zero, as
// no two runs draw the same ones.
using Files = std::map<QString, QByteArray>;

QByteArray WithoutCheckValues(const QString& name, QByteArray bytes) {
  const auto clear = [&bytes](int offset) {
    if (bytes.size() >= offset + 2) bytes.replace(offset, 2, QByteArray(2, '\0'));
  };
  if (name.compare(kStateFileName, Qt::CaseInsensitive) == 0) {
    clear(StateFile::kCheckOffset);
    clear(StateFile::kCheckCopyOffset);
  } else if (name.endsWith(QStringLiteral(".ysl"))) {
    clear(StyleFile::kCheckOffset);
    clear(StyleFile::kCheckCopyOffset);
  }
  return bytes;
}

Files FilesBelow(const QString& folder) {
  Files files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString name = QDir(folder).relativeFilePath(path);
    files[name] = WithoutCheckValues(QFileInfo(path).fileName(), ReadAll(path));
  }
  return files;
}

void CopyTree(const QString& source, const QString& target) {
  QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString to = QDir(target).filePath(QDir(source).relativeFilePath(path));
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(path, to)) << to.toStdString();
  }
}

// The editor with its own settings file, opening games through the folder dialog.
struct Session {
  Session() : ui(app) {
    app.SetUserInterface(&ui);
    app.ProgramFolder = program.Path();
    SetDefaultLanguage(app);
    InitWindowState(app);
  }

  void Open(const QString& folder) {
    ui.folder = folder;
    ui.resolution = QStringLiteral("Low");
    ui.cancel = false;
    OpenGame(app);
  }

  // What a blend leaves for saving: new pictures in the first two slots that have one.
  void FakeBlend() {
    std::vector<int> slots;
    for (int slot = kFirstPictureSlot; slot <= kLastPictureSlot && slots.size() < 2; ++slot) {
      if (!app.Buffer(slot).IsEmpty() && app.Commands.ModeAt(slot).ButtonVisible) {
        slots.push_back(slot);
      }
    }
    test::FakeBlend(app, slots, [](int slot, int x, int y) {
      return static_cast<std::uint8_t>(x + y + 11 * slot);
    });
  }

  QStringList Messages() const {
    QStringList texts;
    for (const ScriptedUi::Message& message : ui.messages) texts << message.text;
    return texts;
  }

  TempFolder program;
  AppState app;
  FolderDialogUi ui;
};

// One run of a command in a fresh copy of the game: the folder holds the game and the style
// file, the session the settings.
struct GameRun {
  explicit GameRun(const QString& pristine) : folder(root.File(QStringLiteral("Game/"))) {
    CopyTree(pristine, folder);
  }
  QString StylePath() const { return root.File(kStyleName); }
  // Everything the command may change: the game's files and the style file; the settings
  // file only for the command that writes one setting, as an opening writes several.
  Files Snapshot(Command command) const {
    Files files = FilesBelow(root.Path());
    if (command == Command::Setting) {
      const QString settings = SettingsFilePath(session.app);
      if (QFileInfo::exists(settings)) files[QStringLiteral("settings")] = ReadAll(settings);
    }
    return files;
  }

  TempFolder root;
  QString folder;
  Session session;
};

// Runs what the command needs before it, with no fault.
void Prepare(Command command, GameRun& run) {
  Session& s = run.session;
  switch (command) {
    case Command::FirstOpening:
      return;
    case Command::LaterOpening:
      s.Open(run.folder);
      CloseGameCommand(s.app);
      break;
    case Command::Save:
      s.Open(run.folder);
      s.FakeBlend();
      break;
    case Command::Restore:
      s.Open(run.folder);
      s.FakeBlend();
      SaveToGame(s.app);
      break;
    case Command::ExportStyle:
      s.Open(run.folder);
      s.FakeBlend();
      break;
    case Command::ImportStyle:
      s.Open(run.folder);
      s.FakeBlend();
      ExportStyle(s.app, run.StylePath());
      break;
    case Command::Setting:
      WriteSetting(s.app, kSettingKey, QStringLiteral("before"));
      break;
  }
  ASSERT_TRUE(s.ui.messages.empty()) << s.Messages().join(QLatin1Char('\n')).toStdString();
}

void Perform(Command command, GameRun& run) {
  Session& s = run.session;
  switch (command) {
    case Command::FirstOpening:
    case Command::LaterOpening:
      if (s.app.Game.GameOpen) CloseGameCommand(s.app);
      s.Open(run.folder);
      return;
    case Command::Save:
      SaveToGame(s.app);
      return;
    case Command::Restore:
      RestoreGame(s.app);
      return;
    case Command::ExportStyle:
      ExportStyle(s.app, run.StylePath());
      return;
    case Command::ImportStyle:
      ImportStyle(s.app, run.StylePath());
      return;
    case Command::Setting:
      WriteSetting(s.app, kSettingKey, QStringLiteral("after"));
      return;
  }
}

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
  void SetUp() override {
    samplegen::SampleOptions options;
    options.edition = QString::fromLatin1(GetParam().edition);
    samplegen::WriteSampleGame(m_pristine.Path(), options);
  }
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

Files RawFilesBelow(const QString& folder) {
  Files files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files[QDir(folder).relativeFilePath(path)] = ReadAll(path);
  }
  return files;
}

// Puts the files below root back as snapshot holds them.
void PutBack(const QString& root, const Files& snapshot) {
  for (const auto& entry : RawFilesBelow(root)) {
    if (!snapshot.contains(entry.first)) QFile::remove(QDir(root).filePath(entry.first));
  }
  for (const auto& [name, bytes] : snapshot) {
    QFile file(QDir(root).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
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
    for (int k = 1; k <= count; ++k) {
      SCOPED_TRACE(PointName(operation, k));
      ++points;
      std::unique_ptr<GameRun> run = NewRun();
      if (HasFatalFailure()) return;
      Session& s = run->session;
      s.ui.messages.clear();
      SetFileFault(FileFault{operation, k, c.error});
      Perform(c.command, *run);
      SetFileFault(std::nullopt);

      const Files failed = run->Snapshot(c.command);
      const bool told = !s.ui.messages.empty();
      ExpectBeforeOrAfter(failed, reference);

      if (c.command == Command::Setting) {
        // Settings are written as the profile functions write them, with no error report:
        // the file is the old one or the new one, and the next write tries again.
        EXPECT_TRUE(s.ui.messages.empty());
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
          // A restore that went through closed the game; one that failed leaves it open.
          if (s.app.Game.GameOpen) Perform(c.command, *run);
          break;
      }
      {
        SCOPED_TRACE("retry");
        ExpectSucceeded(c.command, *run, reference.after);
      }
    }
  }
  std::cout << CommandName(c.command) << ' ' << c.edition << ' '
            << (c.error == ENOSPC ? "ENOSPC" : "EIO") << ": "
            << perKind.join(QStringLiteral(", ")).toStdString() << "; " << points
            << " failure points; told nothing (harmless): "
            << (harmless.isEmpty() ? QStringLiteral("none") : harmless.join(QStringLiteral(", ")))
                   .toStdString()
            << '\n';
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return std::string(CommandName(info.param.command)) + info.param.edition +
         (info.param.error == ENOSPC ? "DiskFull" : "Failing");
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
        Case{Command::Setting, "ORN", EIO}, Case{Command::Setting, "ORN", ENOSPC}),
    CaseName);

}  // namespace
}  // namespace qor
