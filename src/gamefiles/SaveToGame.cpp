#include "gamefiles/SaveToGame.h"

#include <array>
#include <exception>

#include "app/Messages.h"
#include "engine/Blend.h"
#include "gamefiles/PaletteFile.h"
#include "gamefiles/SpriteContainer.h"
#include "gamefiles/StateFile.h"
#include "platform/BinaryFile.h"
#include "platform/GamePath.h"

namespace qor {
namespace {

enum : int {
  kBusySaving = 75,
  kMsgBlendFailed = 117,
  kMsgNothingToSave = 119,
};

// The code source keeps the misspelling the error box has always shown.
const QString kSaveCodeSource = QStringLiteral("frmStydleEditor_mnuFileSave");

// A save that fails half way leaves the game with pictures that do not match its palette or
// its state file; every file is opened for writing first so a missing or locked one stops
// the save before anything is written.
void RequireWritableGameFiles(const GameState& game) {
  QString palette = PaletteFileToWrite(game.GameFolder);
  // With no palette file at all, the open below reports the one the game should have.
  if (palette.isEmpty()) palette = ResolveIn(game.GameFolder, QStringLiteral("data/gfx/setup.bbm"));
  for (const QString& path : {game.ContainerPath, palette, StateFilePath(game.GameFolder)}) {
    BinaryFile file(path, BinaryFile::Mode::Update);
  }
}

}  // namespace

void mnuFileSave(AppState& app) {
  GameState& game = app.Game;
  if (game.BlendNeeded && !BlendPalettes(app, true)) {
    HideBusy(app);
    ShowMessage(app, app.Language[kMsgBlendFailed], kStyleCritical);
    return;
  }
  if (!game.PictureChanged[kTextColoursFlag] && !game.SaveNeeded[0]) {
    ShowMessage(app, app.Language[kMsgNothingToSave], kStyleCritical);
    return;
  }

  ShowBusy(app, kBusySaving);
  try {
    RequireWritableGameFiles(game);

    bool pictureWritten = false;
    for (int n = kFirstPictureSlot + kWorkingOffset; n <= kLastPictureSlot + kWorkingOffset; ++n) {
      if (!game.SaveNeeded[static_cast<std::size_t>(n - kWorkingOffset)]) continue;
      if (app.Buffer(n).IsEmpty()) continue;
      if (SaveImage(app, n)) pictureWritten = true;
    }
    if (game.PictureChanged[kTextColoursFlag] || pictureWritten) {
      game.FromGame[kTextColoursFlag] = true;
      SavePalette(app);
    }

    std::array<std::uint8_t, 8> written{};
    for (int n = 1; n <= kTextColoursFlag; ++n) {
      const auto i = static_cast<std::size_t>(n);
      if (!game.SaveNeeded[i]) continue;
      game.ReloadAllowed[i] = false;
      game.FromGame[i] = true;
      game.GameModified[i] = true;
      game.GameModified[0] = true;
      written[i - 1] = 1;
    }
    WriteStateModified(StateFilePath(game.GameFolder), written);
  } catch (const std::exception& error) {
    HideBusy(app);
    ReportError(app, QorError::From(error), kSaveCodeSource);
    return;
  }
  HideBusy(app);
}

}  // namespace qor
