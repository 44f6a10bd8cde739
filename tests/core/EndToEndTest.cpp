// A style from opening to saving on generated games of both editions: open, change a
// picture, blend, save, close and open again.

#include <gtest/gtest.h>

#include <QImage>
#include <map>

#include "GameFixture.h"
#include "app/ButtonTextColours.h"
#include "app/EditCommands.h"
#include "app/PictureCommands.h"
#include "app/WindowState.h"
#include "engine/PictureBuffers.h"
#include "platform/Twips.h"

namespace qor::test {
namespace {

// One parameter set of the suite: code picks the generated game, resolution the choice given when
// it is opened, and container the file, relative to the game folder, whose bytes the tests
// compare. An empty resolution belongs to the edition opened without naming one.
struct Edition {
  const char* code;
  const char* resolution;
  const char* container;
  // GoogleTest finds this through argument-dependent lookup and prints, say, ORNLow in failure
  // output in place of the raw bytes of the struct.
  friend void PrintTo(const Edition& e, std::ostream* out) { *out << e.code << e.resolution; }
};

// The tests compare file bytes read before and after a command with the state held in app, so
// expected bytes have to be read before the command runs. Each test runs once per edition listed
// at the end.
class EndToEndTest : public GameFixture, public ::testing::WithParamInterface<Edition> {
 protected:
  QString Container() const { return QString::fromLatin1(GetParam().container); }

  void OpenSample() {
    folder = MakeGame(QString::fromLatin1(GetParam().code));
    Open(folder, QString::fromLatin1(GetParam().resolution));
    ASSERT_TRUE(app.Game.GameOpen);
  }

  // Gives the Logo twenty colours of its own in a band across its middle, as loading a
  // picture would.
  void ChangeLogo() {
    // Fills entries 150 to 169. Red runs from 3 to 231 and blue from 250 down to 79, so no value
    // leaves the byte range and no two entries share a colour.
    SlotPalette& palette = app.Palette(kLogoSlot);
    for (int k = 0; k < 20; ++k) {
      ColourEntry& entry = palette[150 + k];
      entry.SetRgb(static_cast<std::uint8_t>(3 + 12 * k), 77,
                   static_cast<std::uint8_t>(250 - 9 * k));
      entry.State = EntryFree;
      entry.Map = -1;
    }
    PictureBuffer& logo = app.Buffer(kLogoSlot);
    // The band is the middle third: with a height of 30, rows 10 to 19. Row Height() / 2, here 15,
    // lies inside it, which the sampling in the first test relies on. Column 0 gets index 150.
    for (int y = logo.Height() / 3; y < 2 * logo.Height() / 3; ++y) {
      for (int x = 0; x < logo.Width(); ++x)
        logo.At(x, y) = static_cast<std::uint8_t>(150 + x % 20);
    }
    RemapDIB(app, kLogoSlot);
    app.Game.PictureChanged[kLogoSlot] = app.Game.PictureChanged[0] = true;
    app.Game.FromGame[kLogoSlot] = false;
    InvalidateBlend(app);
  }

  // Byte ranges of the container entries whose slots blending marked for saving.
  std::vector<std::pair<qint64, qint64>> SavedRanges() const {
    // Call this after a blend, which sets the marks. SaveNeeded is indexed by the plain slot
    // number, while the container entry is looked up through the slot kWorkingOffset further on.
    std::vector<std::pair<qint64, qint64>> ranges;
    for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
      if (!app.Game.SaveNeeded[static_cast<std::size_t>(n)]) continue;
      const RxEntry& rx = app.Game.ContainerIndex.at(static_cast<std::size_t>(
          app.Slots[static_cast<std::size_t>(n + kWorkingOffset)].EntryIndex));
      // The range is half open: the second offset is the first byte after the pixels.
      ranges.emplace_back(rx.PixelOffset(), rx.PixelOffset() + rx.PixelCount());
    }
    return ranges;
  }

