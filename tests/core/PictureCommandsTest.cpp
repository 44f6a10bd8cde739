// The picture commands on an opened sample game: loading with its folders and follow-ups,
// a picture's transparency in the slots that have it, a file that cannot be read, reloading,
// clearing, the canvas colour and dropped files.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "GameFixture.h"
#include "app/EditCommands.h"
#include "app/GameCommands.h"
#include "app/PaletteDialogs.h"
#include "app/PictureCommands.h"
#include "app/SettingsCommands.h"
#include "app/ZoomCommands.h"
#include "decoders/PictureDecoder.h"
#include "engine/Colours.h"
#include "engine/PictureBuffers.h"
#include "platform/Twips.h"
#include "samplegen/SamplePictures.h"
#include "support/PictureFiles.h"

namespace qor::test {
namespace {

// ---- Pictures with transparency ---------------------------------------------------------------

// A 20 x 18 picture: a transparent frame around a red face holding a blue block, one pixel in
// the colour the transparent pixels have underneath and one in the display colour. Where the
// format has soft edges, a column of alpha 64 runs down the face's left side beside one of
// alpha 200.
constexpr int kSceneWidth = 20;
constexpr int kSceneHeight = 18;
constexpr QRgb kUnder = qRgb(40, 170, 60);
constexpr QRgb kFace = qRgb(200, 30, 30);
constexpr QRgb kBlock = qRgb(30, 30, 200);
constexpr PackedColour kDisplay = PackColour(90, 60, 200);
constexpr QRgb kDisplayRgb = qRgb(90, 60, 200);

enum class Part { Clear, SoftClear, Face, SoftFace, Block, Under, Display };

Part PartAt(int x, int y) {
  if (x < 3 || y < 3 || x >= 17 || y >= 15) return Part::Clear;
  if (x == 3) return Part::SoftClear;
  if (x == 4) return Part::SoftFace;
  if (x == 8 && y == 8) return Part::Under;
  if (x == 9 && y == 8) return Part::Display;
  if (x >= 10 && x < 14 && y >= 10 && y < 13) return Part::Block;
  return Part::Face;
}

bool IsClear(Part part) { return part == Part::Clear || part == Part::SoftClear; }

// What the slot must show of the scene: alpha 0 where transparent, the exact colour elsewhere.
QImage SceneExpected() {
  QImage image(kSceneWidth, kSceneHeight, QImage::Format_ARGB32);
  for (int y = 0; y < kSceneHeight; ++y) {
    for (int x = 0; x < kSceneWidth; ++x) {
      const Part part = PartAt(x, y);
      const QRgb colour = IsClear(part)           ? 0
                          : part == Part::Block   ? kBlock
                          : part == Part::Under   ? kUnder
                          : part == Part::Display ? kDisplayRgb
                                                  : kFace;
      image.setPixel(x, y, colour);
    }
  }
  return image;
}

QImage SceneTruecolour() {
  QImage image(kSceneWidth, kSceneHeight, QImage::Format_ARGB32);
  for (int y = 0; y < kSceneHeight; ++y) {
    for (int x = 0; x < kSceneWidth; ++x) {
      const Part part = PartAt(x, y);
      QRgb colour = SceneExpected().pixel(x, y);
      if (part == Part::Clear) colour = kUnder & 0x00FFFFFF;
      if (part == Part::SoftClear) colour = qRgba(qRed(kFace), qGreen(kFace), qBlue(kFace), 64);
      if (part == Part::SoftFace) colour = qRgba(qRed(kFace), qGreen(kFace), qBlue(kFace), 200);
      image.setPixel(x, y, colour);
    }
  }
  return image;
}

// Entry 0 is the face, a real colour the import must move off entry 0; entry 2 is the
// transparent one, coloured as entry 3 is. Entries 5 and 6 are the soft edges' where the
// format has alpha in its table; in a plain table they are the face and the transparent entry.
QImage ScenePaletted(bool alphaTable) {
  QImage image(kSceneWidth, kSceneHeight, QImage::Format_Indexed8);
  const QRgb face = kFace;
  image.setColorTable({face, kBlock, alphaTable ? kUnder & 0x00FFFFFF : kUnder, kUnder, kDisplayRgb,
                       qRgba(qRed(face), qGreen(face), qBlue(face), 200),
                       qRgba(qRed(face), qGreen(face), qBlue(face), 64)});
  for (int y = 0; y < kSceneHeight; ++y) {
    for (int x = 0; x < kSceneWidth; ++x) {
      int entry = 0;
      switch (PartAt(x, y)) {
        case Part::Clear:
          entry = 2;
          break;
        case Part::SoftClear:
          entry = alphaTable ? 6 : 2;
          break;
        case Part::Face:
          entry = 0;
          break;
        case Part::SoftFace:
          entry = alphaTable ? 5 : 0;
          break;
        case Part::Block:
          entry = 1;
          break;
        case Part::Under:
          entry = 3;
          break;
        case Part::Display:
          entry = 4;
          break;
      }
      image.setPixel(x, y, static_cast<uint>(entry));
    }
  }
  return image;
}

// An 8-bit icon whose mask hides the frame. The hidden pixels of the top rows sit on the
// block's and the under colour's entries, which show elsewhere, so only the mask can hide them.
QByteArray SceneIcon() {
  QImage image = ScenePaletted(false);
  std::set<std::pair<int, int>> hidden;
  for (int y = 0; y < kSceneHeight; ++y) {
    for (int x = 0; x < kSceneWidth; ++x) {
      if (IsClear(PartAt(x, y))) hidden.insert({x, y});
    }
  }
  for (int x = 0; x < kSceneWidth; ++x) {
    image.setPixel(x, 0, 1);
    image.setPixel(x, 1, 3);
  }
  return test::MakeIcon({test::IconBitmap(image, hidden)});
}

// 10 x 6 and opaque, so only the margins that make it 16 x 16 are transparent.
QImage TinyTruecolour() {
  QImage image(10, 6, QImage::Format_RGB32);
  image.fill(kFace);
  image.setPixel(2, 2, kUnder);
  image.setPixel(3, 2, kDisplayRgb);
  for (int y = 3; y < 5; ++y) {
    for (int x = 6; x < 9; ++x) image.setPixel(x, y, kBlock);
  }
  return image;
}

QImage TinyExpected() {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(0u);
  const QImage tiny = TinyTruecolour();
  for (int y = 0; y < tiny.height(); ++y) {
    for (int x = 0; x < tiny.width(); ++x) image.setPixel(3 + x, 5 + y, tiny.pixel(x, y));
  }
  return image;
}

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format)) << format;
  return bytes;
}

