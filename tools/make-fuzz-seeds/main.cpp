// Writes the fuzzers' seed corpora, one folder per target, every file made by our own
// generators and writers:
//   qor-make-fuzz-seeds --out FOLDER --language SOURCE.txt
// Containers and pictures are kept small, so the fuzzers start from inputs they can mutate
// quickly; the whole-opening target also gets a full generated container.

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <vector>

#include "gamefiles/StateFile.h"
#include "make-sample-styles/SampleStyles.h"
#include "model/LanguageFile.h"
#include "samplegen/GameFiles.h"
#include "samplegen/Metafiles.h"
#include "samplegen/SampleGame.h"
#include "samplegen/SamplePictures.h"
#include "style/StyleFile.h"
#include "style/StylePacking.h"

namespace {

using namespace qor;
using samplegen::ContainerEntry;

// Root of the corpora, taken from --out before the first writer runs; Seed and WriteStyleSeeds
// build their paths on it.
QString g_out;

// The target is the folder and the name the file in it, so names must differ within one target.
void Seed(const QString& target, const QString& name, const QByteArray& bytes) {
  samplegen::WriteFile(g_out + QLatin1Char('/') + target + QLatin1Char('/') + name, bytes);
}

// Low byte first, as GIF stores its 16-bit numbers; higher bits are dropped. 300 (0x012C) becomes
// 2C 01.
void Put16(QByteArray& out, std::uint32_t v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>((v >> 8) & 0xFF));
}

// ---- Game files ------------------------------------------------------------------------------

// The sample container with every picture cut down to at most side x side from its corner.
std::vector<ContainerEntry> SmallContainer(const QString& edition, int side, std::size_t count) {
  std::vector<ContainerEntry> entries = samplegen::SampleContainer(edition, 800, 600, false);
  // The minimum keeps resize from growing the list with blank entries when the container has fewer
  // than count.
  entries.resize(std::min(entries.size(), count));
  for (ContainerEntry& entry : entries) {
    // Absent entries stay in the list and count towards count, so the entries after them keep
    // their index.
    if (!entry.present) continue;
    const int width = std::min(entry.width, side);
    const int height = std::min(entry.height, side);
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
      // Rows lie entry.width values apart without padding. With a width of 100 and a side of 16,
      // row 2 is copied from values 200 to 215.
      const auto row = entry.pixels.begin() + static_cast<std::ptrdiff_t>(y) * entry.width;
      pixels.insert(pixels.end(), row, row + width);
    }
    // The size changes only after the copy, because the row offsets above need the old width; from
    // here on pixels holds width * height values again.
    entry.width = width;
    entry.height = height;
    entry.pixels = std::move(pixels);
  }
  return entries;
}

void WriteContainerSeeds() {
  // Each target has a folder of its own, so the same three containers are written into all three.
  for (const QString& target : {QStringLiteral("container_index"),
                                QStringLiteral("container_entries"), QStringLiteral("open_game")}) {
    Seed(target, QStringLiteral("orn-small.rx"),
         samplegen::BuildContainer(SmallContainer("ORN", 16, 30)));
    Seed(target, QStringLiteral("zar-small.rx"),
         samplegen::BuildContainer(SmallContainer("ZAR", 20, 30)));
    Seed(target, QStringLiteral("orn-few.rx"),
         samplegen::BuildContainer(SmallContainer("ORN", 8, 3)));
  }
  // The real thing, for the target that opens a whole game.
  Seed(QStringLiteral("open_game"), QStringLiteral("orn-800.rx"),
       samplegen::BuildContainer(samplegen::SampleContainer("ORN", 800, 600, false)));
}

void WritePaletteSeeds() {
  Seed(QStringLiteral("palette_file"), QStringLiteral("orn.bbm"),
       samplegen::BuildPaletteFile(samplegen::SamplePalette("ORN")));
  Seed(QStringLiteral("palette_file"), QStringLiteral("zar.bbm"),
       samplegen::BuildPaletteFile(samplegen::SamplePalette("ZAR")));
  // The same palette as orn.bbm, written with another form name.
  Seed(QStringLiteral("palette_file"), QStringLiteral("orn.lbm"),
       samplegen::BuildPaletteFile(samplegen::SamplePalette("ORN"), "ILBM"));
}

