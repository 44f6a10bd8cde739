// Picture files to 8-bit pictures: every format by its content, paletted sources kept entry for
// entry, truecolour ones quantised, small ones centred, and damaged or forged files refused
// with an error instead of a crash. Every fixture is written here, most by hand.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPoint>
#include <QTemporaryDir>
#include <QtEndian>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "decoders/PictureDecoder.h"
#include "decoders/WmfFonts.h"
#include "platform/QorError.h"
#include "samplegen/Metafiles.h"
#include "samplegen/SamplePictures.h"
#include "support/AllocationWatch.h"
#include "support/PictureFiles.h"

namespace qor {
namespace {

constexpr QRgb kBackground = 0xFF0AC81E;  // (10, 200, 30)
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kWhite = 0xFFFFFFFF;

using test::ColourAt;
using test::Encode;
using test::ExpectSameDib;
using test::IconBitmap;
using test::MakeGif;
using test::MakeIcon;
using test::Put16;
using test::Put32;

// ---- Little-endian writing ------------------------------------------------------------------

void PutBig32(QByteArray& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.append(static_cast<char>((value >> shift) & 0xFF));
}

int ChannelError(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

// ---- Source pictures ------------------------------------------------------------------------

// 24 x 20 in four quadrants: red, green / blue, white.
constexpr int kQuadWidth = 24;
constexpr int kQuadHeight = 20;
const std::vector<QRgb> kQuadColours = {kRed, kGreen, kBlue, kWhite};

int QuadEntry(int x, int y) {
  return (y >= kQuadHeight / 2 ? 2 : 0) + (x >= kQuadWidth / 2 ? 1 : 0);
}

QImage QuadPaletted() {
  QImage image(kQuadWidth, kQuadHeight, QImage::Format_Indexed8);
  image.setColorTable(QList<QRgb>(kQuadColours.begin(), kQuadColours.end()));
  for (int y = 0; y < kQuadHeight; ++y) {
    for (int x = 0; x < kQuadWidth; ++x) image.setPixel(x, y, static_cast<uint>(QuadEntry(x, y)));
  }
  return image;
}

QImage QuadTruecolour() { return QuadPaletted().convertToFormat(QImage::Format_RGB32); }

// A paletted picture whose table holds the same colour at entries 3 and 9 and whose pixels
// use every entry of the table in a pattern no sorting or merging would keep.
QList<QRgb> TwelveColours() {
  QList<QRgb> table;
  for (int k = 0; k < 12; ++k) table.append(qRgb(20 * k, 255 - 15 * k, (k * 97) & 0xFF));
  table[9] = table[3];
  return table;
}

QImage Paletted(int width, int height, const QList<QRgb>& table) {
  QImage image(width, height, QImage::Format_Indexed8);
  image.setColorTable(table);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.setPixel(x, y, static_cast<uint>((x * 7 + y * 5 + x * y) % table.size()));
    }
  }
  return image;
}

// Smooth colours in every channel: thousands of distinct colours.
QImage Gradient(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.setPixel(
          x, y,
          qRgb(x * 255 / (width - 1), y * 255 / (height - 1),
               ((x + y) * 255 / (width + height - 2) + 40 * ((x / 8 + y / 8) % 2)) & 0xFF));
    }
  }
  return image;
}

// ---- Hand-built files -----------------------------------------------------------------------

// An uncompressed 24-bit TGA, rows from the top, with the footer Qt's reader insists on.
QByteArray MakeTga(const QImage& image) {
  QByteArray tga(12, '\0');
  tga[2] = 2;
  Put16(tga, static_cast<std::uint32_t>(image.width()));
  Put16(tga, static_cast<std::uint32_t>(image.height()));
  tga.append('\x18');
  tga.append('\x20');
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      tga.append(static_cast<char>(qBlue(c)));
      tga.append(static_cast<char>(qGreen(c)));
      tga.append(static_cast<char>(qRed(c)));
    }
  }
  tga.append(8, '\0');  // no extension or developer area
  tga.append("TRUEVISION-XFILE.", 18);
  return tga;
}

QByteArray MakeWmf(QRgb fill, bool placeable = true, int unitsPerInch = 96, QPoint origin = {},
                   int extraWidth = 0) {
  return samplegen::BuildWmf(fill, {placeable, unitsPerInch, origin, extraWidth, false});
}

// A WMF whose bitmaps, each claiming size, cover its window in the fill colour.
QByteArray WmfWithBitmaps(QRgb fill, int count, QSize size) {
  samplegen::WmfShape shape;
  shape.bitmaps = count;
  shape.bitmapSize = size;
  return samplegen::BuildWmf(fill, shape);
}

QByteArray MakeEmf(QRgb fill, std::int32_t boundsRight = 63) {
  return samplegen::BuildEmf(fill, boundsRight);
}

std::uint32_t Crc32(const QByteArray& bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const char c : bytes) {
    crc ^= static_cast<std::uint8_t>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
  }
  return ~crc;
}

// ---- Every format -----------------------------------------------------------------------------

struct Probe {
  int x;
  int y;
  QRgb colour;
};

struct FormatCase {
  const char* name;
  std::function<QByteArray()> make;
  QSize size;
  std::vector<Probe> probes;
  int tolerance;  // per channel; lossy formats only come close
};

std::vector<Probe> QuadProbes() {
  return {{6, 5, kRed}, {18, 5, kGreen}, {6, 15, kBlue}, {18, 15, kWhite}};
}

std::vector<Probe> MetafileProbes() {
  return {{32, 24, kRed}, {17, 9, kRed}, {2, 2, kBackground}, {60, 44, kBackground}};
}

