#include "gamefiles/GameFiles.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <vector>

#include "gamefiles/PaletteFile.h"
#include "gamefiles/SpriteContainer.h"
#include "gamefiles/StateFile.h"
#include "model/TrappedErrors.h"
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

QByteArray ReadWhole(const QString& path) {
  BinaryFile file(path, BinaryFile::Mode::Read);
  return file.ReadAt(0, file.Length());
}

bool SameContent(const QString& a, const QString& b) {
  return FileExists(a) && FileExists(b) && LengthOf(a) == LengthOf(b) &&
         ReadWhole(a) == ReadWhole(b);
}

// Plans writing source's bytes over target where they differ, in blocks: a restore after a
// save of two pictures rewrites those two, not the whole container.
void PlanDifferences(RollbackJournal& journal, const QString& source, const QString& target) {
  constexpr qsizetype kBlock = 4096;
  const QByteArray from = ReadWhole(source);
  const QByteArray to = ReadWhole(target);
  if (from.size() != to.size()) {
    throw QorError(kErrInvalidCall,
                   QStringLiteral("Invalid procedure call or argument (%1 is not the size of %2)")
                       .arg(source, target));
  }
  qsizetype runStart = -1;
  for (qsizetype at = 0; at < from.size() + kBlock; at += kBlock) {
    const qsizetype size = std::clamp<qsizetype>(from.size() - at, 0, kBlock);
    const bool differs = size > 0 && std::memcmp(from.constData() + at, to.constData() + at,
                                                 static_cast<std::size_t>(size)) != 0;
    if (differs && runStart < 0) runStart = at;
    if (!differs && runStart >= 0) {
      journal.Overwrite(target, runStart, from.mid(runStart, std::min(at, from.size()) - runStart));
      runStart = -1;
    }
  }
}

// Temporary files a replacing write leaves beside its target when stopped before the rename:
// the target's name and six letters or digits.
void RemoveStaleTemporaries(const QString& gameFolder) {
  const std::pair<const char*, const char*> targets[] = {{"", "MNX.dat"},
                                                         {"", "MNX.dat-journal"},
                                                         {"data/gfx/", "RollBack.mnx"},
                                                         {"data/gfx/", "setup.bbm"},
                                                         {"data/gfx/", "setup.lbm"},
                                                         {"data/gfx/res/", "RollBack.mnx"},
                                                         {"data/gfx/res/", "guimain.rx"},
                                                         {"data/gfx/res/", "guimainh.rx"}};
  for (const auto& [folder, name] : targets) {
    const QDir dir(ResolveIn(gameFolder, QString::fromLatin1(folder)));
    if (!dir.exists()) continue;
    const QRegularExpression temporary(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$")
            .arg(QRegularExpression::escape(QString::fromLatin1(name))),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden)) {
      if (temporary.match(entry).hasMatch()) RemoveFileIfPresent(dir.filePath(entry));
    }
  }
}