struct TransparentCase {
  const char* name;
  const char* file;
  std::function<QByteArray()> bytes;
  std::function<QImage()> expected;
};

const TransparentCase kTransparentCases[] = {
    {"PngAlpha", "alpha.png", [] { return Encoded(SceneTruecolour(), "png"); }, SceneExpected},
    {"PngPaletted", "paletted.png", [] { return Encoded(ScenePaletted(true), "png"); },
     SceneExpected},
    {"Gif", "entry.gif", [] { return test::MakeGif(ScenePaletted(false), 2); }, SceneExpected},
    {"IconMask", "mask.ico", SceneIcon, SceneExpected},
    {"IconAlpha", "alpha.ico", [] { return test::MakeIcon({test::IconBitmap(SceneTruecolour())}); },
     SceneExpected},
    {"TinyTruecolour", "tiny.png", [] { return Encoded(TinyTruecolour(), "png"); }, TinyExpected},
    {"TinyPaletted", "tiny.bmp",
     [] { return Encoded(TinyTruecolour().convertToFormat(QImage::Format_Indexed8), "bmp"); },
     TinyExpected},
};

QRgb Shown(const ColourEntry& entry) { return qRgb(entry.Red, entry.Green, entry.Blue); }

class PictureCommandsTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Open(MakeGame(QString(kEditionZar)));
    ASSERT_TRUE(app.Game.GameOpen);
    QDir().mkpath(games.File(QStringLiteral("pictures")));
  }

  // An 8-bit PNG of w x h whose pixel (x, y) is entry (x + y) mod 8, entry k the colour
  // (30 k, 200 - 20 k, 90).
  QString PalettedPng(const QString& name, int w, int h) {
    QImage image(w, h, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int k = 0; k < 8; ++k) table << qRgb(30 * k, 200 - 20 * k, 90);
    image.setColorTable(table);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) image.setPixel(x, y, static_cast<uint>((x + y) % 8));
    }
    const QString path = games.File(QStringLiteral("pictures/") + name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }

  // Writes the bytes to a file of the pictures folder; returns its path.
  QString PictureFile(const QString& name, const QByteArray& bytes) {
    const QString path = games.File(QStringLiteral("pictures/") + name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  void Show(EditorMode mode) { SwitchMode(app, mode); }
  int Slot() const { return app.Game.CurrentSlot; }
  QSize CanvasPixels() const {
    return QSize(PixelsX(app.Slot(Slot()).CanvasWidth), PixelsY(app.Slot(Slot()).CanvasHeight));
  }
};

TEST_F(PictureCommandsTest, LoadStartsInTheRememberedFolderOfItsKind) {
  const QString picture = PalettedPng(QStringLiteral("hills.png"), 60, 40);
  ui.pictureFile = picture;
  LoadPictureCommand(app);
  ASSERT_EQ(ui.pictureFolders.size(), 1);
  EXPECT_EQ(ui.pictureFolders[0], QDir::cleanPath(program.Path() + QStringLiteral("Images")));
  EXPECT_EQ(ui.pictureTitles[0], QStringLiteral("Qor Style Editor - Open Picture File"));
  EXPECT_TRUE(ui.pictureFilters[0].startsWith(
      QStringLiteral("Picture Files (*.bmp *.dib *.gif *.jpg *.jpeg *.wmf *.emf *.ico")));
  EXPECT_EQ(ui.pictureFilters.last(), QStringLiteral("All Files (*)"));
  EXPECT_EQ(ReadSetting(app, QStringLiteral("Images")), games.File(QStringLiteral("pictures/")));
  EXPECT_EQ(app.Buffer(1).Width(), 60);
  EXPECT_TRUE(app.Game.PictureChanged[1]);
  EXPECT_TRUE(app.Game.BlendNeeded);
  EXPECT_EQ(ui.busy.last(), app.Language[TextId::BusyLoading]);
  EXPECT_FALSE(ui.busyShown);

  // The next Background load starts there; the Buttons keep their own folder.
  LoadPictureCommand(app);
  EXPECT_EQ(ui.pictureFolders[1], games.File(QStringLiteral("pictures/")));
  Show(EditorMode::Buttons);
  ui.pictureFile.clear();
  LoadPictureCommand(app);
  EXPECT_EQ(ui.pictureFolders[2],
            QDir::cleanPath(program.Path() + QStringLiteral("Images/Textures")));
  EXPECT_TRUE(ReadSetting(app, QStringLiteral("Textures")).isEmpty());
}

TEST_F(PictureCommandsTest, CancelledOrUnreadablePictureLeavesTheSlotAsItWas) {
  const PictureBuffer before = app.Buffer(1);
  const SlotPalette palette = app.Palette(1);
  const qsizetype busyTexts = ui.busy.size();
  ui.pictureFile.clear();
  LoadPictureCommand(app);
  EXPECT_EQ(ui.busy.size(), busyTexts);

  const QString broken = games.File(QStringLiteral("pictures/broken.png"));
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray("\x89PNG\r\n\x1a\n garbage", 17));
  file.close();
  ui.pictureFile = broken;
  LoadPictureCommand(app);
  EXPECT_TRUE(ShownError(QStringLiteral("modGraphics_LoadDIB")));
  EXPECT_FALSE(ui.busyShown);
  EXPECT_EQ(app.Buffer(1).Width(), before.Width());
  EXPECT_EQ(ReadDIBPixels(app, 1),
            std::vector<std::uint8_t>(before.Bits(), before.Bits() + before.ImageSize()));
  EXPECT_EQ(app.Palette(1)[5].Colour, palette[5].Colour);
  EXPECT_FALSE(app.Game.PictureChanged[1]);

  // Cancel while a photo is decoded off the window's thread: no error, nothing changed.
  const QString photo = games.File(QStringLiteral("pictures/photo.png"));
  ASSERT_TRUE(samplegen::DrawLandscape(400, 300).save(photo, "PNG"));
  const int messages = static_cast<int>(ui.messages.size());
  const int steps = app.History.Stack().count();
  ui.cancelBackground = true;
  ui.pictureFile = photo;
  LoadPictureCommand(app);
  EXPECT_EQ(static_cast<int>(ui.messages.size()), messages);
  EXPECT_EQ(ui.backgroundTexts.last(), app.Language[TextId::BusyLoading]);
  // The decode stops at its first report after the Cancel.
  ASSERT_FALSE(ui.progress.empty());
  EXPECT_LE(ui.progress.size(), 2u);
  EXPECT_EQ(ui.progress.back(), 0);
  EXPECT_FALSE(ui.busyShown);
  EXPECT_EQ(ReadDIBPixels(app, 1),
            std::vector<std::uint8_t>(before.Bits(), before.Bits() + before.ImageSize()));
  EXPECT_FALSE(app.Game.PictureChanged[1]);
  EXPECT_EQ(app.History.Stack().count(), steps);

  // Not cancelled, the same photo loads, its progress rising to the end.
  ui.cancelBackground = false;
  ui.progress.clear();
  LoadPictureCommand(app);
  EXPECT_EQ(app.Buffer(1).Width(), 400);
  EXPECT_TRUE(std::is_sorted(ui.progress.begin(), ui.progress.end()));
  EXPECT_EQ(ui.progress.back(), 100);
  EXPECT_GT(ui.progress.size(), 2u);
}

