/*
 * Converts the state file between its fixed 1039-byte layout and a StateFile record, and builds
 * the paths of the files kept beside it. Reading goes from ReadStateFile to FromBytes, writing
 * from ToBytes to WriteStateFile, and both directions use the same offsets, so a layout change
 * must be made in both. WriteStateModified bypasses the record and patches only the eight picture
 * flags in place.
 */
#include "gamefiles/StateFile.h"

#include <QtEndian>

#include "platform/BinaryFile.h"
#include "platform/FileCopy.h"
#include "platform/GamePath.h"
#include "platform/QorError.h"

namespace qor {

// Only the length is checked here. Differing check values are read without complaint, so the
// caller has to ask Valid() before relying on the record. Bytes past the first 1039 are ignored.
StateFile StateFile::FromBytes(const QByteArray& bytes) {
  if (bytes.size() < kSize) {
    throw QorError(kErrPastEnd, QStringLiteral("Input past end of file: %1").arg(kStateFileName));
  }
  const char* data = bytes.constData();
  StateFile state;
  state.Edition = static_cast<std::uint8_t>(data[kEditionOffset]);
  state.GameRemapped = static_cast<std::uint8_t>(data[kRemappedOffset]);
  state.Resolution = static_cast<std::uint8_t>(data[kResolutionOffset]);
  // The value starts at the odd offset 3. Reading through the byte pointer needs no alignment,
  // which a cast to an int16_t pointer would.
  state.CheckValue = qFromLittleEndian<std::int16_t>(data + kCheckOffset);
  for (std::size_t n = 0; n < state.GameModified.size(); ++n) {
    state.GameModified[n] = static_cast<std::uint8_t>(data[kModifiedOffset + n]);
  }
  state.CheckValueCopy = qFromLittleEndian<std::int16_t>(data + kCheckCopyOffset);
  for (std::size_t k = 0; k < state.Counts.size(); ++k) {
    // The last count, k = 255, starts at 15 + 4 * 255 = 1035 and ends at byte 1038, the last of
    // the file.
    state.Counts[k] = qFromLittleEndian<std::int32_t>(data + kCountsOffset + 4 * k);
  }
  return state;
}

// Both check values are written as they stand, so the caller must have made them equal for the
// file to count as valid when read again.
QByteArray StateFile::ToBytes() const {
  QByteArray bytes(kSize, '\0');
  char* data = bytes.data();
  data[kEditionOffset] = static_cast<char>(Edition);
  data[kRemappedOffset] = static_cast<char>(GameRemapped);
  data[kResolutionOffset] = static_cast<char>(Resolution);
  qToLittleEndian(CheckValue, data + kCheckOffset);
  for (std::size_t n = 0; n < GameModified.size(); ++n) {
    data[kModifiedOffset + n] = static_cast<char>(GameModified[n]);
  }
  qToLittleEndian(CheckValueCopy, data + kCheckCopyOffset);
  for (std::size_t k = 0; k < Counts.size(); ++k) {
    qToLittleEndian(Counts[k], data + kCountsOffset + 4 * k);
  }
  return bytes;
}

QString StateFilePath(const QString& gameFolder) { return ResolveIn(gameFolder, kStateFileName); }

QString ContainerCopyPath(const QString& gameFolder) {
  return ResolveIn(gameFolder, QStringLiteral("data/gfx/res/RollBack.mnx"));
}

// This copy has the same file name as the container's copy. Only the folder, data/gfx instead of
// data/gfx/res, keeps the two apart.
QString PaletteCopyPath(const QString& gameFolder) {
  return ResolveIn(gameFolder, QStringLiteral("data/gfx/RollBack.mnx"));
}

QString JournalPath(const QString& gameFolder) {
  return ResolveIn(gameFolder, kStateFileName + QStringLiteral("-journal"));
}

StateFile ReadStateFile(const QString& path) {
  BinaryFile file(path, BinaryFile::Mode::Read);
  return StateFile::FromBytes(file.ReadAt(0, StateFile::kSize));
}

void WriteStateFile(const QString& path, const StateFile& state) {
  WriteFileReplacing(path, state.ToBytes());
}

// Element 0 of modified is slot 1, unlike in SlotFlags, where index 0 is the aggregate and slot n
// is at n.
void WriteStateModified(const QString& path, const std::array<std::uint8_t, 8>& modified) {
  BinaryFile file(path, BinaryFile::Mode::Update);
  // A short file is not ours to grow.
  if (file.Length() < StateFile::kSize) {
    throw QorError(kErrPastEnd, QStringLiteral("Input past end of file: %1").arg(file.Path()));
  }
  // Eight bytes from offset 5 end at byte 12, just before the second check value at 13, so the
  // check values and the counts stay as they were.
  file.WriteAt(StateFile::kModifiedOffset, modified.data(),
               static_cast<std::int64_t>(modified.size()));
  file.Sync();
}

}  // namespace qor
