#include "app/StyleCommands.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "app/EditCommands.h"
#include "app/Language.h"
#include "app/Messages.h"
#include "app/PreviewExport.h"
#include "app/ProgramFolders.h"
#include "app/WindowState.h"
#include "buttons/TextColours.h"
#include "engine/PictureBuffers.h"
#include "engine/PictureImport.h"
#include "gamefiles/GameFiles.h"
#include "platform/BinaryFile.h"
#include "platform/FileCopy.h"
#include "platform/Twips.h"
#include "style/ColumnOrder.h"
#include "style/StylePacking.h"

namespace qor {
namespace {

const QString kExportSource = QStringLiteral("modImpExp_ExportStyle");
const QString kImportSource = QStringLiteral("modImpExp_ImportStyle");

QString StyleFilter(const AppState& app) {
  return app.Language[TextId::StyleFilesFilter] + QStringLiteral(" (*.ysl)");
}

QString CommandTitle(const AppState& app, TextId command) {
  QString text = app.Language[command];
  text.remove(QLatin1Char('&'));
  return kProgramTitle + QStringLiteral(" - ") + text;
}

// The file keeps the text colours in ascending entry order.
std::array<int, kTextColourCount> StyleTextEntries(const QString& edition) {
  std::array<int, kTextColourCount> entries{};
  const TextColourEntries& texts = TextColoursOf(edition);
  for (std::size_t k = 0; k < entries.size(); ++k) entries[k] = texts[k].Entry;
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::uint8_t EditionByte(const GameState& game) { return game.Edition == kEditionZar ? 1 : 0; }

std::uint8_t ResolutionByte(const GameState& game) { return game.LowResolutionMenu() ? 0 : 1; }

bool TextColoursChanged(const AppState& app) {
  return app.Game.PictureChanged[kPreviewSlot] || app.Game.GameModified[kPreviewSlot];
}

// The blend both commands need first; a failure is told and stops them.
bool BlendIfNeeded(AppState& app) {
  if (!app.Game.BlendNeeded || RunBlend(app, true)) return true;
  ShowMessage(app, TextId::BlendFailed, MessageStyle::Critical);
  return false;
}

// The pixels of every canvas of the game together, the most a style of it can hold.
std::int64_t CanvasPixels(const AppState& app) {
  std::int64_t pixels = 0;
  for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
    const PictureSlot& slot = app.Slot(n);
    pixels += std::int64_t{PixelsX(slot.CanvasWidth)} * PixelsY(slot.CanvasHeight);
  }
  return pixels;
}

// What stops an import before anything changes: another edition or resolution, unequal check
// values, or a picture whose size is not its slot's canvas size. Only the header is needed,
// so a style that does not fit is refused before its pixels take any memory.
bool FitsTheGame(const AppState& app, const StyleFile& style) {
  const GameState& game = app.Game;
  if (style.CheckValue != style.CheckValueCopy || style.Edition != EditionByte(game) ||
      style.Resolution != ResolutionByte(game)) {
    return false;
  }
  for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
    const StyleSlotSize& size = style.Slots[static_cast<std::size_t>(n - 1)];
    if (!size.InFile() || app.Buffer(n).IsEmpty()) continue;
    const PictureSlot& slot = app.Slot(n);
    if (PixelsY(slot.CanvasHeight) != size.Height || PixelsX(slot.CanvasWidth) != size.Width) {
      return false;
    }
  }
  // Pictures for slots the game lacks are passed over, but they are unpacked with the others:
  // together they may not claim more pixels than the game's canvases hold.
  return style.SlotPixelCount() <= CanvasPixels(app);
}

// The longest file a style of this game can be: every canvas in it, packed at worst three
// bytes per pixel. Anything longer is not read into memory at all.
std::int64_t LongestStyleFile(const AppState& app) {
  return StyleFile::kHeaderSize + 3 * CanvasPixels(app) + StyleFile::kPaletteBytes;
}

QByteArray ReadStyleBytes(const AppState& app, const QString& path) {
  BinaryFile file(path, BinaryFile::Mode::Read);
  const std::int64_t length = file.Length();
  if (length > LongestStyleFile(app)) {
    throw QorError(kErrInvalidCall,
                   QStringLiteral("Invalid style file: %1 bytes is longer than any style of "
                                  "this game")
                       .arg(length));
  }
  return file.ReadAt(0, length);
}

// Slot n's buffer made a new picture of the size, as CreateDIB makes one, but in the old
// picture's memory when the size is the same: every pixel is written next, and a new
// zero-filled buffer costs as much as writing them.
PictureBuffer& NewPicture(AppState& app, int n, const StyleSlotSize& size) {
  PictureBuffer& picture = app.Buffer(n);
  if (picture.Width() != size.Width || picture.Height() != size.Height) {
    FreeDIB(app, n);
    picture = CreateDIB(app, size.Width, size.Height, 8, -1);
    return picture;
  }
  picture.Colours().fill(RgbQuad{});
  const int width = picture.Width();
  const int padding = picture.Stride() - width;
  if (padding > 0) {
    for (int r = 0; r < picture.Height(); ++r) {
      std::fill_n(picture.MemoryRow(r) + width, padding, std::uint8_t{0});
    }
  }
  return picture;
}

// Puts the style's pictures, palette and text colours into the game.
void ApplyStyle(AppState& app, const UnpackedStyleFile& read) {
  const StyleFile& style = read.Style;
  SlotPalette& base = app.BasePalette();
  const std::array<int, kTextColourCount> entries = StyleTextEntries(app.Game.Edition);
  bool textChanged = false;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    textChanged = textChanged || base[entries[k]].Colour != style.TextColours[k];
    base[entries[k]].SetColour(style.TextColours[k]);
  }
  // New text colours must reach the game at the next save, with or without pictures.
  if (textChanged) {
    app.Game.PictureChanged[kTextColoursFlag] = true;
    app.Game.PictureChanged[kScratchSlot] = true;
  }
  if (read.Pixels.empty()) return;

