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

// Whether the container copy was taken of a container with this index. A missing copy is no
// container's; one that is there and cannot be read is the disk's failure, thrown as such.
bool CopyOfContainer(const QString& copy, const std::vector<RxEntry>& index) {
  if (!FileExists(copy)) return false;
  const std::optional<std::vector<RxEntry>> copied = ReadContainerIndex(copy);
  return copied && SameEntrySizes(*copied, index);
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

// The container entry of that number, or none.
const RxEntry* EntryFor(const GameState& game, int entry) {
  if (entry < 0 || static_cast<std::size_t>(entry) >= game.ContainerIndex.size()) return nullptr;
  return &game.ContainerIndex[static_cast<std::size_t>(entry)];
}

// Bytes a save overwrote in place, and where.
struct Overwritten {
  QString Path;
  std::int64_t Offset;
  QByteArray Bytes;
};

// Writes back what a failed save overwrote, last first. A failure here leaves the rollback
// copies to put the game back; the save's own failure is the one to report.
void PutBack(const std::vector<Overwritten>& overwritten) {
  for (auto it = overwritten.rbegin(); it != overwritten.rend(); ++it) {
    try {
      BinaryFile file(it->Path, BinaryFile::Mode::Update);
      file.WriteAt(it->Offset, it->Bytes.constData(), it->Bytes.size());
      file.Sync();
    } catch (const std::exception&) {
      // Restore Game still has the copies.
    }
  }
}

// Keeps the bytes a write is about to overwrite, to be put back if a later step fails.
void Keep(std::vector<Overwritten>& overwritten, const QString& path, std::int64_t offset,
          std::int64_t size) {
  QByteArray bytes = BinaryFile(path, BinaryFile::Mode::Read).ReadAt(offset, size);
  overwritten.push_back({path, offset, std::move(bytes)});
}

}  // namespace

WriteAbandoned::WriteAbandoned()
    : QorError(kErrDeviceIo, QStringLiteral("Writing the game's files was abandoned")) {}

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
      // A container prepared in part is no game's: the opening is undone.
      if (!SaveImage(model, kScratchSlot, container)) throw WriteAbandoned{};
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

