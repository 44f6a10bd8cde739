// The picture commands on an opened sample game: loading with its folders and follow-ups,
// a file that cannot be read, reloading, clearing, the canvas colour and dropped files.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "GameFixture.h"
#include "app/PictureCommands.h"
#include "app/SettingsCommands.h"
#include "engine/Colours.h"
#include "engine/PictureBuffers.h"
#include "platform/Twips.h"

namespace qor::test {
namespace {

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
  ASSERT_TRUE(app.Commands.IsAvailable(Action::ReloadPicture));

  ReloadPictureCommand(app);
  EXPECT_EQ(app.Buffer(4).Width(), game.Width());
  EXPECT_EQ(ReadDIBPixels(app, 4),
            std::vector<std::uint8_t>(game.Bits(), game.Bits() + game.ImageSize()));
  EXPECT_FALSE(app.Game.PictureChanged[4]);
  EXPECT_FALSE(app.Commands.IsAvailable(Action::ReloadPicture));
  EXPECT_FALSE(app.Commands.IsAvailable(Action::TileSelection));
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
    EXPECT_FALSE(app.Commands.IsAvailable(Action::SetTransparentColour));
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
