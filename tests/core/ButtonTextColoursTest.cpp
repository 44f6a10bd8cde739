// The button text colours dialog's rules on an opened sample game: the swatches, the pickers
// they open, the sample of the lettering, and what OK and Cancel leave in the base palette.

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "app/EditCommands.h"
#include "buttons/TextTemplate.h"
#include "engine/PictureBuffers.h"
#include "gamefiles/PaletteFile.h"

namespace qor::test {
namespace {

// Drives the button text colours dialog with a scripted user. SwitchMode to the ButtonText mode
// blends if needed, opens the dialog and runs ui.buttonTextScript while it is up; other tests
// construct ButtonTextColours directly on the app. PressSwatch takes its colour from
// ui.colourAnswer or ui.shadeAnswer, so these must be set before the press. Picked colours stay in
// the dialog object until Confirm writes them to the base palette, and the tests then read
// palettes, change flags, saved bytes or sample pixels.
std::vector<PackedColour> ColoursOf(const SlotPalette& palette) {
  std::vector<PackedColour> colours;
  for (const ColourEntry& entry : palette.Entries) colours.push_back(entry.Colour);
  return colours;
}

// One expected swatch: entry is its index in the base palette, and red, green and blue make up its
// default colour.
struct TextColourRow {
  QString edition;
  int swatch;
  int entry;
  int red, green, blue;
};

TEST(TextColoursTest, EntriesAndDefaultsInSwatchOrder) {
  const TextColourRow rows[] = {
      {QStringLiteral("ORN"), 0, 208, 27, 7, 15},
      {QStringLiteral("ORN"), 1, 53, 75, 67, 35},
      {QStringLiteral("ORN"), 2, 233, 179, 175, 183},
      {QStringLiteral("ORN"), 3, 239, 231, 231, 231},
      {QStringLiteral("ZAR"), 0, 231, 26, 16, 0},
      {QStringLiteral("ZAR"), 1, 232, 110, 33, 0},
      {QStringLiteral("ZAR"), 2, 233, 203, 173, 53},
      {QStringLiteral("ZAR"), 3, 234, 232, 216, 105},
      // Any other edition code letters like ORN.
      {QStringLiteral("XYZ"), 1, 53, 75, 67, 35},
  };
  for (const TextColourRow& row : rows) {
    SCOPED_TRACE(row.edition.toStdString() + " swatch " + std::to_string(row.swatch));
    const TextColourEntry& text =
        TextColoursOf(row.edition).at(static_cast<std::size_t>(row.swatch));
    EXPECT_EQ(text.Entry, row.entry);
    EXPECT_EQ(text.Default, PackColour(row.red, row.green, row.blue));
  }
}

class ButtonTextColoursTest : public GameFixture {
 protected:
  void OpenEdition(const QString& edition) { Open(MakeGame(edition)); }

  // Sets the text entries of the base palette to the game's own colours, or to others.
  void SetBaseTextColours(bool defaults) {
    // Needs an open game, since the edition decides which entries are set. The XOR flips the low
    // four bits of each channel, so no channel keeps its default: 26, 16, 0 becomes 21, 31, 15. It
    // starts from the default and not from the present colour, so repeated calls give the same
    // result.
    for (const TextColourEntry& text : TextColoursOf(app.Game.Edition)) {
      app.BasePalette()[text.Entry].SetColour(defaults ? text.Default : text.Default ^ 0x0F0F0F);
    }
  }