TEST_F(PictureCommandsTest, ButtonTextureIsTiledUnlessAutoTileIsSwitchedOff) {
  Show(EditorMode::Buttons);
  ui.pictureFile = PalettedPng(QStringLiteral("stone.png"), 20, 20);
  LoadPictureCommand(app);
  // Whole tiles cover the canvas.
  EXPECT_GE(app.Buffer(2).Width(), CanvasPixels().width());
  EXPECT_GE(app.Buffer(2).Height(), CanvasPixels().height());
  EXPECT_EQ(app.Buffer(2).Width() % 20, 0);
  EXPECT_EQ(app.Buffer(2).At(20, 0), app.Buffer(2).At(0, 0));

  WriteSetting(app, QStringLiteral("AutoTile"), QStringLiteral("False"));
  LoadPictureCommand(app);
  EXPECT_EQ(app.Buffer(2).Width(), 20);
}

TEST_F(PictureCommandsTest, DecorationOpensTheTransparentDialogUnlessSwitchedOff) {
  Show(EditorMode::LeftDecoration);
  ui.pictureFile = PalettedPng(QStringLiteral("crest.png"), 30, 30);
  LoadPictureCommand(app);
  EXPECT_EQ(ui.transparentDialogs, 1);
  WriteSetting(app, QStringLiteral("AutoSetTransparent"), QStringLiteral("No"));
  LoadPictureCommand(app);
  EXPECT_EQ(ui.transparentDialogs, 1);
  // The Background has no follow-up.
  Show(EditorMode::Background);
  LoadPictureCommand(app);
  EXPECT_EQ(ui.transparentDialogs, 1);
}