  const std::span<const std::uint8_t> pixels = read.Pixels;
  SlotPalette colours{};
  for (int k = 0; k < kPaletteSize; ++k) {
    ColourEntry& entry = colours[k];
    const std::size_t at = static_cast<std::size_t>(3 * k);
    entry.SetRgb(style.Palette[at], style.Palette[at + 1], style.Palette[at + 2]);
    entry.Remap = static_cast<std::uint8_t>(k);
    entry.Map = -1;
    entry.State = base[k].State;
  }
  for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
    const StyleSlotSize& size = style.Slots[static_cast<std::size_t>(n - 1)];
    if (!size.InFile() || app.Buffer(n).IsEmpty()) continue;
    const auto offset = static_cast<std::size_t>(style.SlotPixelOffset(n));
    const auto count = static_cast<std::size_t>(size.PixelCount());
    WriteColumnOrder(pixels.subspan(offset, count), NewPicture(app, n, size));
    app.Palette(n) = colours;
    ResetSelection(app, n);
    ApplySlotPalette(app, n);
    RemapDIB(app, n);
  }
}

}  // namespace

bool SlotGoesIntoStyle(const AppState& app, int n) {
  const auto i = static_cast<std::size_t>(n);
  const GameState& game = app.Game;
  return (game.SaveNeeded.at(i) || game.GameModified.at(i)) &&
         ShownSlots(app)[i] && !app.Buffer(n + kWorkingOffset).IsEmpty();
}

bool SomethingToExport(const AppState& app) {
  for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
    if (SlotGoesIntoStyle(app, n)) return true;
  }
  return TextColoursChanged(app);
}

QString StylesFolder(const AppState& app, bool forWriting) {
  const QString beside = QDir(app.ProgramFolder).filePath(QStringLiteral("Styles"));
  QDir().mkpath(beside);
  const QFileInfo info(beside);
  if (info.isDir() &&
      (!forWriting || (info.isWritable() && app.Layout == ProgramLayout::Portable))) {
    return beside;
  }
  const QString own = QDir(UserDataFolder()).filePath(QStringLiteral("Styles"));
  QDir().mkpath(own);
  return own;
}

QString DefaultStyleName(const AppState& app) {
  return EditionNamePrefix(app.Game) + app.Language[TextId::UntitledStyleFile];
}

