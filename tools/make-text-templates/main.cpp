// Draws and packs the button text templates:
//   qor-make-text-templates --draw FOLDER
//   qor-make-text-templates --pack FOLDER --out FOLDER
// --draw writes ZAR.png and ORN.png, lettering drawn with the system's DejaVu Sans and
// shaded with the edition's text colour entries. The pictures in the repository are the
// reference; drawing them again gives the same result only with the same font version.
// --pack reads those pictures and writes TextTemplateData.cpp and .h, the packed images the
// program carries.

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "buttons/TextTemplate.h"

namespace {

struct Edition {
  const char* code;
  int width;
  int height;
  // The four text colour entries in the order of the text colours dialog.
  std::array<std::uint8_t, 4> shades;
  const char* text;
  const char* symbol;
};

// The packed sizes of the program are fixed by the editions, so they are checked, not read.
const std::array<Edition, 2> kEditions = {{
    {"ZAR", 203, 14, {231, 232, 233, 234}, "Load Saved Game", "kZarTextTemplate"},
    {"ORN", 200, 17, {208, 53, 233, 239}, "Start New Game", "kOrnTextTemplate"},
}};

QString PicturePath(const QString& folder, const Edition& edition) {
  return QDir(folder).filePath(QString::fromLatin1(edition.code) + QStringLiteral(".png"));
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw std::runtime_error("cannot write " + path.toStdString());
  }
}

// The lettering as a 0/1 mask of exactly the template's size, drawn without antialiasing so
// every pixel is either ink or background.
std::vector<std::uint8_t> DrawMask(const Edition& edition) {
  QImage image(edition.width, edition.height, QImage::Format_Grayscale8);
  image.fill(0);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  font.setStyleStrategy(QFont::NoAntialias);
  const QString text = QString::fromLatin1(edition.text);
  // One pixel is kept free on the right and below for the drop shadow.
  for (int size = edition.height - 2; size > 4; --size) {
    font.setPixelSize(size);
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) <= edition.width - 2 &&
        metrics.ascent() + metrics.descent() <= edition.height)
      break;
  }
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, edition.width - 1, edition.height - 1), Qt::AlignCenter, text);
  }
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(edition.width * edition.height));
  for (int y = 0; y < edition.height; ++y) {
    const uchar* row = image.constScanLine(y);
    for (int x = 0; x < edition.width; ++x)
      mask[static_cast<std::size_t>(y * edition.width + x)] = row[x] >= 128 ? 1 : 0;
  }
  return mask;
}

// Shades the mask as the game's lettering is shaded: a highlight band on top, the main colour
// in the middle, a darker band below, and a drop shadow down and to the right.
QImage ShadeMask(const Edition& edition, const std::vector<std::uint8_t>& mask) {
  const int w = edition.width;
  const int h = edition.height;
  auto ink = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && mask[static_cast<std::size_t>(y * w + x)] != 0;
  };
  int top = h;
  int bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (ink(x, y)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (bottom < 0) throw std::runtime_error("the lettering came out empty");
  const int span = bottom - top + 1;

  QImage picture(w, h, QImage::Format_Indexed8);
  // The colour table only makes the picture readable in a viewer; the pixels are what count.
  QList<QRgb> table(256, qRgb(0, 0, 0));
  const std::array<QRgb, 4> look = {qRgb(255, 240, 160), qRgb(230, 190, 60), qRgb(150, 100, 20),
                                    qRgb(60, 40, 10)};
  for (std::size_t k = 0; k < 4; ++k) table[edition.shades[k]] = look[k];
  picture.setColorTable(table);
  for (int y = 0; y < h; ++y) {
    uchar* row = picture.scanLine(y);
    for (int x = 0; x < w; ++x) {
      std::uint8_t value = 0;
      if (ink(x, y)) {
        const int band = (y - top) * 10 / span;
        value = edition.shades[band < 3 ? 0 : band < 7 ? 1 : 2];
      } else if (ink(x - 1, y - 1)) {
        value = edition.shades[3];
      }
      row[x] = value;
    }
  }
  return picture;
}

void Draw(const QString& folder) {
  QDir().mkpath(folder);
  for (const Edition& edition : kEditions) {
    const QImage picture = ShadeMask(edition, DrawMask(edition));
    const QString path = PicturePath(folder, edition);
    if (!picture.save(path, "PNG")) throw std::runtime_error("cannot write " + path.toStdString());
  }
}

// The picture's values, bottom row first as the program decodes them.
std::vector<std::uint8_t> ReadPicture(const QString& folder, const Edition& edition) {
  const QString path = PicturePath(folder, edition);
  const QImage picture(path);
  const std::string name = path.toStdString();
  if (picture.isNull()) throw std::runtime_error("cannot read " + name);
  if (picture.format() != QImage::Format_Indexed8)
    throw std::runtime_error(name + " is not an 8-bit indexed picture");
  if (picture.width() != edition.width || picture.height() != edition.height) {
    throw std::runtime_error(name + " must be " + std::to_string(edition.width) + " x " +
                             std::to_string(edition.height));
  }
  std::vector<std::uint8_t> values;
  values.reserve(static_cast<std::size_t>(edition.width * edition.height));
  for (int y = edition.height - 1; y >= 0; --y) {
    for (int x = 0; x < edition.width; ++x) {
      const int value = picture.pixelIndex(x, y);
      if (value != 0 &&
          std::find(edition.shades.begin(), edition.shades.end(), value) == edition.shades.end()) {
        throw std::runtime_error(name + " uses value " + std::to_string(value) + " at (" +
                                 std::to_string(x) + ", " + std::to_string(y) + ")");
      }
      values.push_back(static_cast<std::uint8_t>(value));
    }
  }
  return values;
}