const std::vector<FormatCase>& Formats() {
  static const std::vector<FormatCase> formats = {
      {"Bmp8", [] { return Encode(QuadPaletted(), "bmp"); }, {24, 20}, QuadProbes(), 0},
      {"Bmp24", [] { return Encode(QuadTruecolour(), "bmp"); }, {24, 20}, QuadProbes(), 0},
      {"Gif", [] { return MakeGif(QuadPaletted()); }, {24, 20}, QuadProbes(), 0},
      {"Jpeg", [] { return Encode(QuadTruecolour(), "jpeg", 95); }, {24, 20}, QuadProbes(), 12},
      {"Png8", [] { return Encode(QuadPaletted(), "png"); }, {24, 20}, QuadProbes(), 0},
      {"Png32", [] { return Encode(QuadTruecolour(), "png"); }, {24, 20}, QuadProbes(), 0},
      {"Icon32", [] { return Encode(QuadTruecolour(), "ico"); }, {24, 20}, QuadProbes(), 0},
      {"Icon8", [] { return MakeIcon({IconBitmap(QuadPaletted())}); }, {24, 20}, QuadProbes(), 0},
      {"Tga", [] { return MakeTga(QuadTruecolour()); }, {24, 20}, QuadProbes(), 0},
      {"Tiff", [] { return Encode(QuadTruecolour(), "tiff"); }, {24, 20}, QuadProbes(), 0},
      {"WebP", [] { return Encode(QuadTruecolour(), "webp", 90); }, {24, 20}, QuadProbes(), 16},
      {"Wmf", [] { return MakeWmf(kRed); }, {64, 48}, MetafileProbes(), 0},
      {"WmfPlain", [] { return MakeWmf(kRed, false); }, {33, 33}, {{16, 16, kRed}}, 0},
      {"Emf", [] { return MakeEmf(kRed); }, {64, 48}, MetafileProbes(), 0},
      {"WmfBitmap",
       [] {
         return WmfWithBitmaps(kRed, 1, {64, 48});
       },
       {64, 48},
       {{2, 2, kRed}, {32, 24, kRed}, {60, 44, kRed}},
       0},
  };
  return formats;
}

class PictureDecoderFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PictureDecoderFormatTest, DecodesToItsSizeAndColours) {
  const FormatCase& format = GetParam();
  const Dib dib = DecodePictureData(format.make(), kBackground);
  ASSERT_EQ(dib.Width(), format.size.width());
  ASSERT_EQ(dib.Height(), format.size.height());
  for (const Probe& probe : format.probes) {
    EXPECT_LE(ChannelError(ColourAt(dib, probe.x, probe.y), probe.colour), format.tolerance)
        << "at " << probe.x << "," << probe.y << ": " << std::hex
        << ColourAt(dib, probe.x, probe.y);
  }
}

INSTANTIATE_TEST_SUITE_P(PictureDecoderFormats, PictureDecoderFormatTest,
                         ::testing::ValuesIn(Formats()),
                         [](const auto& test) { return std::string(test.param.name); });

// Cutting a file anywhere or scribbling over it gives an error or a picture, never a crash or
// a sanitizer report. Cuts inside the header and the pixels must give an error.
TEST_P(PictureDecoderFormatTest, DamagedFilesFailCleanly) {
  const QByteArray good = GetParam().make();
  for (const qsizetype length : {qsizetype{0}, qsizetype{1}, qsizetype{5}, qsizetype{12},
                                 qsizetype{30}, good.size() / 3, good.size() * 2 / 3}) {
    if (length >= good.size()) continue;
    try {
      const Dib dib = DecodePictureData(good.left(length), kBackground);
      ADD_FAILURE() << "a cut at " << length << " of " << good.size() << " decoded";
    } catch (const QorError& error) {
      EXPECT_EQ(error.Number(), kErrInvalidPicture) << "cut at " << length;
    }
  }
  std::uint32_t seed = 12345;
  const auto random = [&seed] {
    seed = seed * 1103515245 + 12345;
    return (seed >> 8) & 0xFFFF;
  };
  for (int round = 0; round < 24; ++round) {
    QByteArray bad = good;
    const int changes = 1 + round % 6;
    for (int i = 0; i < changes; ++i) {
      // The first rounds hit the headers, where the sizes and offsets are.
      const qsizetype span = round < 12 ? std::min<qsizetype>(bad.size(), 64) : bad.size();
      bad[static_cast<qsizetype>(random()) % span] = static_cast<char>(random() & 0xFF);
    }
    try {
      const Dib dib = DecodePictureData(bad, kBackground);
      EXPECT_GE(dib.Width(), kMinPictureSide);
      EXPECT_GE(dib.Height(), kMinPictureSide);
      EXPECT_LE(dib.Width(), kMaxPictureSide);
    } catch (const QorError& error) {
      EXPECT_TRUE(error.Number() == kErrInvalidPicture || error.Number() == kErrOverflow ||
                  error.Number() == kErrOutOfMemory)
          << error.Number();
    }
  }
}

// ---- What the content says wins over the name -----------------------------------------------

TEST(PictureDecoderTest, ContentDecidesTheFormatNotTheName) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("my.bmp.files")));
  const struct {
    QString name;
    QByteArray bytes;
  } files[] = {
      {QStringLiteral("photo.gif"), Encode(QuadTruecolour(), "jpeg", 95)},
      {QStringLiteral("my.bmp.files/picture"), Encode(QuadTruecolour(), "jpeg", 95)},
      {QStringLiteral("my.bmp.files/picture.png"), MakeGif(QuadPaletted())},
      {QStringLiteral("drawing.bmp"), MakeWmf(kRed)},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name.toStdString());
    QFile out(dir.filePath(file.name));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file.bytes);
    out.close();
    const Dib dib = DecodePicture(out.fileName(), kBackground);
    const Dib expected = DecodePictureData(file.bytes, kBackground);
    ASSERT_EQ(dib.Width(), expected.Width());
    ASSERT_EQ(dib.Height(), expected.Height());
    EXPECT_EQ(dib.Colours(), expected.Colours());
    for (int y = 0; y < dib.Height(); ++y) {
      ASSERT_TRUE(
          std::equal(dib.PictureRow(y), dib.PictureRow(y) + dib.Width(), expected.PictureRow(y)));
    }
  }
}