  // The saved palette file is the one before with its colour map taken from final, except for
  // the system entries, which keep the file's colours.
  static void ExpectPaletteFileHolds(const QByteArray& saved, const QByteArray& before,
                                     const SlotPalette& final) {
    // The layout checked is 48 leading bytes, then three bytes per entry, then the rest from 816,
    // as 48 + 3 * 256 = 816. Entry 150 thus starts at byte 498. Equal sizes are required first so
    // that the slices line up.
    ASSERT_EQ(saved.size(), before.size());
    EXPECT_EQ(saved.left(48), before.left(48));
    EXPECT_EQ(saved.mid(816), before.mid(816));
    for (int k = 0; k < kPaletteSize; ++k) {
      const QByteArray colour = saved.mid(48 + 3 * k, 3);
      if (final[k].State == EntrySystem) {
        EXPECT_EQ(colour, before.mid(48 + 3 * k, 3)) << "system entry " << k;
      } else {
        // The array has no terminating zero, and a colour part may itself be 0, so the length 3 is
        // passed explicitly below.
        const char rgb[] = {static_cast<char>(final[k].Red), static_cast<char>(final[k].Green),
                            static_cast<char>(final[k].Blue)};
        EXPECT_EQ(colour, QByteArray(rgb, 3)) << "entry " << k;
      }
    }
  }

  QString folder;
};

TEST_P(EndToEndTest, AChangedPictureIsBlendedSavedAndOpenedAgain) {
  OpenSample();
  // The three files are read before anything changes, as saving overwrites them in the same
  // folder.
  const QByteArray container = Bytes(folder, Container());
  const QByteArray palette = Bytes(folder, kPalette);
  const QByteArray state = Bytes(folder, kState);

  ChangeLogo();
  ASSERT_TRUE(RunBlend(app, true));
  ASSERT_TRUE(app.Game.SaveNeeded[kLogoSlot]);
  const std::vector<std::pair<qint64, qint64>> ranges = SavedRanges();
  // A copy, so that the palette expected in the file stays fixed whatever saving and reopening do
  // to the one in app.
  const SlotPalette finalPalette = app.FinalPalette();
  const PictureBuffer& blendedLogo = app.Buffer(kLogoSlot + kWorkingOffset);
  // Keeps a colour and not an index, because the reopened picture is compared by what it shows,
  // whichever palette entry holds that colour. The pixel comes from the changed band.
  const PackedColour blendedColour =
      finalPalette[blendedLogo.At(0, blendedLogo.Height() / 2)].Colour;
  SaveToGame(app);
  EXPECT_TRUE(ui.messages.empty());

  // The container changed only inside the entries written, and in the Logo's for sure.
  const QByteArray savedContainer = Bytes(folder, Container());
  ASSERT_EQ(savedContainer.size(), container.size());
  const RxEntry& logo = app.Game.ContainerIndex[3];
  int logoChanges = 0;
  for (qsizetype i = 0; i < container.size(); ++i) {
    if (container[i] == savedContainer[i]) continue;
    // Bytes inside a range may stay equal, so only differing bytes are looked up. One differing
    // byte outside the ranges ends the test.
    const bool inside = std::any_of(ranges.begin(), ranges.end(),
                                    [i](const auto& r) { return i >= r.first && i < r.second; });
    ASSERT_TRUE(inside) << "byte " << i << " outside the saved entries";
    if (i >= logo.PixelOffset() && i < logo.PixelOffset() + logo.PixelCount()) ++logoChanges;
  }
  EXPECT_GT(logoChanges, 0);

  // The palette file changed only in its colour map; system entries kept the file's colours.
  const QByteArray savedPalette = Bytes(folder, kPalette);
  ExpectPaletteFileHolds(savedPalette, palette, finalPalette);

  // The state file records what was written, and nothing else of it changed.
  const QByteArray savedState = Bytes(folder, kState);
  ASSERT_EQ(savedState.size(), 1039);
  // Slots 1 to 8 have one byte each at offsets 5 to 12. The two slices compared afterwards, bytes
  // 0 to 4 and from 13 on, cover the rest of the file.
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(savedState[4 + n], app.Game.SaveNeeded[static_cast<std::size_t>(n)] ? 1 : 0) << n;
  }
  EXPECT_EQ(savedState.left(5), state.left(5));
  EXPECT_EQ(savedState.mid(13), state.mid(13));

  // Saving again writes the same bytes.
  SaveToGame(app);
  EXPECT_EQ(Bytes(folder, Container()), savedContainer);
  EXPECT_EQ(Bytes(folder, kPalette), savedPalette);
  EXPECT_EQ(Bytes(folder, kState), savedState);

  // The game holds the style now: closing asks nothing, and it opens again with the Logo as
  // blended.
  EXPECT_TRUE(CloseGame(app));
  // The message list is not cleared in between, so this covers both saves as well as the closing.
  EXPECT_TRUE(ui.messages.empty());
  Open(folder);
  ASSERT_TRUE(app.Game.GameOpen);
  EXPECT_TRUE(app.Game.GameModified[kLogoSlot]);
  EXPECT_TRUE(app.Game.GameModified[0]);
  const PictureBuffer& reopened = app.Buffer(kLogoSlot);
  const int middle = reopened.Height() / 2;
  const ColourEntry& first = app.Palette(kLogoSlot)[reopened.At(0, middle)];
  EXPECT_EQ(first.Colour, blendedColour);
}