// Whether every value is one the editor writes: flags 0 or 1, a check value it draws, and
// counts no larger than the container's pixels.
bool Plausible(const StateFile& state, const GameState& game) {
  const auto flag = [](std::uint8_t value) { return value <= 1; };
  if (!flag(state.Edition) || !flag(state.GameRemapped) || !flag(state.Resolution) ||
      !std::all_of(state.GameModified.begin(), state.GameModified.end(), flag)) {
    return false;
  }
  if (state.CheckValue < 0 || state.CheckValue >= kCheckValueLimit) return false;
  std::int64_t pixels = 0;
  for (const RxEntry& rx : game.ContainerIndex) pixels += rx.PixelCount();
  std::int64_t counted = 0;
  for (const std::int32_t count : state.Counts) {
    if (count < 0) return false;
    counted += count;
  }
  return counted <= pixels;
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

RollbackJournal GameJournal(const GameState& game) {
  return RollbackJournal(JournalPath(game.GameFolder), game.GameFolder);
}

JournalRecovery RollBackQuietly(const QString& gameFolder) {
  try {
    return RecoverJournal(JournalPath(gameFolder), gameFolder);
  } catch (const std::exception&) {
    // The journal stays: the next opening rolls back.
    return {};
  }
}

void WriteJournaled(RollbackJournal& journal, const QString& gameFolder) {
  if (journal.Empty()) return;
  try {
    journal.Begin();
    journal.WriteRegions();
    journal.RemoveFiles();
    journal.Commit();
  } catch (...) {
    // Even a journal whose writing failed at its last step, the flush of its folder, may be
    // on the disk.
    RollBackQuietly(gameFolder);
    throw;
  }
}

void PrepareGame(Model& model, RollbackJournal& journal) {
  GameState& game = model.Game;
  const int entries = static_cast<int>(game.ContainerIndex.size());
  // One open container for the whole run: a large container has a thousand pictures, most of
  // which are written back.
  BinaryFile container(game.ContainerPath, BinaryFile::Mode::Read);
  for (int entry = kFirstPreparedEntry; entry < entries; ++entry) {
    SetupSlot(model, kScratchSlot, entry);
    // A game prepared without one of its pictures counts the wrong entries as used.
    if (!RestoreImage(model, kScratchSlot, container)) throw WriteAbandoned{};
    if (game.PixelsRemapped) {
      game.GameRemapped = true;
      const RxEntry& rx = game.ContainerIndex[static_cast<std::size_t>(entry)];
      journal.Overwrite(game.ContainerPath, rx.PixelOffset(), EntryPixels(model, kScratchSlot));
    }
  }
}

std::int16_t NewCheckValue() {
  return static_cast<std::int16_t>(QRandomGenerator::global()->bounded(kCheckValueLimit));
}

StateFile NewStateFile(const Model& model) {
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
  return state;
}

std::optional<TextId> ReadStoredState(Model& model) {
  GameState& game = model.Game;
  const StateFile state = ReadStateFile(StateFilePath(game.GameFolder));
  if (!state.Valid()) return TextId::OpenFailed;
  if (!Plausible(state, game)) return TextId::StateFileInvalid;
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

void ReadEditablePictures(Model& model, bool firstOpening, RollbackJournal& journal) {
  GameState& game = model.Game;
  const int entries = static_cast<int>(game.ContainerIndex.size());
  for (int entry = 0; entry < entries && entry < kFirstPreparedEntry; ++entry) {
    const int slot = SlotForEntry(entry, game.Edition);
    if (slot < 0) continue;
    SetupSlot(model, slot, entry);
    const bool read = RestoreImage(model, slot);
    // RestoreImage has shown its error box. A later opening goes on without the picture; a
    // first one is undone rather than leave the game prepared without it.
    if (!read && firstOpening) throw WriteAbandoned{};
    if (read && game.PixelsRemapped) {
      game.GameRemapped = true;
      const RxEntry& rx = game.ContainerIndex[static_cast<std::size_t>(entry)];
      journal.Overwrite(game.ContainerPath, rx.PixelOffset(), EntryPixels(model, slot));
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
  const QString palettePath = SavedPaletteFile(game.GameFolder);
  const QString statePath = StateFilePath(game.GameFolder);
  CheckWritableUpTo(game.ContainerPath, containerEnd);
  CheckWritableUpTo(palettePath, kPaletteColourMapEnd);
  CheckWritableUpTo(statePath, StateFile::kSize);

  RollbackJournal journal = GameJournal(game);
  SlotFlags failed{};
  bool pictureWritten = false;
  for (int n = kFirstPictureSlot + kWorkingOffset; n <= kLastPictureSlot + kWorkingOffset; ++n) {
    const auto i = static_cast<std::size_t>(n - kWorkingOffset);
    if (!game.SaveNeeded[i]) continue;
    const PictureBuffer& picture = model.Buffer(n);
    if (picture.IsEmpty()) continue;
    QByteArray pixels;
    // A picture that does not fit its entry, or names none, is refused with its error box; it
    // stays unsaved in the editor and the others are saved.
    if (!TrapError(model, QStringLiteral("modGraphics_SaveImage"),
                 [&] { pixels = EntryPixels(model, n); })) {
      failed[i] = true;
      continue;
    }
    const RxEntry& rx = *EntryFor(game, model.Slot(n).EntryIndex);
    journal.Overwrite(game.ContainerPath, rx.PixelOffset(), std::move(pixels));
    pictureWritten = true;
  }
  const bool paletteWritten = game.PictureChanged[kTextColoursFlag] || pictureWritten;
  if (paletteWritten) {
    journal.Overwrite(palettePath, kPaletteColourMapOffset, PaletteColourMap(model));
  }
  // The state file's bytes describe this save; a picture that failed to be written is not
  // recorded as written, so closing still asks to save it.
  QByteArray modified(8, '\0');
  for (int n = 1; n <= kTextColoursFlag; ++n) {
    const auto i = static_cast<std::size_t>(n);
    if (game.SaveNeeded[i] && !failed[i]) modified[n - 1] = 1;
  }
  journal.Overwrite(statePath, StateFile::kModifiedOffset, modified);
  WriteJournaled(journal, game.GameFolder);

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

void RestoreGameFiles(const GameState& game) {
  const QString folder = game.GameFolder;
  const QString containerCopy = ContainerCopyPath(folder);
  const QString paletteCopy = PaletteCopyPath(folder);
  const QString palettePath = SavedPaletteFile(folder);
  // Copies that are not of these files would destroy them: an 800 x 600 copy over the
  // 1024 x 768 container, or a palette copy of another length.
  const std::optional<std::vector<RxEntry>> index = ReadContainerIndex(game.ContainerPath);
  const std::optional<std::vector<RxEntry>> copied = ReadContainerIndex(containerCopy);
  if (!index || !copied || !SameEntrySizes(*index, *copied) ||
      LengthOf(containerCopy) != LengthOf(game.ContainerPath) ||
      LengthOf(paletteCopy) != LengthOf(palettePath)) {
    throw QorError(kErrInvalidCall,
                   QStringLiteral("Invalid procedure call or argument (the rollback copies %1 "
                                  "and %2 were not taken of %3 and %4)")
                       .arg(containerCopy, paletteCopy, game.ContainerPath, palettePath));
  }
  // A name that cannot be written stops the restore before either file is changed.
  const QString unwritable = FirstUnwritable(
      {game.ContainerPath, palettePath, folder, FolderOf(containerCopy), FolderOf(paletteCopy)});
  if (!unwritable.isEmpty()) {
    throw QorError(kErrPermission, QStringLiteral("Permission denied (%1)").arg(unwritable));
  }

  // In place, under the journal: a restore stopped at any point leaves the game edited and
  // restorable, or restored.
  RollbackJournal journal = GameJournal(game);
  PlanDifferences(journal, containerCopy, game.ContainerPath);
  PlanDifferences(journal, paletteCopy, palettePath);
  journal.Remove(StateFilePath(folder));
  WriteJournaled(journal, folder);
}

void RemoveRollbackCopies(const QString& gameFolder) {
  RemoveFileIfPresent(ContainerCopyPath(gameFolder));
  RemoveFileIfPresent(PaletteCopyPath(gameFolder));
}

FolderRecovery RecoverGameFolder(const QString& gameFolder) {
  FolderRecovery recovery;
  RemoveStaleTemporaries(gameFolder);
  const JournalRecovery journal = RecoverJournal(JournalPath(gameFolder), gameFolder);
  recovery.RolledBack = journal.RolledBack;
  recovery.MarkerToClear = journal.OutsideChange;

  // A restore removes the state file with its last write; stopped after that, it leaves the
  // copies, or the palette copy alone, beside game files that are already theirs.
  if (FileExists(StateFilePath(gameFolder))) return recovery;
  const QString containerCopy = ContainerCopyPath(gameFolder);
  const QString paletteCopy = PaletteCopyPath(gameFolder);
  if (!FileExists(paletteCopy) || !SameContent(paletteCopy, SavedPaletteFile(gameFolder))) {
    return recovery;
  }
  if (FileExists(containerCopy)) {
    const bool containerRestored =
        SameContent(containerCopy,
                    ResolveIn(gameFolder, QStringLiteral("data/gfx/res/guimain.rx"))) ||
        SameContent(containerCopy,
                    ResolveIn(gameFolder, QStringLiteral("data/gfx/res/guimainh.rx")));
    if (!containerRestored) return recovery;
  }
  RemoveRollbackCopies(gameFolder);
  recovery.RestoreFinished = true;
  recovery.MarkerToClear = true;
  return recovery;
}

}  // namespace qor