// Select All after a blend changes what the game gets: the blend goes out of date, and Save
// blends the whole picture rather than writing the part selected before. A Select All that
// changes nothing keeps the blend.
TEST_F(PictureCommandsTest, SelectAllAfterABlendMarksTheBlendOutOfDate) {
  Show(EditorMode::Background);
  const QSize canvas = CanvasPixels();
  ui.pictureFile =
      PalettedPng(QStringLiteral("large.png"), canvas.width() * 2, canvas.height() * 2);
  LoadPictureCommand(app);
  PictureSlot& slot = app.Slot(1);
  slot.SourceWidth = slot.TargetWidth = static_cast<float>(canvas.width() / 2) * kTwipsPerPixelX;
  slot.SourceHeight = slot.TargetHeight = static_cast<float>(canvas.height() / 2) * kTwipsPerPixelY;
  ASSERT_TRUE(RunBlend(app, true));
  const PictureBuffer shrunk = app.Buffer(1 + kWorkingOffset);

  SelectAllCommand(app);
  EXPECT_TRUE(app.Game.BlendNeeded);
  SaveToGame(app);
  EXPECT_FALSE(app.Game.BlendNeeded);
  EXPECT_NE(ReadDIBPixels(app, 1 + kWorkingOffset),
            std::vector<std::uint8_t>(shrunk.Bits(), shrunk.Bits() + shrunk.ImageSize()));

  SelectAllCommand(app);
  EXPECT_FALSE(app.Game.BlendNeeded);
}