StyleFile BuildStyleFile(const AppState& app) {
  const GameState& game = app.Game;
  StyleFile style;
  style.Edition = EditionByte(game);
  style.Resolution = ResolutionByte(game);
  std::int64_t total = 0;
  for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
    if (!SlotGoesIntoStyle(app, n)) continue;
    const PictureBuffer& blended = app.Buffer(n + kWorkingOffset);
    StyleSlotSize& size = style.Slots[static_cast<std::size_t>(n - 1)];
    size.Height = static_cast<std::int16_t>(blended.Height());
    size.Width = static_cast<std::int16_t>(blended.Width());
    total += size.PixelCount();
  }
  const std::array<int, kTextColourCount> entries = StyleTextEntries(game.Edition);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    style.TextColours[k] = app.BasePalette()[entries[k]].Colour;
  }
  style.CheckValue = NewCheckValue();
  style.CheckValueCopy = style.CheckValue;
  if (total == 0) return style;

  const SlotPalette& final = app.FinalPalette();
  style.EscapeByte = ChooseEscapeByte(final);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(total));
  std::size_t at = 0;
  for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
    const StyleSlotSize& size = style.Slots[static_cast<std::size_t>(n - 1)];
    if (!size.InFile()) continue;
    const auto count = static_cast<std::size_t>(size.PixelCount());
    ReadColumnOrder(app.Buffer(n + kWorkingOffset), std::span(pixels).subspan(at, count));
    at += count;
  }
  style.Packed = PackStylePixels(pixels, style.EscapeByte);
  style.UnpackedLength = total;
  for (int k = 0; k < kPaletteSize; ++k) {
    const std::size_t i = static_cast<std::size_t>(3 * k);
    style.Palette[i] = final[k].Red;
    style.Palette[i + 1] = final[k].Green;
    style.Palette[i + 2] = final[k].Blue;
  }
  return style;
}

void ExportStyle(AppState& app, const QString& path) {
  if (!SomethingToExport(app)) {
    ShowMessage(app, TextId::NothingToExport, MessageStyle::Exclamation);
    return;
  }
  ShowBusy(app, TextId::BusyExporting);
  try {
    WriteFileReplacing(path, WriteStyleFile(BuildStyleFile(app)));
  } catch (const std::exception& error) {
    HideBusy(app);
    ReportError(app, QorError::From(error), kExportSource);
    return;
  }
  HideBusy(app);
}

void ImportStyle(AppState& app, const QString& path) {
  ShowBusy(app, TextId::BusyImporting);
  const auto refuse = [&app] {
    HideBusy(app);
    ShowMessage(app, TextId::DifferentGameVersion, MessageStyle::Critical);
  };
  // The file is checked whole, its pixels unpacked on the way, before anything changes; its
  // header first, so that the pixels of a style of another game are never unpacked.
  UnpackedStyleFile read;
  try {
    const QByteArray bytes = ReadStyleBytes(app, path);
    if (!FitsTheGame(app, ReadStyleFileHeader(bytes, bytes.size()))) {
      refuse();
      return;
    }
    read = ReadStyleFileUnpacking(bytes);
  } catch (const std::exception& error) {
    HideBusy(app);
    ReportError(app, QorError::From(error), kImportSource);
    ShowMessage(app, TextId::DifferentGameVersion, MessageStyle::Critical);
    return;
  }
  try {
    ApplyStyle(app, read);
  } catch (const std::exception& error) {
    HideBusy(app);
    ReportError(app, QorError::From(error), kImportSource);
    ShowMessage(app, TextId::DifferentGameVersion, MessageStyle::Critical);
    return;
  }
  if (RunBlend(app, false)) {
    SwitchMode(app, EditorMode::Preview);
  } else {
    ShowMessage(app, TextId::BlendFailed, MessageStyle::Critical);
  }
  HideBusy(app);
}

bool StyleFileFitsGame(const AppState& app, const QString& path) {
  try {
    BinaryFile file(path, BinaryFile::Mode::Read);
    const std::int64_t length = file.Length();
    const QByteArray header = file.ReadAt(0, std::min<std::int64_t>(length, StyleFile::kHeaderSize));
    return FitsTheGame(app, ReadStyleFileHeader(header, length));
  } catch (const std::exception&) {
    return false;
  }
}

void ExportStyleCommand(AppState& app) {
  if (!app.Game.GameOpen || !BlendIfNeeded(app)) return;
  if (!SomethingToExport(app)) {
    ShowMessage(app, TextId::NothingToExport, MessageStyle::Exclamation);
    return;
  }
  const QString folder = StylesFolder(app, true);
  const QString path =
      app.Ui().AskSaveFile(CommandTitle(app, TextId::ExportStyle),
                           QDir(folder).filePath(DefaultStyleName(app)), {StyleFilter(app)}, false);
  if (path.isEmpty()) return;
  // The older style is replaced only once the new one is complete, never deleted first.
  if (QFileInfo::exists(path) &&
      ShowMessage(app, TextId::OverwriteStyle, MessageStyle::QuestionYesNo) != MessageResult::Yes) {
    return;
  }
  ExportStyle(app, path);
}

void ImportStyleCommand(AppState& app) {
  if (!app.Game.GameOpen) return;
  const QString path = app.Ui().AskOpenFile(CommandTitle(app, TextId::ImportStyle),
                                            StylesFolder(app, false), {StyleFilter(app)});
  if (path.isEmpty()) return;
  ImportStyle(app, path);
}

}  // namespace qor