// Runs of up to 256 equal values; a run shorter than four costs no more as single bytes.
// Value 1 could only be a run, but the pictures cannot hold it.
std::vector<std::uint8_t> Pack(const std::vector<std::uint8_t>& values) {
  std::vector<std::uint8_t> packed;
  std::size_t i = 0;
  while (i < values.size()) {
    const std::uint8_t value = values[i];
    std::size_t n = 1;
    while (i + n < values.size() && n < 256 && values[i + n] == value) ++n;
    if (n <= 3) {
      packed.insert(packed.end(), n, value);
    } else {
      packed.insert(packed.end(), {1, value, static_cast<std::uint8_t>(n - 1)});
    }
    i += n;
  }
  return packed;
}

constexpr const char* kHeader = R"(#pragma once
// The two packed text template images, drawn and packed by tools/make-text-templates; the
// data is generated into TextTemplateData.cpp, so change the pictures, not the data.

#include <cstdint>
#include <span>

namespace qor {

struct PackedTemplate {
  int Width;
  int Height;
  std::span<const std::uint8_t> Bytes;
};

// The "ZAR" edition's template.
extern const PackedTemplate kZarTextTemplate;
// Every other edition's ("ORN") template.
extern const PackedTemplate kOrnTextTemplate;

}  // namespace qor
)";

void PackAll(const QString& pictures, const QString& out) {
  QByteArray source =
      "// Generated by tools/make-text-templates from its ZAR.png and ORN.png.\n\n"
      "#include \"buttons/TextTemplateData.h\"\n\n"
      "namespace qor {\n";
  for (const Edition& edition : kEditions) {
    const std::vector<std::uint8_t> values = ReadPicture(pictures, edition);
    const std::vector<std::uint8_t> packed = Pack(values);
    // The program's own decoder must give the picture back.
    if (qor::UnpackTemplate(packed, values.size()) != values)
      throw std::runtime_error(std::string(edition.code) + " does not decode to its picture");
    const QByteArray bytesName = QByteArray(edition.symbol) + "Bytes";
    source += "\nnamespace {\n// clang-format off\nconst std::uint8_t " + bytesName + "[] = {";
    for (std::size_t k = 0; k < packed.size(); ++k) {
      source += k % 16 == 0 ? "\n    " : " ";
      source += QByteArray::number(packed[k]) + ",";
    }
    source += "\n};\n// clang-format on\n}  // namespace\n\n";
    source += "const PackedTemplate " + QByteArray(edition.symbol) + "{" +
              QByteArray::number(edition.width) + ", " + QByteArray::number(edition.height) + ", " +
              bytesName + "};\n";
  }
  source += "\n}  // namespace qor\n";
  QDir().mkpath(out);
  WriteFile(QDir(out).filePath(QStringLiteral("TextTemplateData.h")), QByteArray(kHeader));
  WriteFile(QDir(out).filePath(QStringLiteral("TextTemplateData.cpp")), source);
}

void PrintUsage(std::FILE* to) {
  std::fputs(
      "Usage: qor-make-text-templates --draw FOLDER\n"
      "       qor-make-text-templates --pack FOLDER --out FOLDER\n"
      "  --draw  draw ZAR.png and ORN.png into FOLDER\n"
      "  --pack  pack FOLDER's ZAR.png and ORN.png into TextTemplateData.cpp and .h\n"
      "  --out   the folder the packed data is written to\n",
      to);
}

}  // namespace

int main(int argc, char* argv[]) {
  QString draw;
  QString pack;
  QString out;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    const bool hasValue = i + 1 < argc;
    if (arg == QLatin1String("--draw") && hasValue) {
      draw = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == QLatin1String("--pack") && hasValue) {
      pack = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == QLatin1String("--out") && hasValue) {
      out = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      PrintUsage(stdout);
      return 0;
    } else {
      std::fprintf(stderr, "qor-make-text-templates: unexpected argument %s\n", argv[i]);
      PrintUsage(stderr);
      return 2;
    }
  }
  if (draw.isEmpty() == (pack.isEmpty() || out.isEmpty())) {
    PrintUsage(stderr);
    return 2;
  }
  try {
    if (!draw.isEmpty()) {
      // Text needs the font database, which needs a GUI application, but no screen.
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
      QGuiApplication app(argc, argv);
      Draw(draw);
    } else {
      PackAll(pack, out);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qor-make-text-templates: %s\n", error.what());
    return 1;
  }
  return 0;
}