// A load that fails leaves the slot's old picture, which the follow-ups must not touch: a
// small texture already there is not tiled, a decoration's dialog does not open.
TEST_F(PictureCommandsTest, FollowUpsRunOnlyAfterASuccessfulLoad) {
  const QString broken = games.File(QStringLiteral("pictures/broken-follow-up.png"));
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray("\x89PNG\r\n\x1a\n garbage", 17));
  file.close();
  struct Case {
    EditorMode mode;
    int slot;
    const char* key;
  };
  for (const Case& c : {Case{EditorMode::Buttons, 2, "AutoTile"},
                        Case{EditorMode::LeftDecoration, 4, "AutoSetTransparent"}}) {
    SCOPED_TRACE(c.key);
    Show(c.mode);
    WriteSetting(app, QLatin1String(c.key), QStringLiteral("False"));
    ui.pictureFile = PalettedPng(QStringLiteral("small.png"), 20, 20);
    LoadPictureCommand(app);
    ASSERT_EQ(app.Buffer(c.slot).Width(), 20);
    const int dialogs = ui.transparentDialogs;

    WriteSetting(app, QLatin1String(c.key), QStringLiteral("True"));
    ui.pictureFile = broken;
    LoadPictureCommand(app);
    EXPECT_TRUE(ShownError(QStringLiteral("modGraphics_LoadDIB")));
    EXPECT_EQ(app.Buffer(c.slot).Width(), 20);
    EXPECT_EQ(ui.transparentDialogs, dialogs);
  }
}

// The display colour only shows where transparency is: a decoration's real pixels of that
// colour stay in the preview, and choosing another colour marks the blend out of date.
TEST_F(PictureCommandsTest, APictureColourEqualToTheDisplayColourIsNotTransparent) {
  const PackedColour shown = PackColour(90, 140, 90);  // entry 3 of the PNG
  ApplyEditorSettings(app, {shown, true, false});
  Show(EditorMode::RightDecoration);
  ui.pictureFile = PalettedPng(QStringLiteral("crest.png"), 30, 30);
  LoadPictureCommand(app);
  ASSERT_TRUE(app.Game.PictureChanged[kRightDecorationSlot]);

  const auto pixelsOf = [](const PictureBuffer& picture, PackedColour colour) {
    int n = 0;
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        const RgbQuad& q = picture.Colours()[picture.At(x, y)];
        if (PackColour(q.Red, q.Green, q.Blue) == colour && picture.At(x, y) != 0) ++n;
      }
    }
    return n;
  };
  Show(EditorMode::Preview);
  ASSERT_FALSE(app.Game.BlendNeeded);
  const int real = pixelsOf(app.Buffer(kRightDecorationSlot + kWorkingOffset), shown);
  EXPECT_GT(real, 0);
  EXPECT_GE(pixelsOf(app.Buffer(kPreviewSlot), shown), real);

  ApplyEditorSettings(app, {shown, true, false});
  EXPECT_FALSE(app.Game.BlendNeeded);
  ApplyEditorSettings(app, {PackColour(0, 255, 0), true, false});
  EXPECT_TRUE(app.Game.BlendNeeded);
}

