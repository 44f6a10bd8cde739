#pragma once
// Runs of the commands that write files, each in a fresh copy of a generated game with the
// editor's own settings file: what the file-fault table and the crash test share.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <map>

#include "GameFixture.h"
#include "app/StyleCommands.h"
#include "style/StyleFile.h"

namespace qor::test::faultruns {

enum class Command { FirstOpening, LaterOpening, Save, Restore, ExportStyle, ImportStyle, Setting };

inline const char* CommandName(Command command) {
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

inline const QString kStyleName = QStringLiteral("Fault.ysl");
inline const QString kSettingKey = QStringLiteral("FaultTableKey");

// Names below a folder with their bytes; the editor's random check values read as zero, as
// no two runs draw the same ones.
using Files = std::map<QString, QByteArray>;

// A generated game of the edition, for the runs to copy.
inline void WritePristineGame(const QString& folder, const char* edition) {
  samplegen::SampleOptions options;
  options.edition = QString::fromLatin1(edition);
  samplegen::WriteSampleGame(folder, options);
}

inline QByteArray WithoutCheckValues(const QString& name, QByteArray bytes) {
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

inline Files FilesBelow(const QString& folder) {
  Files files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString name = QDir(folder).relativeFilePath(path);
    files[name] = WithoutCheckValues(QFileInfo(path).fileName(), ReadAll(path));
  }
  return files;
}

inline void CopyTree(const QString& source, const QString& target) {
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
      if (!app.Buffer(slot).IsEmpty() && app.Commands().ModeAt(slot).ButtonVisible) {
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
inline void Prepare(Command command, GameRun& run) {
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

inline void Perform(Command command, GameRun& run) {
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

inline Files RawFilesBelow(const QString& folder) {
  Files files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files[QDir(folder).relativeFilePath(path)] = ReadAll(path);
  }
  return files;
}

// Puts the files below root back as snapshot holds them.
inline void PutBack(const QString& root, const Files& snapshot) {
  for (const auto& entry : RawFilesBelow(root)) {
    if (!snapshot.contains(entry.first)) QFile::remove(QDir(root).filePath(entry.first));
  }
  for (const auto& [name, bytes] : snapshot) {
    QFile file(QDir(root).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
}

}  // namespace qor::test::faultruns