void ReadEditablePictures(Model& model, bool firstOpening) {
  GameState& game = model.Game;
  const int entries = static_cast<int>(game.ContainerIndex.size());
  // A container with some pictures written back and some not matches no palette: a failed
  // write-back puts the others back too.
  std::vector<Overwritten> overwritten;
  try {
    for (int entry = 0; entry < entries && entry < kFirstPreparedEntry; ++entry) {
      const int slot = SlotForEntry(entry, game.Edition);
      if (slot < 0) continue;
      SetupSlot(model, slot, entry);
      const bool read = RestoreImage(model, slot);
      // RestoreImage has shown its error box. A later opening goes on without the picture;
      // a first one is undone rather than leave the game prepared without it.
      if (!read && firstOpening) throw WriteAbandoned{};
      if (read && game.PixelsRemapped) {
        game.GameRemapped = true;
        const RxEntry& rx = game.ContainerIndex[static_cast<std::size_t>(entry)];
        Keep(overwritten, game.ContainerPath, rx.PixelOffset(), rx.PixelCount());
        // SaveImage has shown its error box.
        if (!SaveImage(model, slot)) throw WriteAbandoned{};
      }
    }
  } catch (...) {
    PutBack(overwritten);
    throw;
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
  const QString palettePath = SavedPaletteFile(game.GameFolder);
  const QString statePath = StateFilePath(game.GameFolder);
  CheckWritableUpTo(game.ContainerPath, containerEnd);
  CheckWritableUpTo(palettePath, kPaletteColourMapEnd);
  CheckWritableUpTo(statePath, StateFile::kSize);

  // Each file is written in place, so what a step overwrites is kept to be written back when
  // a later step fails: the game is then as it was before the save, never a mix of both.
  std::vector<Overwritten> overwritten;
  const auto keep = [&overwritten](const QString& path, std::int64_t offset, std::int64_t size) {
    Keep(overwritten, path, offset, size);
  };
  SlotFlags failed{};
  bool paletteWritten = false;
  try {
    bool pictureWritten = false;
    for (int n = kFirstPictureSlot + kWorkingOffset; n <= kLastPictureSlot + kWorkingOffset; ++n) {
      const auto i = static_cast<std::size_t>(n - kWorkingOffset);
      if (!game.SaveNeeded[i]) continue;
      const PictureBuffer& picture = model.Buffer(n);
      if (picture.IsEmpty()) continue;
      const RxEntry* rx = EntryFor(game, model.Slot(n).EntryIndex);
      if (!rx || rx->Width != picture.Width() || rx->Height != picture.Height()) {
        // SaveImage refuses it with its error box before writing anything; the picture stays
        // unsaved in the editor and the others are saved.
        SaveImage(model, n);
        failed[i] = true;
        continue;
      }
      keep(game.ContainerPath, rx->PixelOffset(), rx->PixelCount());
      // A picture that fits and still failed met a failing disk; SaveImage has shown its error
      // box.
      if (!SaveImage(model, n)) throw WriteAbandoned{};
      pictureWritten = true;
    }
    if (game.PictureChanged[kTextColoursFlag] || pictureWritten) {
      keep(palettePath, kPaletteColourMapOffset, kPaletteColourMapEnd - kPaletteColourMapOffset);
      if (!SavePalette(model)) throw WriteAbandoned{};
      paletteWritten = true;
    }

    // The state file's bytes describe this save; a picture that failed to be written is not
    // recorded as written, so closing still asks to save it.
    std::array<std::uint8_t, 8> modified{};
    for (int n = 1; n <= kTextColoursFlag; ++n) {
      const auto i = static_cast<std::size_t>(n);
      if (game.SaveNeeded[i] && !failed[i]) modified[i - 1] = 1;
    }
    keep(statePath, StateFile::kModifiedOffset, static_cast<std::int64_t>(modified.size()));
    WriteStateModified(statePath, modified);
  } catch (...) {
    PutBack(overwritten);
    throw;
  }

  if (paletteWritten) game.FromGame[kTextColoursFlag] = true;
  for (int n = 1; n <= kTextColoursFlag; ++n) {
    const auto i = static_cast<std::size_t>(n);
    if (!game.SaveNeeded[i] || failed[i]) continue;
    game.ReloadAllowed[i] = false;
    game.FromGame[i] = true;
    game.GameModified[i] = true;
    game.GameModified[0] = true;
  }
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
  // The state file goes first once both files are back, so without it and with one copy left
  // an earlier restore failed while removing the editor's files: finishing that is all.
  if (!FileExists(StateFilePath(folder)) && FileExists(containerCopy) != FileExists(paletteCopy)) {
    RemoveFileIfPresent(containerCopy);
    RemoveFileIfPresent(paletteCopy);
    return;
  }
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
  // The palette goes first: it is small enough to keep, so when the container's rename fails
  // it is put back, and the game never has the original pictures with the edited palette.
  const QByteArray editedPalette = [&palettePath] {
    BinaryFile edited(palettePath, BinaryFile::Mode::Read);
    return edited.ReadAt(0, edited.Length());
  }();
  try {
    palette.Commit();
    container.Commit();
  } catch (...) {
    // A failure after a rename, while flushing the folder, leaves that file replaced.
    if (!palette.Committed() || container.Committed()) throw;
    try {
      ReplacementFile putBack(palettePath);
      putBack.Write(editedPalette);
      putBack.Commit();
    } catch (const std::exception&) {
      // The state file and both copies are still there, so restoring again finishes it.
    }
    throw;
  }

  RemoveFileIfPresent(StateFilePath(folder));
  RemoveFileIfPresent(containerCopy);
  RemoveFileIfPresent(paletteCopy);
}

}  // namespace qor
