#include "app/GameCommands.h"

#include <QDir>
#include <exception>
#include <optional>

#include "app/CommandLine.h"
#include "app/EditCommands.h"
#include "app/GameFolderChoice.h"
#include "app/Messages.h"
#include "app/Settings.h"
#include "app/WindowState.h"
#include "engine/Colours.h"
#include "engine/PictureBuffers.h"
#include "gamefiles/GameFiles.h"
#include "gamefiles/PaletteFile.h"
#include "gamefiles/SpriteContainer.h"
#include "gamefiles/StateFile.h"
#include "platform/GamePath.h"

namespace qor {
namespace {

const QString kOpenCodeSource = QStringLiteral("frmStyleEditor_mnuFileOpen");
const QString kRestoreCodeSource = QStringLiteral("frmStyleEditor_mnuFileRestore");
// The code source keeps the misspelling the error box has always shown.
const QString kSaveCodeSource = QStringLiteral("frmStydleEditor_mnuFileSave");

bool CloseGameAsking(AppState& app, bool askToSave) {
  GameState& game = app.Game;
  if (askToSave && game.GameOpen && game.HasUnsavedStyle()) {
    const MessageResult answer =
        ShowMessage(app, TextId::UnsavedStyle, MessageStyle::ExclamationYesNoCancel);
    if (answer == MessageResult::Cancel) return false;
    if (answer == MessageResult::Yes) SaveToGame(app);
  }

  ApplyNoGameState(app);
  app.History.Clear();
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

// Closing as the other commands run it: close, and paint the empty view.
void CloseAndClearView(AppState& app, bool askToSave) {
  CloseGameAsking(app, askToSave);
  if (!app.Game.GameOpen) app.Ui().LayoutView();
}

// Opening stops: no game stays open, and the user is told why.
void AbandonOpening(AppState& app, const QString& message) {
  CloseAndClearView(app, true);
  HideBusy(app);
  ShowMessage(app, message, MessageStyle::Critical);
}

void AbandonOpening(AppState& app, TextId message) { AbandonOpening(app, app.Language[message]); }

// A change to the game's files that failed part way was rolled back: a first opening's marker
// goes with it, and the game is new to the editor again.
void RollBackFailedChange(AppState& app) {
  if (RollBackQuietly(app.Game.GameFolder).OutsideChange) {
    WriteSetting(app, app.Game.GameFolder, std::nullopt);
  }
}

// The first opening: rollback copies, the marker, the prepared game and its state file, all
// under one journal and written only once every picture was read. A read-only file or folder
// is found before anything is written, so it cannot leave a marked game without a state file,
// which no later opening accepts. Returns false when it refused.
bool OpenFirstTime(AppState& app, RollbackJournal& journal) {
  GameState& game = app.Game;
  const QString unwritable = UnwritableForFirstOpening(game);
  if (!unwritable.isEmpty()) {
    AbandonOpening(app, app.Language[TextId::UnwritableGame].arg(QDir::toNativeSeparators(unwritable)));
    return false;
  }
  PrepareGame(app, journal);
  const StateFile state = NewStateFile(app);
  ReadEditablePictures(app, true, journal);

  const QString folder = game.GameFolder;
  for (const QString& created :
       {ContainerCopyPath(folder), PaletteCopyPath(folder), StateFilePath(folder)}) {
    journal.Create(created);
  }
  journal.SetOutsideChange(true);
  try {
    journal.Begin();
    MakeRollbackCopies(game);
    WriteSetting(app, folder, kMarkerValue);
    journal.WriteRegions();
    WriteStateFile(StateFilePath(folder), state);
    journal.Commit();
  } catch (...) {
    // A full disk, say.
    RollBackFailedChange(app);
    throw;
  }
  ShowBusy(app, TextId::BusyOpening);
  return true;
}

// Restore: the game's files first, under their journal; the marker next, so a restore stopped
// while removing the copies is finished, not asked about, at the next opening.
void RestoreFiles(AppState& app, const GameState& game) {
  RestoreGameFiles(game);
  WriteSetting(app, game.GameFolder, std::nullopt);
  RemoveRollbackCopies(game.GameFolder);
}

// After the editor's own files refused the opening: copies that still belong to the game's
// files can put the originals back, so the game is not left neither openable nor restorable.
void OfferRestore(AppState& app) {
  GameState& game = app.Game;
  const QString container = RollbackContainer(game);
  if (container.isEmpty()) return;
  if (ShowMessage(app, TextId::RestoreDamagedGame, MessageStyle::ExclamationYesNo) !=
      MessageResult::Yes) {
    return;
  }
  GameState restored = game;
  restored.ContainerPath = container;
  Trapped(app, kRestoreCodeSource, [&] { RestoreFiles(app, restored); });
}

// A later opening: the state file's refusal is shown, as is the failure to read it. Pictures
// that use an entry the base palette moves are written back.
bool OpenAgain(AppState& app, RollbackJournal& journal) {
  std::optional<TextId> refusal;
  try {
    refusal = ReadStoredState(app);
  } catch (const std::exception& error) {
    CloseAndClearView(app, true);
    HideBusy(app);
    ReportError(app, QorError::From(error), kOpenCodeSource);
    OfferRestore(app);
    return false;
  }
  if (refusal) {
    AbandonOpening(app, *refusal);
    OfferRestore(app);
    return false;
  }
  ReadEditablePictures(app, false, journal);
  WriteJournaled(journal, app.Game.GameFolder);
  return true;
}

}  // namespace

bool CloseGame(AppState& app) { return CloseGameAsking(app, true); }

void CloseGameCommand(AppState& app) { CloseAndClearView(app, true); }

void OpenGame(AppState& app) {
  GameState& game = app.Game;
  if (!CloseGame(app)) return;

  const QString previousFolder = game.GameFolder;
  app.Ui().ShowGameFolderDialog();
  app.Ui().Repaint();
  if (game.GameFolder.isEmpty()) {
    game.GameFolder = previousFolder;
    return;
  }

  app.Ui().ClearView();
  ShowBusy(app, game.FirstOpen ? TextId::BusyPreparing : TextId::BusyOpening);
  try {
    if (!ReadPalette(app, DisplayTransparentColour(ReadSetting(app, kDisplayTransparentKey))) ||
        !PopulateGraphics(app)) {
      AbandonOpening(app, TextId::OpenFailed);
      return;
    }
    RollbackJournal journal = GameJournal(game);
    if (!(game.FirstOpen ? OpenFirstTime(app, journal) : OpenAgain(app, journal))) return;
    game.FirstOpen = false;
  } catch (const WriteAbandoned&) {
    CloseAndClearView(app, true);
    HideBusy(app);
    return;
  } catch (const std::exception& error) {
    CloseAndClearView(app, true);
    HideBusy(app);
    ReportError(app, QorError::From(error), kOpenCodeSource);
    return;
  }

  HideBusy(app);
  app.Ui().Repaint();
  InitGameView(app);
  OfferStyleArgument(app);
}

void SaveToGame(AppState& app) {
  GameState& game = app.Game;
  if (game.BlendNeeded && !RunBlend(app, true)) {
    HideBusy(app);
    ShowMessage(app, TextId::BlendFailed, MessageStyle::Critical);
    return;
  }
  if (!game.PictureChanged[kTextColoursFlag] && !game.SaveNeeded[0]) {
    ShowMessage(app, TextId::NothingToSave, MessageStyle::Critical);
    return;
  }

  ShowBusy(app, TextId::BusySaving);
  try {
    // A failed save this run whose rollback failed too left its journal: roll it back first.
    RecoverJournal(JournalPath(game.GameFolder), game.GameFolder);
    WriteStyleToGame(app);
  } catch (const WriteAbandoned&) {
    HideBusy(app);
    return;
  } catch (const std::exception& error) {
    HideBusy(app);
    ReportError(app, QorError::From(error), kSaveCodeSource);
    return;
  }
  HideBusy(app);
  app.History.MarkSaved();
  app.Ui().ShowStatusMessage(app.Language[TextId::StyleSaved]);
}

void RestoreGame(AppState& app) {
  GameState& game = app.Game;
  if (!game.GameOpen) return;
  app.Ui().Repaint();
  const bool restored = Trapped(app, kRestoreCodeSource, [&] {
    RecoverJournal(JournalPath(game.GameFolder), game.GameFolder);
    RestoreFiles(app, game);
  });
  // The state file goes with the game's files' last write: a restore that failed after it has
  // put them back, and only the copies are left, which the next opening removes. The game is
  // then no longer one the editor opened. A journal still there is a restore not yet undone:
  // the game stays open, and restoring again rolls it back first.
  const QString folder = game.GameFolder;
  if (!restored && (FileExists(StateFilePath(folder)) || FileExists(JournalPath(folder)) ||
                    !FolderExists(folder))) {
    return;
  }
  if (!restored) WriteSetting(app, folder, std::nullopt);

  app.Ui().Repaint();
  // The style on screen was made for the files just replaced; saving it now would write into
  // a game that no longer has its state file or copies, so nothing is asked.
  CloseAndClearView(app, false);
}

void RestoreGameCommand(AppState& app) {
  if (!app.Game.GameOpen) return;
  if (ShowMessage(app, TextId::RestoreGameQuestion, MessageStyle::ExclamationYesNoDefaultNo) !=
      MessageResult::Yes) {
    return;
  }
  RestoreGame(app);
}

bool ExitProgram(AppState& app) {
  if (!CloseGame(app)) return false;
  app.Ui().CloseWindow();
  return true;
}

bool QueryCloseWindow(AppState& app) { return CloseGame(app); }

}  // namespace qor
