#include "gamefiles/GameFiles.h"

#include <QRandomGenerator>
#include <array>

#include "gamefiles/PaletteFile.h"
#include "gamefiles/SpriteContainer.h"
#include "gamefiles/StateFile.h"
#include "platform/BinaryFile.h"
#include "platform/FileCopy.h"
#include "platform/GamePath.h"

namespace qor {
namespace {

constexpr int kCheckValueLimit = 32000;  // check values are 0 to 31999

}  // namespace

void MakeRollbackCopies(const GameState& game) {
  CopyFileReplacing(game.ContainerPath, ContainerCopyPath(game.GameFolder));
  CopyFileReplacing(game.PalettePath, PaletteCopyPath(game.GameFolder));
}

void PrepareGame(Model& model) {
  GameState& game = model.Game;
  const int entries = static_cast<int>(game.ContainerIndex.size());
  // One open container for the whole run, flushed once: a large container has a thousand
  // pictures, most of which are written back.
  BinaryFile container(game.ContainerPath, BinaryFile::Mode::Update);
  for (int entry = kFirstPreparedEntry; entry < entries; ++entry) {
    SetupSlot(model, kScratchSlot, entry);
    if (RestoreImage(model, kScratchSlot, container) && game.PixelsRemapped) {
      game.GameRemapped = true;
      SaveImage(model, kScratchSlot, container);
    }
  }
  container.Sync();
}

void WriteNewStateFile(const Model& model) {
  const GameState& game = model.Game;
  StateFile state;
  state.Edition = game.Edition == kEditionZar ? 1 : 0;
  state.GameRemapped = game.GameRemapped ? 1 : 0;
  state.Resolution =
      game.ContainerPath.contains(QStringLiteral("guimain.rx"), Qt::CaseInsensitive) ? 0 : 1;
  state.CheckValue =
      static_cast<std::int16_t>(QRandomGenerator::global()->bounded(kCheckValueLimit));
  state.CheckValueCopy = state.CheckValue;
  for (int k = 0; k < kPaletteSize; ++k) {
    state.Counts[static_cast<std::size_t>(k)] = model.BasePalette()[k].Count;
  }
  WriteStateFile(StateFilePath(game.GameFolder), state);
}

std::optional<TextId> ReadStoredState(Model& model) {
  GameState& game = model.Game;
  const StateFile state = ReadStateFile(StateFilePath(game.GameFolder));
  if (!state.Valid()) return TextId::OpenFailed;
  if ((state.Edition == 0 && game.Edition != kEditionOrn) ||
      (state.Edition == 1 && game.Edition != kEditionZar)) {
    return TextId::StateFileInvalid;
  }
  if (state.GameRemapped == 1) game.GameRemapped = true;
  game.GameModified[0] = false;
  for (int n = 1; n <= kTextColoursFlag; ++n) {
    const bool modified = state.GameModified[static_cast<std::size_t>(n - 1)] == 1;
    game.GameModified[static_cast<std::size_t>(n)] = modified;
    if (modified) game.GameModified[0] = true;
  }
  for (int k = 0; k < kPaletteSize; ++k) {
    model.BasePalette()[k].Count = state.Counts[static_cast<std::size_t>(k)];
  }
  return std::nullopt;
}

void ReadEditablePictures(Model& model) {
  GameState& game = model.Game;
  const int entries = static_cast<int>(game.ContainerIndex.size());
  for (int entry = 0; entry < entries && entry < kFirstPreparedEntry; ++entry) {
    const int slot = SlotForEntry(entry, game.Edition);
    if (slot < 0) continue;
    SetupSlot(model, slot, entry);
    if (RestoreImage(model, slot) && game.PixelsRemapped) {
      game.GameRemapped = true;
      SaveImage(model, slot);
    }
  }
}

void WriteStyleToGame(Model& model) {
  GameState& game = model.Game;
  // A save that fails half way leaves the game with pictures that do not match its palette or
  // its state file.
  QString palette = PaletteFileToWrite(game.GameFolder);
  // With no palette file at all, the open below reports the one the game should have.
  if (palette.isEmpty()) palette = ResolveIn(game.GameFolder, QStringLiteral("data/gfx/setup.bbm"));
  for (const QString& path : {game.ContainerPath, palette, StateFilePath(game.GameFolder)}) {
    BinaryFile file(path, BinaryFile::Mode::Update);
  }

  bool pictureWritten = false;
  for (int n = kFirstPictureSlot + kWorkingOffset; n <= kLastPictureSlot + kWorkingOffset; ++n) {
    if (!game.SaveNeeded[static_cast<std::size_t>(n - kWorkingOffset)]) continue;
    if (model.Buffer(n).IsEmpty()) continue;
    if (SaveImage(model, n)) pictureWritten = true;
  }
  if (game.PictureChanged[kTextColoursFlag] || pictureWritten) {
    game.FromGame[kTextColoursFlag] = true;
    SavePalette(model);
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
}

void RestoreRollbackCopies(const GameState& game) {
  const QString folder = game.GameFolder;
  const QString containerCopy = ContainerCopyPath(folder);
  const QString paletteCopy = PaletteCopyPath(folder);
  ReplacementFile container(game.ContainerPath);
  container.CopyFrom(containerCopy);
  ReplacementFile palette(game.PalettePath);
  palette.CopyFrom(paletteCopy);
  container.Commit();
  palette.Commit();

  RemoveFileIfPresent(StateFilePath(folder));
  RemoveFileIfPresent(containerCopy);
  RemoveFileIfPresent(paletteCopy);
}

}  // namespace qor