TEST(PictureDecoderTest, FileProblemsGiveTheirOwnErrors) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile empty(dir.filePath(QStringLiteral("empty.bmp")));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  QFile text(dir.filePath(QStringLiteral("notes.jpg")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("These are not the pixels you are looking for.\n");
  text.close();
  const struct {
    QString path;
    int error;
  } cases[] = {
      {dir.filePath(QStringLiteral("missing.bmp")), kErrFileNotFound},
      {dir.path(), kErrPathAccess},
      {empty.fileName(), kErrInvalidPicture},
      {text.fileName(), kErrInvalidPicture},
  };
  for (const auto& c : cases) {
    try {
      DecodePicture(c.path, kBackground);
      ADD_FAILURE() << c.path.toStdString() << " decoded";
    } catch (const QorError& error) {
      EXPECT_EQ(error.Number(), c.error) << c.path.toStdString();
    }
  }
}

// ---- Paletted sources -----------------------------------------------------------------------

void ExpectSameEntries(const Dib& dib, const QImage& source, const QList<QRgb>& table) {
  ASSERT_EQ(dib.Width(), source.width());
  ASSERT_EQ(dib.Height(), source.height());
  for (int k = 0; k < 256; ++k) {
    const QRgb expected = k < table.size() ? table[k] : qRgb(0, 0, 0);
    const RgbQuad& got = dib.Colours()[static_cast<std::size_t>(k)];
    EXPECT_EQ(qRgb(got.Red, got.Green, got.Blue), expected | 0xFF000000) << "entry " << k;
  }
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      ASSERT_EQ(dib.At(x, y), source.pixelIndex(x, y)) << x << "," << y;
    }
  }
}

TEST(PictureDecoderTest, PalettedFilesKeepTheirTableAndEntryNumbers) {
  const QList<QRgb> table = TwelveColours();
  const QImage source = Paletted(21, 17, table);
  const struct {
    const char* name;
    QByteArray bytes;
  } files[] = {
      {"png", Encode(source, "png")},
      {"gif", MakeGif(source)},
      {"bmp", Encode(source, "bmp")},
      {"ico", MakeIcon({IconBitmap(source)})},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    ExpectSameEntries(DecodePictureData(file.bytes, kBackground), source, table);
  }
}

TEST(PictureDecoderTest, ToEightBitKeepsEveryEntryOfAFullTableAndOfOneBitPictures) {
  QList<QRgb> full;
  for (int k = 0; k < 256; ++k) full.append(qRgb(255 - k, (k * 3) & 0xFF, k / 2));
  full[200] = full[7];
  const QImage indexed = Paletted(64, 40, full);
  ExpectSameEntries(ToEightBit(indexed), indexed, full);

  for (const QImage::Format format : {QImage::Format_Mono, QImage::Format_MonoLSB}) {
    QImage mono(19, 7, format);
    mono.setColorTable({qRgb(200, 10, 10), qRgb(10, 10, 200)});
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 19; ++x) mono.setPixel(x, y, static_cast<uint>((x + y) % 3 == 0));
    }
    ExpectSameEntries(ToEightBit(mono), mono, mono.colorTable());
  }
}

// ---- Truecolour sources -----------------------------------------------------------------------

double Psnr(const Dib& dib, const QImage& source) {
  double squared = 0;
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      const QRgb a = ColourAt(dib, x, y);
      const QRgb b = source.pixel(x, y);
      for (const int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) {
        squared += d * d;
      }
    }
  }
  const double mean = squared / (3.0 * source.width() * source.height());
  return 10 * std::log10(255.0 * 255.0 / std::max(mean, 1e-9));
}

TEST(PictureDecoderTest, ManyColoursAreQuantisedCloseToTheSource) {
  const QImage source = Gradient(96, 80);
  const Dib dib = ToEightBit(source);
  ASSERT_EQ(dib.Width(), 96);
  ASSERT_EQ(dib.Height(), 80);
  std::set<int> used;
  for (int y = 0; y < dib.Height(); ++y)
    used.insert(dib.PictureRow(y), dib.PictureRow(y) + dib.Width());
  EXPECT_GT(used.size(), 128u);
  EXPECT_GT(Psnr(dib, source), 30.0);
  // Row padding stays zero: 96 is already a multiple of four, so look at a 97-wide picture.
  const Dib odd = ToEightBit(Gradient(97, 20));
  for (int r = 0; r < odd.Height(); ++r) {
    for (int x = odd.Width(); x < odd.Stride(); ++x) EXPECT_EQ(odd.MemoryRow(r)[x], 0);
  }
}

TEST(PictureDecoderTest, FewColoursMapExactlyAndAlphaIsIgnored) {
  QImage source(30, 20, QImage::Format_ARGB32);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 30; ++x)
      source.setPixel(x, y, qRgba((x % 16) * 16, (y % 12) * 20, 77, x < 15 ? 255 : 40));
  }
  const Dib dib = ToEightBit(source);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 30; ++x) ASSERT_EQ(ColourAt(dib, x, y), source.pixel(x, y) | 0xFF000000);
  }
}

// ---- Transparency and small pictures ----------------------------------------------------------

TEST(PictureDecoderTest, TransparencyShowsTheBackground) {
  QImage truecolour(20, 20, QImage::Format_ARGB32);
  truecolour.fill(qRgba(255, 0, 0, 0));
  truecolour.setPixel(5, 5, qRgba(250, 0, 0, 255));
  QImage paletted = QuadPaletted();
  QList<QRgb> table = paletted.colorTable();
  table[1] = qRgba(0, 255, 0, 0);
  paletted.setColorTable(table);

  const Dib png = DecodePictureData(Encode(truecolour, "png"), kBackground);
  EXPECT_EQ(ColourAt(png, 0, 0), kBackground);
  EXPECT_EQ(ColourAt(png, 5, 5), qRgb(250, 0, 0));

  for (const QByteArray& bytes : {Encode(paletted, "png"), MakeGif(QuadPaletted(), 1)}) {
    const Dib dib = DecodePictureData(bytes, kBackground);
    EXPECT_EQ(dib.At(18, 5), 1);  // the entry numbers stay
    EXPECT_EQ(ColourAt(dib, 18, 5), kBackground);
    EXPECT_EQ(ColourAt(dib, 6, 5), kRed);
  }
}