// In the logo, decoration, pointer and net logo slots a picture's transparency becomes entry
// 0: every transparent pixel ends there and every other pixel keeps its exact colour, even
// one in the colour under the transparent pixels or in the display colour, and soft edges
// bring no colour of their own. The Set Transparent Colour follow-up still opens.
TEST_F(PictureCommandsTest, TransparencyOfAPictureBecomesEntryZero) {
  ApplyEditorSettings(app, {kDisplay, true, true});
  for (const TransparentCase& c : kTransparentCases) {
    SCOPED_TRACE(c.name);
    const QImage expected = c.expected();
    ui.pictureFile = PictureFile(QString::fromLatin1(c.file), c.bytes());
    for (int slot = kLogoSlot; slot <= kRizEzeziLogoSlot; ++slot) {
      SCOPED_TRACE(slot);
      Show(static_cast<EditorMode>(slot));
      const int dialogs = ui.transparentDialogs;
      LoadPictureCommand(app);
      EXPECT_EQ(ui.transparentDialogs, dialogs + 1);
      const PictureBuffer& picture = app.Buffer(slot);
      const SlotPalette& palette = app.Palette(slot);
      ASSERT_EQ(picture.Width(), expected.width());
      ASSERT_EQ(picture.Height(), expected.height());
      EXPECT_EQ(palette[0].Colour, kDisplay);
      EXPECT_EQ(app.Slot(slot).CanvasColor, kDisplay);
      for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
          const QRgb want = expected.pixel(x, y);
          const int entry = picture.At(x, y);
          if (qAlpha(want) == 0) {
            ASSERT_EQ(entry, 0) << x << "," << y;
          } else {
            ASSERT_NE(entry, 0) << x << "," << y;
            ASSERT_EQ(Shown(palette[entry]), want) << x << "," << y;
          }
        }
      }
    }
  }
}

// The Background has no transparency: its pictures are flattened over the canvas colour as
// before, entry 0 left free.
TEST_F(PictureCommandsTest, BackgroundTakesTransparentPicturesFlattened) {
  for (const TransparentCase& c : kTransparentCases) {
    SCOPED_TRACE(c.name);
    const PackedColour canvas = app.Slot(kBackgroundSlot).CanvasColor;
    const QRgb canvasRgb = qRgb(RedOf(canvas), GreenOf(canvas), BlueOf(canvas));
    ui.pictureFile = PictureFile(QString::fromLatin1(c.file), c.bytes());
    const Dib flattened = DecodePicture(ui.pictureFile, canvasRgb);
    LoadPictureCommand(app);
    const PictureBuffer& picture = app.Buffer(kBackgroundSlot);
    ASSERT_EQ(picture.Width(), flattened.Width());
    ASSERT_EQ(picture.Height(), flattened.Height());
    EXPECT_EQ(CountEntryUse(picture)[0], 0);
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        const RgbQuad& want = flattened.Colours()[flattened.At(x, y)];
        ASSERT_EQ(Shown(app.Palette(kBackgroundSlot)[picture.At(x, y)]),
                  qRgb(want.Red, want.Green, want.Blue))
            << x << "," << y;
      }
    }
    EXPECT_EQ(Shown(app.Palette(kBackgroundSlot)[picture.At(0, 0)]), canvasRgb);
  }
}

// The follow-up after loading: a colour marked in Set Transparent Colour joins the picture's
// own transparent pixels on entry 0.
TEST_F(PictureCommandsTest, SetTransparentColourAddsToAPicturesTransparency) {
  ApplyEditorSettings(app, {kDisplay, true, true});
  Show(EditorMode::LeftDecoration);
  ui.pictureFile = PictureFile(QStringLiteral("alpha.png"), Encoded(SceneTruecolour(), "png"));
  LoadPictureCommand(app);
  ASSERT_EQ(ui.transparentDialogs, 1);
  const PictureBuffer& picture = app.Buffer(kLeftDecorationSlot);
  const int block = picture.At(11, 11);
  ASSERT_NE(block, 0);
  ASSERT_TRUE(ToggleTransparentMark(app, block));
  ConfirmTransparentMarks(app);
  EXPECT_EQ(picture.At(0, 0), 0);
  EXPECT_EQ(picture.At(3, 5), 0);
  EXPECT_EQ(picture.At(11, 11), 0);
  EXPECT_NE(picture.At(6, 6), 0);
  EXPECT_EQ(Shown(app.Palette(kLeftDecorationSlot)[picture.At(6, 6)]), kFace);
}