void WriteStateSeeds() {
  StateFile state;
  state.Edition = 1;
  state.GameRemapped = 1;
  // Both fields take one value, so the copy agrees with the original.
  state.CheckValue = state.CheckValueCopy = 12345;
  state.GameModified = {1, 0, 1, 0, 0, 0, 0, 1};
  for (std::size_t k = 0; k < state.Counts.size(); ++k) {
    // Steps of 1000 (0, 1000, 2000, ...) give each count a value of its own.
    state.Counts[k] = static_cast<std::int32_t>(k * 1000);
  }
  Seed(QStringLiteral("state_file"), QStringLiteral("zar.dat"), state.ToBytes());
  Seed(QStringLiteral("state_file"), QStringLiteral("empty.dat"), StateFile().ToBytes());
}

void WriteLanguageSeeds(const QString& sourcePath) {
  QFile source(sourcePath);
  if (!source.open(QIODevice::ReadOnly)) {
    throw std::runtime_error("cannot read " + sourcePath.toStdString());
  }
  // The text must be Windows-1252 before it is scrambled. Neither its line count nor its header is
  // checked here, so a short source still becomes a seed.
  const QByteArray file = EncodeLanguageFile(SourceToWindows1252(source.readAll()));
  Seed(QStringLiteral("language_file"), QStringLiteral("English.lng"), file);
  // The header lines alone, as a file cut short.
  const QByteArray header =
      QByteArray(kLanguageHeader1) + "\r\n" + kLanguageHeader2 + "\r\nEnglish\r\n";
  Seed(QStringLiteral("language_file"), QStringLiteral("header.lng"), EncodeLanguageFile(header));
}

void WriteSettingsSeeds() {
  Seed(QStringLiteral("settings_file"), QStringLiteral("plain.ini"),
       "[QOR Style Editor]\r\nLanguage=1\r\nDisplayTransparent=12615808\r\nAutoTile=True\r\n"
       "AutoSetTransparent=False\r\n/games/Qor/=True\r\n");
  // Unlike the plain seed this one has bare line feeds, a comment, a foreign section, the section
  // name twice in different case, quoted keys (one holding an equals sign), a line without an
  // equals sign, and spaces around one.
  Seed(QStringLiteral("settings_file"), QStringLiteral("quoted.ini"),
       "; kept as it is\n[Other]\nx=1\n[qor style editor]\n\"/games/a=b/\"=True\n"
       "\"\"\"quoted\"\"\"=False\nGarbage line\n[QOR Style Editor]\nLanguage = 0\n");
}

// ---- Style files -----------------------------------------------------------------------------

void WriteStyleSeeds() {
  // Small styles: the text colours alone, and two pictures with runs and escape bytes.
  StyleFile colours;
  colours.CheckValue = colours.CheckValueCopy = 321;
  colours.TextColours = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
  Seed(QStringLiteral("style_file"), QStringLiteral("colours.ysl"), WriteStyleFile(colours));

  // Starts from the colours seed, so the check values and text colours carry over.
  StyleFile pictures = colours;
  pictures.Edition = 1;
  pictures.EscapeByte = 7;
  // The two sizes give 16 * 20 + 18 * 16 = 608 pixels, the number the loop below makes; change
  // them together.
  pictures.Slots[0] = {16, 20};
  pictures.Slots[2] = {18, 16};
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < 16 * 20 + 18 * 16; ++i) {
    // Of every 37 pixels the first 20 are 3, which makes a run; the rest are i % 11, which
    // sometimes equals the escape byte: i = 29 gives 7.
    pixels.push_back(static_cast<std::uint8_t>(i % 37 < 20 ? 3 : i % 11));
  }
  // Packing must use the escape byte stored in the style, and UnpackedLength is the count before
  // packing, 608.
  pictures.Packed = PackStylePixels(pixels, pictures.EscapeByte);
  pictures.UnpackedLength = static_cast<std::int64_t>(pixels.size());
  for (std::size_t k = 0; k < pictures.Palette.size(); ++k) {
    // The cast keeps the low byte, so k = 37 gives 259, stored as 3.
    pictures.Palette[k] = static_cast<std::uint8_t>(k * 7);
  }
  Seed(QStringLiteral("style_file"), QStringLiteral("pictures.ysl"), WriteStyleFile(pictures));

  // The sample styles beside the program, made as a user makes them.
  samplestyles::WriteSampleStyles(g_out + QStringLiteral("/style_file"));
}

