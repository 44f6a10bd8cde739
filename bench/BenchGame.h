#pragma once
// A large generated game for the benchmarks, opened without a window.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/AppState.h"
#include "app/GameCommands.h"
#include "app/Language.h"
#include "app/WindowState.h"
#include "platform/FileCopy.h"
#include "platform/GamePath.h"
#include "samplegen/SampleGame.h"

namespace qor {

// Chooses the game folder as the folder dialog would, without a dialog.
class DirectUi final : public UserInterface {
 public:
  explicit DirectUi(AppState& app) : m_app(app) {}
  MessageResult ShowMessage(const QString&, MessageStyle) override { return MessageResult::No; }
  void ShowBusy(const QString&) override {}
  void HideBusy() override {}
  void ShowGameFolderDialog() override {
    GameState& game = m_app.Game;
    game.GameFolder = folder;
    game.Edition = kEditionZar;
    game.ContainerPath = folder + QStringLiteral("data/gfx/res/guimain.rx");
    game.PalettePath = folder + QStringLiteral("data/gfx/setup.bbm");
    game.FirstOpen = !FileExists(folder + QStringLiteral("MNX.dat"));
  }
  QString folder;

 private:
  AppState& m_app;
};

// A large "ZAR" game (about 1000 container entries) and a copy of its pristine files.
struct LargeGame {
  LargeGame() : ui(app) {
    folder = dir.path() + QStringLiteral("/game/");
    samplegen::SampleOptions options;
    options.edition = kEditionZar;
    options.large = true;
    samplegen::WriteSampleGame(folder, options);
    container = folder + QStringLiteral("Data/Gfx/Res/guimain.rx");
    palette = folder + QStringLiteral("Data/Gfx/setup.bbm");
    QFile::copy(container, dir.path() + QStringLiteral("/container.orig"));
    QFile::copy(palette, dir.path() + QStringLiteral("/palette.orig"));
    app.ProgramFolder = dir.path() + QStringLiteral("/program/");
    QDir().mkpath(app.ProgramFolder);
    app.SetUserInterface(&ui);
    ui.folder = folder;
    SetDefaultLanguage(app);
    InitWindowState(app);
  }

  // Back to a game never opened by the editor.
  void Reset() {
    CloseGame(app);
    CopyFileReplacing(dir.path() + QStringLiteral("/container.orig"), container);
    CopyFileReplacing(dir.path() + QStringLiteral("/palette.orig"), palette);
    for (const char* name : {"MNX.dat", "Data/Gfx/Res/RollBack.mnx", "Data/Gfx/RollBack.mnx"}) {
      QFile::remove(folder + QString::fromLatin1(name));
    }
    QFile::remove(app.ProgramFolder + QStringLiteral("QorStyleEditor.ini"));
  }

  QTemporaryDir dir;
  QString folder;
  QString container;
  QString palette;
  AppState app;
  DirectUi ui;
};

inline LargeGame& Game() {
  static LargeGame game;
  return game;
}

}  // namespace qor
