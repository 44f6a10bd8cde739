// Export Style and Import Style on generated games: a style moved from one copy of a game to
// another saves the same files, styles of another edition or resolution are refused, styles
// claiming sizes the game lacks are refused before they are unpacked, a style of text colours
// alone, and damaged files that change nothing.

#include <gtest/gtest.h>

#include <QImage>
#include <QtEndian>
#include <map>

#include "GameFixture.h"
#include "WriteRefusal.h"
#include "app/EditCommands.h"
#include "app/GameCommands.h"
#include "app/PictureCommands.h"
#include "app/StyleCommands.h"
#include "buttons/TextColours.h"
#include "engine/Blend.h"
#include "engine/PictureBuffers.h"
#include "platform/FileCopy.h"
#include "platform/Twips.h"
#include "support/AllocationWatch.h"

namespace qor::test {
namespace {

struct Edition {
  const char* code;
  const char* resolution;
  const char* container;
  const char* prefix;
  friend void PrintTo(const Edition& e, std::ostream* out) { *out << e.code << e.resolution; }
};

constexpr Edition kOrnLow{"ORN", "Low", "data/gfx/res/guimain.rx", "ORN800 "};
constexpr Edition kOrnHigh{"ORN", "High", "data/gfx/res/guimainh.rx", "ORN1024 "};
constexpr Edition kZar{"ZAR", "", "data/gfx/res/guimain.rx", "ZAR "};

// What an import may change, to check that a refused one changed nothing.
struct GameSnapshot {
  std::vector<QByteArray> pixels;
  std::vector<std::vector<PackedColour>> colours;
  SlotFlags pictureChanged{};
  SlotFlags saveNeeded{};
  bool blendNeeded = false;

  explicit GameSnapshot(const AppState& app) {
    for (int n = 0; n <= 15; ++n) {
      const PictureBuffer& buffer = app.Buffer(n);
      pixels.emplace_back(reinterpret_cast<const char*>(buffer.Bits()),
                          static_cast<qsizetype>(buffer.ImageSize()));
      std::vector<PackedColour>& palette = colours.emplace_back();
      for (const ColourEntry& entry : app.Palette(n).Entries) palette.push_back(entry.Colour);
    }
    pictureChanged = app.Game.PictureChanged;
    saveNeeded = app.Game.SaveNeeded;
    blendNeeded = app.Game.BlendNeeded;
  }
  friend bool operator==(const GameSnapshot&, const GameSnapshot&) = default;
};

class StyleCommandsTest : public GameFixture {
 protected:
  QString OpenCopy(const Edition& edition, const QString& name) {
    const QString folder = MakeGame(QString::fromLatin1(edition.code), false, false, name);
    Open(folder, QString::fromLatin1(edition.resolution));
    EXPECT_TRUE(app.Game.GameOpen);
    return folder;
  }

  // Loads a picture of the slot's canvas size: six colours of its own in bands 1 to 6 parts
  // wide, so no two colours are used equally often, or one flat colour, which packs small.
  void LoadPicture(int n, bool flat = false) {
    SwitchMode(app, static_cast<EditorMode>(n));
    const int w = PixelsX(app.Slot(n).CanvasWidth);
    const int h = PixelsY(app.Slot(n).CanvasHeight);
    QImage picture(w, h, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int k = 0; k < 6; ++k) table << qRgb(20 * n + 30 * k, 240 - 25 * k, 11 * n + 3);
    picture.setColorTable(table);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        picture.setPixel(x, y, flat ? 2u : Band(x, w));
      }
    }
    const QString path = games.File(QStringLiteral("picture%1.png").arg(n));
    ASSERT_TRUE(picture.save(path, "PNG"));
    ASSERT_TRUE(LoadDIB(app, path)) << n;
  }

  // Band k of six covers k + 1 parts of 21 across the width.
  static uint Band(int x, int w) {
    const int part = 21 * x / w;
    uint band = 0;
    for (int end = 1; part >= end; end += static_cast<int>(band) + 2) ++band;
    return band;
  }

