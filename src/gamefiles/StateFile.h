#pragma once
// "MNX.dat", the file this editor keeps in a game folder once it has opened the game: the
// edition and resolution it was prepared for, which pictures the game now holds from the
// editor, and how often the game's other pictures use each palette entry, so later openings
// need not read those pictures again. 1039 bytes, little-endian.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace qor {

inline const QString kStateFileName = QStringLiteral("MNX.dat");

struct StateFile {
  static constexpr int kSize = 1039;
  static constexpr int kEditionOffset = 0;
  static constexpr int kRemappedOffset = 1;
  static constexpr int kResolutionOffset = 2;
  static constexpr int kCheckOffset = 3;
  static constexpr int kModifiedOffset = 5;  // slot n at 4 + n
  static constexpr int kCheckCopyOffset = 13;
  static constexpr int kCountsOffset = 15;

  std::uint8_t Edition = 0;       // 0 "ORN", 1 "ZAR"
  std::uint8_t GameRemapped = 0;  // preparation rewrote a container picture
  std::uint8_t Resolution = 0;    // 0 for "guimain.rx", 1 for the 1024 x 768 container
  std::int16_t CheckValue = 0;
  std::array<std::uint8_t, 8> GameModified{};  // slots 1 to 8
  std::int16_t CheckValueCopy = 0;
  std::array<std::int32_t, 256> Counts{};  // usage of base palette entries 0 to 255

  // A file is trusted only while both copies of the check value agree.
  bool Valid() const { return CheckValue == CheckValueCopy; }

  static StateFile FromBytes(const QByteArray& bytes);
  QByteArray ToBytes() const;
};

// The state file's path in the game folder.
QString StateFilePath(const QString& gameFolder);

// The rollback copies of the container and of the menu palette file, as they were before the
// game was first opened.
QString ContainerCopyPath(const QString& gameFolder);
QString PaletteCopyPath(const QString& gameFolder);

// The rollback journal of an unfinished change to the game's files, beside the state file.
QString JournalPath(const QString& gameFolder);

// Reads the whole file; a file shorter than 1039 bytes is a failure. Throws QorError.
StateFile ReadStateFile(const QString& path);

// Replaces the file with a new one of 1039 bytes, flushed to the disk. Throws QorError.
void WriteStateFile(const QString& path, const StateFile& state);

// Rewrites bytes 5 to 12 in place, flushed to the disk; the file keeps its length. Throws
// QorError.
void WriteStateModified(const QString& path, const std::array<std::uint8_t, 8>& modified);

}  // namespace qor
