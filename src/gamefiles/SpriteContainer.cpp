/*
 * Indexes the game's picture container, reads single pictures from it into slots and writes edited
 * pictures back over the same bytes. PopulateGraphics must fill ContainerIndex first, then
 * SetupSlot ties a slot to an index position; only then can RestoreImage or SaveImage find the
 * picture's place in the file. Reading goes through templates, so a file on disk and bytes in
 * memory pass the same checks. Failures inside the restoring and saving functions go to TrapError,
 * while ReadContainerIndex, EntryPixels and SetupSlot let them reach the caller.
 */
#include "gamefiles/SpriteContainer.h"

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/PictureBuffers.h"
#include "engine/PictureImport.h"
#include "model/TrappedErrors.h"
#include "platform/BinaryFile.h"
#include "platform/GamePath.h"

namespace qor {
namespace {

constexpr std::int64_t kPresenceOffset = 4;

// A container held in memory, read as the file is: the same offsets, the same refusal of a
// read past the end.
class ContainerBytes {
 public:
  // Keeps a view, not a copy, so the caller's bytes must outlive this object.
  explicit ContainerBytes(QByteArrayView bytes) : m_bytes(bytes) {}
  std::int64_t Length() const { return m_bytes.size(); }
  void ReadAt(std::int64_t offset, void* data, std::int64_t size) {
    // Comparing size with what is left avoids adding offset and size, which could overflow. With
    // 100 bytes, offset 96 and size 4 passes; size 5 throws.
    if (offset < 0 || size < 0 || offset > Length() || size > Length() - offset) {
      throw QorError(kErrPastEnd, QStringLiteral("Input past end of file"));
    }
    std::memcpy(data, m_bytes.data() + offset, static_cast<std::size_t>(size));
  }

