/*
 * Tests three small rules of the model: which slot a menu entry stands for in each edition, how
 * halves are rounded, and when a picture has unsaved changes.
 */
#include <gtest/gtest.h>

#include "model/GameState.h"

namespace qor {
namespace {

TEST(SlotForEntry, MapsMenuEntriesPerEdition) {
  struct Case {
    int entry;
    const char* edition;
    int slot;
  };
  // Entry 16 has a slot in the second edition only; an entry without a slot gives -1.
  const Case cases[] = {
      {0, "ORN", kMousepointerSlot},
      {1, "ORN", kBackgroundSlot},
      {2, "ZAR", kButtonsSlot},
      {3, "ORN", kLogoSlot},
      {4, "ZAR", kLeftDecorationSlot},
      {5, "ORN", kRightDecorationSlot},
      {16, "ZAR", kRizEzeziLogoSlot},
      {16, "ORN", -1},
      {6, "ZAR", -1},
      {23, "ORN", -1},
      {24, "ZAR", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SlotForEntry(c.entry, QString::fromLatin1(c.edition)), c.slot)
        << "entry " << c.entry << " " << c.edition;
  }
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.5), 2);
  // Rounding halves up would give 3 here.
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(-1.5), -2);
  EXPECT_EQ(RoundHalfEven(666.6667), 667);
}

TEST(GameState, UnsavedChangesNeedAChangeTheGameDoesNotHold) {
  GameState game;
  EXPECT_FALSE(game.HasUnsavedChanges(1));
  game.PictureChanged[1] = true;
  EXPECT_TRUE(game.HasUnsavedChanges(1));
  game.FromGame[1] = true;
  // The change is still marked, but a picture the game already holds has nothing to lose.
  EXPECT_FALSE(game.HasUnsavedChanges(1));
  game.FromGame[2] = false;
  // SaveNeeded is enough by itself, without PictureChanged.
  game.SaveNeeded[2] = true;
  EXPECT_TRUE(game.HasUnsavedChanges(2));
}

}  // namespace
}  // namespace qor