  PackedColour Base(int entry) const { return app.BasePalette()[entry].Colour; }
};

TEST_F(ButtonTextColoursTest, OpeningBlendsFirstAndShowsTheBasePaletteColours) {
  OpenEdition(kEditionZar);
  // A blend must still be pending here, or finding it done inside the script would prove nothing.
  ASSERT_TRUE(app.Game.BlendNeeded);
  // With colours other than the defaults, the swatch check below can tell the base palette from
  // the edition's default table.
  SetBaseTextColours(false);
  bool templateBuilt = false;
  ui.buttonTextScript = [&](ButtonTextColours& colours) {
    // Noted while the dialog is up, because the template is empty again by the time SwitchMode
    // returns.
    templateBuilt = !app.TextTemplate.IsEmpty();
    EXPECT_FALSE(app.Game.BlendNeeded);
    for (int k = 0; k < kTextColourCount; ++k) {
      EXPECT_EQ(colours.SwatchEntry(k), TextColoursOf(kEditionZar)[k].Entry);
      EXPECT_EQ(colours.SwatchColour(k), Base(colours.SwatchEntry(k)));
    }
  };
  SwitchMode(app, EditorMode::ButtonText);
  // The expectations in the script count only if it ran, which this makes sure of.
  EXPECT_EQ(ui.buttonTextDialogs, 1);
  EXPECT_TRUE(templateBuilt);
  EXPECT_TRUE(app.TextTemplate.IsEmpty());
  EXPECT_TRUE(ui.busy.contains(app.Language[TextId::BusyBlending]));
  EXPECT_FALSE(ui.busyShown);
  // The mode button springs back and the mode shown before is shown again.
  EXPECT_FALSE(app.Commands().ModeAt(EditorMode::ButtonText).ButtonPressed);
  EXPECT_EQ(app.Game.CurrentSlot, kBackgroundSlot);
}

TEST_F(ButtonTextColoursTest, AFailedBlendIsToldAndTheDialogNotShown) {
  OpenEdition(kEditionOrn);
  // With this picture gone the blend that comes before the dialog cannot succeed.
  FreeDIB(app, 3);
  SwitchMode(app, EditorMode::ButtonText);
  EXPECT_EQ(ui.buttonTextDialogs, 0);
  EXPECT_TRUE(ShownMessage(TextId::BlendFailed, MessageStyle::Critical));
  EXPECT_TRUE(app.TextTemplate.IsEmpty());
  EXPECT_FALSE(ui.busyShown);
}

struct PickerRow {
  QString edition;
  int swatch;
  bool shadePick;  // the shade pick rather than the colour dialog
};

TEST_F(ButtonTextColoursTest, EachSwatchOpensItsEditionsPicker) {
  const PickerRow rows[] = {
      {QStringLiteral("ORN"), 0, true},  {QStringLiteral("ORN"), 1, false},
      {QStringLiteral("ORN"), 2, true},  {QStringLiteral("ORN"), 3, true},
      {QStringLiteral("ZAR"), 0, false}, {QStringLiteral("ZAR"), 3, false},
  };
  for (const PickerRow& row : rows) {
    SCOPED_TRACE(row.edition.toStdString() + " swatch " + std::to_string(row.swatch));
    // Setting the edition is enough to choose the pickers, so no game is made for each row. The
    // dialog object is new in each row and is never confirmed, so a colour picked in one row does
    // not reach the next.
    app.Game.Edition = row.edition;
    ButtonTextColours colours(app);
    const PackedColour old = colours.SwatchColour(row.swatch);
    const PackedColour picked = PackColour(1, 2, 3);
    // Taken before both left presses, the cancelled and the accepted one, which is why a colour
    // dialog swatch must raise it by two.
    const int colourDialogs = ui.colourDialogs;
    // The string outlives a row: ORN swatch 0 fills it, and ORN swatch 1 must then find it empty.
    ui.shadeOpenedWith.clear();

    // Cancelled pickers change nothing.
    ui.colourAnswer.reset();
    // Both pickers are given the same kind of answer, here a cancel and below a colour, so the
    // answers do not depend on which one opens. The checks at the end of the row tell which it
    // was.
    ui.shadeAnswer = {};
    EXPECT_FALSE(colours.PressSwatch(row.swatch, Qt::LeftButton));
    EXPECT_EQ(colours.SwatchColour(row.swatch), old);

    ui.colourAnswer = picked;
    // The shade pick passes colours as decimal text, with the chosen colour in the first string of
    // the answer.
    ui.shadeAnswer = {QString::number(picked), QStringLiteral("7")};
    EXPECT_TRUE(colours.PressSwatch(row.swatch, Qt::LeftButton));
    EXPECT_EQ(colours.SwatchColour(row.swatch), picked);
    if (row.shadePick) {
      // The cancelled press left the swatch as it was, so the second opening must also start from
      // the old colour.
      EXPECT_EQ(ui.shadeOpenedWith, QString::number(old));
      EXPECT_EQ(ui.colourDialogs, colourDialogs);
    } else {
      EXPECT_TRUE(ui.shadeOpenedWith.isEmpty());
      EXPECT_EQ(ui.colourDialogs, colourDialogs + 2);
    }
    // Other mouse buttons do nothing.
    EXPECT_FALSE(colours.PressSwatch(row.swatch, Qt::MiddleButton));
  }
}

TEST_F(ButtonTextColoursTest, RightClickGoesBackToTheBasePaletteNotThePreviousChoice) {
  OpenEdition(kEditionZar);
  ButtonTextColours colours(app);
  const PackedColour base = colours.SwatchColour(2);
  // Two different picks keep the three candidates apart: the base colour, the previous choice 9,
  // 9, 9 and the present choice 200, 100, 50. Going back a single step would give 9, 9, 9 and
  // fail.
  for (const PackedColour picked : {PackColour(9, 9, 9), PackColour(200, 100, 50)}) {
    ui.colourAnswer = picked;
    ASSERT_TRUE(colours.PressSwatch(2, Qt::LeftButton));
  }
  EXPECT_TRUE(colours.PressSwatch(2, Qt::RightButton));
  EXPECT_EQ(colours.SwatchColour(2), base);
}

// With both flags false the base palette holds colours other than the defaults and the user
// presses no swatch.
struct ConfirmRow {
  const char* name;
  bool baseDefaults;  // the base palette's text colours before the dialog
  bool pickDefaults;  // the user sets all four to the game's own colours
  bool changed;       // the lettering counts as changed afterwards
};

TEST_F(ButtonTextColoursTest, ConfirmWritesTheColoursAndMarksOnlyAChangeFromTheDefaults) {
  const ConfirmRow rows[] = {
      {"back to the defaults", false, true, false},
      {"defaults kept", true, false, false},
      {"others kept, even though nothing was changed", false, false, true},
  };
  OpenEdition(kEditionZar);
  for (const ConfirmRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Confirm in the row before has written to the base palette, so each row sets its starting
    // colours anew.
    SetBaseTextColours(row.baseDefaults);
    // The dialog is constructed directly below, without the blend that SwitchMode would run first,
    // so it is run here. A pending blend would also spoil the BlendNeeded check at the end.
    ASSERT_TRUE(RunBlend(app, true));
    // Starts as the opposite of what is expected, so Confirm has to write this flag both ways:
    // clear it in the first two rows and set it in the third.
    app.Game.PictureChanged[kPreviewSlot] = !row.changed;
    app.Game.PictureChanged[kScratchSlot] = false;
    {
      ButtonTextColours colours(app);
      if (row.pickDefaults) {
        for (int k = 0; k < kTextColourCount; ++k) {
          // The four ZAR swatches take their colour from the colour dialog, so the answer is
          // changed before each press.
          ui.colourAnswer = TextColoursOf(kEditionZar)[k].Default;
          colours.PressSwatch(k, Qt::LeftButton);
        }
      }
      colours.Confirm();
    }
    for (const TextColourEntry& text : TextColoursOf(kEditionZar)) {
      const ColourEntry& entry = app.BasePalette()[text.Entry];
      const PackedColour expected =
          row.baseDefaults || row.pickDefaults ? text.Default : text.Default ^ 0x0F0F0F;
      EXPECT_EQ(entry.Colour, expected);
      // An entry holds its colour both packed and as separate channels, and Confirm must keep the
      // two in step.
      EXPECT_EQ(PackColour(entry.Red, entry.Green, entry.Blue), expected);
    }
    // The measure is the default colours, not those the dialog opened with. The first row alters
    // all four and ends unmarked, while the third alters none and ends marked.
    EXPECT_EQ(app.Game.PictureChanged[kPreviewSlot], row.changed);
    EXPECT_EQ(app.Game.PictureChanged[kScratchSlot], row.changed);
    EXPECT_EQ(app.Game.BlendNeeded, row.changed);
  }
}

struct ReopenRow {
  QString edition;
  int first;   // the swatch set before the first save
  int second;  // the only swatch set before the second
};

// The colours a save wrote are those the next opening shows, and a later save of another
// swatch keeps them: the lettering entries that are also button shades are not reset to the
// shade ramp.
TEST_F(ButtonTextColoursTest, TheGamesOwnTextColoursComeBackAtTheNextOpening) {
  const ReopenRow rows[] = {{kEditionOrn, 0, 2}, {kEditionOrn, 3, 1}, {kEditionZar, 0, 2}};
  int game = 0;
  for (const ReopenRow& row : rows) {
    SCOPED_TRACE(row.edition.toStdString() + " swatch " + std::to_string(row.first));
    // Every row passes its own number, 1 to 3, to keep the games of the rows apart.
    const QString folder = MakeGame(row.edition, false, false, QString::number(++game));
    const TextColourEntries& texts = TextColoursOf(row.edition);
    const int firstEntry = texts[static_cast<std::size_t>(row.first)].Entry;
    const int secondEntry = texts[static_cast<std::size_t>(row.second)].Entry;
    // A light shade of the ramp, so the shade pick offers it too.
    const PackedColour light = PackColour(0xE7, 0xE7, 0xE7) == texts[row.first].Default
                                   ? PackColour(0xB3, 0xAF, 0xB7)
                                   : PackColour(0xE7, 0xE7, 0xE7);
    // Differs from the default of each second swatch in the rows, so finding it in the file shows
    // that the second save wrote it.
    const PackedColour other = PackColour(0xAF, 0xA7, 0xB3);
    // Does one whole round of pick, OK and save. Both answers are loaded because the rows include
    // swatches of either picker, and they and the script must be in place before SwitchMode opens
    // the dialog.
    const auto setSwatch = [&](int swatch, PackedColour colour) {
      ui.colourAnswer = colour;
      ui.shadeAnswer = {QString::number(colour), QString()};
      // Captures by value, since the script is stored in ui and stays there after this call has
      // returned.
      ui.buttonTextScript = [swatch, colour](ButtonTextColours& colours) {
        // A failed ASSERT leaves only this lambda, so Confirm is skipped and the save that follows
        // still runs.
        ASSERT_TRUE(colours.PressSwatch(swatch, Qt::LeftButton));
        ASSERT_EQ(colours.SwatchColour(swatch), colour);
        colours.Confirm();
      };
      SwitchMode(app, EditorMode::ButtonText);
      SaveToGame(app);
    };
    // Reads the colour from the palette file on disk and not from the open game. The map holds
    // three bytes per entry, so entry 208 begins 624 bytes into it.
    const auto fileColour = [&](int entry) {
      const QByteArray map = ReadAll(PaletteFileToWrite(folder))
                                 .mid(kPaletteColourMapOffset + 3 * entry, 3);
      // Where char is signed, 0xE7 would read as -25 without the casts.
      return PackColour(static_cast<std::uint8_t>(map[0]), static_cast<std::uint8_t>(map[1]),
                        static_cast<std::uint8_t>(map[2]));
    };

    Open(folder);
    setSwatch(row.first, light);
    ASSERT_EQ(fileColour(firstEntry), light);
    // Closing the game means the next opening has to take the colours from the file.
    ASSERT_TRUE(CloseGame(app));

    Open(folder);
    EXPECT_EQ(Base(firstEntry), light);
    // Colours read from the file are not a change, even where they differ from the defaults.
    EXPECT_FALSE(app.Game.PictureChanged[kTextColoursFlag]);
    {
      ButtonTextColours colours(app);
      EXPECT_EQ(colours.SwatchColour(row.first), light);
    }
    setSwatch(row.second, other);
    EXPECT_EQ(fileColour(secondEntry), other);
    // The first swatch was not touched in this round, so its colour must have come through the
    // reopening and the second save.
    EXPECT_EQ(fileColour(firstEntry), light);
    ASSERT_TRUE(CloseGame(app));
  }
}

TEST_F(ButtonTextColoursTest, CancelLeavesThePalettesAndFlagsAlone) {
  OpenEdition(kEditionOrn);
  ASSERT_TRUE(RunBlend(app, true));
  // Copied after the blend, so that the comparison covers only what the dialog does.
  const std::vector<PackedColour> base = ColoursOf(app.BasePalette());
  const std::vector<PackedColour> final = ColoursOf(app.FinalPalette());
  const GameState before = app.Game;
  ui.buttonTextScript = [&](ButtonTextColours& colours) {
    ui.colourAnswer = PackColour(1, 2, 3);
    // The script returns without calling Confirm, which is how Cancel is played here.
    ASSERT_TRUE(colours.PressSwatch(1, Qt::LeftButton));
  };
  SwitchMode(app, EditorMode::ButtonText);
  EXPECT_EQ(ui.buttonTextDialogs, 1);
  EXPECT_EQ(ColoursOf(app.BasePalette()), base);
  EXPECT_EQ(ColoursOf(app.FinalPalette()), final);
  EXPECT_EQ(app.Game.PictureChanged, before.PictureChanged);
  EXPECT_FALSE(app.Game.BlendNeeded);
}

TEST_F(ButtonTextColoursTest, TheSampleLettersFiveLinesOverTheButtonTexture) {
  OpenEdition(kEditionZar);
  ASSERT_TRUE(RunBlend(app, true));
  ButtonTextColours colours(app);
  const PackedColour picked = PackColour(1, 254, 3);
  ui.colourAnswer = picked;
  ASSERT_TRUE(colours.PressSwatch(3, Qt::LeftButton));

  const QSize box(260, 170);
  const QColor background(10, 20, 30);
  const QImage sample = colours.DrawSample(box, background);
  ASSERT_EQ(sample.size(), box);
  const Dib& lettering = app.TextTemplate;
  const PictureBuffer& texture = app.Buffer(kButtonsSlot + kWorkingOffset);
  ASSERT_FALSE(lettering.IsEmpty());
  ASSERT_LT(texture.Width(), box.width());  // so the background shows to its right

  // Texture pixels are indices, looked up in the texture's own colour table. qRgb makes them
  // opaque, as the pixels read from the sample are expected to be.
  const auto textureColour = [&](int x, int y) {
    const RgbQuad& q = texture.Colours()[texture.At(x, y)];
    return qRgb(q.Red, q.Green, q.Blue);
  };
  int pickedPixels = 0;
  for (int line = 0; line < kSampleLines; ++line) {
    const int top = kSampleTop + kSampleLineStep * line;
    // The second condition stops at the bottom of the box, where a line may be cut off.
    for (int y = 0; y < lettering.Height() && top + y < box.height(); ++y) {
      for (int x = 0; x < lettering.Width(); ++x) {
        const int sx = kSampleLeft + x;
        const QRgb shown = sample.pixel(sx, top + y);
        const int entry = lettering.At(x, y);
        // Entry 234 is ZAR swatch 3, the one picked above.
        if (entry == 234) {
          EXPECT_EQ(shown, qRgb(1, 254, 3)) << sx << "," << top + y;
          ++pickedPixels;
        } else if (entry == 0 && sx < texture.Width() && top + y < texture.Height()) {
          // Template pixels with entry 0 let the texture through. Other lettering entries are not
          // checked, nor is entry 0 beyond the texture's edges.
          EXPECT_EQ(shown, textureColour(sx, top + y)) << sx << "," << top + y;
        }
      }
    }
  }
  // Guards against a template without any pixel of entry 234, with which the loop would pass
  // without checking the picked colour. More than 100 are asked for over the five lines.
  EXPECT_GT(pickedPixels, 5 * 20);
  // Above the first line the texture shows untouched, and past its right edge the background.
  EXPECT_EQ(sample.pixel(3, 3), textureColour(3, 3));
  EXPECT_EQ(sample.pixel(box.width() - 1, 0), background.rgb());
  // The sample's colours stay the dialog's until OK.
  EXPECT_NE(app.BasePalette()[234].Colour, picked);
}

TEST_F(ButtonTextColoursTest, ThePreviewOnDisplayIsRedrawnInTheNewColours) {
  OpenEdition(kEditionZar);
  // The preview has to be the mode shown before the dialog, because that is the one SwitchMode
  // returns to.
  SwitchMode(app, EditorMode::Preview);
  const int draws = ui.previewDraws;
  const PackedColour picked = PackColour(12, 200, 34);
  ui.buttonTextScript = [&](ButtonTextColours& colours) {
    ui.colourAnswer = picked;
    ASSERT_TRUE(colours.PressSwatch(0, Qt::LeftButton));
    colours.Confirm();
  };
  SwitchMode(app, EditorMode::ButtonText);
  // Exactly one draw is allowed for the return from the dialog, new blend included.
  EXPECT_EQ(ui.previewDraws, draws + 1);
  EXPECT_TRUE(app.Game.PreviewActive);
  EXPECT_EQ(app.Game.CurrentSlot, kPreviewSlot);
  // Blended again with the new colour, which the lettering of the preview uses.
  EXPECT_FALSE(app.Game.BlendNeeded);
  EXPECT_EQ(app.FinalPalette()[231].Colour, picked);
  const PictureBuffer& menu = app.Buffer(kPreviewSlot);
  // RgbQuad lists blue first, so the picked 12, 200, 34 appears as 34, 200, 12.
  EXPECT_EQ(menu.Colours()[231], (RgbQuad{34, 200, 12, 0}));
}

}  // namespace
}  // namespace qor::test
