/*
 * Generates sample game folders in temporary directories and checks them against what the rest of
 * the program expects. The helpers at the top write a folder, list its files, read a picture's
 * pixels and work out which palette entries repeat a colour. The tests build on them to check the
 * graphics containers, the palette file, the set of file names and that two runs give equal bytes.
 * Palette tables and container index come from the program's own code, so generator and readers
 * are held to the same layout. Folders are made anew per case, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <set>
#include <span>
#include <stdexcept>

#include "app/AppState.h"
#include "engine/PaletteTables.h"
#include "gamefiles/SpriteContainer.h"
#include "platform/BinaryFile.h"
#include "platform/GamePath.h"
#include "samplegen/SampleGame.h"

namespace qor {
namespace {

using samplegen::SampleOptions;
using samplegen::WriteSampleGame;

// Returns only the path: the folder is deleted along with dir, so the caller must keep dir alive
// while it uses the files.
QString WriteGame(const QTemporaryDir& dir, const QString& edition, bool upperCase = false) {
  SampleOptions options;
  options.edition = edition;
  options.upperCaseNames = upperCase;
  WriteSampleGame(dir.path(), options);
  return dir.path();
}

// Paths are relative so that two folders can be compared, and sorted because QDirIterator promises
// no order. Hidden files are listed too, so a stray one makes a comparison fail.
QStringList FilesBelow(const QString& root) {
  QStringList files;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
  files.sort();
  return files;
}

// Gives one byte per pixel, each a palette entry number, in a QByteArray whose char may be signed:
// cast to std::uint8_t before using it as a number.
QByteArray Pixels(const QString& container, const RxEntry& entry) {
  BinaryFile file(container, BinaryFile::Mode::Read);
  return file.ReadAt(entry.PixelOffset(), entry.PixelCount());
}

std::set<int> EntriesOf(std::span<const PaletteColour> table) {
  std::set<int> entries;
  for (const PaletteColour& colour : table) entries.insert(colour.Entry);
  return entries;
}

// Free entries whose colour an earlier free entry already has: preparing the game folds them.
std::set<int> DuplicateEntries(const QByteArray& cmap, const QString& edition) {
  // Entries named by the edition's tables are not free, so below they are neither reported nor
  // used as the earlier match.
  std::set<int> taken = EntriesOf(FixedEntries());
  taken.merge(EntriesOf(ReservedEntries(edition)));
  taken.merge(EntriesOf(ShadeEntries(edition)));
  std::set<int> duplicates;
  // Entry 0 is left out on both sides. If free entries 40, 50 and 60 share a colour, 50 and 60 are
  // reported and 40 is not; entry 50 is compared by its three bytes from offset 150.
  for (int i = 1; i < 256; ++i) {
    if (taken.count(i) != 0) continue;
    for (int j = 1; j < i; ++j) {
      if (taken.count(j) == 0 && cmap.mid(3 * i, 3) == cmap.mid(3 * j, 3)) {
        duplicates.insert(i);
        break;
      }
    }
  }
  return duplicates;
}

TEST(SampleGame, ContainersReadBackThroughTheIndex) {
  struct Case {
    const char* edition;
    const char* container;
    int width;
    int height;
  };
  const Case cases[] = {
      {"ORN", "data/gfx/res/guimain.rx", 800, 600},
      {"ORN", "data/gfx/res/guimainh.rx", 1024, 768},
      {"ZAR", "data/gfx/res/guimain.rx", 800, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + " " + c.container);
    const QString edition = QString::fromLatin1(c.edition);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = WriteGame(dir, edition);

    // The path must be set before PopulateGraphics, after which the index is read from the same
    // AppState. The index below is a reference into app, so it is valid only as long as app is.
    AppState app;
    app.Game.ContainerPath = ResolveIn(folder, QString::fromLatin1(c.container));
    ASSERT_TRUE(PopulateGraphics(app));
    const std::vector<RxEntry>& index = app.Game.ContainerIndex;
    // Stops the test here because fixed entries up to 16 are indexed directly below.
    ASSERT_GE(index.size(), 64u);

    struct Size {
      std::size_t entry;
      int width;
      int height;
    };
    std::vector<Size> sizes = {
        {0, samplegen::kSamplePointerSize, samplegen::kSamplePointerSize},
        {1, c.width, c.height},
        {2, 240, 139},
        {3, samplegen::kSampleLogoWidth, samplegen::kSampleLogoHeight},
        {4, samplegen::kSampleDecorationWidth, samplegen::kSampleDecorationHeight},
        {5, samplegen::kSampleDecorationWidth, samplegen::kSampleDecorationHeight},
    };
    if (edition == kEditionZar) {
      sizes.push_back({16, samplegen::kSampleNetLogoWidth, samplegen::kSampleNetLogoHeight});
    }
    for (const Size& size : sizes) {
      EXPECT_EQ(index[size.entry].Width, size.width) << "entry " << size.entry;
      EXPECT_EQ(index[size.entry].Height, size.height) << "entry " << size.entry;
    }

    // Absent entries sit in the presence table, so entry numbers count present ones only.
    BinaryFile file(app.Game.ContainerPath, BinaryFile::Mode::Read);
    // The file starts with a 32-bit count, then one byte per slot: 1 for present, 0 for absent.
    // Presence bytes 1, 0, 1 would give an index of two, with the third slot as index[1].
    const auto count = file.ReadValueAt<std::int32_t>(0);
    const QByteArray presence = file.ReadAt(4, count);
    EXPECT_GT(presence.count('\0'), 0);
    EXPECT_EQ(static_cast<std::size_t>(presence.count('\1')), index.size());
    // The last picture's pixels must end exactly at the end of the file, with nothing cut off or
    // trailing.
    EXPECT_EQ(file.Length(), index.back().PixelOffset() + index.back().PixelCount());

    const std::set<int> shades = EntriesOf(ShadeEntries(edition));
    const QByteArray buttons = Pixels(app.Game.ContainerPath, index[2]);
    // Without the cast, entry 200 would read as -56 where char is signed and never be found.
    // ASSERT stops at the first bad pixel instead of reporting thousands.
    for (const char pixel : buttons) {
      ASSERT_EQ(shades.count(static_cast<std::uint8_t>(pixel)), 1u)
          << "button texture uses entry " << int(static_cast<std::uint8_t>(pixel));
    }

    // The pictures that preparing the game goes through: some must be remapped, some not.
    BinaryFile palette(ResolveIn(folder, QStringLiteral("data/gfx/setup.bbm")),
                       BinaryFile::Mode::Read);
    // The colours start at byte 48 and take 256 * 3 = 768 bytes.
    const std::set<int> duplicates = DuplicateEntries(palette.ReadAt(48, 768), edition);
    ASSERT_FALSE(duplicates.empty());
    const std::set<int> reserved = EntriesOf(ReservedEntries(edition));
    int withReserved = 0;
    int withDuplicates = 0;
    int ordinary = 0;
    // A picture may use both reserved and duplicate entries and then counts in both totals; only
    // one that uses neither is ordinary.
    for (std::size_t e = kFirstPreparedEntry; e < index.size(); ++e) {
      bool usesReserved = false;
      bool usesDuplicates = false;
      std::set<int> used;
      for (const char pixel : Pixels(app.Game.ContainerPath, index[e])) {
        const int entry = static_cast<std::uint8_t>(pixel);
        used.insert(entry);
        usesReserved = usesReserved || reserved.count(entry) != 0;
        usesDuplicates = usesDuplicates || duplicates.count(entry) != 0;
      }
      EXPECT_GE(used.size(), 20u) << "entry " << e;
      withReserved += usesReserved ? 1 : 0;
      withDuplicates += usesDuplicates ? 1 : 0;
      ordinary += !usesReserved && !usesDuplicates ? 1 : 0;
    }
    EXPECT_GT(withReserved, 0);
    EXPECT_GT(withDuplicates, 0);
    EXPECT_GT(ordinary, 0);
  }
}

TEST(SampleGame, PaletteFileHoldsTheEditionsColours) {
  for (const QString& edition : {kEditionOrn, kEditionZar}) {
    SCOPED_TRACE(edition.toStdString());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    BinaryFile file(ResolveIn(WriteGame(dir, edition), QStringLiteral("data/gfx/setup.bbm")),
                    BinaryFile::Mode::Read);
    // The offsets follow the IFF chunk layout: BMHD at 12 has an 8-byte header and a 20-byte body,
    // so CMAP starts at 12 + 8 + 20 = 40 and its colours at 48.
    EXPECT_EQ(file.ReadAt(0, 4), "FORM");
    EXPECT_EQ(file.ReadAt(8, 4), "PBM ");
    EXPECT_EQ(file.ReadAt(12, 4), "BMHD");
    EXPECT_EQ(file.ReadAt(40, 4), "CMAP");
    // The chunk length is big-endian: 0x0300 is 768. The explicit size 4 is needed because the
    // literal begins with a zero byte and would otherwise give an empty array.
    EXPECT_EQ(file.ReadAt(44, 4), QByteArray("\0\0\3\0", 4));

    const QByteArray cmap = file.ReadAt(48, 768);
    const auto colourAt = [&](int entry) {
      return PackColour(static_cast<std::uint8_t>(cmap[3 * entry]),
                        static_cast<std::uint8_t>(cmap[3 * entry + 1]),
                        static_cast<std::uint8_t>(cmap[3 * entry + 2]));
    };
    // These tables do not come from the generator, so they catch a mistake that the comparison
    // with SamplePalette below would share.
    for (const auto& table : {FixedEntries(), ShadeEntries(edition), ReservedEntries(edition)}) {
      for (const PaletteColour& expected : table) {
        EXPECT_EQ(colourAt(expected.Entry), expected.Colour) << "entry " << expected.Entry;
      }
    }
    const samplegen::PaletteColours sample = samplegen::SamplePalette(edition);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(colourAt(i), sample[static_cast<std::size_t>(i)]);
    EXPECT_FALSE(DuplicateEntries(cmap, edition).empty());
  }
}

TEST(SampleGame, WritesTheEditionsFilesInTheAskedCase) {
  const QStringList common = {
      "Data/Gfx/Fonts/Menu.fnt", "Data/Gfx/Pal0.bbm",       "Data/Gfx/Pal1.bbm",
      "Data/Gfx/Pal2.bbm",       "Data/Gfx/Pal3.bbm",       "Data/Gfx/Pal4.bbm",
      "Data/Gfx/Pal5.bbm",       "Data/Gfx/Res/guimain.rx", "Data/Gfx/setup.bbm"};
  struct Case {
    QString edition;
    QStringList own;
  };
  const Case cases[] = {
      {kEditionOrn, {"Data/Gfx/Res/guimainh.rx", "Qor_1024.exe", "Qor_800.exe"}},
      {kEditionZar, {"Data/Gfx/mapgold.lbm", "QN_ZAR.exe"}},
  };
  for (const Case& c : cases) {
    for (const bool upper : {false, true}) {
      SCOPED_TRACE(c.edition.toStdString() + (upper ? " upper case" : ""));
      QTemporaryDir dir;
      ASSERT_TRUE(dir.isValid());
      const QString folder = WriteGame(dir, c.edition, upper);
      QStringList expected = common + c.own;
      if (upper) {
        // The folder names change case as well, not just the file names.
        for (QString& name : expected) name = name.toUpper();
      }
      // Sorting has to follow the case change, since the order is case-sensitive: Res comes before
      // mapgold.lbm, but MAPGOLD.LBM before RES.
      expected.sort();
      EXPECT_EQ(FilesBelow(folder), expected);
      if (c.edition == kEditionZar) {
        // Short enough that the version fingerprint is never read.
        EXPECT_LE(QFile(ResolveIn(folder, QStringLiteral("QN_ZAR.exe"))).size(), 650288);
      }
    }
  }
  QTemporaryDir dir;
  SampleOptions unknown;
  unknown.edition = QStringLiteral("XYZ");
  EXPECT_THROW(WriteSampleGame(dir.path(), unknown), std::runtime_error);
}

TEST(SampleGame, GeneratingTwiceGivesIdenticalBytes) {
  for (const QString& edition : {kEditionOrn, kEditionZar}) {
    SCOPED_TRACE(edition.toStdString());
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    WriteGame(first, edition);
    WriteGame(second, edition);
    const QStringList files = FilesBelow(first.path());
    // Equal name lists are required first, so that each file opened below has its counterpart in
    // the second folder.
    ASSERT_EQ(files, FilesBelow(second.path()));
    for (const QString& name : files) {
      QFile a(first.path() + "/" + name);
      QFile b(second.path() + "/" + name);
      ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
      // Comparing inside EXPECT_TRUE keeps a failure to the file's name instead of printing both
      // contents.
      EXPECT_TRUE(a.readAll() == b.readAll()) << name.toStdString();
    }
  }
}

}  // namespace
}  // namespace qor