// ---- Pictures --------------------------------------------------------------------------------

QByteArray Encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // save returns false when Qt has no writer for the format; throwing ends the run instead of
  // leaving an empty seed.
  if (!image.save(&buffer, format))
    throw std::runtime_error(std::string("Qt cannot write ") + format);
  return bytes;
}

// An 8-bit picture's GIF, LZW codes kept at 9 bits by a clear code before every pixel: a
// valid stream the decoder's dictionary work starts from.
QByteArray MakeGif(const QImage& indexed) {
  QByteArray gif("GIF89a");
  Put16(gif, static_cast<std::uint32_t>(indexed.width()));
  Put16(gif, static_cast<std::uint32_t>(indexed.height()));
  gif.append(static_cast<char>(0xF7));  // a global table of 256 entries
  // The background colour index and the pixel aspect ratio, both zero.
  gif.append(2, '\0');
  for (int k = 0; k < 256; ++k) {
    // The header promises 256 entries, so a shorter colour table is filled up with black;
    // otherwise the decoder would take the blocks that follow for colours.
    const QRgb colour = k < indexed.colorCount() ? indexed.color(k) : qRgb(0, 0, 0);
    gif.append(static_cast<char>(qRed(colour)));
    gif.append(static_cast<char>(qGreen(colour)));
    gif.append(static_cast<char>(qBlue(colour)));
  }
  // A graphic control extension with entry 0 transparent.
  gif.append("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);
  // The image descriptor: its place at 0, 0, then the full canvas size, then a zero flag byte for
  // no local table and no interlacing.
  gif.append('\x2C');
  Put16(gif, 0);
  Put16(gif, 0);
  Put16(gif, static_cast<std::uint32_t>(indexed.width()));
  Put16(gif, static_cast<std::uint32_t>(indexed.height()));
  gif.append('\0');
  gif.append('\x08');  // minimum code size
  QByteArray stream;
  std::uint32_t bits = 0;
  int count = 0;
  // Packs 9-bit codes lowest bit first. At most 7 bits wait between calls, so 16 are held at once.
  // Code 256 appends 00 and leaves one set bit; code 5 after it makes 5 * 2 + 1 = 11, appends 0B
  // and leaves two bits.
  const auto code = [&](std::uint32_t value) {
    bits |= value << count;
    count += 9;
    while (count >= 8) {
      stream.append(static_cast<char>(bits & 0xFF));
      bits >>= 8;
      count -= 8;
    }
  };
  for (int y = 0; y < indexed.height(); ++y) {
    for (int x = 0; x < indexed.width(); ++x) {
      // With a minimum code size of 8, code 256 clears the table and 257 ends the stream.
      code(256);
      code(indexed.pixelIndex(x, y));
    }
  }
  code(257);
  // The bits left over go out as a last byte, filled up with zeros at the top.
  if (count > 0) stream.append(static_cast<char>(bits & 0xFF));
  // A block's length is one byte, so blocks hold at most 255. The 24 x 24 stone has 576 * 2 + 1
  // codes of 9 bits, 1298 bytes: five full blocks and one of 23.
  for (qsizetype pos = 0; pos < stream.size(); pos += 255) {
    const QByteArray block = stream.mid(pos, 255);
    gif.append(static_cast<char>(block.size()));
    gif.append(block);
  }
  // An empty block ends the image data, and 3B ends the file.
  gif.append('\0');
  gif.append('\x3B');
  return gif;
}

void WritePictureSeeds() {
  // scaled ignores the aspect ratio by default, so the crest is exactly 40 x 48.
  const QImage crest = samplegen::DrawCrest().scaled(40, 48);
  const QImage stone = samplegen::DrawStoneTexture().scaled(24, 24);
  const QImage landscape = samplegen::DrawLandscape(48, 36);
  QImage withAlpha = landscape.convertToFormat(QImage::Format_ARGB32);
  // Clears a 12 x 12 corner, so the alpha seeds hold pixels that are fully transparent.
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) withAlpha.setPixel(x, y, qRgba(0, 0, 0, 0));
  }
  const QImage stoneIndexed = stone.convertToFormat(QImage::Format_Indexed8);

  // The format names both the writer and the target folder, picture_bmp or picture_png; these
  // seeds carry no file extension.
  for (const char* format : {"bmp", "png"}) {
    const QString target = QStringLiteral("picture_") + QLatin1String(format);
    Seed(target, QStringLiteral("crest8"), Encode(crest, format));
    Seed(target, QStringLiteral("landscape"), Encode(landscape, format));
    Seed(target, QStringLiteral("stone8"), Encode(stoneIndexed, format));
    Seed(target, QStringLiteral("mono"),
         Encode(stone.convertToFormat(QImage::Format_Mono), format));
  }
  Seed(QStringLiteral("picture_png"), QStringLiteral("alpha"), Encode(withAlpha, "png"));
  Seed(QStringLiteral("picture_jpeg"), QStringLiteral("landscape"), Encode(landscape, "jpeg"));
  // JPEG has no colour table, so the crest is turned into plain RGB first.
  Seed(QStringLiteral("picture_jpeg"), QStringLiteral("crest"),
       Encode(crest.convertToFormat(QImage::Format_RGB32), "jpeg"));
  Seed(QStringLiteral("picture_ico"), QStringLiteral("landscape"),
       Encode(withAlpha.scaled(32, 32), "ico"));
  Seed(QStringLiteral("picture_ico"), QStringLiteral("stone8"),
       Encode(stoneIndexed.scaled(16, 16), "ico"));
  Seed(QStringLiteral("picture_gif"), QStringLiteral("stone8"), MakeGif(stoneIndexed));
  Seed(QStringLiteral("picture_gif"), QStringLiteral("crest8"), MakeGif(crest.scaled(20, 24)));
  // A rectangle, an ellipse and, in the WMF, a line of text, so the font lookup runs too.
  samplegen::WmfShape shapes;
  shapes.extras = true;
  Seed(QStringLiteral("picture_wmf"), QStringLiteral("shapes"),
       samplegen::BuildWmf(qRgb(255, 0, 0), shapes));
  Seed(QStringLiteral("picture_emf"), QStringLiteral("shapes"),
       samplegen::BuildEmf(qRgb(255, 0, 0), 63, true));
}

}  // namespace