  void SetTextColour(int swatch, PackedColour colour) {
    app.BasePalette()[TextColoursOf(app.Game.Edition)[swatch].Entry].SetColour(colour);
    app.Game.PictureChanged[kPreviewSlot] = app.Game.PictureChanged[kScratchSlot] = true;
    InvalidateBlend(app);
  }

  QString Export(const QString& name) {
    const QString path = games.File(name);
    if (app.Game.BlendNeeded) {
      EXPECT_TRUE(RunBlend(app, true));
    }
    ExportStyle(app, path);
    return path;
  }

  bool Refused() const {
    return ShownMessage(TextId::DifferentGameVersion, MessageStyle::Critical);
  }
};

class StyleRoundTripTest : public StyleCommandsTest, public ::testing::WithParamInterface<Edition> {
 protected:
  // Slots whose new colours all find free entries in the first game's blend. Colours merged
  // into their nearest there reach the second game already merged, with other counts, and
  // its blend may then give the same colours other entry numbers.
  std::vector<int> RoundTripSlots() const {
    if (QLatin1String(GetParam().code) == QLatin1String("ZAR")) {
      return {kBackgroundSlot, kButtonsSlot};
    }
    return {kBackgroundSlot, kButtonsSlot, kLeftDecorationSlot};
  }
};

TEST_P(StyleRoundTripTest, AnImportedStyleSavesWhatTheExportingGameSaves) {
  const Edition& edition = GetParam();
  const QString first = OpenCopy(edition, QStringLiteral("First"));
  for (const int n : RoundTripSlots()) LoadPicture(n);
  SetTextColour(1, PackColour(12, 34, 56));
  const QString style = Export(QStringLiteral("moved.ysl"));
  ASSERT_TRUE(ui.messages.empty());
  SaveToGame(app);
  ASSERT_TRUE(ui.messages.empty());
  const QByteArray container = Bytes(first, QString::fromLatin1(edition.container));
  const QByteArray palette = Bytes(first, kPalette);
  ASSERT_TRUE(CloseGame(app));

  const QString second = OpenCopy(edition, QStringLiteral("Second"));
  ImportStyle(app, style);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(ui.busyShown);
  EXPECT_TRUE(app.Game.PreviewActive);
  EXPECT_FALSE(app.Game.BlendNeeded);
  for (const int n : RoundTripSlots()) {
    EXPECT_TRUE(app.Game.PictureChanged[static_cast<std::size_t>(n)]) << n;
  }
  // The style's text colours are new to this game and marked for saving.
  EXPECT_TRUE(app.Game.PictureChanged[kPreviewSlot]);
  SaveToGame(app);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(Bytes(second, QString::fromLatin1(edition.container)), container);
  EXPECT_EQ(Bytes(second, kPalette), palette);
}

INSTANTIATE_TEST_SUITE_P(Editions, StyleRoundTripTest, ::testing::Values(kOrnLow, kOrnHigh, kZar),
                         [](const ::testing::TestParamInfo<Edition>& param) {
                           return std::string(param.param.code) + param.param.resolution;
                         });

TEST_F(StyleCommandsTest, StylesOfAnotherResolutionOrEditionAreRefusedBeforeAnyChange) {
  struct Row {
    Edition from;
    Edition into;
  };
  const Row rows[] = {
      {kOrnLow, kOrnHigh}, {kOrnHigh, kOrnLow}, {kZar, kOrnLow}, {kZar, kOrnHigh}, {kOrnLow, kZar}};
  int copy = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.from.prefix) + "-> " + row.into.prefix);
    OpenCopy(row.from, QStringLiteral("From%1").arg(copy));
    LoadPicture(kButtonsSlot);
    SetTextColour(0, PackColour(1, 2, 3));
    const QString style = Export(QStringLiteral("from%1.ysl").arg(copy));
    ASSERT_TRUE(CloseGame(app));
    OpenCopy(row.into, QStringLiteral("Into%1").arg(copy));
    ++copy;
    ui.messages.clear();
    const GameSnapshot before(app);
    ImportStyle(app, style);
    EXPECT_TRUE(Refused());
    EXPECT_FALSE(ShownError(QStringLiteral("modImpExp_ImportStyle")));
    EXPECT_TRUE(GameSnapshot(app) == before);
    EXPECT_FALSE(ui.busyShown);
    ASSERT_TRUE(CloseGame(app));
  }
}

