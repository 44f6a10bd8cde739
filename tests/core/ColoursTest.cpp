/*
 * Builds palettes and models by hand, calls one palette function and compares the outcome with
 * values worked out in advance. Searches and counts run on a bare SlotPalette or on palettes
 * inside a Model, whose edition and first-open flag decide which entries the setup functions
 * write. The starting colours, counts and states carry the tests: they are chosen so that a wrong
 * match, a leftover or an unwanted write shows up as a different value. Larger rule sets are
 * tables of cases, where a row changes one condition and the failure text tells which row broke.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Colours.h"
#include "engine/PaletteTables.h"

namespace qor {
namespace {

// One entry to put into an otherwise white palette. The state defaults to free, so a row names one
// only when the search has to weigh it.
struct Placed {
  int entry;
  PackedColour colour;
  int state = EntryFree;
};

// Every entry white and free, then the listed entries placed over it.
SlotPalette WhitePalette(const std::vector<Placed>& placed) {
  SlotPalette palette;
  // White differs from the grey searched for by 155 in each component, so the background can match
  // only from tolerance 155 upwards and loses to a nearer placed colour.
  for (ColourEntry& entry : palette.Entries) entry.SetColour(PackColour(255, 255, 255));
  for (const Placed& p : placed) {
    palette[p.entry].SetColour(p.colour);
    palette[p.entry].State = p.state;
  }
  return palette;
}

// Compares the components and the packed colour separately, so a change that updates one form
// without the other is noticed too.
bool SameEntry(const ColourEntry& a, const ColourEntry& b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Colour == b.Colour &&
         a.Remap == b.Remap && a.Count == b.Count && a.Map == b.Map && a.State == b.State;
}

TEST(PackedColour, ComponentsIgnoreTheTopByte) {
  // From the low end the bytes are red CB, green AD and blue 35. The FF above them belongs to no
  // component and must not leak into any.
  const auto withTopBits = static_cast<PackedColour>(0xFF35ADCBu);
  EXPECT_EQ(RedOf(withTopBits), 0xCB);
  EXPECT_EQ(GreenOf(withTopBits), 0xAD);
  EXPECT_EQ(BlueOf(withTopBits), 0x35);
}

// Candidates are filtered by tolerance, state and start, then ranked by the sum of the three
// component differences. Grey against (110,100,100) gives 10 and against (95,95,100) gives 5 + 5 =
// 10, a tie that the lower entry wins. Squared differences would give 100 and 50 and choose the
// other entry.
TEST(NearestColour, FollowsToleranceStateLimitStartAndTieRules) {
  // Each case searches for grey in a white palette with the placed entries over it.
  const PackedColour grey = PackColour(100, 100, 100);
  struct Case {
    const char* name;
    // The largest difference allowed in any one component, not in their sum. With 20, the colour
    // (110,110,110) passes although its sum is 30, while (121,100,100) fails although its sum is
    // only 21.
    int tolerance;
    // Exclusive: only entries whose state is below this number are considered. Limit 3 still
    // admits a shade entry but no reserved one.
    int stateLimit;
    // Also exclusive: the search begins at the entry after this one, so start 0 can never give
    // entry 0.
    int start;
    // The entry number, or -1 when nothing passes the filters.
    int expected;
    std::vector<Placed> placed;
  };
  // clang-format off
  const Case cases[] = {
      {"exact match beats a nearer-numbered near colour", 255, 4, 0, 40,
       {{12, PackColour(100, 100, 101)}, {40, grey}}},
      {"equal distance: the lower entry wins", 255, 4, 0, 20,
       {{20, PackColour(100, 100, 110)}, {30, PackColour(110, 100, 100)}}},
      {"equal distance spread over two components", 255, 4, 0, 20,
       {{20, PackColour(110, 100, 100)}, {30, PackColour(95, 95, 100)}}},
      {"smaller distance wins over a lower entry", 255, 4, 0, 30,
       {{20, PackColour(100, 100, 110)}, {30, PackColour(103, 100, 100)}}},
      {"tolerance 0: first exact match", 0, 4, 0, 12,
       {{12, grey}, {40, grey}}},
      {"tolerance 0: a near colour is not found", 0, 4, 0, -1,
       {{12, PackColour(100, 100, 101)}}},
      {"a red difference of 21 is beyond tolerance 20", 20, 4, 0, 50,
       {{12, PackColour(121, 100, 100)}, {50, PackColour(110, 110, 110)}}},
      {"a difference of exactly the tolerance is allowed", 20, 4, 0, 12,
       {{12, PackColour(100, 120, 100)}, {50, PackColour(110, 110, 110)}}},
      {"nothing within tolerance", 154, 4, 0, -1, {}},
      {"white is within tolerance 155", 155, 4, 0, 1, {}},
      {"an exact match at the state limit is skipped", 255, 3, 0, 40,
       {{12, grey, EntryReserved}, {40, PackColour(101, 100, 100)}}},
      {"state limit 1 allows free entries only", 255, 1, 0, 40,
       {{12, grey, EntrySystem}, {13, grey, EntryShade}, {40, PackColour(101, 100, 100)}}},
      {"below the state limit an exact match is taken", 255, 3, 0, 12,
       {{12, grey, EntryShade}}},
      {"entry 0 is never returned from start 0", 255, 4, 0, 5,
       {{0, grey}, {5, PackColour(101, 100, 100)}}},
      {"entry 1 is returned from start 0", 255, 4, 0, 1, {{1, grey}, {5, grey}}},
      {"start 1 skips entry 1", 255, 4, 1, 5, {{1, grey}, {5, grey}}},
      {"entry 255 is searched", 0, 4, 0, 255, {{255, grey}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const SlotPalette palette = WhitePalette(c.placed);
    EXPECT_EQ(NearestColour(palette, grey, c.tolerance, c.stateLimit, c.start), c.expected)
        << c.name;
  }
}

// The palette number must pick the palette. In palette 10 entry 33 is off by 1 in blue. Palette 9
// is untouched and black, so its entries are all off by 1, 2 and 4, within tolerance 5, and the
// tie goes to entry 1, the first after the start.
TEST(NearestColour, NumberedFormSearchesThatPalette) {
  Model model;
  model.Palette(10) = WhitePalette({{33, PackColour(1, 2, 3)}});
  EXPECT_EQ(NearestColour(model, 10, PackColour(1, 2, 4), 5, 3, 0), 33);
  EXPECT_EQ(NearestColour(model, 9, PackColour(1, 2, 4), 5, 3, 0), 1);  // all black
}

// Only entries from 1 up to the one asked about are searched. Entry 4 shows the upper bound: its
// free twin 11 lies above it, so it keeps itself.
TEST(FindDuplicate, FindsTheLowestUnreservedTwinFromEntryOne) {
  const PackedColour x = PackColour(1, 200, 1);
  const PackedColour y = PackColour(2, 200, 2);
  const PackedColour z = PackColour(3, 200, 3);
  const PackedColour w = PackColour(4, 200, 4);
  SlotPalette palette;
  // Filler colours are distinct and have blue 50, so they equal neither each other nor the four
  // test colours, whose blue is 1 to 4.
  for (int i = 0; i < kPaletteSize; ++i) palette[i].SetColour(PackColour(i, i, 50));
  palette[0].SetColour(x);
  palette[7].SetColour(x);
  palette[3].SetColour(y);
  palette[9].SetColour(y);
  palette[13].SetColour(y);
  palette[13].State = EntryReserved;
  palette[4].SetColour(z);
  palette[4].State = EntryReserved;
  palette[11].SetColour(z);
  palette[12].SetColour(z);
  palette[6].SetColour(w);
  palette[6].State = EntryShade;
  palette[14].SetColour(w);

  struct Case {
    int entry;
    // An entry without a usable twin gives its own number rather than -1, so the result can be
    // used directly as a mapping.
    int expected;
  };
  const Case cases[] = {
      {0, 0},    // entry 0 is its own
      {7, 7},    // its only twin is entry 0
      {3, 3},    // the first of a free pair keeps itself
      {9, 3},    // the second goes to the first
      {13, 3},   // a reserved entry still finds its free twin
      {4, 4},    // a reserved entry with no earlier twin
      {11, 11},  // the reserved twin does not count
      {12, 11},  // with a free twin found later than the reserved one
      {14, 6},   // a shade twin counts
      {100, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindDuplicate(palette, c.entry), c.expected) << "entry " << c.entry;
  }
}

// Both conditions are needed: entries 2 and 3 are unused but not free in state, and the rest of
// the filler is free in state but used.
TEST(FindFreeEntry, WantsAFreeUnusedEntryAfterTheStart) {
  SlotPalette palette;
  // A new palette starts with counts of 0, so without this nearly every entry would qualify.
  for (ColourEntry& entry : palette.Entries) entry.Count = 1;
  palette[1].Count = 0;
  palette[2].Count = 0;
  palette[2].State = EntrySystem;
  palette[3].Count = 0;
  palette[3].State = EntryReserved;
  palette[200].Count = 0;
  EXPECT_EQ(FindFreeEntry(palette, 0), 1);
  // The start itself is excluded although entry 1 qualifies, and 2 and 3 are passed over because
  // of their state.
  EXPECT_EQ(FindFreeEntry(palette, 1), 200);
  EXPECT_EQ(FindFreeEntry(palette, 200), -1);
}

// Entry 1 is evacuated from search start 1, as the Buttons picture does.
class EvacuateEntryTest : public ::testing::Test {
 protected:
  // Base and picture palettes differ in green and blue for the same entry, 0 against 90. A colour
  // read back afterwards therefore tells which palette it came from.
  void SetUp() override {
    SlotPalette& base = model.BasePalette();
    for (int i = 0; i < kPaletteSize; ++i) base[i].SetColour(PackColour(i, 0, 0));
    SlotPalette& picture = model.Palette(2);
    // Every entry in use, so nothing is free unless a test frees it.
    for (int i = 0; i < kPaletteSize; ++i) {
      picture[i].SetColour(PackColour(i, 90, 90));
      picture[i].Remap = static_cast<std::uint8_t>(i);
      picture[i].Count = 1;
    }
    // No filler colour has green 200, so an exact or near match exists only where a test places
    // one. Count 7 likewise stands apart from the filler's 1.
    picture[1].SetColour(used);
    picture[1].Count = 7;
  }

  Model model;
  const PackedColour used = PackColour(30, 200, 60);
};

TEST_F(EvacuateEntryTest, LeavesAnUnusedEntryAlone) {
  // Entry 60 is freed as well, so a move would be possible. That nothing changes is then due to
  // the count of entry 1 alone.
  model.Palette(2)[1].Count = 0;
  model.Palette(2)[60].Count = 0;
  // A copy, not a reference, because the comparison needs the state before the call.
  const SlotPalette before = model.Palette(2);
  EvacuateEntry(model, 2, 1, 1);
  for (int i = 0; i < kPaletteSize; ++i) {
    EXPECT_TRUE(SameEntry(model.Palette(2)[i], before[i])) << "entry " << i;
  }
}

// With a free entry available the colour and its count move there, the old entry's Remap points to
// the new place, and the old entry takes the base palette's colour.
TEST_F(EvacuateEntryTest, MovesColourAndCountToAFreeEntryAfterTheStart) {
  model.Palette(2)[0].Count = 0;  // free, but not after the start
  model.Palette(2)[60].Count = 0;
  EvacuateEntry(model, 2, 1, 1);
  const ColourEntry& moved = model.Palette(2)[60];
  EXPECT_EQ(moved.Colour, used);
  EXPECT_EQ(moved.Red, 30);
  EXPECT_EQ(moved.Count, 7);
  // The new entry maps to itself, so following Remap from entry 1 ends after one step.
  EXPECT_EQ(moved.Remap, 60);
  const ColourEntry& emptied = model.Palette(2)[1];
  EXPECT_EQ(emptied.Remap, 60);
  EXPECT_EQ(emptied.Colour, PackColour(1, 0, 0));  // the base palette's colour
  EXPECT_EQ(emptied.Red, 1);
  EXPECT_EQ(emptied.Green, 0);
  EXPECT_EQ(model.Palette(2)[0].Count, 0);
}

// No entry has count 0 here, so the nearest colour is the fallback. Entries 0 and 80 match exactly
// but are ruled out by the start and the reserved state, and entry 1 cannot find itself because
// the start is exclusive. Entries 70 and 90 are both off by 1, so 70 wins.
TEST_F(EvacuateEntryTest, WithoutAFreeEntryMergesIntoTheNearestUnreservedColour) {
  SlotPalette& picture = model.Palette(2);
  picture[0].SetColour(used);  // exact, but not after the start
  picture[80].SetColour(used);
  picture[80].State = EntryReserved;
  picture[70].SetColour(PackColour(31, 200, 60));
  picture[90].SetColour(PackColour(30, 200, 61));  // as near, but higher
  EvacuateEntry(model, 2, 1, 1);
  EXPECT_EQ(picture[1].Remap, 70);
  EXPECT_EQ(picture[1].Colour, PackColour(1, 0, 0));
  // The target keeps its own colour and count. The 7 from entry 1 is not added to it.
  EXPECT_EQ(picture[70].Colour, PackColour(31, 200, 60));
  EXPECT_EQ(picture[70].Count, 1);
}

TEST(CountPaletteColours, CountsUsedAndOptionallyReservedEntries) {
  SlotPalette palette;
  EXPECT_EQ(CountPaletteColours(palette, true), 0);
  for (ColourEntry& entry : palette.Entries) entry.Count = 1;
  EXPECT_EQ(CountPaletteColours(palette, false), 256);
  palette[10].Count = 0;
  palette[11].Count = 0;
  palette[11].State = EntryReserved;
  palette[12].State = EntryReserved;  // used and reserved counts once
  palette[13].Count = -1;
  // Entries 10, 11 and 13 drop out, since a count must be above 0: 256 - 3 = 253. With reserved
  // entries included, 11 comes back and makes 254.
  EXPECT_EQ(CountPaletteColours(palette, false), 253);
  EXPECT_EQ(CountPaletteColours(palette, true), 254);
}

// An entry number used in several slots counts once, such as 10 in slots 1 and 7. Reserved entries
// count even when unused, and "ORN" adds the menu's own entries.
TEST(CountPictureColours, CountsDistinctEntriesOverTheCountedSlots) {
  Model model;
  auto use = [&model](int palette, std::initializer_list<int> entries) {
    for (const int entry : entries) model.Palette(palette)[entry].Count = 3;
  };
  use(0, {30, 31});
  use(1, {10, 11});
  use(3, {20, 208});
  use(6, {21});
  use(7, {10});
  model.Palette(7)[53].State = EntryReserved;
  model.Palette(3)[54].State = EntryReserved;
  use(8, {43});
  use(9, {40});
  use(11, {41});
  use(15, {42});
  // Slots 3 and 6 left out, as when their mode buttons are hidden.
  SlotFlags shown = kEverySlot;
  shown[3] = false;
  shown[6] = false;

  struct Case {
    const char* edition;
    // The lowest slot counted. For "ZAR", starting at 2 loses entry 11 from slot 1, but 10 stays
    // through slot 7, which with 53 makes 2.
    int first;
    // Counts slots 8 to 15 in place of 0 to 7, each under the flag of the slot 8 below. From first
    // 1 that finds 40 and 42; showing slot 3 adds 41 from slot 11, and first 0 adds 43 from slot
    // 8.
    bool working;
    bool all;
    int expected;
  };
  const Case cases[] = {
      // 10, 11, 53 from slots 1 and 7, plus the menu's 208, 233, 239.
      {"ORN", 1, false, false, 6},
      // Hidden slots 3 and 6 add 20, 21 and 54; 208 is already marked.
      {"ORN", 1, false, true, 9},
      {"ORN", 0, false, true, 11},
      {"ZAR", 1, false, false, 3},
      {"ZAR", 1, false, true, 7},
      {"ZAR", 2, false, false, 2},
      {"ZAR", 1, true, false, 2},
      {"ZAR", 1, true, true, 3},
      {"ZAR", 0, true, false, 3},
      {"ORN", 1, true, false, 5},
  };
  for (const Case& c : cases) {
    // The same model serves the whole table, so a count that left marks behind would disturb the
    // next row.
    model.Game.Edition = QString::fromLatin1(c.edition);
    EXPECT_EQ(CountPictureColours(model, c.first, c.working, c.all ? kEverySlot : shown),
              c.expected)
        << c.edition << " first " << c.first << " working " << c.working << " all " << c.all;
  }
}

// Text that is not wholly a number, or a number too large, falls back to (128, 128, 192). Zero is
// a valid colour, black, and must not be taken for a missing setting.
TEST(DisplayTransparentColour, ReadsADecimalPackedColour) {
  struct Case {
    const char* setting;
    // Red is the low byte: 12615808 is 128 + 128 x 256 + 192 x 65536.
    PackedColour expected;
  };
  const Case cases[] = {
      {"", PackColour(128, 128, 192)},
      {"12615808", PackColour(128, 128, 192)},
      {"255", PackColour(255, 0, 0)},
      {" 65280 ", PackColour(0, 255, 0)},
      {"0", 0},
      {"16777471", PackColour(255, 0, 0)},  // bit 24 carries no colour
      {"red", PackColour(128, 128, 192)},
      {"12abc", PackColour(128, 128, 192)},
      {"99999999999", PackColour(128, 128, 192)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplayTransparentColour(QString::fromLatin1(c.setting)), c.expected)
        << '"' << c.setting << '"';
  }
}

TEST(SetReservedEntries, WritesFixedAndReservedEntriesAndTheDisplayColour) {
  // The first opening decides whether reserved entries get their colours or are only marked. Fixed
  // entries are written either way.
  for (const bool firstOpen : {true, false}) {
    Model model;
    model.Game.Edition = kEditionZar;
    model.Game.FirstOpen = firstOpen;
    SlotPalette& base = model.BasePalette();
    // Recognisable colours and a count of 5 show afterwards which entries were overwritten and
    // which were left alone.
    for (int i = 0; i < kPaletteSize; ++i) {
      base[i].SetColour(PackColour(i, 1, 2));
      base[i].Count = 5;
    }
    SetReservedEntries(model, PackColour(255, 0, 0));

    for (const PaletteColour& fixed : FixedEntries()) {
      // Entry 0 takes the display colour passed in, so it is checked separately below.
      if (fixed.Entry == 0) continue;
      EXPECT_EQ(base[fixed.Entry].Colour, fixed.Colour) << fixed.Entry;
      EXPECT_EQ(base[fixed.Entry].Blue, BlueOf(fixed.Colour)) << fixed.Entry;
      EXPECT_EQ(base[fixed.Entry].State, EntrySystem) << fixed.Entry;
      EXPECT_EQ(base[fixed.Entry].Count, 0) << fixed.Entry;
    }
    EXPECT_EQ(base[0].Colour, PackColour(255, 0, 0));
    EXPECT_EQ(base[0].Red, 255);
    EXPECT_EQ(base[0].State, EntrySystem);
    for (const int entry : {231, 232, 233, 234}) {
      EXPECT_EQ(base[entry].State, EntryReserved) << entry;
    }
    if (firstOpen) {
      EXPECT_EQ(base[233].Colour, Hex(0x35ADCB));
      EXPECT_EQ(base[233].Red, 0xCB);
      EXPECT_EQ(base[233].Count, 0);
    } else {
      EXPECT_EQ(base[233].Colour, PackColour(233, 1, 2));
      EXPECT_EQ(base[233].Count, 5);
    }
    EXPECT_EQ(base[53].Colour, PackColour(53, 1, 2));  // reserved only in "ORN"
    EXPECT_EQ(base[53].State, EntryFree);
    EXPECT_EQ(base[100].Count, 5);
  }
}

// The edition picks the reserved set: 53 here, while 233, reserved in "ZAR", stays free.
TEST(SetReservedEntries, OrnReservesEntry53) {
  Model model;
  model.Game.Edition = kEditionOrn;
  model.Game.FirstOpen = true;
  SetReservedEntries(model, kDefaultDisplayTransparent);
  EXPECT_EQ(model.BasePalette()[53].Colour, Hex(0x23434B));
  EXPECT_EQ(model.BasePalette()[53].State, EntryReserved);
  EXPECT_EQ(model.BasePalette()[233].State, EntryFree);
  EXPECT_EQ(model.BasePalette()[0].Colour, PackColour(128, 128, 192));
}

TEST(SetButtonShades, BuildsTheEditionsRampAndMarksTheBasePalette) {
  struct Case {
    const char* edition;
    int shades;
    int entry;
    PackedColour colour;
    // An entry outside this edition's ramp. The range 128 to 215 holds exactly 88 entries, so 216
    // lies just past its end.
    int notShade;
  };
  const Case cases[] = {
      {"ORN", 27, 70, Hex(0x0B232B), 128},
      {"ORN", 27, 239, Hex(0xE7E7E7), 225},
      {"ZAR", 88, 128, Hex(0x0F071B), 70},
      {"ZAR", 88, 215, Hex(0xC5C4C7), 216},
  };
  for (const Case& c : cases) {
    Model model;
    model.Game.Edition = QString::fromLatin1(c.edition);
    // Leftovers of another edition must not survive.
    for (ColourEntry& entry : model.ButtonShades.Entries) {
      entry.SetColour(PackColour(9, 9, 9));
      entry.Count = 4;
      entry.State = EntryShade;
    }
    // A colour of its own lets the test see that the base palette is changed only at ramp entries.
    model.BasePalette()[c.notShade].SetColour(PackColour(1, 2, 3));
    SetButtonShades(model);

    const SlotPalette& shades = model.ButtonShades;
    int count = 0;
    for (int k = 0; k < kPaletteSize; ++k) {
      // Entries outside the ramp are reset to black, so counting the non-black ones gives the
      // ramp's length.
      if (shades[k].Colour != 0) ++count;
      EXPECT_EQ(shades[k].Remap, k);
      EXPECT_EQ(shades[k].Map, -1);
      EXPECT_EQ(shades[k].Count, 0);
      // The shade palette itself keeps its entries free. Only the base palette is marked with
      // EntryShade.
      EXPECT_EQ(shades[k].State, EntryFree);
    }
    EXPECT_EQ(count, c.shades) << c.edition;
    EXPECT_EQ(shades[c.entry].Colour, c.colour) << c.edition;
    EXPECT_EQ(shades[c.entry].Green, GreenOf(c.colour)) << c.edition;
    EXPECT_EQ(shades[c.notShade].Red, 0) << c.edition;
    const SlotPalette& base = model.BasePalette();
    EXPECT_EQ(base[c.entry].Colour, c.colour) << c.edition;
    EXPECT_EQ(base[c.entry].Blue, BlueOf(c.colour)) << c.edition;
    EXPECT_EQ(base[c.entry].State, EntryShade) << c.edition;
    EXPECT_EQ(base[c.notShade].Colour, PackColour(1, 2, 3)) << c.edition;
    EXPECT_EQ(base[c.notShade].State, EntryFree) << c.edition;
  }
}

}  // namespace
}  // namespace qor