int main(int argc, char* argv[]) {
  // The sample styles draw text and the icon writer needs a GUI application.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt picks its platform plugin while this object is built, so the variable has to be set before
  // it; offscreen needs no display.
  QGuiApplication application(argc, argv);
  QString language;
  // Arguments are taken in pairs of name and value: an unknown pair is skipped, a last name
  // without a value is ignored, and a repeated option keeps its last value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == QLatin1String("--out")) g_out = QString::fromLocal8Bit(argv[i + 1]);
    if (arg == QLatin1String("--language")) language = QString::fromLocal8Bit(argv[i + 1]);
  }
  if (g_out.isEmpty() || language.isEmpty()) {
    std::fputs("Usage: qor-make-fuzz-seeds --out FOLDER --language SOURCE.txt\n", stderr);
    return 2;
  }
  try {
    // Deletes the whole --out folder with everything in it, so seeds of an earlier run do not
    // linger; point it only at a folder kept for the corpora.
    QDir(g_out).removeRecursively();
    WriteContainerSeeds();
    WritePaletteSeeds();
    WriteStateSeeds();
    WriteLanguageSeeds(language);
    WriteSettingsSeeds();
    WriteStyleSeeds();
    WritePictureSeeds();
  } catch (const std::exception& error) {
    // The first failure ends the run; seeds written before it stay on disk.
    std::fprintf(stderr, "qor-make-fuzz-seeds: %s\n", error.what());
    return 1;
  }
  return 0;
}