struct SmallCase {
  int width;
  int height;
  bool paletted;
};

class PictureDecoderSmallTest : public ::testing::TestWithParam<SmallCase> {};

TEST_P(PictureDecoderSmallTest, IsCentredOnTheBackground) {
  const SmallCase& c = GetParam();
  const QList<QRgb> table = TwelveColours();
  const QImage paletted = Paletted(c.width, c.height, table);
  const QImage source = c.paletted ? paletted : Gradient(c.width, c.height);
  const Dib dib = DecodePictureData(Encode(source, "png"), kBackground);
  const int width = std::max(c.width, kMinPictureSide);
  const int height = std::max(c.height, kMinPictureSide);
  ASSERT_EQ(dib.Width(), width);
  ASSERT_EQ(dib.Height(), height);
  const int left = (width - c.width) / 2;
  const int top = (height - c.height) / 2;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool inside = x >= left && x < left + c.width && y >= top && y < top + c.height;
      if (!inside) {
        ASSERT_EQ(ColourAt(dib, x, y), kBackground) << x << "," << y;
        // The 12 entries are all used, so the background takes the next one.
        if (c.paletted) {
          ASSERT_EQ(dib.At(x, y), 12);
        }
      } else if (c.paletted) {
        ASSERT_EQ(dib.At(x, y), source.pixelIndex(x - left, y - top));
      } else {
        ASSERT_LE(ChannelError(ColourAt(dib, x, y), source.pixel(x - left, y - top)), 24);
      }
    }
  }
  if (c.paletted) {
    for (int k = 0; k < 12; ++k) {
      const RgbQuad& got = dib.Colours()[static_cast<std::size_t>(k)];
      EXPECT_EQ(qRgb(got.Red, got.Green, got.Blue), table[k]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PictureDecoderSizes, PictureDecoderSmallTest,
                         ::testing::Values(SmallCase{10, 40, true}, SmallCase{10, 10, true},
                                           SmallCase{40, 9, true}, SmallCase{10, 40, false},
                                           SmallCase{10, 10, false}));

TEST(PictureDecoderTest, SmallPictureUsingEveryEntryTakesTheNearestForItsBackground) {
  QList<QRgb> table;
  for (int k = 0; k < 256; ++k) table.append(qRgb(k, 255 - k, 128));
  // Entries 40 and 41 are equally near the background; the lower one wins.
  table[40] = qRgb(10, 200, 33);
  table[41] = qRgb(10, 200, 27);
  QImage source(12, 22, QImage::Format_Indexed8);
  source.setColorTable(table);
  for (int i = 0; i < 12 * 22; ++i) source.setPixel(i % 12, i / 12, static_cast<uint>(i % 256));
  const Dib dib = DecodePictureData(Encode(source, "bmp"), kBackground);
  ASSERT_EQ(dib.Width(), 16);
  ASSERT_EQ(dib.Height(), 22);
  EXPECT_EQ(dib.At(0, 0), 40);
  EXPECT_EQ(dib.At(15, 21), 40);
  EXPECT_EQ(dib.At(2, 0), 0);  // the picture's own first pixel
  const RgbQuad& kept = dib.Colours()[40];
  EXPECT_EQ(qRgb(kept.Red, kept.Green, kept.Blue), table[40]);
}

TEST(PictureDecoderTest, IconPrefersItsPalettedImageAndItsMaskShowsTheBackground) {
  const QList<QRgb> table = TwelveColours();
  const QImage paletted = Paletted(20, 18, table);
  const QByteArray icon =
      MakeIcon({IconBitmap(Gradient(32, 32)), IconBitmap(paletted, {{0, 0}, {19, 17}})});
  const Dib dib = DecodePictureData(icon, kBackground);
  ASSERT_EQ(dib.Width(), 20);
  ASSERT_EQ(dib.Height(), 18);
  EXPECT_EQ(dib.At(0, 0), 12);
  EXPECT_EQ(dib.At(19, 17), 12);
  EXPECT_EQ(ColourAt(dib, 0, 0), kBackground);
  EXPECT_EQ(dib.At(1, 0), paletted.pixelIndex(1, 0));
  EXPECT_EQ(dib.At(7, 9), paletted.pixelIndex(7, 9));
}

// ---- Transparency kept ------------------------------------------------------------------------

QImage WithAlpha(const QImage& image, int alpha) {
  QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb c = argb.pixel(x, y);
      argb.setPixel(x, y, qRgba(qRed(c), qGreen(c), qBlue(c), alpha));
    }
  }
  return argb;
}

// A picture with nothing transparent decodes to the same bytes whether its transparency is
// kept or not, so the pictures it makes in the game do not change.
TEST(PictureDecoderTest, OpaquePicturesDecodeAlikeWithTransparencyKept) {
  const struct {
    const char* name;
    QByteArray bytes;
  } files[] = {
      {"Bmp8", Encode(QuadPaletted(), "bmp")},
      {"Png32", Encode(QuadTruecolour(), "png")},
      {"PngOpaqueAlpha", Encode(WithAlpha(QuadTruecolour(), 255), "png")},
      {"PngQuantised", Encode(Gradient(96, 80), "png")},
      {"PngQuantisedOpaqueAlpha", Encode(WithAlpha(Gradient(96, 80), 255), "png")},
      {"Gif", MakeGif(QuadPaletted())},
      // Its transparent entry is one no pixel uses.
      {"GifUnusedTransparentEntry", MakeGif(QuadPaletted(), 7)},
      {"Icon8", MakeIcon({IconBitmap(QuadPaletted())})},
      {"Jpeg", Encode(QuadTruecolour(), "jpeg", 95)},
      // Metafiles are drawn over the background, margins and all.
      {"WmfSmall", MakeWmf(kBlue, true, 1440)},
      {"Emf", MakeEmf(kRed)},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    const DecodedPicture kept = DecodePictureData(file.bytes, kBackground, Transparency::Keep);
    EXPECT_EQ(kept.transparentEntry, -1);
    ExpectSameDib(kept.picture, DecodePictureData(file.bytes, kBackground));
  }
}