TEST_F(StyleCommandsTest, AStyleOfTextColoursAloneIs59Bytes) {
  OpenCopy(kOrnHigh, QStringLiteral("First"));
  SetTextColour(2, PackColour(200, 201, 202));
  const QString style = Export(QStringLiteral("colours.ysl"));
  const QByteArray bytes = ReadAll(style);
  ASSERT_EQ(bytes.size(), 59);
  EXPECT_EQ(bytes.mid(51, 8), QByteArray(8, '\0'));
  // ORN keeps its entries in the order 53, 208, 233, 239: the changed 233 is third.
  EXPECT_EQ(bytes.mid(33 + 8, 4), QByteArray("\xC8\xC9\xCA\x00", 4));
  ASSERT_TRUE(CloseGame(app));
  ui.messages.clear();  // closing asked about the unsaved first game

  const QString second = OpenCopy(kOrnHigh, QStringLiteral("Second"));
  ImportStyle(app, style);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(app.BasePalette()[233].Colour, PackColour(200, 201, 202));
  EXPECT_TRUE(app.Game.PreviewActive);
  EXPECT_FALSE(app.Game.BlendNeeded);
  for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
    EXPECT_FALSE(app.Game.SaveNeeded[static_cast<std::size_t>(n)]) << n;
  }
  // The new colours are marked for saving, and saving takes them into the game.
  EXPECT_TRUE(app.Game.PictureChanged[kPreviewSlot]);
  SaveToGame(app);
  EXPECT_TRUE(ui.messages.empty());
  ASSERT_TRUE(CloseGame(app));
  Open(second, QStringLiteral("High"));
  EXPECT_EQ(app.BasePalette()[233].Colour, PackColour(200, 201, 202));
}

TEST_F(StyleCommandsTest, ExportBlendsFirstAndSaysWhenThereIsNothing) {
  OpenCopy(kZar, QStringLiteral("Plain"));
  ASSERT_TRUE(app.Game.BlendNeeded);
  ui.saveFile = games.File(QStringLiteral("never.ysl"));
  ExportStyleCommand(app);
  EXPECT_FALSE(app.Game.BlendNeeded);
  EXPECT_TRUE(ShownMessage(TextId::NothingToExport, MessageStyle::Exclamation));
  EXPECT_TRUE(ui.saveTitles.isEmpty());
  EXPECT_FALSE(QFile::exists(ui.saveFile));
}

TEST_F(StyleCommandsTest, ExportOffersItsNameInStylesAndAsksBeforeReplacing) {
  OpenCopy(kOrnHigh, QStringLiteral("Game"));
  SetTextColour(1, PackColour(9, 8, 7));
  ui.saveFile.clear();
  ExportStyleCommand(app);
  ASSERT_EQ(ui.saveTitles.size(), 1);
  EXPECT_EQ(ui.saveTitles[0], QStringLiteral("Qor Style Editor - Export Style"));
  EXPECT_EQ(ui.savePaths[0],
            QDir(app.ProgramFolder).filePath(QStringLiteral("Styles/ORN1024 untitled.ysl")));
  EXPECT_EQ(ui.saveFilters, QStringList{QStringLiteral("Qor Menu Style (*.ysl)")});
  EXPECT_FALSE(ui.saveAsksOverwrite);

  const QString path = games.File(QStringLiteral("older.ysl"));
  WriteFileReplacing(path, QByteArray("older style"));
  ui.saveFile = path;
  ui.Answer(MessageResult::No);
  ExportStyleCommand(app);
  EXPECT_TRUE(ShownMessage(TextId::OverwriteStyle, MessageStyle::QuestionYesNo));
  EXPECT_EQ(ReadAll(path), QByteArray("older style"));
  // A write that fails leaves the older style whole, and no temporary file behind.
  ui.Answer(MessageResult::Yes);
  {
    RefusedWrites refused({path});
    ExportStyleCommand(app);
  }
  EXPECT_TRUE(ShownError(QStringLiteral("modImpExp_ExportStyle")));
  EXPECT_EQ(ReadAll(path), QByteArray("older style"));
  EXPECT_TRUE(TemporaryFiles(games.Path()).isEmpty());
  EXPECT_FALSE(ui.busyShown);
  ui.Answer(MessageResult::Yes);
  ExportStyleCommand(app);
  EXPECT_EQ(ReadAll(path).size(), 59);
}

