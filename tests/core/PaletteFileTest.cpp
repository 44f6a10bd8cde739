/*
 * Checks reading and saving the palette file against files written into a temporary game folder. A
 * test builds a file from 256 colours and writes it; ReadPalette then fills FilePalette with the
 * plain colours and the base palette with the marked ones, and SavePalette puts the final palette
 * back into the colour map on disk. The edition and FirstOpen have to be set before ReadPalette,
 * since they decide which entries are reserved and where their colours come from. Model's Errors
 * list tells a silent refusal from a reported one.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "engine/Colours.h"
#include "engine/PaletteTables.h"
#include "gamefiles/PaletteFile.h"
#include "samplegen/GameFiles.h"

namespace qor {
namespace {

using samplegen::BuildPaletteFile;
using samplegen::PaletteColours;

// Distinct colours that none of the fixed, reserved or shade tables use.
PaletteColours FileColours() {
  // Red is the index and green its complement, so no two entries are alike; entry 100 is (100,
  // 155, 77), the value many checks look for.
  PaletteColours colours{};
  for (int i = 0; i < kPaletteSize; ++i) {
    colours[static_cast<std::size_t>(i)] = PackColour(i, 255 - i, 77);
  }
  return colours;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The colour map starts at byte 48 with red, green and blue for each entry, so entry 100 is at 348
// and the map ends before byte 816. The cast is needed because char may be signed, and 155 would
// then come out negative.
PackedColour ColourAt(const QByteArray& bytes, int entry) {
  const auto at = [&](int offset) { return static_cast<std::uint8_t>(bytes.at(offset)); };
  return PackColour(at(48 + 3 * entry), at(49 + 3 * entry), at(50 + 3 * entry));
}

class PaletteFileTest : public ::testing::Test {
 protected:
  // The folder check is in SetUp because a fatal gtest assertion returns from its function, which
  // a constructor does not allow. The game folder is stored with its closing slash.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    model.Game.GameFolder = folder.path() + QLatin1Char('/');
    model.Game.Edition = kEditionZar;
  }

  // The relative path is used exactly as spelled, which lets tests try names in other letter
  // cases. The full path is returned for reading the file back.
  QString Write(const QString& relative, const QByteArray& bytes) {
    const QString path = folder.path() + QLatin1Char('/') + relative;
    samplegen::WriteFile(path, bytes);
    return path;
  }

  QTemporaryDir folder;
  Model model;
};

TEST_F(PaletteFileTest, RefusesFilesThatDoNotHaveTheLayout) {
  const QByteArray good = BuildPaletteFile(FileColours());
  struct Case {
    const char* name;
    std::function<QByteArray()> bytes;
    bool accepted;
  };
  // Each row spoils one part of a good file. The layout is fixed: FORM at 0, its type at 8, BMHD
  // at 12, CMAP at 40 and the colours at 48. Cutting at 815 loses the last byte of entry 255,
  // while 816 is just enough.
  const Case cases[] = {
      {"PBM form", [&] { return good; }, true},
      {"ILBM form", [&] { return BuildPaletteFile(FileColours(), "ILBM"); }, true},
      {"another form type", [&] { return BuildPaletteFile(FileColours(), "ACBM"); }, false},
      {"form type in lower case", [&] { return BuildPaletteFile(FileColours(), "ilbm"); }, false},
      {"not a FORM", [&] { return QByteArray(good).replace(0, 4, "LIST"); }, false},
      {"no BMHD first", [&] { return QByteArray(good).replace(12, 4, "BODY"); }, false},
      {"BMHD of 24 bytes moves the CMAP",
       [&] {
         QByteArray bytes = good;
         // Byte 19 is the low byte of the big-endian BMHD length, 20 in a good file. The four
         // added bytes keep the chunk consistent but push CMAP to 44, and the reader looks for it
         // at 40 only.
         bytes[19] = 24;
         return bytes.insert(40, QByteArray(4, '\0'));
       },
       false},
      {"CMAP of 32 colours",
       [&] {
         QByteArray bytes = good;
         bytes[46] = 0;
         // 32 colours of three bytes make 96, so the chunk is well formed but too small for the
         // palette.
         bytes[47] = 96;
         return bytes;
       },
       false},
      {"CMAP length in little-endian order",
       [&] {
         QByteArray bytes = good;
         // 768 is 00 00 03 00 in the file's byte order; this makes it 00 03 00 00, which reads as
         // 196608.
         bytes[45] = 3;
         bytes[46] = 0;
         return bytes;
       },
       false},
      {"cut inside the colour map", [&] { return good.left(815); }, false},
      {"cut inside the header", [&] { return good.left(30); }, false},
      {"empty file", [] { return QByteArray(); }, false},
      {"the colour map and nothing after it", [&] { return good.left(816); }, true},
  };
  for (const Case& c : cases) {
    model.BasePalette().Clear();
    // A marker that no file here contains: if it survives, a refused file has left the base
    // palette alone.
    model.BasePalette()[100].SetColour(PackColour(1, 2, 3));
    Write(QStringLiteral("data/gfx/setup.bbm"), c.bytes());
    EXPECT_EQ(ReadPalette(model, kDefaultDisplayTransparent), c.accepted) << c.name;
    EXPECT_TRUE(model.Errors.empty()) << c.name;
    const PackedColour expected = c.accepted ? PackColour(100, 155, 77) : PackColour(1, 2, 3);
    EXPECT_EQ(model.BasePalette()[100].Colour, expected) << c.name;
  }
}

TEST_F(PaletteFileTest, NoPaletteFileIsRefusedSilently) {
  // The contents are good, but setup.bmp is not a name that is looked for. Reading and saving both
  // fail without an entry in Errors.
  Write(QStringLiteral("data/gfx/setup.bmp"), BuildPaletteFile(FileColours()));
  EXPECT_FALSE(ReadPalette(model, kDefaultDisplayTransparent));
  EXPECT_FALSE(SavePalette(model));
  EXPECT_TRUE(model.Errors.empty());
}

TEST_F(PaletteFileTest, ReadsTheColourMapAndMarksTheEntries) {
  PaletteColours colours = FileColours();
  // Twins at the system entries 5 and 9 are overwritten, so 15 and 19 see no earlier twin.
  colours[5] = colours[9] = colours[15] = colours[19] = PackColour(11, 22, 33);
  // Reserved 231 gets 0x00101A from the table: 121 holds it exactly, 120 nearly.
  colours[120] = PackColour(0x1B, 0x10, 0x00);
  // 121 and 122 are twins, so 122 must point to the lower one, and so must reserved 231. In the
  // packed value red is the low byte: 0x00101A is red 1A, green 10, blue 00.
  colours[121] = PackColour(0x1A, 0x10, 0x00);
  colours[122] = PackColour(0x1A, 0x10, 0x00);
  Write(QStringLiteral("Data/GFX/SETUP.BBM"), BuildPaletteFile(colours, "ILBM"));
  model.Game.FirstOpen = true;
  ASSERT_TRUE(ReadPalette(model, kDefaultDisplayTransparent));
  EXPECT_TRUE(model.Errors.empty());

  const SlotPalette& base = model.BasePalette();
  const SlotPalette& file = model.Game.FilePalette;
  for (int i = 0; i < kPaletteSize; ++i) {
    EXPECT_EQ(file[i].Colour, colours[static_cast<std::size_t>(i)]) << i;
    // The file's palette keeps the raw colours and marks nothing, even where the base entry is
    // system, reserved or shade.
    EXPECT_EQ(file[i].State, EntryFree) << i;
    EXPECT_EQ(base[i].Map, -1) << i;
    EXPECT_EQ(base[i].Colour, PackColour(base[i].Red, base[i].Green, base[i].Blue)) << i;
  }
  struct Case {
    int entry;
    PackedColour colour;
    int state;
    int remap;
  };
  const Case cases[] = {
      {0, PackColour(128, 128, 192), EntrySystem, 0},
      {1, Hex(0x000080), EntrySystem, 1},
      {225, 0, EntrySystem, 225},
      {255, Hex(0xFFFFFF), EntrySystem, 255},
      {5, Hex(0x800080), EntrySystem, 5},
      {9, Hex(0xF0CAA6), EntrySystem, 9},
      {15, PackColour(11, 22, 33), EntryFree, 15},
      {19, PackColour(11, 22, 33), EntryFree, 15},
      {122, PackColour(0x1A, 0x10, 0x00), EntryFree, 121},
      {231, Hex(0x00101A), EntryReserved, 121},
      {100, PackColour(100, 155, 77), EntryFree, 100},
      // Shades are marked after the Remap column is set from the file's colours.
      {128, Hex(0x0F071B), EntryShade, 128},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(base[c.entry].Colour, c.colour) << c.entry;
    EXPECT_EQ(base[c.entry].State, c.state) << c.entry;
    EXPECT_EQ(base[c.entry].Remap, c.remap) << c.entry;
  }
  // The same call also fills the button shades.
  EXPECT_EQ(model.ButtonShades[215].Colour, Hex(0xC5C4C7));
}

TEST_F(PaletteFileTest, TransparentEntryShowsTheDisplayColour) {
  Write(QStringLiteral("data/gfx/setup.bbm"), BuildPaletteFile(FileColours()));
  // Reads the same file twice with different display colours; the second result must replace the
  // first. Only the base palette takes the display colour, while the file's entry 0 stays (0, 255,
  // 77).
  for (const PackedColour display : {PackColour(0, 255, 0), kDefaultDisplayTransparent}) {
    ASSERT_TRUE(ReadPalette(model, display));
    EXPECT_EQ(model.BasePalette()[0].Colour, display) << display;
    EXPECT_EQ(model.Game.FilePalette[0].Colour, FileColours()[0]) << display;
  }
}

TEST_F(PaletteFileTest, ReservedEntryMovesToTheNearestUnreservedEntry) {
  PaletteColours colours = FileColours();
  colours[231] = PackColour(0x1B, 0x10, 0x00);
  colours[232] = PackColour(0x1B, 0x10, 0x00);  // exact twin, but reserved too
  // 2 away from 231 in red, as 130 is in green, so the lower entry wins the tie.
  colours[120] = PackColour(0x1D, 0x10, 0x00);
  colours[130] = PackColour(0x1B, 0x12, 0x00);  // as near, but higher
  Write(QStringLiteral("data/gfx/setup.bbm"), BuildPaletteFile(colours));
  // Keeps the file's own colour for 231; a first opening would take it from the table and spoil
  // the distances.
  model.Game.FirstOpen = false;
  ASSERT_TRUE(ReadPalette(model, kDefaultDisplayTransparent));
  EXPECT_EQ(model.BasePalette()[231].Colour, PackColour(0x1B, 0x10, 0x00));
  EXPECT_EQ(model.BasePalette()[231].Remap, 120);
}

TEST_F(PaletteFileTest, ReservedColoursComeFromTheTableOnlyOnTheFirstOpening) {
  const PaletteColours colours = FileColours();
  Write(QStringLiteral("data/gfx/setup.lbm"), BuildPaletteFile(colours));
  struct Case {
    const char* edition;
    bool firstOpen;
    int entry;
    PackedColour expected;
  };
  // The reserved entries depend on the edition: 233 is tried for one and 53 for the other. Both
  // stay marked as reserved on later openings, though their colours then come from the file.
  const Case cases[] = {
      {"ZAR", true, 233, Hex(0x35ADCB)},
      {"ZAR", false, 233, colours[233]},
      {"ORN", true, 53, Hex(0x23434B)},
      {"ORN", false, 53, colours[53]},
  };
  for (const Case& c : cases) {
    model.Game.Edition = QString::fromLatin1(c.edition);
    model.Game.FirstOpen = c.firstOpen;
    ASSERT_TRUE(ReadPalette(model, kDefaultDisplayTransparent)) << c.edition;
    EXPECT_EQ(model.BasePalette()[c.entry].Colour, c.expected) << c.edition << c.firstOpen;
    EXPECT_EQ(model.BasePalette()[c.entry].State, EntryReserved) << c.edition << c.firstOpen;
    EXPECT_EQ(model.Game.FilePalette[c.entry].Colour, colours[static_cast<std::size_t>(c.entry)]);
  }
}

TEST_F(PaletteFileTest, SaveChangesOnlyTheColourMapAndKeepsTheFilesSystemColours) {
  const QString path = Write(QStringLiteral("data/gfx/setup.bbm"), BuildPaletteFile(FileColours()));
  ASSERT_TRUE(ReadPalette(model, kDefaultDisplayTransparent));
  const QByteArray before = ReadAll(path);

  // The final palette shows other colours everywhere, system entries included.
  SlotPalette& finalPalette = model.FinalPalette();
  // Copied from the base palette for its State marks, which decide below which entries are saved;
  // the colours are then all replaced.
  finalPalette = model.BasePalette();
  for (int i = 0; i < kPaletteSize; ++i) finalPalette[i].SetColour(PackColour(i, 3, 200));
  EXPECT_TRUE(SavePalette(model));
  EXPECT_TRUE(model.Errors.empty());

  const QByteArray after = ReadAll(path);
  // Stops the test here if the size differs, as the comparisons below rely on equal lengths. Only
  // bytes 48 to 815 may change.
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.left(48), before.left(48));
  EXPECT_EQ(after.mid(816), before.mid(816));
  int system = 0;
  for (int i = 0; i < kPaletteSize; ++i) {
    if (finalPalette[i].State == EntrySystem) {
      ++system;
      EXPECT_EQ(ColourAt(after, i), FileColours()[static_cast<std::size_t>(i)]) << i;
    } else {
      EXPECT_EQ(ColourAt(after, i), PackColour(i, 3, 200)) << i;
    }
  }
  // Makes sure the system branch above was taken for every fixed entry, so the check cannot pass
  // by finding none.
  EXPECT_EQ(system, static_cast<int>(FixedEntries().size()));
}

TEST_F(PaletteFileTest, WithBothFilesTheBbmIsReadAndTheLbmWritten) {
  PaletteColours lbmColours = FileColours();
  // Entry 100 tells the two files apart: (9, 9, 9) here and (100, 155, 77) in the other.
  lbmColours[100] = PackColour(9, 9, 9);
  const QString bbm = Write(QStringLiteral("DATA/Gfx/Setup.bbm"), BuildPaletteFile(FileColours()));
  const QString lbm = Write(QStringLiteral("DATA/Gfx/SETUP.LBM"), BuildPaletteFile(lbmColours));
  ASSERT_TRUE(ReadPalette(model, kDefaultDisplayTransparent));
  EXPECT_EQ(model.BasePalette()[100].Colour, PackColour(100, 155, 77));

  const QByteArray bbmBefore = ReadAll(bbm);
  model.FinalPalette() = model.BasePalette();
  model.FinalPalette()[100].SetColour(PackColour(4, 5, 6));
  EXPECT_TRUE(SavePalette(model));
  // Saving leaves the file that was read untouched, so a new read would still give the old colour
  // at entry 100.
  EXPECT_EQ(ReadAll(bbm), bbmBefore);
  EXPECT_EQ(ColourAt(ReadAll(lbm), 100), PackColour(4, 5, 6));
}

TEST_F(PaletteFileTest, SaveRefusesAFileTooShortForTheColourMap) {
  // 600 bytes hold the 48 before the map and only 184 of the 256 colours.
  const QByteArray shortFile = BuildPaletteFile(FileColours()).left(600);
  const QString path = Write(QStringLiteral("data/gfx/setup.lbm"), shortFile);
  EXPECT_FALSE(SavePalette(model));
  // The refusal has to come before the first write, or the file would be left half changed.
  EXPECT_EQ(ReadAll(path), shortFile);
  // Unlike a missing file, this is reported. The assertion stops the test before the next line
  // indexes an empty list.
  ASSERT_EQ(model.Errors.size(), 1u);
  EXPECT_TRUE(model.Errors[0].CodeSource == QStringLiteral("modPalette_SavePalette"));
}

}  // namespace
}  // namespace qor