struct QuantisedSize {
  const char* name;
  int width;
  int height;
};

class QuantisedPictureTest : public ::testing::TestWithParam<QuantisedSize> {};

// Past 255 opaque colours the picture is quantised: the transparent pixels still all end on
// one entry of the background's colour, which no opaque pixel shares, even one of that colour.
// A picture larger than the quantiser's palette search is searched on a smaller copy, whose
// blocks mix transparent and opaque pixels; its palette still serves every pixel.
TEST_P(QuantisedPictureTest, KeepsItsTransparencyOnOneEntry) {
  const int w = GetParam().width;
  const int h = GetParam().height;
  const QImage opaque = WithAlpha(Gradient(w, h), 255);
  QImage source = opaque;
  // In 64ths of the width and 48ths of the height, so that no part is thinner when larger.
  const auto transparentAt = [w, h](int x, int y) {
    return x < w * 12 / 64 || (y > h * 30 / 48 && x < w * 40 / 64);
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const QRgb c = source.pixel(x, y);
      if (transparentAt(x, y)) {
        source.setPixel(x, y, qRgba(qRed(c), qGreen(c), qBlue(c), (x + y) % 2 ? 0 : 100));
      } else if (x * 64 / w == 50 && y < h / 6) {
        source.setPixel(x, y, kBackground);
      } else if (x * 64 / w == 51) {
        source.setPixel(x, y, qRgba(qRed(c), qGreen(c), qBlue(c), 180));
      }
    }
  }
  const DecodedPicture kept =
      DecodePictureData(Encode(source, "png"), kBackground, Transparency::Keep);
  const Dib& dib = kept.picture;
  ASSERT_GE(kept.transparentEntry, 0);
  ASSERT_EQ(dib.Width(), w);
  ASSERT_EQ(dib.Height(), h);
  const RgbQuad& clear = dib.Colours()[static_cast<std::size_t>(kept.transparentEntry)];
  EXPECT_EQ(qRgb(clear.Red, clear.Green, clear.Blue), kBackground);
  std::set<int> used;
  for (int y = 0; y < dib.Height(); ++y) {
    for (int x = 0; x < dib.Width(); ++x) {
      if (transparentAt(x, y)) {
        ASSERT_EQ(dib.At(x, y), kept.transparentEntry) << x << "," << y;
        continue;
      }
      ASSERT_NE(dib.At(x, y), kept.transparentEntry) << x << "," << y;
      used.insert(dib.At(x, y));
      ASSERT_LE(ChannelError(ColourAt(dib, x, y), source.pixel(x, y)), 32) << x << "," << y;
    }
  }
  EXPECT_GT(used.size(), 128u);
  // The same picture wholly opaque.
  EXPECT_GT(Psnr(DecodePictureData(Encode(opaque, "png"), kBackground), opaque), 30.0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, QuantisedPictureTest,
                         ::testing::Values(QuantisedSize{"Small", 64, 48},
                                           QuantisedSize{"AboveThePaletteSearch", 1800, 1700}),
                         [](const ::testing::TestParamInfo<QuantisedSize>& param) {
                           return std::string(param.param.name);
                         });

// A small paletted picture showing all 256 entries leaves none for its margins: it takes the
// truecolour way, where its 255 distinct colours (entry 200 repeats entry 7) and the margins
// still fit exactly.
TEST(PictureDecoderTest, PalettedPictureShowingEveryEntryKeepsItsColoursAndItsMargins) {
  QList<QRgb> table;
  for (int k = 0; k < 256; ++k) table.append(qRgb(k, 255 - k, (k * 37) & 0xFF));
  table[200] = table[7];
  QImage source(12, 22, QImage::Format_Indexed8);
  source.setColorTable(table);
  for (int i = 0; i < 12 * 22; ++i) source.setPixel(i % 12, i / 12, static_cast<uint>(i % 256));
  const DecodedPicture kept =
      DecodePictureData(Encode(source, "bmp"), kBackground, Transparency::Keep);
  const Dib& dib = kept.picture;
  ASSERT_GE(kept.transparentEntry, 0);
  ASSERT_EQ(dib.Width(), 16);
  ASSERT_EQ(dib.Height(), 22);
  for (int y = 0; y < 22; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (x < 2 || x >= 14) {
        ASSERT_EQ(dib.At(x, y), kept.transparentEntry) << x << "," << y;
      } else {
        ASSERT_NE(dib.At(x, y), kept.transparentEntry) << x << "," << y;
        ASSERT_EQ(ColourAt(dib, x, y), source.pixel(x - 2, y)) << x << "," << y;
      }
    }
  }
}

TEST(PictureDecoderTest, MetafilesAreDrawnInTheirFrameAtNinetySixPixelsAnInch) {
  // 64 units at 1440 to the inch are 4 x 3 pixels, centred on the least side.
  const Dib tiny = DecodePictureData(MakeWmf(kBlue, true, 1440), kBackground);
  EXPECT_EQ(tiny.Width(), 16);
  EXPECT_EQ(tiny.Height(), 16);
  EXPECT_EQ(ColourAt(tiny, 0, 0), kBackground);
  // Where the frame lies in logical units does not move the drawing.
  const Dib atOrigin = DecodePictureData(MakeWmf(kBlue), kBackground);
  const Dib elsewhere = DecodePictureData(MakeWmf(kBlue, true, 96, {-300, 200}), kBackground);
  ASSERT_EQ(elsewhere.Width(), 64);
  ASSERT_EQ(elsewhere.Height(), 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) ASSERT_EQ(ColourAt(elsewhere, x, y), ColourAt(atOrigin, x, y));
  }
  EXPECT_EQ(ColourAt(atOrigin, 32, 24), kBlue);
  EXPECT_EQ(ColourAt(atOrigin, 8, 24), kBackground);
}

