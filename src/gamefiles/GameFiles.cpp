#include "gamefiles/GameFiles.h"

#include <QDir>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <exception>
#include <initializer_list>
#include <vector>

#include "gamefiles/PaletteFile.h"
#include "gamefiles/SpriteContainer.h"
#include "gamefiles/StateFile.h"
#include "platform/BinaryFile.h"
#include "platform/FileCopy.h"
#include "platform/GamePath.h"
#include "platform/QorError.h"

namespace qor {
namespace {

constexpr int kCheckValueLimit = 32000;  // check values are 0 to 31999

QString FirstUnwritable(std::initializer_list<QString> paths) {
  for (const QString& path : paths) {
    if (!CanWrite(path)) return QDir::cleanPath(ResolvePath(path));
  }
  return {};
}

// Whether the container copy was taken of a container with this index. A copy that cannot be
// read is no container's.
bool CopyOfContainer(const QString& copy, const std::vector<RxEntry>& index) {
  try {
    const std::optional<std::vector<RxEntry>> copied = ReadContainerIndex(copy);
    return copied && SameEntrySizes(*copied, index);
  } catch (const std::exception&) {
    return false;
  }
}

bool CopyOfContainer(const QString& copy, const QString& container) {
  try {
    const std::optional<std::vector<RxEntry>> index = ReadContainerIndex(container);
    return index && CopyOfContainer(copy, *index);
  } catch (const std::exception&) {
    return false;
  }
}

std::int64_t LengthOf(const QString& path) {
  return BinaryFile(path, BinaryFile::Mode::Read).Length();
}

// Opens the file for writing in place and checks that it reaches the last byte to be written.
void CheckWritableUpTo(const QString& path, std::int64_t end) {
  BinaryFile file(path, BinaryFile::Mode::Update);
  if (file.Length() < end) {
    throw QorError(kErrPastEnd, QStringLiteral("Input past end of file: %1").arg(file.Path()));
  }
}

}  // namespace

QString SavedPaletteFile(const QString& gameFolder) {
  const QString palette = PaletteFileToWrite(gameFolder);
  return palette.isEmpty() ? ResolveIn(gameFolder, QStringLiteral("data/gfx/setup.bbm")) : palette;
}

QString UnwritableForFirstOpening(const GameState& game) {
  const QString& folder = game.GameFolder;
  return FirstUnwritable({game.ContainerPath, SavedPaletteFile(folder), folder,
                          FolderOf(ContainerCopyPath(folder)), FolderOf(PaletteCopyPath(folder))});
}

void MakeRollbackCopies(const GameState& game) {
  CopyFileReplacing(game.ContainerPath, ContainerCopyPath(game.GameFolder));
  // Of the file saving writes, not the one opening reads: with both names present they
  // differ, and only the written one needs putting back.
  CopyFileReplacing(SavedPaletteFile(game.GameFolder), PaletteCopyPath(game.GameFolder));
}

void UndoFirstOpening(const GameState& game) {
  const QString folder = game.GameFolder;
  const QString containerCopy = ContainerCopyPath(folder);
  try {
    // Preparing wrote into the container in place; writing it back the same way needs no
    // room on a disk that may just have run full.
    if (FileExists(containerCopy)) CopyFileInPlace(containerCopy, game.ContainerPath);
  } catch (const std::exception&) {
    return;
  }
  for (const QString& path : {StateFilePath(folder), containerCopy, PaletteCopyPath(folder)}) {
    try {
      RemoveFileIfPresent(path);
    } catch (const std::exception&) {
      // What is left is shown at the next opening as files missing.
    }
  }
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

std::int16_t NewCheckValue() {
  return static_cast<std::int16_t>(QRandomGenerator::global()->bounded(kCheckValueLimit));
}

void WriteNewStateFile(const Model& model) {
  const GameState& game = model.Game;
  StateFile state;
  state.Edition = game.Edition == kEditionZar ? 1 : 0;
  state.GameRemapped = game.GameRemapped ? 1 : 0;
  state.Resolution = game.LowResolutionMenu() ? 0 : 1;
  state.CheckValue = NewCheckValue();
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
  // The stored resolution chose the container; one the copy was not taken of would be saved
  // into without a copy, and restoring would put the other container's pictures over it.
  if (!CopyOfContainer(ContainerCopyPath(game.GameFolder), game.ContainerIndex)) {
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
  // its state file. Every file must take the bytes written into it without growing.
  std::int64_t containerEnd = 0;
  for (const RxEntry& rx : game.ContainerIndex) {
    containerEnd = std::max(containerEnd, rx.PixelOffset() + rx.PixelCount());
  }
  CheckWritableUpTo(game.ContainerPath, containerEnd);
  CheckWritableUpTo(SavedPaletteFile(game.GameFolder), kPaletteColourMapEnd);
  CheckWritableUpTo(StateFilePath(game.GameFolder), StateFile::kSize);

  SlotFlags failed{};
  bool pictureWritten = false;
  for (int n = kFirstPictureSlot + kWorkingOffset; n <= kLastPictureSlot + kWorkingOffset; ++n) {
    const auto i = static_cast<std::size_t>(n - kWorkingOffset);
    if (!game.SaveNeeded[i]) continue;
    if (model.Buffer(n).IsEmpty()) continue;
    // SaveImage has shown its error box; the picture stays unsaved in the editor.
    if (SaveImage(model, n)) {
      pictureWritten = true;
    } else {
      failed[i] = true;
    }
  }
  if (game.PictureChanged[kTextColoursFlag] || pictureWritten) {
    if (SavePalette(model)) {
      game.FromGame[kTextColoursFlag] = true;
    } else {
      failed[kTextColoursFlag] = true;
    }
  }

  // The state file's bytes describe this save; a picture that failed to be written is not
  // recorded as written, so closing still asks to save it.
  std::array<std::uint8_t, 8> modified{};
  for (int n = 1; n <= kTextColoursFlag; ++n) {
    const auto i = static_cast<std::size_t>(n);
    if (!game.SaveNeeded[i] || failed[i]) continue;
    game.ReloadAllowed[i] = false;
    game.FromGame[i] = true;
    game.GameModified[i] = true;
    game.GameModified[0] = true;
    modified[i - 1] = 1;
  }
  WriteStateModified(StateFilePath(game.GameFolder), modified);
}

QString RollbackContainer(const GameState& game) {
  const QString folder = game.GameFolder;
  const QString containerCopy = ContainerCopyPath(folder);
  const QString paletteCopy = PaletteCopyPath(folder);
  try {
    if (!FileExists(containerCopy) || !FileExists(paletteCopy)) return {};
    const QString palette = SavedPaletteFile(folder);
    if (!FileExists(palette) || LengthOf(palette) != LengthOf(paletteCopy)) return {};
    for (const QString& container :
         {game.ContainerPath, ResolveIn(folder, QStringLiteral("data/gfx/res/guimain.rx")),
          ResolveIn(folder, QStringLiteral("data/gfx/res/guimainh.rx"))}) {
      if (FileExists(container) && CopyOfContainer(containerCopy, container)) return container;
    }
  } catch (const std::exception&) {
    // Copies that cannot be read belong to nothing.
  }
  return {};
}

void RestoreRollbackCopies(const GameState& game) {
  const QString folder = game.GameFolder;
  const QString containerCopy = ContainerCopyPath(folder);
  const QString paletteCopy = PaletteCopyPath(folder);
  const QString palettePath = SavedPaletteFile(folder);
  // Copies that are not of these files would destroy them: an 800 x 600 copy over the
  // 1024 x 768 container, or a palette copy of another length.
  const std::optional<std::vector<RxEntry>> index = ReadContainerIndex(game.ContainerPath);
  const std::optional<std::vector<RxEntry>> copied = ReadContainerIndex(containerCopy);
  if (!index || !copied || !SameEntrySizes(*index, *copied) ||
      LengthOf(paletteCopy) != LengthOf(palettePath)) {
    throw QorError(kErrInvalidCall,
                   QStringLiteral("Invalid procedure call or argument (the rollback copies %1 "
                                  "and %2 were not taken of %3 and %4)")
                       .arg(containerCopy, paletteCopy, game.ContainerPath, palettePath));
  }
  // A name that cannot be written stops the restore before either file is replaced.
  const QString unwritable = FirstUnwritable(
      {game.ContainerPath, palettePath, FolderOf(game.ContainerPath), FolderOf(palettePath), folder,
       FolderOf(containerCopy), FolderOf(paletteCopy)});
  if (!unwritable.isEmpty()) {
    throw QorError(kErrPermission, QStringLiteral("Permission denied (%1)").arg(unwritable));
  }

  ReplacementFile container(game.ContainerPath);
  container.CopyFrom(containerCopy);
  ReplacementFile palette(palettePath);
  palette.CopyFrom(paletteCopy);
  // Both are on the disk before either takes its target's place, so what is left to fail
  // between the two is a rename in a folder just found writable.
  container.Prepare();
  palette.Prepare();
  container.Commit();
  palette.Commit();

  RemoveFileIfPresent(StateFilePath(folder));
  RemoveFileIfPresent(containerCopy);
  RemoveFileIfPresent(paletteCopy);
}

}  // namespace qor