 private:
  QByteArrayView m_bytes;
};

// The reference points into ContainerIndex and dangles once PopulateGraphics replaces that vector.
const RxEntry& EntryOf(const Model& model, int slot) {
  const PictureSlot& record = model.Slots.at(static_cast<std::size_t>(slot));
  const auto& index = model.Game.ContainerIndex;
  if (record.EntryIndex < 0 || static_cast<std::size_t>(record.EntryIndex) >= index.size()) {
    throw QorError(kErrSubscript, QStringLiteral("Subscript out of range"));
  }
  return index[static_cast<std::size_t>(record.EntryIndex)];
}

// Source is a BinaryFile or ContainerBytes.
template <typename Source>
void ReadEntry(Model& model, int slot, Source& container) {
  const RxEntry& rx = EntryOf(model, slot);
  // A fresh copy drops Remap changes left by the slot's previous picture, such as the background's
  // below. The scratch slot's palette is left as it is.
  if (slot != kScratchSlot) model.Palette(slot) = model.BasePalette();

  FreeDIB(model, slot);
  model.Buffer(slot) = CreateDIB(model, rx.Width, rx.Height, 8, -1);

  const auto size = static_cast<std::size_t>(rx.PixelCount());
  const auto pixels = std::make_unique_for_overwrite<std::uint8_t[]>(size);
  // The slot's old picture is already gone here, but the flags below change only once the read has
  // succeeded.
  container.ReadAt(rx.PixelOffset(), pixels.get(), rx.PixelCount());

  GameState& game = model.Game;
  // The flags belong to CurrentSlot, which need not be the slot being read.
  const auto current = static_cast<std::size_t>(game.CurrentSlot);
  game.PictureChanged.at(current) = false;
  game.FromGame.at(current) = true;
  // Element 0 sums up the others, so it stays true while another picture still has changes.
  game.PictureChanged[0] = std::any_of(game.PictureChanged.begin() + 1, game.PictureChanged.end(),
                                       [](bool b) { return b; });
  game.BlendNeeded = true;

  WriteDIBPixels(model, slot, {pixels.get(), size});
  ApplySlotPalette(model, slot);
  // The background keeps no pixel on the transparent entry.
  if (slot == kBackgroundSlot) model.Palette(slot)[0].Remap = 1;
  RemapDIB(model, slot);

  if (slot == kBackgroundSlot) {
    ChooseBackgroundCanvasColour(model);
  } else if (slot == kButtonsSlot) {
    ChooseButtonCanvasColour(model);
  } else if (slot > kButtonsSlot) {
    model.Slot(slot).CanvasColor = model.Palette(slot)[0].Colour;
    model.Slot(slot).CanvasColorIndex = 0;
  }
}

}  // namespace

// The size must match exactly, because the pixels replace the entry's bytes in place and a larger
// picture would run into the next record.
QByteArray EntryPixels(const Model& model, int slot) {
  const RxEntry& rx = EntryOf(model, slot);
  const PictureBuffer& buffer = model.Buffer(slot);
  if (buffer.Width() != rx.Width || buffer.Height() != rx.Height) {
    throw QorError(kErrInvalidPicture,
                   QStringLiteral("The picture (%1 x %2) does not fit container entry %3 "
                                  "(%4 x %5)")
                       .arg(buffer.Width())
                       .arg(buffer.Height())
                       .arg(model.Slot(slot).EntryIndex)
                       .arg(rx.Width)
                       .arg(rx.Height));
  }
  const auto width = static_cast<qsizetype>(rx.Width);
  QByteArray pixels(static_cast<qsizetype>(rx.PixelCount()), Qt::Uninitialized);
  for (int y = 0; y < rx.Height; ++y) {
    // Rows are packed without padding: in a picture 5 pixels wide, row 2 starts at byte 10.
    std::copy_n(buffer.PictureRow(y), width, pixels.begin() + y * width);
  }
  return pixels;
}

namespace {

// EntryPixels throws before anything is written, so a picture that does not fit leaves the file
// untouched. The record's header is never rewritten.
void WriteEntry(Model& model, int slot, BinaryFile& container) {
  const QByteArray pixels = EntryPixels(model, slot);
  container.WriteAt(EntryOf(model, slot).PixelOffset(), pixels.constData(), pixels.size());
}

// Returns nothing for a malformed container, but throws when the count cannot be read or no entry
// is present. Only present entries get a place in the index: presence bytes 1, 0, 1 give two
// entries, the second at index 1, with the first record at offset 7.
template <typename Source>
std::optional<std::vector<RxEntry>> ReadIndex(Source& file) {
  const std::int64_t length = file.Length();
  unsigned char count[4];
  file.ReadAt(0, count, sizeof count);
  const auto entryCount = qFromLittleEndian<std::int32_t>(count);
  // A negative count or one larger than the file cannot describe this file.
  if (entryCount < 0 || entryCount > length) return std::nullopt;

  // Presence bytes the file is too short to hold read as absent.
  QByteArray presence(entryCount, '\0');
  // A 6-byte file with a count of 5 supplies two presence bytes and the other three stay 0. If
  // either of the two is 1, the record check below refuses the file, since records would start at
  // offset 9.
  const std::int64_t stored = std::min<std::int64_t>(entryCount, length - kPresenceOffset);
  if (stored > 0) file.ReadAt(kPresenceOffset, presence.data(), stored);
  int present = 0;
  for (const char byte : presence) {
    if (byte != 0 && byte != 1) return std::nullopt;
    present += byte;
  }
  if (present == 0) throw QorError(kErrSubscript, QStringLiteral("Subscript out of range"));

  std::vector<RxEntry> index(static_cast<std::size_t>(present));
  std::int64_t offset = kPresenceOffset + entryCount;
  for (RxEntry& entry : index) {
    entry.RecordOffset = offset;
    // A record that does not fit in the file, or has a negative size, is a bad container.
    if (offset + RxEntry::kHeaderSize > length) return std::nullopt;
    unsigned char header[RxEntry::kHeaderSize];
    file.ReadAt(offset, header, sizeof header);
    entry.Width = qFromLittleEndian<std::int16_t>(header);
    entry.Height = qFromLittleEndian<std::int16_t>(header + 2);
    entry.Value1 = qFromLittleEndian<std::int32_t>(header + 4);
    entry.Value2 = qFromLittleEndian<std::int32_t>(header + 8);
    if (entry.Width < 0 || entry.Height < 0) return std::nullopt;
    // Records have no stored offsets; each starts where the previous one's pixels end, so one
    // wrong size would misplace all that follow.
    offset = entry.PixelOffset() + entry.PixelCount();
    // Pixels ending exactly at the file's end are accepted.
    if (offset > length) return std::nullopt;
  }
  return index;
}

}  // namespace

std::optional<std::vector<RxEntry>> ReadContainerIndex(const QString& path) {
  BinaryFile file(path, BinaryFile::Mode::Read);
  return ReadIndex(file);
}

std::optional<std::vector<RxEntry>> ReadContainerIndex(QByteArrayView bytes) {
  ContainerBytes container(bytes);
  return ReadIndex(container);
}

// Compares the number of entries too, but ignores offsets and both Value fields.
bool SameEntrySizes(const std::vector<RxEntry>& a, const std::vector<RxEntry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RxEntry& x, const RxEntry& y) {
    return x.Width == y.Width && x.Height == y.Height;
  });
}