// In the preview a PNG logo's transparent parts show the background, and its pixel in the
// display colour stays.
TEST_F(PictureCommandsTest, PreviewShowsTheBackgroundThroughATransparentLogo) {
  ApplyEditorSettings(app, {kDisplay, true, false});
  Show(EditorMode::Logo);
  ui.pictureFile = PictureFile(QStringLiteral("logo.png"), Encoded(SceneTruecolour(), "png"));
  LoadPictureCommand(app);
  Show(EditorMode::Preview);
  ASSERT_FALSE(app.Game.BlendNeeded);

  const PictureBuffer& menu = app.Buffer(kPreviewSlot);
  const PictureBuffer& background = app.Buffer(kBackgroundSlot + kWorkingOffset);
  const PictureBuffer& logo = app.Buffer(kLogoSlot + kWorkingOffset);
  ASSERT_GE(logo.Width(), kSceneWidth);
  ASSERT_GE(logo.Height(), kSceneHeight);
  const int left = RoundHalfEven((background.Width() - logo.Width()) / 2.0);
  const int top = 41;
  const QImage expected = SceneExpected();
  for (int y = 0; y < kSceneHeight; ++y) {
    for (int x = 0; x < kSceneWidth; ++x) {
      if (qAlpha(expected.pixel(x, y)) != 0) continue;
      ASSERT_EQ(logo.At(x, y), 0) << x << "," << y;
      ASSERT_EQ(menu.At(left + x, top + y), background.At(left + x, top + y)) << x << "," << y;
    }
  }
  const RgbQuad& shown = menu.Colours()[menu.At(left + 9, top + 8)];
  EXPECT_EQ(PackColour(shown.Red, shown.Green, shown.Blue), kDisplay);
}

TEST_F(PictureCommandsTest, PaletteEditorOpensForEveryPictureButTheButtons) {
  const struct {
    EditorMode mode;
    bool opens;
  } cases[] = {{EditorMode::Background, true},
               {EditorMode::Buttons, false},
               {EditorMode::Logo, true},
               {EditorMode::LeftDecoration, true},
               {EditorMode::RightDecoration, true},
               {EditorMode::Preview, false}};
  for (const auto& c : cases) {
    Show(c.mode);
    const int before = ui.editPaletteDialogs;
    EditColourPaletteCommand(app);
    EXPECT_EQ(ui.editPaletteDialogs - before, c.opens ? 1 : 0) << static_cast<int>(c.mode);
  }
}

TEST_F(PictureCommandsTest, ReloadBringsBackTheGamesPicture) {
  Show(EditorMode::LeftDecoration);
  const PictureBuffer game = app.Buffer(4);
  ui.pictureFile = PalettedPng(QStringLiteral("crest.png"), 30, 30);
  LoadPictureCommand(app);
  ASSERT_TRUE(app.Commands().IsAvailable(Action::ReloadPicture));

  ReloadPictureCommand(app);
  EXPECT_EQ(app.Buffer(4).Width(), game.Width());
  EXPECT_EQ(ReadDIBPixels(app, 4),
            std::vector<std::uint8_t>(game.Bits(), game.Bits() + game.ImageSize()));
  EXPECT_FALSE(app.Game.PictureChanged[4]);
  EXPECT_FALSE(app.Commands().IsAvailable(Action::ReloadPicture));
  EXPECT_FALSE(app.Commands().IsAvailable(Action::TileSelection));
  EXPECT_FALSE(ui.busyShown);
}

TEST_F(PictureCommandsTest, ClearFillsWithTheCanvasEntryAndEndsTransparencyOnDecorations) {
  const struct {
    EditorMode mode;
    bool transparencyAfter;
  } cases[] = {{EditorMode::Background, false}, {EditorMode::RightDecoration, false}};
  for (const auto& c : cases) {
    Show(c.mode);
    ClearPictureCommand(app);
    const std::array<std::int64_t, 256> use = CountEntryUse(app.Buffer(Slot()));
    const int entry = app.Slot(Slot()).CanvasColorIndex;
    EXPECT_EQ(use[static_cast<std::size_t>(entry)],
              static_cast<std::int64_t>(app.Buffer(Slot()).Width()) * app.Buffer(Slot()).Height());
    EXPECT_TRUE(app.Game.PictureChanged[static_cast<std::size_t>(Slot())]);
    EXPECT_EQ(app.Slot(Slot()).TransparencyAllowed, c.transparencyAfter);
    EXPECT_FALSE(app.Commands().IsAvailable(Action::SetTransparentColour));
    EXPECT_EQ(ui.busy.last(), app.Language[TextId::BusyClearing]);
  }
}