// The fonts libwmf measures with are files of this system, a bold name never sharing its
// regular's file, nor one family another's, as long as the system has them (install-deps
// brings DejaVu's).
TEST(PictureDecoderTest, EveryPostScriptFontOfTheWmfReaderIsAFontFile) {
  std::map<std::string, std::string> files;
  for (const decoders::WmfFontFile& font : decoders::WmfFontFiles()) {
    EXPECT_TRUE(QFileInfo(QFile::decodeName(font.path.c_str())).isFile())
        << font.postScriptName << ": " << font.path;
    files[font.postScriptName] = font.path;
  }
  for (const char* name : {"Times-Roman", "Times-Italic", "Times-Bold", "Times-BoldItalic",
                           "Helvetica", "Helvetica-Oblique", "Helvetica-Bold",
                           "Helvetica-BoldOblique", "Courier", "Courier-Oblique", "Courier-Bold",
                           "Courier-BoldOblique", "Symbol"}) {
    EXPECT_EQ(files.count(name), 1u) << name;
  }
  const std::pair<const char*, const char*> apart[] = {
      {"Times-Roman", "Times-Bold"}, {"Helvetica", "Helvetica-Bold"}, {"Courier", "Courier-Bold"},
      {"Times-Roman", "Helvetica"},  {"Helvetica", "Courier"},        {"Times-Roman", "Courier"},
  };
  for (const auto& [one, other] : apart) {
    EXPECT_NE(files[one], files[other]) << one << " and " << other;
  }
}

// ---- Forged sizes -----------------------------------------------------------------------------

QByteArray BmpHeader(std::int32_t width, std::int32_t height) {
  QByteArray bmp("BM");
  Put32(bmp, 54 + 1024);
  Put32(bmp, 0);
  Put32(bmp, 54 + 1024);
  Put32(bmp, 40);
  Put32(bmp, static_cast<std::uint32_t>(width));
  Put32(bmp, static_cast<std::uint32_t>(height));
  Put16(bmp, 1);
  Put16(bmp, 8);
  for (int i = 0; i < 6; ++i) Put32(bmp, 0);
  bmp.append(1024, '\0');
  return bmp;
}