TEST_P(EndToEndTest, PicturesLoadedIntoEverySlotAreSavedAndOpenAgain) {
  OpenSample();
  const QByteArray state = Bytes(folder, kState);
  // Each slot the user can reach gets a picture of its canvas size in colours of its own.
  std::vector<int> loaded;
  for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
    // Editor modes and picture slots share their numbers, which makes the cast valid.
    const EditorMode mode = static_cast<EditorMode>(n);
    if (!app.Commands().ModeAt(mode).ButtonVisible || !app.Commands().ModeAt(mode).ButtonEnabled) {
      continue;
    }
    // LoadDIB is given no slot, so the mode has to be switched before the picture is loaded.
    SwitchMode(app, mode);
    const int w = PixelsX(app.Slot(n).CanvasWidth);
    const int h = PixelsY(app.Slot(n).CanvasHeight);
    QImage picture(w, h, QImage::Format_Indexed8);
    QList<QRgb> table;
    // Slot 2 with k = 1 gives (70, 215, 22). Blue depends on the slot alone, which keeps the
    // slots' colours apart. qRgb keeps the low eight bits of each part, so a red sum above 255
    // would wrap.
    for (int k = 0; k < 6; ++k) table << qRgb(20 * n + 30 * k, 240 - 25 * k, 11 * n);
    picture.setColorTable(table);
    for (int y = 0; y < h; ++y) {
      // Cells 7 pixels wide and 5 high step through the six colours along both axes: x = 14, y =
      // 10 gives (2 + 2) % 6 = 4.
      for (int x = 0; x < w; ++x) picture.setPixel(x, y, static_cast<uint>((x / 7 + y / 5) % 6));
    }
    const QString path = games.File(QStringLiteral("slot%1.png").arg(n));
    ASSERT_TRUE(picture.save(path, "PNG"));
    ASSERT_TRUE(LoadDIB(app, path)) << n;
    loaded.push_back(n);
  }
  // Without a minimum, a run in which the loop skipped every slot would pass with nothing tested.
  ASSERT_GE(loaded.size(), 4u);
  ASSERT_TRUE(RunBlend(app, true));
  SaveToGame(app);
  EXPECT_TRUE(ui.messages.empty());

  // What the game will show: each loaded slot's blended picture in the final palette.
  std::map<int, std::vector<PackedColour>> shown;
  // Collected before closing, since opening the game again refills the buffers and palettes in
  // app. Pixels go in row by row, the order used for the comparison later.
  for (const int n : loaded) {
    const PictureBuffer& blended = app.Buffer(n + kWorkingOffset);
    std::vector<PackedColour>& colours = shown[n];
    for (int y = 0; y < blended.Height(); ++y) {
      for (int x = 0; x < blended.Width(); ++x) {
        colours.push_back(app.FinalPalette()[blended.At(x, y)].Colour);
      }
    }
  }
  const QByteArray savedState = Bytes(folder, kState);
  for (const int n : loaded) EXPECT_EQ(savedState[4 + n], 1) << n;
  EXPECT_EQ(savedState.mid(13), state.mid(13));
  const QByteArray savedPalette = Bytes(folder, kPalette);
  for (int k = 0; k < kPaletteSize; ++k) {
    if (app.FinalPalette()[k].State == EntrySystem) continue;
    // The cast matters where char is signed: a red of 201 would otherwise read as -55.
    EXPECT_EQ(static_cast<std::uint8_t>(savedPalette[48 + 3 * k]), app.FinalPalette()[k].Red) << k;
  }

  EXPECT_TRUE(CloseGame(app));
  Open(folder);
  ASSERT_TRUE(app.Game.GameOpen);
  for (const int n : loaded) {
    const PictureBuffer& reopened = app.Buffer(n);
    std::vector<PackedColour> colours;
    for (int y = 0; y < reopened.Height(); ++y) {
      for (int x = 0; x < reopened.Width(); ++x) {
        colours.push_back(app.Palette(n)[reopened.At(x, y)].Colour);
      }
    }
    // Comparing whole vectors also catches a different number of pixels.
    EXPECT_EQ(colours, shown[n]) << "slot " << n;
    EXPECT_TRUE(app.Game.GameModified[static_cast<std::size_t>(n)]) << n;
  }
}