TEST_F(PictureCommandsTest, CanvasColourFollowsEachSlotsRule) {
  // A decoration's canvas is always entry 0.
  Show(EditorMode::LeftDecoration);
  ui.colourAnswer = PackColour(10, 20, 30);
  SetCanvasColourCommand(app);
  EXPECT_EQ(app.Slot(4).CanvasColorIndex, 0);
  EXPECT_EQ(app.Palette(4)[0].Colour, PackColour(10, 20, 30));
  EXPECT_EQ(app.Slot(4).CanvasColor, PackColour(10, 20, 30));
  EXPECT_TRUE(app.Game.BlendNeeded);

  // The same colour again changes nothing at all.
  app.Game.BlendNeeded = false;
  SetCanvasColourCommand(app);
  EXPECT_FALSE(app.Game.BlendNeeded);

  // The Background claims a free entry, or snaps to the nearest colour when none is free.
  Show(EditorMode::Background);
  const int free = FindFreeEntry(app, 1, 0);
  ASSERT_GT(free, 0);
  ui.colourAnswer = PackColour(1, 2, 3);
  SetCanvasColourCommand(app);
  EXPECT_EQ(app.Slot(1).CanvasColorIndex, free);
  EXPECT_EQ(app.Palette(1)[free].Colour, PackColour(1, 2, 3));

  for (int k = 1; k < kPaletteSize; ++k) app.Palette(1)[k].Count = 1;
  app.Palette(1)[77].SetColour(PackColour(200, 100, 50));
  ui.colourAnswer = PackColour(201, 101, 50);
  SetCanvasColourCommand(app);
  EXPECT_EQ(app.Slot(1).CanvasColorIndex, 77);
  EXPECT_EQ(app.Slot(1).CanvasColor, PackColour(200, 100, 50));
}

TEST_F(PictureCommandsTest, ButtonsCanvasColourComesFromTheShadePick) {
  Show(EditorMode::Buttons);
  const PictureSlot before = app.Slot(2);
  ui.shadeAnswer = {};
  SetCanvasColourCommand(app);
  EXPECT_EQ(ui.shadeOpenedWith, QString::number(before.CanvasColor));
  EXPECT_EQ(app.Slot(2).CanvasColorIndex, before.CanvasColorIndex);

  int shade = 0;
  for (int k = 2; k < kPaletteSize && shade == 0; ++k) {
    if (app.ButtonShades[k].Colour != 0 && app.ButtonShades[k].Colour != before.CanvasColor) {
      shade = k;
    }
  }
  ASSERT_NE(shade, 0);
  ui.shadeAnswer = {QString::number(app.ButtonShades[shade].Colour), QString::number(shade)};
  SetCanvasColourCommand(app);
  EXPECT_EQ(app.Slot(2).CanvasColorIndex, shade);
  EXPECT_EQ(app.Slot(2).CanvasColor, app.ButtonShades[shade].Colour);
}

TEST_F(PictureCommandsTest, DropIsRefusedDuringThePreviewAndWithoutAGame) {
  const QString picture = PalettedPng(QStringLiteral("drop.png"), 40, 40);
  EXPECT_TRUE(DropPicture(app, picture));
  EXPECT_EQ(app.Buffer(1).Width(), 40);

  Show(EditorMode::Preview);
  const int beeps = ui.beeps;
  EXPECT_FALSE(DropPicture(app, picture));
  EXPECT_EQ(ui.beeps, beeps + 1);

  ui.Answer(MessageResult::No);  // not saved
  CloseGameCommand(app);
  ASSERT_FALSE(app.Game.GameOpen);
  EXPECT_FALSE(DropPicture(app, picture));
}

}  // namespace
}  // namespace qor::test
