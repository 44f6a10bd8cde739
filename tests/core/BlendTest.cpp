/*
 * Builds a small opened game in memory, blends its palettes and checks which final entry each
 * colour lands on, how pixels are counted and which save, status and command flags follow.
 * OpenedGame fills the base palette and slots 1 to 7, and the tests change it through its helpers
 * before calling BlendPalettes, RunBlend or one of the inner steps. The blend's result is read
 * from the working copies, kept eight slots above the pictures (slot 3 in buffer and palette 11),
 * and from the final palette. The last tests run the colour list, its sort and the placing passes
 * on a bare Model, one of them against a spelled-out reference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "app/EditCommands.h"
#include "app/WindowState.h"
#include "engine/Blend.h"
#include "engine/Colours.h"
#include "engine/PictureBuffers.h"
#include "model/BuiltinTexts.h"
#include "support/ScriptedUi.h"

namespace qor {
namespace {

// Slot measures are in twips, and 15 of them make one pixel at 96 dpi (1440 / 96).
constexpr int kTwips = 15;

// The game's own colours at entries 10 to 29 are dark greens, one green step per entry.
constexpr int kFirstGameEntry = 10;
constexpr int kLastGameEntry = 29;
// The first entry that neither the game nor any picture uses.
constexpr int kFirstSpareEntry = 30;
// No picture of the opened game draws with this entry, so a working Background pixel that holds it
// comes from the canvas around the picture.
constexpr int kBackgroundCanvasEntry = 29;
constexpr int kButtonsCanvasEntry = 128;
constexpr PackedColour kWhite = PackColour(255, 255, 255);
constexpr PackedColour kSilver = PackColour(0xC0, 0xC0, 0xC0);         // system entry 7
constexpr PackedColour kZarTextColour = PackColour(0x1A, 0x10, 0x00);  // reserved entry 231

// The green component equals the entry number, so no two game entries share a colour and an exact
// match points to one of them.
constexpr PackedColour GameColour(int entry) { return PackColour(0, entry, 0); }

// A w x h picture, top row first, cycling through the entries.
std::vector<std::uint8_t> Pattern(int w, int h, const std::vector<std::uint8_t>& entries) {
  // The cycle runs on across row ends: 2 x 4 pixels over {15, 0, 16} give the rows 15 0, 16 15, 0
  // 16 and 15 0. The entries must not be empty, as the index is taken modulo their number.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h));
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = entries[i % entries.size()];
  return pixels;
}

// A "ZAR" game just opened: base palette with the fixed, shade and reserved entries and the
// game colours, every slot 1 to 7 read from the game at its full canvas.
class OpenedGame {
 public:
  OpenedGame() {
    app.SetUserInterface(&ui);
    // The tests compare the busy text and the failure message with these built-in texts, so the
    // language table has to hold them.
    for (const TextId text : {TextId::BusyBlending, TextId::BlendFailed}) {
      app.Language[text] = BuiltinText(text);
    }
    app.Game.Edition = kEditionZar;
    app.Game.FirstOpen = true;
    app.Game.GameOpen = true;

    SlotPalette& base = app.BasePalette();
    for (int k = 0; k < kPaletteSize; ++k) {
      // Map -1 means that no final entry has been chosen yet; RemapToFinalPalette fails on a pixel
      // whose entry still has it.
      base[k].Map = -1;
      base[k].Remap = static_cast<std::uint8_t>(k);
    }
    SetReservedEntries(app, kDefaultDisplayTransparent);
    SetButtonShades(app);
    for (int k = kFirstGameEntry; k <= kLastGameEntry; ++k) {
      base[k].SetColour(GameColour(k));
      // A count above 0 keeps the blend from handing the entry to a new colour. The pixels of the
      // working pictures are added on top of it in the final palette.
      base[k].Count = 50;
    }
    app.Game.ReloadAllowed.fill(true);
    app.Game.FromGame.fill(true);
    InvalidateBlend(app);

    // The base palette must be complete by now, because ReadFromGame copies it into the slot's
    // palette. The 48 pixels here use each of the eight entries six times and the Logo's ten use
    // entry 10 twice, which gives the 50 + 6 + 2 expected of an unchanged blend.
    ReadFromGame(1, 8, 6, {10, 11, 12, 13, 14, 15, 16, 17});
    // Set after the picture is read, since Place resets the whole slot and would wipe it.
    app.Slot(1).CanvasColorIndex = kBackgroundCanvasEntry;
    ReadFromGame(2, 4, 3, {130, 131, 132, 133});
    app.Slot(2).CanvasColorIndex = kButtonsCanvasEntry;
    ReadFromGame(3, 5, 2, {0, 10, 11, 0, 12});
    ReadFromGame(4, 2, 4, {0, 13, 14});
    ReadFromGame(5, 2, 4, {15, 0, 16});
    ReadFromGame(6, 3, 3, {0, 17, 18});
    ReadFromGame(7, 4, 2, {19, 0, 20, 21});
  }

  // Canvas, selection and selected part all the picture's size at 0, 0.
  void Place(int slot, int w, int h) {
    PictureSlot& placement = app.Slot(slot);
    placement = PictureSlot{};
    placement.CanvasWidth = placement.TargetWidth = placement.SourceWidth =
        static_cast<float>(w * kTwips);
    placement.CanvasHeight = placement.TargetHeight = placement.SourceHeight =
        static_cast<float>(h * kTwips);
  }

  // The caller fills the slot's palette first, because ApplySlotPalette and RemapDIB work from it.
  // The pixels are w x h bytes, top row first and without row padding. Freeing the old buffer lets
  // a test replace a picture that the constructor has already put there.
  void PutPicture(int slot, int w, int h, const std::vector<std::uint8_t>& pixels) {
    FreeDIB(app, slot);
    app.Buffer(slot) = CreateDIB(app, w, h, 8, -1);
    WriteDIBPixels(app, slot, pixels);
    ApplySlotPalette(app, slot);
    RemapDIB(app, slot);
    Place(slot, w, h);
  }

  // The slot gets the base palette as it is at the time of the call, so a test that needs a
  // special base colour sets it before reading the picture.
  void ReadFromGame(int slot, int w, int h, const std::vector<std::uint8_t>& entries) {
    app.Palette(slot) = app.BasePalette();
    PutPicture(slot, w, h, Pattern(w, h, entries));
  }

  // A picture loaded from a file: its own colours at entries 1 on, every entry free.
  void LoadFromFile(int slot, int w, int h, const std::vector<PackedColour>& colours,
                    const std::vector<std::uint8_t>& pixels) {
    // Every entry is reset first, so nothing of the game's palette is left in the slot. Colour i
    // goes to entry i + 1, and entry 0 stays for transparent pixels.
    SlotPalette& palette = app.Palette(slot);
    for (int k = 0; k < kPaletteSize; ++k) {
      palette[k] = ColourEntry{};
      palette[k].Remap = static_cast<std::uint8_t>(k);
      palette[k].Map = -1;
    }
    for (std::size_t i = 0; i < colours.size(); ++i) {
      palette[static_cast<int>(i) + 1].SetColour(colours[i]);
    }
    PutPicture(slot, w, h, pixels);
    app.Game.PictureChanged[static_cast<std::size_t>(slot)] = true;
    // Element 0 of the flag arrays speaks for the game as a whole and is set along with the slot's
    // own flag.
    app.Game.PictureChanged[0] = true;
    app.Game.FromGame[static_cast<std::size_t>(slot)] = false;
  }

  // Every free entry of the base palette used by the game, except the listed ones.
  void UseFreeEntriesExcept(const std::vector<int>& spare) {
    // Entries that are not free or already have a count stay as they are. A count of 1 is enough
    // to make an entry used, and its colour is the green of its own number, so entry 60 becomes
    // (0, 60, 0).
    SlotPalette& base = app.BasePalette();
    for (int k = 1; k < kPaletteSize; ++k) {
      if (base[k].State != EntryFree || base[k].Count > 0) continue;
      if (std::find(spare.begin(), spare.end(), k) != spare.end()) continue;
      base[k].SetColour(GameColour(k));
      base[k].Count = 1;
    }
  }

  // Takes the number of the picture's slot, not of the working one, and counts y from the top row.
  int WorkingAt(int slot, int x, int y) { return app.Buffer(slot + kWorkingOffset).At(x, y); }
  PackedColour FinalColour(int entry) { return app.FinalPalette()[entry].Colour; }

  // Final entries that are free in the base palette, unused by the game, yet used now.
  std::vector<int> TakenFreeEntries() {
    std::vector<int> taken;
    for (int k = 1; k < kPaletteSize; ++k) {
      const ColourEntry& game = app.BasePalette()[k];
      if (game.State == EntryFree && game.Count == 0 && app.FinalPalette()[k].Count > 0) {
        taken.push_back(k);
      }
    }
    return taken;
  }

  // Declared before app, which is handed a pointer to it, so that it is destroyed after app.
  test::ScriptedUi ui;
  AppState app;
};

// The framework constructs the fixture anew for each test, so each one starts from a game just
// opened. The table-driven tests get the same by creating an OpenedGame for every row.
class BlendTest : public ::testing::Test, public OpenedGame {};

TEST_F(BlendTest, NothingChangedKeepsEveryColourAtItsEntry) {
  ASSERT_TRUE(BlendPalettes(app));

  EXPECT_TRUE(TakenFreeEntries().empty());
  for (int s = 1; s <= 7; ++s) {
    EXPECT_FALSE(app.Game.SaveNeeded[static_cast<std::size_t>(s)]) << "slot " << s;
    const PictureBuffer& picture = app.Buffer(s);
    ASSERT_EQ(app.Buffer(s + kWorkingOffset).Width(), picture.Width());
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        const int entry = picture.At(x, y);
        EXPECT_EQ(WorkingAt(s, x, y), entry) << "slot " << s << " at " << x << ", " << y;
      }
    }
  }
  EXPECT_FALSE(app.Game.SaveNeeded[0]);
  // Base usage plus every working picture's pixels.
  EXPECT_EQ(app.FinalPalette()[10].Count, 50 + 6 + 2);
  // No picture has a pixel at this entry, so the game's own 50 is all there is.
  EXPECT_EQ(app.FinalPalette()[kBackgroundCanvasEntry].Count, 50);
}

TEST_F(BlendTest, AnUnchangedPictureIsSavedOnlyWhereAPixelMovesToAnEarlierTwin) {
  // The Right Decoration uses a black game entry; the first black entry from 2 on is the
  // still-empty entry 30.
  app.BasePalette()[40].SetColour(0);
  // Read again after entry 40 has turned black, so that the slot's palette copy has the new
  // colour. The cycle puts entry 40 at pixels 2 and 5, that is at (0, 1) and (1, 2), hence the
  // count of 2 at entry 30 below.
  ReadFromGame(5, 2, 4, {15, 0, 40});

  ASSERT_TRUE(BlendPalettes(app));

  EXPECT_EQ(WorkingAt(5, 0, 1), kFirstSpareEntry);
  EXPECT_EQ(FinalColour(kFirstSpareEntry), 0);
  EXPECT_EQ(app.FinalPalette()[kFirstSpareEntry].Count, 2);
  EXPECT_EQ(app.FinalPalette()[40].Count, 0);
  EXPECT_TRUE(app.Game.SaveNeeded[5]);
  EXPECT_TRUE(app.Game.SaveNeeded[0]);
  for (const int s : {1, 2, 3, 4, 6, 7}) {
    EXPECT_FALSE(app.Game.SaveNeeded[static_cast<std::size_t>(s)]) << "slot " << s;
  }
}

TEST(Blend, ChangedLogoColourGoesToTheFirstEligibleEntry) {
  struct Case {
    const char* name;
    PackedColour colour;
    int whiteGameEntry;  // 0: none
    bool noFreeEntry;
    int expected;
  };
  // The two text colour rows show that an exact match is not enough: reserved entry 231 holds this
  // very colour, yet the blend passes it over and looks for a free entry, or merges when there is
  // none.
  const Case cases[] = {
      {"a game colour no picture uses", GameColour(25), 0, false, 25},
      {"a system colour", kSilver, 0, false, 7},
      {"white with no lower entry holding it", kWhite, 0, false, 255},
      {"white held by a game entry", kWhite, 26, false, 26},
      {"a reserved text colour takes a free entry", kZarTextColour, 0, false, kFirstSpareEntry},
      // The darkest button shade is nearer than the game's green at entry 16.
      {"a reserved text colour merges into its nearest other colour", kZarTextColour, 0, true, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenedGame fresh;
    AppState& state = fresh.app;
    if (c.whiteGameEntry > 0) state.BasePalette()[c.whiteGameEntry].SetColour(kWhite);
    if (c.noFreeEntry) fresh.UseFreeEntriesExcept({});
    // Rows 0 1 0 and 1 1 0: three pixels carry the new colour and three are transparent.
    fresh.LoadFromFile(3, 3, 2, {c.colour}, {0, 1, 0, 1, 1, 0});

    ASSERT_TRUE(BlendPalettes(state));

    // Map is read at the picture's own entry 1, while the counts after the blend are kept by final
    // entry, so the three pixels are found at the expected one.
    EXPECT_EQ(state.Palette(11)[1].Map, c.expected);
    EXPECT_EQ(fresh.WorkingAt(3, 1, 0), c.expected);
    EXPECT_EQ(fresh.WorkingAt(3, 0, 1), c.expected);
    EXPECT_EQ(fresh.WorkingAt(3, 1, 1), c.expected);
    EXPECT_EQ(state.Palette(11)[c.expected].Count, 3);
    // Transparent pixels stay at entry 0.
    EXPECT_EQ(fresh.WorkingAt(3, 0, 0), 0);
    EXPECT_EQ(fresh.WorkingAt(3, 2, 0), 0);
    EXPECT_EQ(fresh.WorkingAt(3, 2, 1), 0);
    const bool takesFree = c.expected == kFirstSpareEntry;
    EXPECT_EQ(fresh.TakenFreeEntries(),
              takesFree ? std::vector<int>{kFirstSpareEntry} : std::vector<int>{});
    // A merged colour is shown as its target's colour, so the exact value can be expected only
    // where an entry holds it.
    if (!c.noFreeEntry) {
      EXPECT_EQ(state.FinalPalette()[c.expected].Colour, c.colour);
    }
    EXPECT_TRUE(state.Game.SaveNeeded[3]);
  }
}

TEST_F(BlendTest, FreeEntriesGoToTheMostUsedNewColoursAndTheRestMerge) {
  // Leaves three entries for five new colours, so two of them have to merge.
  UseFreeEntriesExcept({100, 101, 240});
  const PackedColour red = PackColour(200, 0, 0);
  const PackedColour blue = PackColour(0, 0, 200);
  const PackedColour violet = PackColour(200, 0, 200);
  const PackedColour nearRed = PackColour(190, 0, 0);
  const PackedColour nearGame60 = PackColour(10, 60, 0);
  // 50, 40, 30, 20 and 10 pixels of entries 1 to 5, in a mixed order.
  std::vector<std::uint8_t> pixels;
  // One round has entries 1 to 5 five, four, three, two and one times; ten rounds make the 150
  // pixels of a 10 x 15 picture.
  for (int round = 0; round < 10; ++round) {
    for (const std::uint8_t entry : {4, 1, 2, 5, 3, 1, 2, 4, 1, 3, 2, 1, 3, 2, 1}) {
      pixels.push_back(entry);
    }
  }
  LoadFromFile(4, 10, 15, {red, blue, violet, nearRed, nearGame60}, pixels);

  ASSERT_TRUE(BlendPalettes(app));

  const SlotPalette& working = app.Palette(12);
  EXPECT_EQ(working[1].Map, 100);
  EXPECT_EQ(working[2].Map, 101);
  EXPECT_EQ(working[3].Map, 240);
  // Merging comes after the free entries are handed out, so (190, 0, 0) finds red at entry 100,
  // only 10 away. In the same way (10, 60, 0) goes to the game's green at entry 60. Entry 100 then
  // counts 50 + 20 pixels.
  EXPECT_EQ(working[4].Map, 100);
  EXPECT_EQ(working[5].Map, 60);
  EXPECT_EQ(FinalColour(100), red);
  EXPECT_EQ(FinalColour(101), blue);
  EXPECT_EQ(FinalColour(240), violet);
  EXPECT_EQ(FinalColour(60), GameColour(60));
  // Counted by final entry: the merged colours add to their new entries.
  EXPECT_EQ(working[100].Count, 70);
  EXPECT_EQ(working[60].Count, 10);
  EXPECT_EQ(app.FinalPalette()[100].Count, 70);
  EXPECT_EQ(app.FinalPalette()[60].Count, 1 + 10);
}

TEST_F(BlendTest, BackgroundPixelsAtEntryZeroMoveToAnEntryOfTheirOwn) {
  const PackedColour orange = PackColour(250, 150, 0);
  LoadFromFile(1, 4, 2, {GameColour(12)}, {0, 1, 0, 1, 1, 1, 0, 0});
  // Set after loading, since LoadFromFile resets the palette, entry 0 included.
  app.Palette(1)[0].SetColour(orange);
  app.Slot(1).CanvasColorIndex = 1;

  ASSERT_TRUE(BlendPalettes(app));

  // Which entry the colour gets is left open; it must not be 0 and must show orange in the final
  // palette.
  const int moved = WorkingAt(1, 0, 0);
  EXPECT_NE(moved, 0);
  EXPECT_EQ(FinalColour(moved), orange);
  EXPECT_EQ(WorkingAt(1, 1, 0), 12);
  EXPECT_EQ(app.Palette(9)[0].Count, 0);
  // The picture of the slot itself is left as it was.
  EXPECT_EQ(app.Buffer(1).At(0, 0), 0);
  EXPECT_EQ(app.Palette(1)[0].Colour, orange);
}

TEST(Blend, BackgroundOrButtonsStillUsingAnEntryTheGameKeepsFails) {
  struct Case {
    int palette;
    int entry;
    bool succeeds;
  };
  // Palettes 9, 10 and 11 are the working ones of the Background, the Buttons and the Logo. Entry
  // 0 is transparent in the Logo, so pixels left there are no failure.
  const Case cases[] = {{9, 0, false}, {10, 0, false}, {10, 1, false}, {11, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "palette " << c.palette << " entry " << c.entry);
    OpenedGame fresh;
    ASSERT_TRUE(PrepareBlend(fresh.app));
    // The steps of the blend are called one by one so that four uses of a kept entry can be
    // planted between preparing the pictures and building the final palette.
    fresh.app.Palette(c.palette)[c.entry].Count = 4;
    InitFinalPalette(fresh.app);
    ColourList list;
    EXPECT_EQ(BuildFinalPalette(fresh.app, list), c.succeeds);
  }
}

TEST(Blend, SelectionSmallerThanTheCanvasMarksTheBackgroundChanged) {
  struct Case {
    bool fromGame;
    float targetLeft;  // twips
    int left;          // pixels, halves rounded to even
  };
  // 30 / 15 is 2 pixels, 37.5 / 15 = 2.5 rounds down to 2 and 52.5 / 15 = 3.5 rounds up to 4, each
  // time to the even neighbour. The part is three pixels wide, so even at 4 it ends within the
  // eight columns of the canvas.
  const Case cases[] = {{true, 30.0f, 2}, {false, 37.5f, 2}, {true, 52.5f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "target left " << c.targetLeft);
    OpenedGame fresh;
    AppState& state = fresh.app;
    state.Game.FromGame[1] = c.fromGame;
    PictureSlot& background = state.Slot(1);
    background.SourceWidth = background.TargetWidth = 3 * kTwips;
    background.TargetLeft = c.targetLeft;

    ASSERT_TRUE(BlendPalettes(state));

    EXPECT_TRUE(state.Game.SaveNeeded[1]);
    EXPECT_TRUE(state.Game.PictureChanged[1]);
    EXPECT_TRUE(state.Game.SaveNeeded[0]);
    EXPECT_TRUE(state.Game.PictureChanged[0]);
    // A Background that came from the game may no longer be reloaded once the blend has changed
    // it; one that did not keeps the permission set by the constructor.
    EXPECT_EQ(state.Game.ReloadAllowed[1], !c.fromGame);
    for (int x = 0; x < 8; ++x) {
      // Columns left to left + 2 show the picture's columns 0 to 2, and the others the canvas
      // entry. With left 2, columns 0, 1 and 5 to 7 are canvas.
      const bool placed = x >= c.left && x < c.left + 3;
      EXPECT_EQ(fresh.WorkingAt(1, x, 0),
                placed ? state.Buffer(1).At(x - c.left, 0) : kBackgroundCanvasEntry)
          << "column " << x;
    }
  }
}

TEST_F(BlendTest, SuccessOffersSavingAndShowsTheColourCounts) {
  app.Game.GameOpen = true;
  // A blend with nothing changed has nothing to offer for saving.
  ASSERT_TRUE(RunBlend(app, true));
  EXPECT_FALSE(app.Commands().IsEnabled(Action::SaveToGame));
  EXPECT_FALSE(app.Commands().IsEnabled(Action::ExportStyle));

  // Only the flags change, not the pixels: they are enough for the next blend to have something to
  // save.
  app.Game.PictureChanged[kBackgroundSlot] = app.Game.PictureChanged[0] = true;
  InvalidateBlend(app);
  EXPECT_TRUE(app.Commands().IsEnabled(Action::BlendColourPalettes));
  // Drops the first blend's text, so that the list checked below holds the second one's alone.
  ui.busy.clear();
  int told = 0;
  QObject::connect(&app, &StyleDocument::Changed, [&told] { ++told; });
  ASSERT_TRUE(RunBlend(app, true));

  EXPECT_FALSE(app.Game.BlendNeeded);
  for (int s = 1; s <= 8; ++s) EXPECT_FALSE(app.Game.FromGame[static_cast<std::size_t>(s)]);
  EXPECT_TRUE(app.Commands().IsEnabled(Action::SaveToGame));
  EXPECT_TRUE(app.Commands().IsEnabled(Action::ExportStyle));
  EXPECT_FALSE(app.Commands().IsEnabled(Action::BlendColourPalettes));
  EXPECT_EQ(app.StatusText[12],
            QString::number(CountPictureColours(app, 1, true, ShownSlots(app))));
  EXPECT_EQ(app.StatusText[13], QString::number(CountPaletteColours(app, 8, true)));
  EXPECT_FALSE(app.StatusText[12].isEmpty());
  EXPECT_EQ(ui.busy, QStringList{BuiltinText(TextId::BusyBlending)});
  EXPECT_FALSE(ui.busyShown);
  EXPECT_GT(told, 0);
  // The preview buffer's colour table and every working picture's hold the final palette.
  const RgbQuad white{255, 255, 255, 0};
  EXPECT_EQ(app.Buffer(8).Colours()[255], white);
  EXPECT_EQ(app.Buffer(9).Colours()[255], white);
}

TEST_F(BlendTest, BusyTextStaysWhenNotToBeHidden) {
  // The second argument says whether the busy text is hidden at the end; with true, as in the
  // other tests, it is gone afterwards.
  ASSERT_TRUE(RunBlend(app, false));
  EXPECT_TRUE(ui.busyShown);
}

TEST(Blend, MissingPictureFailsExceptTheRizEzeziLogo) {
  struct Case {
    int slot;
    bool succeeds;
  };
  const Case cases[] = {{1, false}, {2, false}, {4, false}, {6, false}, {7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot);
    OpenedGame fresh;
    FreeDIB(fresh.app, c.slot);
    EXPECT_EQ(BlendPalettes(fresh.app), c.succeeds);
    if (c.succeeds) {
      // Slot 7 may be empty, and then its working buffer, 7 + 8, stays empty too.
      EXPECT_TRUE(fresh.app.Buffer(15).IsEmpty());
    }
  }
}

TEST_F(BlendTest, FailureLeavesTheBlendOfferedAndTheCountsEmpty) {
  ASSERT_TRUE(RunBlend(app, true));
  ASSERT_FALSE(app.StatusText[13].isEmpty());
  app.Game.PictureChanged[4] = true;
  InvalidateBlend(app);
  // Planted after InvalidateBlend, so that it must be the failing RunBlend that empties them.
  app.StatusText[12] = QStringLiteral("12");
  app.StatusText[13] = QStringLiteral("34");
  app.Game.BlendOffered = false;
  FreeDIB(app, 4);

  EXPECT_FALSE(RunBlend(app, true));

  EXPECT_TRUE(app.Game.BlendNeeded);
  EXPECT_TRUE(app.StatusText[12].isEmpty());
  EXPECT_TRUE(app.StatusText[13].isEmpty());
  EXPECT_TRUE(app.Commands().IsEnabled(Action::BlendColourPalettes));
  EXPECT_FALSE(ui.busyShown);
  // Flags set while the working pictures were built stay set.
  EXPECT_TRUE(app.Game.SaveNeeded[4]);
}

TEST_F(BlendTest, EditBlendCommandTellsOnlyAFailure) {
  BlendCommand(app);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(app.Game.BlendNeeded);

  // Without slot 3 the second command fails, and its message is the first one shown, as the
  // successful blend before it said nothing.
  FreeDIB(app, 3);
  BlendCommand(app);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, BuiltinText(TextId::BlendFailed));
  EXPECT_EQ(ui.messages[0].style, MessageStyle::Critical);
  EXPECT_FALSE(ui.busyShown);
}

TEST_F(BlendTest, PixelWithoutMapFailsAndLeavesTheRestOfItsColumn) {
  // Six columns, so both the four-pixel groups and the tail are crossed.
  FreeDIB(app, 11);
  app.Buffer(11) = CreateDIB(app, 6, 3, 8, 11);
  // Memory rows from the bottom: row 2 is the top picture row.
  const std::vector<std::uint8_t> top = {1, 1, 1, 1, 1, 1};
  const std::vector<std::uint8_t> middle = {1, 1, 5, 1, 1, 1};
  const std::vector<std::uint8_t> bottom = {1, 1, 1, 1, 1, 5};
  std::vector<std::uint8_t> grid = top;
  grid.insert(grid.end(), middle.begin(), middle.end());
  grid.insert(grid.end(), bottom.begin(), bottom.end());
  WriteDIBPixels(app, 11, grid);
  SlotPalette& working = app.Palette(11);
  // Entry 1 alone gets a target, so the two pixels at entry 5 are the ones that cannot be moved.
  for (ColourEntry& entry : working.Entries) entry.Map = -1;
  working[1].Map = 7;
  // Cleared so that the final palette's counts come from this one picture.
  for (int k = 0; k < kPaletteSize; ++k) app.FinalPalette()[k].Count = 0;

  EXPECT_FALSE(RemapToFinalPalette(app, 11));

  // Column 5 stops at its bottom pixel, column 2 at its middle one.
  EXPECT_EQ(app.Buffer(11).At(5, 2), 5);
  EXPECT_EQ(app.Buffer(11).At(5, 1), 1);
  EXPECT_EQ(app.Buffer(11).At(5, 0), 1);
  EXPECT_EQ(app.Buffer(11).At(2, 2), 7);
  EXPECT_EQ(app.Buffer(11).At(2, 1), 5);
  EXPECT_EQ(app.Buffer(11).At(2, 0), 1);
  EXPECT_EQ(app.Buffer(11).At(4, 2), 7);
  EXPECT_EQ(app.Buffer(11).At(0, 0), 7);
  // Of the 18 pixels, the two at entry 5, the two above the stop in column 5 and the one above the
  // stop in column 2 are not moved, which leaves 13.
  EXPECT_EQ(working[7].Count, 18 - 2 - 2 - 1);
  // The three pixels still at entry 1 are not counted, because a pixel is counted when it moves,
  // and under its new entry.
  EXPECT_EQ(working[1].Count, 0);
  EXPECT_EQ(app.FinalPalette()[7].Count, 13);
  // The flag belongs to the picture's slot, 11 - 8, and is set even though the remap failed.
  EXPECT_TRUE(app.Game.SaveNeeded[3]);
}

TEST_F(BlendTest, WorkingPictureWithEveryMapMovesAndCountsEachPixelOnce) {
  FreeDIB(app, 13);
  app.Buffer(13) = CreateDIB(app, 7, 2, 8, 13);
  // Fourteen pixels over three entries: 0 and 2 come five times and 3 four times. Seven columns
  // make one group of four and a tail of three.
  WriteDIBPixels(app, 13, Pattern(7, 2, {0, 2, 3}));
  SlotPalette& working = app.Palette(13);
  working[0].Map = 0;
  working[2].Map = 2;
  working[3].Map = 9;
  // Starting from 1 shows that the remap adds to the final palette's counts and does not replace
  // them.
  for (int k = 0; k < kPaletteSize; ++k) app.FinalPalette()[k].Count = 1;
  app.FinalPalette()[255].SetColour(kWhite);
  // Cleared so that the flags checked below come from this call.
  app.Game.SaveNeeded.fill(false);

  EXPECT_TRUE(RemapToFinalPalette(app, 13));

  EXPECT_EQ(app.Buffer(13).At(2, 0), 9);
  EXPECT_EQ(app.Buffer(13).At(1, 0), 2);
  EXPECT_EQ(working[0].Count, 5);
  EXPECT_EQ(working[2].Count, 5);
  EXPECT_EQ(working[9].Count, 4);
  EXPECT_EQ(working[3].Count, 0);
  EXPECT_EQ(app.FinalPalette()[9].Count, 1 + 4);
  EXPECT_TRUE(app.Game.SaveNeeded[5]);
  EXPECT_TRUE(app.Game.SaveNeeded[0]);
  EXPECT_EQ(app.Buffer(13).Colours()[255], (RgbQuad{255, 255, 255, 0}));
}

TEST(BuildFinalPalette, PlacesColoursAsTheExactFreeAndNearestSearchesDo) {
  // Few component values, so exact matches, shared colours and equal distances are common.
  std::mt19937 random(20240611);
  // Seven values, 0 to 240 in steps of 40.
  const auto component = [&] { return static_cast<int>(random() % 7) * 40; };
  const auto colour = [&] { return PackColour(component(), component(), component()); };
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    Model model;
    for (int k = 0; k < kPaletteSize; ++k) {
      ColourEntry& entry = model.FinalPalette()[k];
      entry.SetColour(colour());
      entry.State = static_cast<int>(random() % 8) < 5 ? EntryFree : static_cast<int>(random() % 4);
      entry.Count = random() % 3 == 0 ? 0 : 5;
      // Now and then an entry whose Colour carries bits beyond its components.
      if (random() % 40 == 0) entry.Colour |= 0x1000000;
    }
    // Palette 10, the Buttons', is left out because its colours are not collected. Entry 0 is left
    // unused below, since a Background that still uses it makes the build fail.
    for (const int p : {9, 11, 12, 13, 14, 15}) {
      for (int j = 1; j < 40; ++j) {
        ColourEntry& entry = model.Palette(p)[j];
        entry.SetColour(colour());
        entry.Count = static_cast<std::int32_t>(random() % 50);
      }
    }

    // The three passes spelled out over the palette searches.
    ColourList expected;
    BuildColourList(model, expected);
    // A copy, so the passes below leave the model's final palette as it was for the real run.
    SlotPalette reference = model.FinalPalette();
    // The list is sorted by rising count, so walking it from the back serves the most used colours
    // first. This pass takes exact matches only. Writing the count into the matched entry also
    // keeps an unused one from being handed out as free in the next pass.
    for (auto item = expected.rbegin(); item != expected.rend(); ++item) {
      if (item->Index >= 0) continue;
      item->Index = static_cast<std::int16_t>(NearestColour(reference, item->Colour, 0, 3, 1));
      if (item->Index >= 0) reference[item->Index].Count = item->Count;
    }
    for (auto item = expected.rbegin(); item != expected.rend(); ++item) {
      if (item->Index >= 0) continue;
      const int entry = FindFreeEntry(reference, 0);
      // Once no entry is free, none of the less used colours can get one either, so the pass ends
      // and they are left to the nearest search.
      if (entry < 0) break;
      item->Index = static_cast<std::int16_t>(entry);
      reference[entry].SetColour(item->Colour);
      // Stored as it is in the list, so that bits beyond the three components are kept, whatever
      // SetColour makes of them.
      reference[entry].Colour = item->Colour;
      reference[entry].Count = item->Count;
    }
    for (auto item = expected.rbegin(); item != expected.rend(); ++item) {
      if (item->Index >= 0) continue;
      // A merged colour changes neither the colour nor the count of its target here, and the
      // comparison below expects the same of BuildFinalPalette.
      item->Index = static_cast<std::int16_t>(NearestColour(reference, item->Colour, 255, 3, 1));
    }

    ColourList actual;
    BuildFinalPalette(model, actual);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
      EXPECT_EQ(actual[i].Colour, expected[i].Colour);
      EXPECT_EQ(actual[i].Index, expected[i].Index) << "item " << i;
    }
    for (int k = 0; k < kPaletteSize; ++k) {
      EXPECT_EQ(model.FinalPalette()[k].Colour, reference[k].Colour) << "entry " << k;
      EXPECT_EQ(model.FinalPalette()[k].Count, reference[k].Count) << "entry " << k;
    }
  }
}

// The order among equal counts matters because the placing passes start from the back of the list:
// {3, 3} comes out as 1, 0, so the colour first in the list is still placed first. A stable sort
// would swap the two and could give them different entries.
TEST(SortColourList, LeavesEqualCountsInTheQuicksortsOrder) {
  struct Case {
    std::vector<std::int32_t> counts;
    std::vector<int> order;  // original positions after sorting
  };
  const Case cases[] = {
      {{3, 3}, {1, 0}},
      {{2, 2, 2, 2}, {2, 3, 0, 1}},
      {{5, 3, 5, 1, 5}, {3, 1, 4, 0, 2}},
      {{1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}},
      {{4, 1, 4, 1, 4, 1}, {3, 1, 5, 4, 0, 2}},
      {{7, 7, 3, 7, 3, 7, 7}, {2, 4, 6, 5, 0, 1, 3}},
      {{9, 8, 7, 6, 5, 4, 3, 2, 1}, {8, 7, 6, 5, 4, 3, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    ColourList list;
    for (std::size_t i = 0; i < c.counts.size(); ++i) {
      // The colour field carries the original position, so the sorted list shows where each item
      // came from.
      list.push_back({static_cast<PackedColour>(i), c.counts[i], -1});
    }
    SortColourList(list, 0, static_cast<int>(list.size()) - 1);
    std::vector<int> order;
    for (const ColourListItem& item : list) order.push_back(item.Colour);
    EXPECT_EQ(order, c.order) << "first count " << c.counts[0] << ", " << c.counts.size()
                              << " items";
  }
}

TEST(BuildColourList, SumsEachColourOnceAndKeepsAShortListWhole) {
  Model model;
  // Entry 5 of the final palette and entry 9 of the Logo's working palette share a colour;
  // the Buttons' palette and entries the game keeps are not collected.
  model.FinalPalette()[5].SetColour(PackColour(1, 2, 3));
  model.FinalPalette()[5].Count = 4;
  model.Palette(11)[9].SetColour(PackColour(1, 2, 3));
  model.Palette(11)[9].Count = 6;
  model.Palette(10)[20].SetColour(PackColour(7, 7, 7));
  model.Palette(10)[20].Count = 100;
  model.Palette(12)[30].SetColour(PackColour(8, 8, 8));
  model.Palette(12)[30].Count = 100;
  model.Palette(12)[30].State = EntryShade;

  ColourList list;
  BuildColourList(model, list);
  // One collected colour leaves the list at this full length. The items after it are fillers with
  // colour -1 and index 0, and as the placing passes skip items whose index is not negative, they
  // take no entry.
  ASSERT_EQ(list.size(), 1793u);
  EXPECT_EQ(list[0].Colour, PackColour(1, 2, 3));
  // 4 from the final palette and 6 from the Logo's.
  EXPECT_EQ(list[0].Count, 10);
  EXPECT_EQ(list[0].Index, -1);
  EXPECT_EQ(list[1].Colour, -1);
  EXPECT_EQ(list[1].Index, 0);
  EXPECT_EQ(FindListColour(list, PackColour(1, 2, 3)), 0);
  EXPECT_EQ(FindListColour(list, PackColour(7, 7, 7)), -1);

  model.Palette(13)[1].SetColour(PackColour(9, 9, 9));
  model.Palette(13)[1].Count = 3;
  // The list is reused, and building it again replaces its old content. With two colours the
  // fillers are gone and the rising order shows: count 3 comes before count 10.
  BuildColourList(model, list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Colour, PackColour(9, 9, 9));
  EXPECT_EQ(list[1].Colour, PackColour(1, 2, 3));
}

}  // namespace
}  // namespace qor
