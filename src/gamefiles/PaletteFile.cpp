#include "gamefiles/PaletteFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <initializer_list>

#include "buttons/TextColours.h"
#include "engine/Colours.h"
#include "model/TrappedErrors.h"
#include "platform/BinaryFile.h"
#include "platform/GamePath.h"

namespace qor {
namespace {

constexpr std::int64_t kColourMapOffset = kPaletteColourMapOffset;
constexpr std::int64_t kColourMapSize = kPaletteColourMapEnd - kPaletteColourMapOffset;
constexpr std::int64_t kColourMapEnd = kPaletteColourMapEnd;

const QString kSetupBbm = QStringLiteral("data/gfx/setup.bbm");
const QString kSetupLbm = QStringLiteral("data/gfx/setup.lbm");

// The first of the names that exists in the game folder, or an empty text.
QString FirstExisting(const QString& gameFolder, std::initializer_list<QString> names) {
  if (gameFolder.isEmpty()) return {};
  for (const QString& name : names) {
    const QString path = ResolveIn(gameFolder, name);
    if (FileExists(path)) return path;
  }
  return {};
}

// Only the bytes that place the colour map are checked; the rest of the header and the
// picture body are the game's business.
bool HasMenuPaletteLayout(QByteArrayView bytes) {
  if (bytes.size() < kColourMapEnd) return false;
  if (bytes.sliced(0, 4) != "FORM") return false;
  const QByteArrayView formType = bytes.sliced(8, 4);
  if (formType != "PBM " && formType != "ILBM") return false;
  if (bytes.sliced(12, 4) != "BMHD") return false;
  if (bytes.sliced(40, 4) != "CMAP") return false;
  // 768 as a big-endian chunk length.
  return bytes.sliced(44, 4) == QByteArrayView("\0\0\3\0", 4);
}

// The palette from the file's first bytes, up to the colour map's end; false when they do not
// have the layout. Throws QorError.
bool TakePalette(Model& model, QByteArrayView head, PackedColour displayTransparent) {
  if (!HasMenuPaletteLayout(head)) return false;
  SlotPalette& base = model.BasePalette();
  const QByteArrayView map = head.sliced(kColourMapOffset, kColourMapSize);
  for (int i = 0; i < kPaletteSize; ++i) {
    ColourEntry& entry = base[i];
    entry.SetRgb(static_cast<std::uint8_t>(map[3 * i]), static_cast<std::uint8_t>(map[3 * i + 1]),
                 static_cast<std::uint8_t>(map[3 * i + 2]));
    entry.State = EntryFree;
  }
  // Kept before any fixed colour is written over it, so saving can put the file's own
  // system colours back.
  model.Game.FilePalette = base;

  SetReservedEntries(model, displayTransparent);
  for (int i = 0; i < kPaletteSize; ++i) {
    ColourEntry& entry = base[i];
    entry.Colour = PackColour(entry.Red, entry.Green, entry.Blue);
    entry.Map = -1;
    int remap = i;
    if (entry.State == EntryFree) {
      remap = FindDuplicate(base, i);
    } else if (entry.State == EntryReserved) {
      remap = NearestColour(base, entry.Colour, 255, EntryReserved, 0);
      if (remap < 0) throw QorError(kErrOverflow, QStringLiteral("Overflow"));
    }
    entry.Remap = static_cast<std::uint8_t>(remap);
  }
  SetButtonShades(model);
  // Some lettering entries are also shades, which SetButtonShades has just reset to the
  // ramp; once the game has been opened before, the file holds the text colours the user
  // chose for them.
  if (!model.Game.FirstOpen) {
    for (const TextColourEntry& text : TextColoursOf(model.Game.Edition)) {
      ColourEntry& entry = base[text.Entry];
      if (entry.State != EntryShade) continue;
      const ColourEntry& own = model.Game.FilePalette[text.Entry];
      entry.SetRgb(own.Red, own.Green, own.Blue);
    }
  }
  return true;
}

}  // namespace

QString PaletteFileToRead(const QString& gameFolder) {
  return FirstExisting(gameFolder, {kSetupBbm, kSetupLbm});
}

QString PaletteFileToWrite(const QString& gameFolder) {
  return FirstExisting(gameFolder, {kSetupLbm, kSetupBbm});
}

bool ReadPalette(Model& model, PackedColour displayTransparent) {
  const QString path = PaletteFileToRead(model.Game.GameFolder);
  if (path.isEmpty()) return false;

  bool read = false;
  TrapError(model, QStringLiteral("modPalette_ReadPalette"), [&] {
    QByteArray head;
    {
      BinaryFile file(path, BinaryFile::Mode::Read);
      if (file.Length() < kColourMapEnd) return;
      head = file.ReadAt(0, kColourMapEnd);
    }
    read = TakePalette(model, head, displayTransparent);
  });
  return read;
}

bool ReadPalette(Model& model, QByteArrayView bytes, PackedColour displayTransparent) {
  bool read = false;
  TrapError(model, QStringLiteral("modPalette_ReadPalette"),
          [&] { read = TakePalette(model, bytes, displayTransparent); });
  return read;
}

QByteArray PaletteColourMap(const Model& model) {
  const SlotPalette& finalPalette = model.FinalPalette();
  QByteArray map(static_cast<qsizetype>(kColourMapSize), Qt::Uninitialized);
  for (int i = 0; i < kPaletteSize; ++i) {
    const ColourEntry& source =
        finalPalette[i].State == EntrySystem ? model.Game.FilePalette[i] : finalPalette[i];
    map[3 * i] = static_cast<char>(source.Red);
    map[3 * i + 1] = static_cast<char>(source.Green);
    map[3 * i + 2] = static_cast<char>(source.Blue);
  }
  return map;
}

bool SavePalette(Model& model) {
  const QString path = PaletteFileToWrite(model.Game.GameFolder);
  if (path.isEmpty()) return false;

  bool saved = false;
  TrapError(model, QStringLiteral("modPalette_SavePalette"), [&] {
    BinaryFile file(path, BinaryFile::Mode::Update);
    // Writing past the end would grow a file the game expects at its own size.
    if (file.Length() < kColourMapEnd) {
      throw QorError(kErrPastEnd, QStringLiteral("Input past end of file: %1").arg(file.Path()));
    }
    const QByteArray map = PaletteColourMap(model);
    file.WriteAt(kColourMapOffset, map.constData(), kColourMapSize);
    file.Sync();
    saved = true;
  });
  return saved;
}

}  // namespace qor
