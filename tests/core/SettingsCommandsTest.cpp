// The settings dialog's rules: defaults for empty or unreadable values, what OK writes, and
// an open game's palettes and canvas colours following the transparent colour.

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "app/EditCommands.h"
#include "app/SettingsCommands.h"
#include "platform/FileCopy.h"

namespace qor::test {
namespace {

class SettingsCommandsTest : public GameFixture {
 protected:
  // Writes the whole settings file anew: the section header comes first, so the given key lines
  // fall inside the section that the editor reads. The lines must bring their own carriage returns
  // and line feeds.
  void WriteSettingsFile(const QByteArray& lines) {
    WriteFileReplacing(SettingsFilePath(app), "[QOR Style Editor]\r\n" + lines);
  }
};

TEST_F(SettingsCommandsTest, EmptyOrUnreadableValuesCountAsTheirDefaults) {
  struct Row {
    const char* name;
    QByteArray file;
    EditorSettings expected;
  };
  // Red sits in the lowest byte of a packed colour: 128 + 128 * 256 + 192 * 65536 = 12615808, the
  // text expected in the file further down. A stored 255 is therefore pure red.
  const PackedColour fallback = PackColour(128, 128, 192);
  const Row rows[] = {
      {"no file", {}, {fallback, true, true}},
      {"empty values",
       "DisplayTransparent=\r\nAutoTile=\r\nAutoSetTransparent=\r\nBestQualityBlend=\r\n"
       "DitherBlend=\r\n",
       {fallback, true, true, false, false}},
      {"not a number, and neither True nor False",
       "DisplayTransparent=blue\r\nAutoTile=yes\r\nAutoSetTransparent=1\r\n"
       "BestQualityBlend=yes\r\nDitherBlend=1\r\n",
       {fallback, false, false, false, false}},
      {"stored values",
       "DisplayTransparent=255\r\nAutoTile=False\r\nAutoSetTransparent=True\r\n"
       "BestQualityBlend=True\r\nDitherBlend=False\r\n",
       {PackColour(255, 0, 0), false, true, true, false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts without a file, so no value of the row before can stand in for a missing
    // one, and the first row really reads from nothing.
    QFile::remove(SettingsFilePath(app));
    if (!row.file.isEmpty()) WriteSettingsFile(row.file);
    EXPECT_TRUE(ReadEditorSettings(app) == row.expected);
  }
  // Falling back to a default is silent; the user is not told about unreadable values.
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SettingsCommandsTest, OkWithoutAGameWritesTheSettingsAndNoPalette) {
  const EditorSettings defaults = ReadEditorSettings(app);
  ApplyEditorSettings(app, defaults);
  EXPECT_EQ(ReadSetting(app, kDisplayTransparentKey), QStringLiteral("12615808"));
  EXPECT_EQ(ReadSetting(app, kAutoTileKey), QStringLiteral("True"));
  EXPECT_EQ(ReadSetting(app, kAutoSetTransparentKey), QStringLiteral("True"));
  ApplyEditorSettings(app, {PackColour(1, 2, 3), false, true});
  EXPECT_EQ(ReadSetting(app, kDisplayTransparentKey), QString::number(PackColour(1, 2, 3)));
  EXPECT_EQ(ReadSetting(app, kAutoTileKey), QStringLiteral("False"));
  // With no game open the new colour goes to the file alone: entry 0 of the palettes stays 0.
  for (int i = 0; i <= 7; ++i) EXPECT_EQ(app.Palette(i)[0].Colour, 0) << i;
}

TEST_F(SettingsCommandsTest, WithAGameOpenEntryZeroAndTheTransparentCanvasesFollow) {
  Open(MakeGame(kEditionZar));
  ASSERT_TRUE(app.Game.GameOpen);
  SwitchMode(app, EditorMode::LeftDecoration);
  // Taken before the change, since these two canvases must keep the colours they have at this
  // point.
  const PackedColour background = app.Slot(kBackgroundSlot).CanvasColor;
  const PackedColour buttons = app.Slot(kButtonsSlot).CanvasColor;
  const PackedColour colour = PackColour(10, 200, 30);
  ApplyEditorSettings(app, {colour, true, false});
  for (int i = 0; i <= 7; ++i) {
    const ColourEntry& entry = app.Palette(i)[0];
    EXPECT_EQ(entry.Colour, colour) << i;
    // An entry holds its colour twice, packed and as separate channels, and both have to change
    // together.
    EXPECT_EQ(PackColour(entry.Red, entry.Green, entry.Blue), colour) << i;
    if (!app.Buffer(i).IsEmpty()) {
      // The buffer's own colour table lists blue, green, red, so (10, 200, 30) appears as {30,
      // 200, 10, 0}. Slots without a picture have no table to check.
      EXPECT_EQ(app.Buffer(i).Colours()[0], (RgbQuad{30, 200, 10, 0})) << i;
    }
  }
  for (int i = kLogoSlot; i <= 7; ++i) EXPECT_EQ(app.Slot(i).CanvasColor, colour) << i;
  EXPECT_EQ(app.Slot(kBackgroundSlot).CanvasColor, background);
  EXPECT_EQ(app.Slot(kButtonsSlot).CanvasColor, buttons);
  EXPECT_EQ(ReadSetting(app, kAutoSetTransparentKey), QStringLiteral("False"));
}

TEST_F(SettingsCommandsTest, AnotherChoiceOfBlendPutsTheBlendOutOfDate) {
  Open(MakeGame(kEditionZar));
  ASSERT_TRUE(app.Game.GameOpen);
  struct Row {
    const char* name;
    bool bestQuality;
    bool dither;
    bool outOfDate;
  };
  // The order of the rows matters: each one is compared with the settings the previous row left
  // behind. "The same again" expects no new blend only because it repeats the row above it.
  const Row rows[] = {
      {"dithering alone changes nothing", false, true, false},
      {"best quality", true, true, true},
      {"undithered", true, false, true},
      {"the same again", true, false, false},
      {"written blend", false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A blend left out of date by the previous row would hide whether this row's settings asked
    // for one, so the flag is cleared by blending first.
    if (app.Game.BlendNeeded) {
    ASSERT_TRUE(RunBlend(app, true));
  }
    EditorSettings settings = ReadEditorSettings(app);
    settings.BestQualityBlend = row.bestQuality;
    settings.DitherBlend = row.dither;
    ApplyEditorSettings(app, settings);
    EXPECT_EQ(app.Game.BlendNeeded, row.outOfDate);
    const BlendOptions options = BlendOptionsFor(app);
    EXPECT_EQ(options.BestQuality, row.bestQuality);
    // Dithering takes effect only together with best quality, which is why the first row, changing
    // it alone, leaves the blend valid.
    EXPECT_EQ(options.Dither, row.bestQuality && row.dither);
  }

  // In the preview, the other blend shows at once.
  SwitchMode(app, EditorMode::Preview);
  ASSERT_TRUE(app.Game.PreviewActive);
  EditorSettings settings = ReadEditorSettings(app);
  // The last row switched best quality off, so this is a real change. The flag checked below is
  // false because the new blend has already been made, not because none was needed.
  settings.BestQualityBlend = true;
  ApplyEditorSettings(app, settings);
  EXPECT_FALSE(app.Game.BlendNeeded);
  EXPECT_TRUE(app.Game.PreviewActive);
}

}  // namespace
}  // namespace qor::test