// A missing or malformed container gives false without an error. The old index is replaced only
// after the new one has been read whole.
bool PopulateGraphics(Model& model) {
  const QString& path = model.Game.ContainerPath;
  if (!FileExists(path)) return false;

  bool populated = false;
  TrapError(model, QStringLiteral("modImages_PopulateGraphics"), [&] {
    std::optional<std::vector<RxEntry>> index = ReadContainerIndex(path);
    if (!index) return;
    model.Game.ContainerIndex = std::move(*index);
    populated = true;
  });
  return populated;
}

// An entry outside the index, negative ones included, throws before the slot is changed.
void SetupSlot(Model& model, int slot, int entry) {
  const RxEntry& rx = model.Game.ContainerIndex.at(static_cast<std::size_t>(entry));
  PictureSlot& record = model.Slot(slot);
  // Slot 0 keeps its own setting.
  if (slot >= 1) record.TransparencyAllowed = slot > kButtonsSlot;
  record.CanvasLeft = record.CanvasTop = 0;
  record.TargetLeft = record.TargetTop = 0;
  record.SourceLeft = record.SourceTop = 0;
  // The slot's measures are in twips, while the index holds pixels.
  const float width = static_cast<float>(rx.Width) * kTwipsPerPixelX;
  const float height = static_cast<float>(rx.Height) * kTwipsPerPixelY;
  record.CanvasWidth = record.TargetWidth = record.SourceWidth = width;
  record.CanvasHeight = record.TargetHeight = record.SourceHeight = height;
  record.EntryIndex = entry;
  record.ScrollX = record.ScrollY = record.ScrollSet = 0;
}

bool RestoreImage(Model& model, int slot) {
  return TrapError(model, QStringLiteral("modImages_RestoreImage"), [&] {
    BinaryFile container(model.Game.ContainerPath, BinaryFile::Mode::Read);
    ReadEntry(model, slot, container);
  });
}

// Lets a caller read several pictures through one open file.
bool RestoreImage(Model& model, int slot, BinaryFile& container) {
  return TrapError(model, QStringLiteral("modImages_RestoreImage"),
                 [&] { ReadEntry(model, slot, container); });
}

bool RestoreImage(Model& model, int slot, QByteArrayView container) {
  ContainerBytes bytes(container);
  return TrapError(model, QStringLiteral("modImages_RestoreImage"),
                 [&] { ReadEntry(model, slot, bytes); });
}

// The slot needs its own EntryIndex: mnuFileSave passes slots shifted by kWorkingOffset, not the
// picture slots themselves.
bool SaveImage(Model& model, int slot) {
  return TrapError(model, QStringLiteral("modGraphics_SaveImage"), [&] {
    BinaryFile container(model.Game.ContainerPath, BinaryFile::Mode::Update);
    WriteEntry(model, slot, container);
    // Flushing inside the trap makes a failed flush count as a failed save.
    container.Sync();
  });
}

}  // namespace qor