TEST_P(EndToEndTest, NothingChangedSavesNothing) {
  OpenSample();
  const QByteArray container = Bytes(folder, Container());
  const QByteArray palette = Bytes(folder, kPalette);
  const QByteArray state = Bytes(folder, kState);
  SaveToGame(app);
  // No blend has run here, so saving has to answer with this message and leave the three files
  // alone.
  EXPECT_TRUE(ShownMessage(TextId::NothingToSave, MessageStyle::Critical));
  EXPECT_EQ(Bytes(folder, Container()), container);
  EXPECT_EQ(Bytes(folder, kPalette), palette);
  EXPECT_EQ(Bytes(folder, kState), state);
}

TEST_P(EndToEndTest, PreviewBlendsButLeavesAnUnchangedGameWithNothingToSave) {
  OpenSample();
  const QByteArray container = Bytes(folder, Container());
  const QByteArray palette = Bytes(folder, kPalette);
  const QByteArray state = Bytes(folder, kState);
  SwitchMode(app, EditorMode::Preview);
  // Entering the preview must have completed a blend: otherwise the unset marks below would only
  // show that no blending took place.
  ASSERT_TRUE(app.Game.PreviewActive);
  ASSERT_FALSE(app.Game.BlendNeeded);
  ASSERT_FALSE(app.Buffer(kPreviewSlot).IsEmpty());
  // The game's own pictures blend into the game's own palette: nothing is marked, and the
  // menu composed into buffer 8 is never taken for a picture to write.
  for (int n = 0; n <= kPreviewSlot; ++n) EXPECT_FALSE(app.Game.SaveNeeded[n]) << n;
  SaveToGame(app);
  EXPECT_TRUE(ShownMessage(TextId::NothingToSave, MessageStyle::Critical));
  EXPECT_EQ(Bytes(folder, Container()), container);
  EXPECT_EQ(Bytes(folder, kPalette), palette);
  EXPECT_EQ(Bytes(folder, kState), state);
}

TEST_P(EndToEndTest, TextColoursChangedFromThePreviewSaveThePaletteAlone) {
  OpenSample();
  const QByteArray container = Bytes(folder, Container());
  const QByteArray palette = Bytes(folder, kPalette);
  SwitchMode(app, EditorMode::Preview);
  // Index 1 is the same text colour as the swatch pressed in the script, and its Entry tells where
  // to look in the saved palette file.
  const TextColourEntry text = TextColoursOf(app.Game.Edition)[1];
  const PackedColour picked = PackColour(201, 102, 3);
  // Set before the mode switch that opens the dialog, as the script plays the user there. The
  // colour answer has to be in place before the swatch is pressed, and Confirm comes last to
  // accept the choice.
  ui.buttonTextScript = [&](ButtonTextColours& colours) {
    ui.colourAnswer = picked;
    ASSERT_TRUE(colours.PressSwatch(1, Qt::LeftButton));
    colours.Confirm();
  };
  SwitchMode(app, EditorMode::ButtonText);
  ASSERT_TRUE(app.Game.PreviewActive);
  ASSERT_FALSE(app.Game.BlendNeeded);
  SaveToGame(app);
  EXPECT_TRUE(ui.messages.empty());

  EXPECT_EQ(Bytes(folder, Container()), container);
  const QByteArray saved = Bytes(folder, kPalette);
  ExpectPaletteFileHolds(saved, palette, app.FinalPalette());
  // 201, 102 and 3 are C9, 66 and 03 in hexadecimal. This ties the file to the picked colour
  // itself, where the check above only ties it to the final palette.
  EXPECT_EQ(saved.mid(48 + 3 * text.Entry, 3), QByteArray("\xC9\x66\x03", 3));
}

INSTANTIATE_TEST_SUITE_P(Editions, EndToEndTest,
                         ::testing::Values(Edition{"ORN", "Low", "data/gfx/res/guimain.rx"},
                                           Edition{"ORN", "High", "data/gfx/res/guimainh.rx"},
                                           Edition{"ZAR", "", "data/gfx/res/guimain.rx"}),
                         [](const ::testing::TestParamInfo<Edition>& param) {
                           // Gives the suffixes ORNLow, ORNHigh and ZAR. GoogleTest requires them
                           // to be unique and free of spaces and punctuation, so a new edition
                           // needs a code and resolution that keep to this.
                           return std::string(param.param.code) + param.param.resolution;
                         });

}  // namespace
}  // namespace qor::test