TEST_F(StyleCommandsTest, ImportStartsInStylesAndCancelChangesNothing) {
  OpenCopy(kZar, QStringLiteral("Game"));
  const GameSnapshot before(app);
  ui.pictureFile.clear();
  ImportStyleCommand(app);
  ASSERT_EQ(ui.pictureTitles.size(), 1);
  EXPECT_EQ(ui.pictureTitles[0], QStringLiteral("Qor Style Editor - Import Style"));
  EXPECT_EQ(ui.pictureFolders[0], QDir(app.ProgramFolder).filePath(QStringLiteral("Styles")));
  EXPECT_TRUE(GameSnapshot(app) == before);
  EXPECT_TRUE(ui.messages.empty());
}

// Every cut and damaged field of a small valid style: refused with message 121, the open
// game as it was.
TEST_F(StyleCommandsTest, DamagedStyleFilesChangeNothing) {
  OpenCopy(kZar, QStringLiteral("Game"));
  LoadPicture(kButtonsSlot, true);
  SetTextColour(3, PackColour(90, 91, 92));
  const QByteArray valid = ReadAll(Export(QStringLiteral("valid.ysl")));
  ASSERT_GT(valid.size(), 59 + 768);
  ASSERT_LT(valid.size(), 8000) << "the flat picture should pack small";

  struct Damage {
    std::string name;
    QByteArray bytes;
    bool errorBox;  // a damaged file, not just one of another game
  };
  std::vector<Damage> cases;
  for (qsizetype cut = 0; cut < valid.size(); ++cut) {
    cases.push_back({"cut at " + std::to_string(cut), valid.left(cut), true});
  }
  const auto patched = [&valid](int offset, QByteArray bytes) {
    QByteArray copy = valid;
    copy.replace(offset, bytes.size(), bytes);
    return copy;
  };
  const auto int32 = [](qint32 v) {
    return QByteArray(reinterpret_cast<const char*>(&v), 4);  // little-endian machine
  };
  const auto int16 = [](qint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
  const qint32 packed = static_cast<qint32>(valid.size() - 59 - 768);
  cases.push_back(
      {"check value copy", patched(49, int16(static_cast<qint16>(valid[49] + 1))), false});
  cases.push_back({"edition", patched(2, QByteArray(1, '\0')), false});
  cases.push_back({"resolution", patched(3, QByteArray(1, '\1')), false});
  for (const qint32 length : {0, packed - 2, packed, -1, -2, 0x7FFFFFFF}) {
    cases.push_back({"packed length " + std::to_string(length), patched(51, int32(length)), true});
  }
  for (const qint32 length : {0, 240 * 139 - 2, 240 * 139, -1, 0x7FFFFFFF}) {
    cases.push_back(
        {"unpacked length " + std::to_string(length), patched(55, int32(length)), true});
  }
  cases.push_back({"buttons height", patched(5 + 4, int16(140)), true});
  cases.push_back({"buttons height zero", patched(5 + 4, int16(0)), true});
  cases.push_back({"buttons width negative", patched(5 + 6, int16(-240)), true});
  cases.push_back({"another slot added", patched(5 + 8, int16(10) + int16(10)), true});
  cases.push_back(
      {"escape byte", patched(4, QByteArray(1, static_cast<char>(valid[4] + 1))), true});
  cases.push_back({"a byte too many", valid + QByteArray(1, '\0'), true});
  cases.push_back(
      {"stream cut inside an item", patched(59 + packed - 1, QByteArray(1, valid[4])), true});

  ui.messages.clear();
  const GameSnapshot before(app);
  const QString path = games.File(QStringLiteral("damaged.ysl"));
  for (const Damage& damage : cases) {
    SCOPED_TRACE(damage.name);
    WriteFileReplacing(path, damage.bytes);
    ui.messages.clear();
    ImportStyle(app, path);
    ASSERT_TRUE(Refused());
    EXPECT_EQ(ShownError(QStringLiteral("modImpExp_ImportStyle")), damage.errorBox);
    ASSERT_TRUE(GameSnapshot(app) == before);
    EXPECT_FALSE(ui.busyShown);
  }
  // The undamaged file still imports.
  ui.messages.clear();
  WriteFileReplacing(path, valid);
  ImportStyle(app, path);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(app.Game.PreviewActive);
}

// A style for the 1024 x 768 "ORN" game whose slots (1 to 7) claim the given sizes, its pixels
// runs of 256 of one entry: three bytes of the file stand for 256 pixels.
QByteArray StyleClaiming(const std::map<int, QSize>& slots) {
  QByteArray style(StyleFile::kHeaderSize, '\0');
  char* header = style.data();
  qToLittleEndian<qint16>(4321, header + StyleFile::kCheckOffset);
  qToLittleEndian<qint16>(4321, header + StyleFile::kCheckCopyOffset);
  header[StyleFile::kEditionOffset] = 0;
  header[StyleFile::kResolutionOffset] = 1;
  const char escape = '\xFE';
  header[StyleFile::kEscapeOffset] = escape;
  qint64 pixels = 0;
  for (int n = 1; n <= StyleFile::kSlotCount; ++n) {
    const auto found = slots.find(n);
    const QSize size = found == slots.end() ? QSize(-1, -1) : found->second;
    qToLittleEndian<qint16>(static_cast<qint16>(size.height()),
                            header + StyleFile::kSlotSizesOffset + 4 * (n - 1));
    qToLittleEndian<qint16>(static_cast<qint16>(size.width()),
                            header + StyleFile::kSlotSizesOffset + 4 * (n - 1) + 2);
    if (found != slots.end()) pixels += qint64{size.width()} * size.height();
  }
  for (qint64 left = pixels; left > 0; left -= 256) {
    style.append(escape);
    style.append('\x07');
    style.append(static_cast<char>(std::min<qint64>(left, 256) - 1));
  }
  const qint64 packed = style.size() - StyleFile::kHeaderSize;
  qToLittleEndian<qint32>(static_cast<qint32>(packed - 1),
                          style.data() + StyleFile::kPackedLengthOffset);
  qToLittleEndian<qint32>(static_cast<qint32>(pixels - 1),
                          style.data() + StyleFile::kUnpackedLengthOffset);
  style.append(StyleFile::kPaletteBytes, '\x40');
  return style;
}

// A style whose sizes do not fit the game is refused from its header: its pixels, which would
// take 17 MB here, are never unpacked, and a stream that would not even unpack goes unread.
TEST_F(StyleCommandsTest, StylesClaimingSizesTheGameLacksAreRefusedBeforeUnpacking) {
  const QSize screen(1024, 768);
  const QSize huge(4352, 3900);  // 66300 runs of 256 pixels
  struct Row {
    std::string name;
    std::map<int, QSize> slots;
    bool cutStream;  // the last item cut short, which unpacking would refuse with the error box
  };
  const Row rows[] = {
      {"a background four times the screen", {{kBackgroundSlot, huge}}, false},
      {"a background that does not fit, stream cut", {{kBackgroundSlot, huge}}, true},
      {"buttons too large beside a fitting background",
       {{kBackgroundSlot, screen}, {kButtonsSlot, huge}},
       false},
      {"a slot this edition lacks", {{kRizEzeziLogoSlot, huge}}, false},
  };
  OpenCopy(kOrnHigh, QStringLiteral("Game"));
  ASSERT_EQ(PixelsX(app.Slot(kBackgroundSlot).CanvasWidth), screen.width());
  ASSERT_TRUE(app.Buffer(kRizEzeziLogoSlot).IsEmpty());
  const GameSnapshot before(app);
  const QString path = games.File(QStringLiteral("claiming.ysl"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QByteArray style = StyleClaiming(row.slots);
    if (row.cutStream) {
      style.remove(style.size() - StyleFile::kPaletteBytes - 1, 1);
      qToLittleEndian<qint32>(
          qFromLittleEndian<qint32>(style.constData() + StyleFile::kPackedLengthOffset) - 1,
          style.data() + StyleFile::kPackedLengthOffset);
    }
    ASSERT_LT(style.size(), 256 * 1024);
    WriteFileReplacing(path, style);
    ui.messages.clear();
    std::size_t largest = 0;
    {
      AllocationWatch watch;
      ImportStyle(app, path);
      largest = watch.Largest();
    }
    EXPECT_TRUE(Refused());
    EXPECT_FALSE(ShownError(QStringLiteral("modImpExp_ImportStyle")));
    EXPECT_LT(largest, std::size_t{1} << 20) << "the pixels were unpacked";
    EXPECT_TRUE(GameSnapshot(app) == before);
    EXPECT_FALSE(ui.busyShown);
  }
}

// A picture for a slot the game lacks is passed over, as long as all the style's pictures
// together hold no more pixels than the game's canvases.
TEST_F(StyleCommandsTest, ASmallPictureForASlotTheGameLacksIsPassedOver) {
  OpenCopy(kOrnHigh, QStringLiteral("Game"));
  const QString path = games.File(QStringLiteral("extra.ysl"));
  WriteFileReplacing(
      path, StyleClaiming({{kButtonsSlot, QSize(240, 139)}, {kRizEzeziLogoSlot, QSize(64, 64)}}));
  ui.messages.clear();
  ImportStyle(app, path);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(app.Game.PictureChanged[kButtonsSlot]);
  EXPECT_TRUE(app.Buffer(kRizEzeziLogoSlot).IsEmpty());
  EXPECT_EQ(app.Buffer(kButtonsSlot).At(10, 10), app.Buffer(kButtonsSlot).At(200, 100));
}

// A slot whose height or width alone is given, and differs from the canvas, is refused before
// anything changes: such a slot is no picture a style can hold.
TEST_F(StyleCommandsTest, ASlotSideThatDiffersAloneRefusesTheStyle) {
  const QSize buttons(240, 139);
  struct Row {
    std::string name;
    QSize background;
  };
  const Row rows[] = {
      {"height 0, another width", QSize(700, 0)},
      {"no width, another height", QSize(-1, 600)},
  };
  OpenCopy(kOrnHigh, QStringLiteral("Game"));
  ASSERT_EQ(PixelsX(app.Slot(kButtonsSlot).CanvasWidth), buttons.width());
  const QString path = games.File(QStringLiteral("side.ysl"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteFileReplacing(path, StyleClaiming({{kButtonsSlot, buttons},
                                            {kBackgroundSlot, row.background}}));
    ui.messages.clear();
    const GameSnapshot before(app);
    ImportStyle(app, path);
    EXPECT_TRUE(Refused());
    EXPECT_TRUE(GameSnapshot(app) == before);
    EXPECT_FALSE(ui.busyShown);
  }
}

}  // namespace
}  // namespace qor::test