QByteArray PngHeader(std::uint32_t width, std::uint32_t height) {
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  const auto chunk = [&png](const char* type, const QByteArray& data) {
    PutBig32(png, static_cast<std::uint32_t>(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    png.append(typed);
    PutBig32(png, Crc32(typed));
  };
  QByteArray ihdr;
  PutBig32(ihdr, width);
  PutBig32(ihdr, height);
  ihdr.append("\x08\x02\x00\x00\x00", 5);
  chunk("IHDR", ihdr);
  chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
  chunk("IEND", {});
  return png;
}

QByteArray GifHeader(std::uint32_t width, std::uint32_t height) {
  QByteArray gif = MakeGif(QuadPaletted());
  gif = gif.left(6 + 7 + 768);
  qToLittleEndian<std::uint16_t>(static_cast<std::uint16_t>(width), gif.data() + 6);
  qToLittleEndian<std::uint16_t>(static_cast<std::uint16_t>(height), gif.data() + 8);
  gif.append(',');
  Put16(gif, 0);
  Put16(gif, 0);
  Put16(gif, width);
  Put16(gif, height);
  gif.append("\x00\x08\x00;", 4);
  return gif;
}

QByteArray JpegClaiming(std::uint16_t width, std::uint16_t height) {
  QByteArray jpeg = Encode(QuadTruecolour(), "jpeg", 90);
  const qsizetype sof = jpeg.indexOf("\xff\xc0");
  EXPECT_GT(sof, 0);
  qToBigEndian<std::uint16_t>(height, jpeg.data() + sof + 5);
  qToBigEndian<std::uint16_t>(width, jpeg.data() + sof + 7);
  return jpeg.left(sof + 40);
}

QByteArray TgaHeader(std::uint16_t width, std::uint16_t height) {
  QByteArray tga = MakeTga(QuadTruecolour());
  qToLittleEndian<std::uint16_t>(width, tga.data() + 12);
  qToLittleEndian<std::uint16_t>(height, tga.data() + 14);
  return tga;
}

QByteArray IconClaiming(std::uint32_t width, std::uint32_t height) {
  QByteArray bitmap = IconBitmap(QuadPaletted());
  qToLittleEndian<std::uint32_t>(width, bitmap.data() + 4);
  qToLittleEndian<std::uint32_t>(height * 2, bitmap.data() + 8);
  return MakeIcon({bitmap});
}

struct ForgedCase {
  const char* name;
  std::function<QByteArray()> make;
  int error;
};

class PictureDecoderForgedTest : public ::testing::TestWithParam<ForgedCase> {};

// The files hold no pixels for the size they claim, so only a check made before decoding can
// give the overflow.
TEST_P(PictureDecoderForgedTest, IsRefusedBeforeDecoding) {
  try {
    DecodePictureData(GetParam().make(), kBackground);
    ADD_FAILURE() << "decoded";
  } catch (const QorError& error) {
    EXPECT_EQ(error.Number(), GetParam().error) << error.Description().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    PictureDecoderHeaders, PictureDecoderForgedTest,
    ::testing::Values(
        ForgedCase{"BmpWide", [] { return BmpHeader(40000, 20); }, kErrOverflow},
        ForgedCase{"BmpHigh", [] { return BmpHeader(20, -40000); }, kErrOverflow},
        ForgedCase{"BmpHuge", [] { return BmpHeader(30000, 30000); }, kErrOutOfMemory},
        ForgedCase{"PngWide", [] { return PngHeader(40000, 20); }, kErrOverflow},
        ForgedCase{"PngHuge", [] { return PngHeader(30000, 30000); }, kErrOutOfMemory},
        ForgedCase{"GifHigh", [] { return GifHeader(20, 40000); }, kErrOverflow},
        ForgedCase{"GifHuge", [] { return GifHeader(30000, 30000); }, kErrOutOfMemory},
        ForgedCase{"JpegWide", [] { return JpegClaiming(40000, 20); }, kErrOverflow},
        ForgedCase{"TgaWide", [] { return TgaHeader(40000, 20); }, kErrOverflow},
        ForgedCase{"IconWide", [] { return IconClaiming(40000, 16); }, kErrOverflow},
        ForgedCase{"WmfWide", [] { return MakeWmf(kRed, true, 96, {}, 40000); }, kErrOverflow},
        ForgedCase{"EmfWide", [] { return MakeEmf(kRed, 39999); }, kErrOverflow}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- Huge claims in tiny files ----------------------------------------------------------------

// A whole JPEG whose frame header claims width x height: the reader fills in the rows the file
// lacks, so it would decode to the full size.
QByteArray JpegFilling(std::uint16_t width, std::uint16_t height) {
  QByteArray jpeg = Encode(QuadTruecolour(), "jpeg", 90);
  const qsizetype sof = jpeg.indexOf("\xff\xc0");
  EXPECT_GT(sof, 0);
  qToBigEndian<std::uint16_t>(height, jpeg.data() + sof + 5);
  qToBigEndian<std::uint16_t>(width, jpeg.data() + sof + 7);
  return jpeg;
}

// An 8-bit run-length BMP claiming width x height whose pixels end at once; the reader leaves
// the rest at entry 0.
QByteArray BmpRunLength(std::int32_t width, std::int32_t height) {
  QByteArray bmp = BmpHeader(width, height);
  qToLittleEndian<std::uint32_t>(1, bmp.data() + 30);  // RLE8
  bmp.append("\x00\x01", 2);                           // end of bitmap
  return bmp;
}

// A GIF whose codes really make width x height pixels of entry 0: each code is the next one
// in the table, one pixel longer than the last, and once the table is full its longest
// string again and again, so a hundred kilobytes fill 16000 x 16000.
QByteArray GifFilling(std::uint16_t width, std::uint16_t height) {
  QByteArray gif = GifHeader(width, height);
  gif.chop(3);  // the code size, the empty data and the trailer
  gif.append('\x08');
  constexpr std::uint32_t kClear = 256;
  QByteArray codes;
  std::uint64_t bits = 0;
  int count = 0;
  int codeSize = 9;
  const auto put = [&](std::uint32_t code) {
    bits |= std::uint64_t{code} << count;
    for (count += codeSize; count >= 8; count -= 8, bits >>= 8) {
      codes.append(static_cast<char>(bits & 0xFF));
    }
  };
  put(kClear);
  put(0);
  const qint64 pixels = qint64{width} * height;
  qint64 made = 1;
  qint64 length = 1;
  for (std::uint32_t next = kClear + 2; made < pixels;) {
    if (next < 4096) {
      put(next++);
      made += ++length;
      if (next == (1u << codeSize) && codeSize < 12) ++codeSize;
    } else {
      put(4095);
      made += length;
    }
  }
  if (count > 0) codes.append(static_cast<char>(bits & 0xFF));
  for (qsizetype i = 0; i < codes.size(); i += 255) {
    const qsizetype size = std::min<qsizetype>(255, codes.size() - i);
    gif.append(static_cast<char>(size));
    gif.append(codes.mid(i, size));
  }
  gif.append("\x00;", 2);
  return gif;
}

// A 16-bit RGB PNG header: Qt reads such pixels into 64 bits each.
QByteArray DeepPngHeader(std::uint32_t width, std::uint32_t height) {
  QByteArray png = PngHeader(width, height);
  png[24] = 16;  // bit depth
  qToBigEndian<std::uint32_t>(Crc32(png.mid(12, 17)), png.data() + 29);
  return png;
}

// The sample drawings, one unit to a pixel, in frames of width x height pixels: the WMF's
// placeable frame at 96 units to the inch, the EMF's bounds.
QByteArray WmfFramed(int width, int height) {
  return samplegen::BuildWmf(kBlue, {true, 96, {}, width - 64, false, height - 48});
}

QByteArray EmfBounded(int width, int height) {
  return samplegen::BuildEmf(kBlue, width - 1, false, height - 1);
}

struct HugeCase {
  const char* name;
  std::function<QByteArray()> make;
  int error;
};

class PictureDecoderHugeTest : public ::testing::TestWithParam<HugeCase> {};

// Each file is small and claims hundreds of megabytes of pixels; the GIF's codes and the WMF's
// bitmaps really unpack to them, and Qt's readers fill in what the JPEG and BMP lack. A refusal
// made only after decoding would show in the largest block allocated, or, where Qt's own
// allocation limit stopped its reader first, in that reader's error instead of ours.
TEST_P(PictureDecoderHugeTest, IsRefusedBeforeItsPixelsTakeMemory) {
  const QByteArray file = GetParam().make();
  ASSERT_LT(file.size(), 128 * 1024);
  const test::AllocationWatch watch;
  try {
    DecodePictureData(file, kBackground);
    ADD_FAILURE() << "decoded";
  } catch (const QorError& error) {
    EXPECT_EQ(error.Number(), GetParam().error) << error.Description().toStdString();
  }
  EXPECT_LT(watch.Largest(), std::size_t{16} << 20);
}

INSTANTIATE_TEST_SUITE_P(
    PictureDecoderClaims, PictureDecoderHugeTest,
    ::testing::Values(
        HugeCase{"Jpeg", [] { return JpegFilling(16000, 16000); }, kErrOutOfMemory},
        HugeCase{"Png", [] { return PngHeader(16000, 16000); }, kErrOutOfMemory},
        // 36 megapixels pass at 32 bits a pixel, but not at the 64 Qt reads them into.
        HugeCase{"Png16Bit", [] { return DeepPngHeader(6000, 6000); }, kErrOutOfMemory},
        HugeCase{"Bmp", [] { return BmpRunLength(16000, 16000); }, kErrOutOfMemory},
        HugeCase{"Gif", [] { return GifFilling(16000, 16000); }, kErrOutOfMemory},
        HugeCase{"Icon", [] { return IconClaiming(16000, 16000); }, kErrOutOfMemory},
        // Metafiles are drawn scaled down, but a frame past the 16-bit sides is no picture.
        HugeCase{"Wmf", [] { return WmfFramed(40000, 32000); }, kErrOverflow},
        HugeCase{"WmfBitmap",
                 [] {
                   return WmfWithBitmaps(kRed, 1, {16000, 16000});
                 },
                 kErrOutOfMemory},
        // Each passes alone; together they would be unpacked one after the other.
        HugeCase{"WmfBitmaps",
                 [] {
                   return WmfWithBitmaps(kRed, 3, {4000, 4000});
                 },
                 kErrOutOfMemory},
        HugeCase{"Emf", [] { return EmfBounded(40000, 40000); }, kErrOverflow}),
    [](const auto& test) { return std::string(test.param.name); });

struct CappedCase {
  const char* name;
  std::function<QByteArray()> make;
  QSize claimed;
  QSize drawn;
};

class PictureDecoderCappedTest : public ::testing::TestWithParam<CappedCase> {};

// A metafile's frame claims pixels it does not hold: it is drawn scaled down into 4096 x 3072,
// keeping its shape, and never at the size it claims.
TEST_P(PictureDecoderCappedTest, IsDrawnScaledIntoTheLargestBox) {
  const CappedCase& c = GetParam();
  const test::AllocationWatch watch;
  const Dib dib = DecodePictureData(c.make(), kBackground);
  // The largest block is the canvas it is drawn on, at 32 bits a pixel of the size drawn.
  EXPECT_EQ(watch.Largest(), std::size_t{4} * c.drawn.width() * c.drawn.height());
  ASSERT_EQ(QSize(dib.Width(), dib.Height()), c.drawn);
  // The rectangle (16, 8)-(48, 40) shrinks with the whole drawing, so its middle moves towards
  // the corner and the place it had at the natural size shows background.
  const double scale = static_cast<double>(c.drawn.width()) / c.claimed.width();
  EXPECT_EQ(ColourAt(dib, static_cast<int>(std::lround(32 * scale)),
                     static_cast<int>(std::lround(24 * scale))),
            kBlue);
  EXPECT_EQ(ColourAt(dib, 32, 24), kBackground);
  EXPECT_EQ(ColourAt(dib, c.drawn.width() - 1, c.drawn.height() - 1), kBackground);
}

INSTANTIATE_TEST_SUITE_P(
    PictureDecoderMetafiles, PictureDecoderCappedTest,
    ::testing::Values(
        CappedCase{
            "EmfBoxShaped", [] { return EmfBounded(16000, 12000); }, {16000, 12000}, {4096, 3072}},
        CappedCase{"EmfWide", [] { return EmfBounded(20000, 5000); }, {20000, 5000}, {4096, 1024}},
        CappedCase{"EmfTall", [] { return EmfBounded(3000, 12000); }, {3000, 12000}, {768, 3072}},
        CappedCase{
            "WmfSquare", [] { return WmfFramed(16000, 16000); }, {16000, 16000}, {3072, 3072}},
        CappedCase{"WmfWide", [] { return WmfFramed(30000, 7500); }, {30000, 7500}, {4096, 1024}}),
    [](const auto& test) { return std::string(test.param.name); });

// The pictures shipped beside the program import as they are meant to: the crest and the
// texture entry for entry, the photo quantised.
TEST(PictureDecoderTest, SamplePicturesImport) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  samplegen::WriteSamplePictures(dir.path());
  for (const auto& [name, source] :
       {std::pair{QStringLiteral("Crest.bmp"), samplegen::DrawCrest()},
        std::pair{QStringLiteral("Textures/Stone.bmp"), samplegen::DrawStoneTexture()}}) {
    SCOPED_TRACE(name.toStdString());
    ExpectSameEntries(DecodePicture(dir.filePath(name), kBackground), source, source.colorTable());
  }
  const Dib photo = DecodePicture(dir.filePath(QStringLiteral("Sunset Hills.jpg")), kBackground);
  EXPECT_EQ(photo.Width(), 800);
  EXPECT_EQ(photo.Height(), 600);
  EXPECT_GT(Psnr(photo, samplegen::DrawLandscape(800, 600)), 28.0);
}

TEST(PictureDecoderTest, ExtraFormatsAreTheOnesQtReadsHere) {
  const QList<QByteArray> readable = QImageReader::supportedImageFormats();
  QStringList offered;
  for (const ExtraPictureFormat& format : ExtraPictureFormats()) {
    offered << format.Name + QStringLiteral(" (") + format.Patterns + QLatin1Char(')');
  }
  const struct {
    const char* format;
    const char* offered;
  } extras[] = {{"png", "PNG (*.png)"},
                {"tga", "TGA (*.tga)"},
                {"tiff", "TIFF (*.tif *.tiff)"},
                {"webp", "WebP (*.webp)"}};
  for (const auto& extra : extras) {
    EXPECT_EQ(offered.contains(QString::fromLatin1(extra.offered)),
              readable.contains(QByteArray(extra.format)))
        << extra.format;
  }
  EXPECT_EQ(offered.size(), 4);  // this machine has every plugin
}

}  // namespace
}  // namespace qor
