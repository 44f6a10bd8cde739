#include "gamefiles/GameCommands.h"

#include <QRandomGenerator>
#include <exception>
#include <optional>

#include "app/Messages.h"
#include "app/Settings.h"
#include "app/WindowState.h"
#include "engine/PictureBuffers.h"
#include "gamefiles/PaletteFile.h"
#include "gamefiles/SaveToGame.h"
#include "gamefiles/SpriteContainer.h"
#include "gamefiles/StateFile.h"
#include "platform/BinaryFile.h"
#include "platform/FileCopy.h"
#include "platform/GamePath.h"

namespace qor {
namespace {

enum : int {
  kBusyPreparing = 67,
  kBusyOpening = 68,
  kMsgUnsavedStyle = 111,
  kMsgStateFileInvalid = 114,
  kMsgOpenFailed = 116,
};

constexpr int kCheckValueLimit = 32000;  // check values are 0 to 31999

const QString kOpenCodeSource = QStringLiteral("frmStyleEditor_mnuFileOpen");
const QString kRestoreCodeSource = QStringLiteral("frmStyleEditor_mnuFileRestore");

bool HasUnsavedChanges(const GameState& game) {
  for (int n = 1; n <= kTextColoursFlag; ++n) {
    if (game.HasUnsavedChanges(n)) return true;
  }
  return false;
}

bool CloseGameAsking(AppState& app, bool askToSave) {
  GameState& game = app.Game;
  if (askToSave && game.GameOpen && HasUnsavedChanges(game)) {
    const int answer =
        ShowMessage(app, app.Language[kMsgUnsavedStyle], kStyleExclamationYesNoCancel);
    if (answer == kResultCancel) return false;
    if (answer == kResultYes) mnuFileSave(app);
  }

  ApplyNoGameState(app);
  game.CurrentSlot = 0;
  for (SlotFlags* flags : {&game.PictureChanged, &game.SaveNeeded, &game.GameModified,
                           &game.ReloadAllowed, &game.FromGame}) {
    flags->fill(false);
  }
  game.BlendNeeded = true;
  game.GameRemapped = false;
  game.GameOpen = false;
  game.PreviewActive = false;
  game.ZoomLevel = 100;

  FreeDIB(app, -1);
  app.TextTemplate.Release();
  for (SlotPalette& palette : app.Palettes) palette.Clear();
  app.Ui().Repaint();
  return true;
}

// The Close Game command as the other commands run it: close, and paint the empty view.
void CloseGameCommand(AppState& app, bool askToSave) {
  CloseGameAsking(app, askToSave);
  if (!app.Game.GameOpen) app.Ui().LayoutView();
}

// Opening stops: no game stays open, and the user is told why.
void AbandonOpening(AppState& app, int message) {
  CloseGameCommand(app, true);
  HideBusy(app);
  ShowMessage(app, app.Language[message], kStyleCritical);
}

// Reads every container picture from entry 24 on through the scratch slot, so the base
// palette counts the entries the game's other pictures use, and writes back the pictures
// whose pixels moved off reserved or duplicate entries.
void PrepareGame(AppState& app) {
  GameState& game = app.Game;
  const int entries = static_cast<int>(game.ContainerIndex.size());
  // One open container for the whole run, flushed once: a large container has a thousand
  // pictures, most of which are written back.
  BinaryFile container(game.ContainerPath, BinaryFile::Mode::Update);
  for (int entry = kFirstPreparedEntry; entry < entries; ++entry) {
    SetupSlot(app, kScratchSlot, entry);
    if (RestoreImage(app, kScratchSlot, container) && game.PixelsRemapped) {
      game.GameRemapped = true;
      SaveImage(app, kScratchSlot, container);
    }
  }
  container.Sync();
}

void WriteNewStateFile(AppState& app) {
  const GameState& game = app.Game;
  StateFile state;
  state.Edition = game.Edition == kEditionZar ? 1 : 0;
  state.GameRemapped = game.GameRemapped ? 1 : 0;
  state.Resolution =
      game.ContainerPath.contains(QStringLiteral("guimain.rx"), Qt::CaseInsensitive) ? 0 : 1;
  state.CheckValue =
      static_cast<std::int16_t>(QRandomGenerator::global()->bounded(kCheckValueLimit));
  state.CheckValueCopy = state.CheckValue;
  for (int k = 0; k < kPaletteSize; ++k) {
    state.Counts[static_cast<std::size_t>(k)] = app.BasePalette()[k].Count;
  }
  WriteStateFile(StateFilePath(game.GameFolder), state);
}

// The first opening: rollback copies, the marker, the prepared game and its state file.
void OpenFirstTime(AppState& app) {
  GameState& game = app.Game;
  CopyFileReplacing(game.ContainerPath, ContainerCopyPath(game.GameFolder));
  CopyFileReplacing(game.PalettePath, PaletteCopyPath(game.GameFolder));
  WriteSetting(app, game.GameFolder, QStringLiteral("True"));
  PrepareGame(app);
  WriteNewStateFile(app);
  ShowBusy(app, kBusyOpening);
}

// A later opening takes what preparing found from the state file. Returns the message that
// refuses the opening, or 0.
int OpenAgain(AppState& app) {
  GameState& game = app.Game;
  const StateFile state = ReadStateFile(StateFilePath(game.GameFolder));
  if (!state.Valid()) return kMsgOpenFailed;
  if ((state.Edition == 0 && game.Edition != kEditionOrn) ||
      (state.Edition == 1 && game.Edition != kEditionZar)) {
    return kMsgStateFileInvalid;
  }
  if (state.GameRemapped == 1) game.GameRemapped = true;
  game.GameModified[0] = false;
  for (int n = 1; n <= kTextColoursFlag; ++n) {
    const bool modified = state.GameModified[static_cast<std::size_t>(n - 1)] == 1;
    game.GameModified[static_cast<std::size_t>(n)] = modified;
    if (modified) game.GameModified[0] = true;
  }
  for (int k = 0; k < kPaletteSize; ++k) {
    app.BasePalette()[k].Count = state.Counts[static_cast<std::size_t>(k)];
  }
  return 0;
}

// Reads the editable pictures into their slots. Pictures that use an entry the base palette
// moves are written back at every opening.
void ReadEditablePictures(AppState& app) {
  GameState& game = app.Game;
  const int entries = static_cast<int>(game.ContainerIndex.size());
  for (int entry = 0; entry < entries && entry < kFirstPreparedEntry; ++entry) {
    const int slot = SlotForEntry(entry, game.Edition);
    if (slot < 0) continue;
    SetupSlot(app, slot, entry);
    if (RestoreImage(app, slot) && game.PixelsRemapped) {
      game.GameRemapped = true;
      SaveImage(app, slot);
    }
  }
}

}  // namespace

bool CloseGame(AppState& app) { return CloseGameAsking(app, true); }

void mnuFileOpen(AppState& app) {
  GameState& game = app.Game;
  if (!CloseGame(app)) return;

  const QString previousFolder = game.GameFolder;
  app.Ui().Pause(25);
  app.Ui().ShowGameFolderDialog();
  app.Ui().Pause(25);
  app.Ui().Repaint();
  if (game.GameFolder.isEmpty()) {
    game.GameFolder = previousFolder;
    return;
  }

  app.Ui().ClearView();
  ShowBusy(app, game.FirstOpen ? kBusyPreparing : kBusyOpening);
  try {
    if (!ReadPalette(app) || !PopulateGraphics(app)) {
      AbandonOpening(app, kMsgOpenFailed);
      return;
    }
    if (game.FirstOpen) {
      OpenFirstTime(app);
    } else if (const int refusal = OpenAgain(app); refusal != 0) {
      AbandonOpening(app, refusal);
      return;
    }
    game.FirstOpen = false;
    app.Commands.Enable(Command::mnuFileRestore);

    ReadEditablePictures(app);
  } catch (const std::exception& error) {
    CloseGameCommand(app, true);
    HideBusy(app);
    ReportError(app, QorError::From(error), kOpenCodeSource);
    return;
  }

  HideBusy(app);
  app.Ui().Pause(50);
  app.Ui().Repaint();
  InitGameView(app);
}

void mnuFileClose(AppState& app) { CloseGameCommand(app, true); }

void mnuFileRestore(AppState& app) {
  GameState& game = app.Game;
  if (!game.GameOpen) return;
  app.Ui().Repaint();
  const QString folder = game.GameFolder;
  const bool restored = Trapped(app, kRestoreCodeSource, [&] {
    const QString containerCopy = ContainerCopyPath(folder);
    const QString paletteCopy = PaletteCopyPath(folder);
    // Both copies are staged beside their targets before either target is touched, so a
    // missing or unreadable copy leaves the game's files as they are.
    ReplacementFile container(game.ContainerPath);
    container.CopyFrom(containerCopy);
    ReplacementFile palette(game.PalettePath);
    palette.CopyFrom(paletteCopy);
    container.Commit();
    palette.Commit();

    RemoveFileIfPresent(StateFilePath(folder));
    RemoveFileIfPresent(containerCopy);
    RemoveFileIfPresent(paletteCopy);
    WriteSetting(app, folder, std::nullopt);
  });
  if (!restored) return;

  app.Ui().Repaint();
  // The style on screen was made for the files just replaced; saving it now would write into
  // a game that no longer has its state file or copies, so nothing is asked.
  CloseGameCommand(app, false);
}

bool mnuFileExit(AppState& app) {
  if (!CloseGame(app)) return false;
  app.Ui().CloseWindow();
  return true;
}

bool QueryCloseWindow(AppState& app) { return CloseGame(app); }

}  // namespace qor
