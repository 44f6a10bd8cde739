#include "make-sample-styles/SampleStyles.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/AppState.h"
#include "app/EditCommands.h"
#include "app/GameCommands.h"
#include "app/GameFolderChoice.h"
#include "app/Language.h"
#include "app/PaletteDialogs.h"
#include "app/PictureCommands.h"
#include "app/PreviewExport.h"
#include "app/StyleCommands.h"
#include "app/WindowState.h"
#include "buttons/TextColours.h"
#include "platform/Twips.h"
#include "samplegen/Noise.h"
#include "samplegen/SampleGame.h"
#include "samplegen/SamplePictures.h"

namespace qor::samplestyles {
namespace {

// --- Drawing -----------------------------------------------------------------------------------

int Clamp(double value) { return std::clamp(static_cast<int>(std::lround(value)), 0, 255); }

QRgb Scaled(QRgb colour, double red, double green, double blue) {
  return qRgb(Clamp(qRed(colour) * red), Clamp(qGreen(colour) * green),
              Clamp(qBlue(colour) * blue));
}

// The key colour the transparent parts of a decoration are drawn in; its top-left pixel
// always shows it, which is where the transparent colour is picked from.
constexpr QRgb kKey = 0xFFFF00FF;

// The drawing with its own colours as the colour table, so loading it keeps every colour
// exact and the key stays one entry of its own rather than whatever a quantiser makes of it.
QImage Indexed(const QImage& drawing) {
  QList<QRgb> table;
  QImage indexed(drawing.size(), QImage::Format_Indexed8);
  for (int y = 0; y < drawing.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(drawing.constScanLine(y));
    uchar* out = indexed.scanLine(y);
    for (int x = 0; x < drawing.width(); ++x) {
      const QRgb colour = line[x] | 0xFF000000;
      qsizetype at = table.indexOf(colour);
      if (at < 0) {
        if (table.size() == 256) throw std::runtime_error("a decoration has over 256 colours");
        at = table.size();
        table.append(colour);
      }
      out[x] = static_cast<uchar>(at);
    }
  }
  indexed.setColorTable(table);
  return indexed;
}

QImage StoneTexture() {
  return samplegen::DrawStoneTexture().convertToFormat(QImage::Format_RGB32);
}

QPainterPath Ridge(double width, double height, double base, double amplitude, double waves,
                   double phase) {
  QPainterPath path(QPointF(0, height));
  const int steps = 200;
  for (int i = 0; i <= steps; ++i) {
    const double t = 2 * std::numbers::pi * i / steps;
    const double y =
        base + amplitude * (0.65 * std::sin(waves * t + phase) + 0.35 * std::sin(2.3 * waves * t));
    path.lineTo(width * i / steps, y);
  }
  path.lineTo(width, height);
  path.closeSubpath();
  return path;
}

// The four faces the menu cuts its buttons from, 34 pixels high at a pitch of 35: the fill
// tiled under a three pixel bevel, the second face lit, the third pressed in, the fourth dim.
QImage ButtonFaces(QSize size, const QImage& fill) {
  constexpr int kPitch = 35;
  constexpr int kFaceHeight = 34;
  constexpr int kBevel = 3;
  constexpr std::array<double, 4> kBrightness = {1.0, 1.18, 0.86, 0.66};
  QImage faces(size, QImage::Format_RGB32);
  faces.fill(qRgb(16, 14, 14));
  for (int y = 0; y < size.height(); ++y) {
    const int face = y / kPitch;
    const int row = y % kPitch;
    if (face > 3 || row >= kFaceHeight) continue;
    const double bright = kBrightness[static_cast<std::size_t>(face)];
    const bool pressed = face == 2;
    auto* line = reinterpret_cast<QRgb*>(faces.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      double light = bright;
      // The upper and left edges catch the light; the corners split on the diagonal.
      const int upperLeft = std::min(x, row);
      const int lowerRight = std::min(size.width() - 1 - x, kFaceHeight - 1 - row);
      if (std::min(upperLeft, lowerRight) < kBevel) {
        const bool lit = upperLeft < lowerRight;
        light *= (lit != pressed) ? 1.35 : 0.55;
      }
      line[x] = Scaled(fill.pixel(x % fill.width(), row % fill.height()), light, light, light);
    }
  }
  return faces;
}

// "Sunset": the sample landscape, and smooth rose-grey buttons with fine brushed streaks.
QImage SunsetBackground(QSize size) {
  return samplegen::DrawLandscape(size.width(), size.height());
}

QImage SunsetButtons(QSize size) {
  QImage fill(size.width(), 34, QImage::Format_RGB32);
  samplegen::Noise streaks(11);
  for (int y = 0; y < fill.height(); ++y) {
    const double t = y / 33.0;
    const int streak = streaks.Grain(6);
    for (int x = 0; x < fill.width(); ++x) {
      const int n = streak + streaks.Grain(3);
      fill.setPixel(
          x, y, qRgb(Clamp(196 - 80 * t + n), Clamp(168 - 78 * t + n), Clamp(164 - 64 * t + n)));
    }
  }
  return ButtonFaces(size, fill);
}

// "Stone": a wall of large blocks in the warm light of a lamp above the menu, darker towards
// the edges, with stone buttons and two fluted columns.
QImage StoneHall(QSize size) {
  const QImage stone = StoneTexture();
  const double w = size.width();
  const double h = size.height();
  QImage hall(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(hall.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      const double d = std::hypot((x - w / 2) / w, (y - h * 0.3) / h);
      const double light = 0.35 + 0.95 * std::pow(std::max(0.0, 1 - d * 1.4), 1.5);
      line[x] = Scaled(stone.pixel((x / 2) % stone.width(), (y / 2) % stone.height()), light,
                       light * 0.95, light * 0.86);
    }
  }
  return hall;
}

QImage StoneButtons(QSize size) { return ButtonFaces(size, StoneTexture()); }

QImage StoneColumn(QSize size) {
  const QImage stone = StoneTexture();
  const int w = size.width();
  const int h = size.height();
  const double middle = (w - 1) / 2.0;
  QImage column(size, QImage::Format_RGB32);
  column.fill(kKey);
  for (int y = 0; y < h; ++y) {
    // Slab and echinus on top, shaft, then a stepped base; the corners stay key colour.
    int half = 30;
    bool fluted = true;
    if (y < 12 || y >= h - 14) {
      half = w / 2 - 4;
      fluted = false;
    } else if (y < 28 || y >= h - 30) {
      half = w / 2 - 12;
      fluted = false;
    }
    for (int x = 0; x < w; ++x) {
      const double across = (x - middle) / half;
      if (std::abs(across) > 1) continue;
      double light = 0.45 + 0.75 * std::cos(across * std::numbers::pi / 2.2);
      if (fluted && (x + 3) % 10 < 2) light *= 0.7;
      if (!fluted && (y == 11 || y == h - 15 || y == 27 || y == h - 31)) light *= 0.6;
      // Shades in steps of a few levels keep the column to a few dozen colours.
      const int grey = qGray(stone.pixel(x % stone.width(), y % stone.height()));
      const int level = std::clamp(static_cast<int>(grey * light / 6), 0, 40);
      column.setPixel(x, y, qRgb(30 + 5 * level, 27 + 5 * level, 22 + 5 * level));
    }
  }
  return Indexed(column);
}

// "Crest Night": a moonlit valley with a castle on the far ridge, dark stone buttons, and
// banners with the sample crest.
QImage NightValley(QSize size) {
  const double w = size.width();
  const double h = size.height();
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);

  QLinearGradient sky(0, 0, 0, h * 0.75);
  sky.setColorAt(0.0, QColor(4, 6, 22));
  sky.setColorAt(0.6, QColor(18, 26, 66));
  sky.setColorAt(1.0, QColor(52, 48, 98));
  painter.fillRect(image.rect(), sky);

  samplegen::Noise stars(5);
  for (int i = 0; i < 320; ++i) {
    const QPointF at(w * stars.Unit(), h * 0.7 * stars.Unit() * stars.Unit());
    const int glow = 120 + static_cast<int>(stars.Next() % 136);
    const double radius = i % 23 == 0 ? 1.6 : 0.7;
    painter.setBrush(QColor(glow, glow, std::min(255, glow + 30)));
    painter.drawEllipse(at, radius, radius);
  }

  const QPointF moon(w * 0.82, h * 0.14);
  QRadialGradient halo(moon, h * 0.14);
  halo.setColorAt(0.0, QColor(220, 222, 255, 70));
  halo.setColorAt(1.0, QColor(120, 130, 200, 0));
  painter.fillRect(image.rect(), halo);
  painter.setBrush(QColor(240, 236, 214));
  painter.drawEllipse(moon, h * 0.055, h * 0.055);
  painter.setBrush(QColor(214, 208, 186));
  painter.drawEllipse(moon + QPointF(h * 0.014, h * 0.01), h * 0.012, h * 0.01);

  const std::array<QColor, 3> ridges = {QColor(34, 36, 72), QColor(20, 22, 46), QColor(9, 10, 24)};
  for (std::size_t layer = 0; layer < ridges.size(); ++layer) {
    const double k = static_cast<double>(layer);
    painter.fillPath(Ridge(w, h, h * (0.6 + 0.08 * k), h * (0.06 - 0.012 * k), 1.2 + k, 1.3 * k),
                     ridges[layer]);
    if (layer != 1) continue;
    // The castle stands on the middle ridge, between the buttons and the right-hand banner.
    const double ground = h * 0.63;
    QPainterPath castle;
    castle.addRect(w * 0.68, ground - h * 0.08, w * 0.14, h * 0.1);
    castle.addRect(w * 0.67, ground - h * 0.15, w * 0.035, h * 0.17);
    castle.addRect(w * 0.795, ground - h * 0.13, w * 0.035, h * 0.15);
    castle.addRect(w * 0.735, ground - h * 0.19, w * 0.03, h * 0.21);
    for (int c = 0; c < 6; ++c) {
      castle.addRect(w * (0.69 + 0.022 * c), ground - h * 0.095, w * 0.011, h * 0.016);
    }
    castle.setFillRule(Qt::WindingFill);
    painter.fillPath(castle, ridges[layer]);
    painter.setBrush(QColor(255, 196, 96));
    for (const QPointF& window :
         {QPointF(0.682, -0.12), QPointF(0.748, -0.16), QPointF(0.748, -0.11), QPointF(0.808, -0.1),
          QPointF(0.71, -0.05), QPointF(0.77, -0.05)}) {
      painter.drawRect(QRectF(w * window.x(), ground + h * window.y(), w * 0.006, h * 0.012));
    }
  }

  // Moonlight on a lake in the foreground.
  QLinearGradient water(0, h * 0.86, 0, h);
  water.setColorAt(0.0, QColor(30, 36, 80));
  water.setColorAt(1.0, QColor(6, 8, 22));
  painter.setBrush(water);
  painter.drawRect(QRectF(0, h * 0.86, w, h * 0.14));
  samplegen::Noise ripples(9);
  for (int i = 0; i < 24; ++i) {
    const double y = h * (0.87 + 0.12 * ripples.Unit());
    const double spread = (y - h * 0.86) / (h * 0.14);
    const double x = moon.x() + w * 0.05 * (1 + spread) * (2 * ripples.Unit() - 1);
    const int glow = 110 + static_cast<int>(80 * (1 - spread));
    painter.setBrush(QColor(glow, glow, std::min(255, glow + 20)));
    painter.drawRect(QRectF(x, y, w * (0.01 + 0.02 * ripples.Unit()), 1.2));
  }
  painter.end();

  // A little grain, so the few colours the blend leaves the sky dither rather than band.
  samplegen::Noise grain(2);
  for (int y = 0; y < size.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      const int n = grain.Grain(3);
      line[x] =
          qRgb(Clamp(qRed(line[x]) + n), Clamp(qGreen(line[x]) + n), Clamp(qBlue(line[x]) + n));
    }
  }
  return image;
}

QImage NightButtons(QSize size) {
  QImage fill = StoneTexture();
  for (int y = 0; y < fill.height(); ++y) {
    for (int x = 0; x < fill.width(); ++x) {
      fill.setPixel(x, y, Scaled(fill.pixel(x, y), 0.62, 0.64, 0.78));
    }
  }
  return ButtonFaces(size, fill);
}

// A navy banner with a gold border and a swallowtail on a gilded pole, the crest at its top
// and three gold lozenges below.
QImage CrestBanner(QSize size) {
  const int w = size.width();
  const int h = size.height();
  const int tail = h - 52;  // where the swallowtail's notch starts
  const auto cloth = [&](int x, int y) {
    if (x < 10 || x >= w - 10 || y < 12 || y >= h - 6) return false;
    if (y < tail) return true;
    const double notch = (y - tail) * (w / 2.0 - 10) / (h - 6 - tail);
    return std::abs(x - (w - 1) / 2.0) >= notch;
  };
  const auto border = [&](int x, int y) {
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) {
        if (!cloth(x + dx, y + dy)) return true;
      }
    }
    return false;
  };

  QImage banner(size, QImage::Format_RGB32);
  banner.fill(kKey);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!cloth(x, y)) continue;
      if (border(x, y)) {
        banner.setPixel(x, y, qRgb(224, 178, 40));
        continue;
      }
      // Folds: five shades across the cloth.
      const int fold =
          static_cast<int>(std::lround(2 + 2 * std::sin(x * 2 * std::numbers::pi / 28)));
      banner.setPixel(x, y, qRgb(14 + 3 * fold, 24 + 5 * fold, 70 + 10 * fold));
    }
  }
  for (int y = 4; y < 12; ++y) {
    for (int x = 2; x < w - 2; ++x) {
      banner.setPixel(x, y, y < 6 ? qRgb(240, 200, 90) : qRgb(150, 104, 34));
    }
  }

  const QImage crest = samplegen::DrawCrest();
  const int crestWidth = w - 28;
  const int crestHeight = crest.height() * crestWidth / crest.width();
  const int left = (w - crestWidth) / 2;
  for (int y = 0; y < crestHeight; ++y) {
    for (int x = 0; x < crestWidth; ++x) {
      const QRgb colour =
          crest.pixel(x * crest.width() / crestWidth, y * crest.height() / crestHeight);
      if ((colour | 0xFF000000) != kKey) banner.setPixel(left + x, 30 + y, colour);
    }
  }
  for (int k = 0; k < 3; ++k) {
    const int cy = 30 + crestHeight + 40 + 48 * k;
    for (int dy = -8; dy <= 8; ++dy) {
      for (int dx = -8; dx <= 8; ++dx) {
        if (std::abs(dx) + std::abs(dy) <= 8)
          banner.setPixel(w / 2 + dx, cy + dy, qRgb(224, 178, 40));
      }
    }
  }
  return Indexed(banner);
}

// --- Making a style ---------------------------------------------------------------------------

// A picture loaded into a slot at its canvas size; a keyed one has its key colour made
// transparent afterwards, as the transparent colour dialog would.
struct Layer {
  int slot;
  QImage (*draw)(QSize canvas);
  bool keyed;
};

struct Recipe {
  const char* fileName;
  const char* edition;
  const char* resolution;
  std::vector<Layer> layers;
  // The button text colours in the order of TextColoursOf's swatches.
  std::array<PackedColour, kTextColourCount> text;
};

const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes = {
      {"ORN800 Sunset.ysl",
       "ORN",
       "Low",
       {{kBackgroundSlot, SunsetBackground, false}, {kButtonsSlot, SunsetButtons, false}},
       {PackColour(36, 12, 28), PackColour(120, 44, 30), PackColour(244, 164, 72),
        PackColour(255, 232, 168)}},
      {"ORN1024 Stone Hall.ysl",
       "ORN",
       "High",
       {{kBackgroundSlot, StoneHall, false},
        {kButtonsSlot, StoneButtons, false},
        {kLeftDecorationSlot, StoneColumn, true},
        {kRightDecorationSlot, StoneColumn, true}},
       {PackColour(18, 16, 14), PackColour(72, 66, 58), PackColour(198, 186, 162),
        PackColour(248, 242, 226)}},
      {"ZAR Crest Night.ysl",
       "ZAR",
       "",
       {{kBackgroundSlot, NightValley, false},
        {kButtonsSlot, NightButtons, false},
        {kLeftDecorationSlot, CrestBanner, true},
        {kRightDecorationSlot, CrestBanner, true}},
       {PackColour(6, 8, 24), PackColour(60, 44, 12), PackColour(224, 178, 40),
        PackColour(255, 238, 170)}},
  };
  return recipes;
}

SampleStyle Describe(const Recipe& recipe) {
  SampleStyle style{QString::fromLatin1(recipe.fileName),
                    QString::fromLatin1(recipe.edition),
                    QString::fromLatin1(recipe.resolution),
                    {}};
  for (const Layer& layer : recipe.layers) style.slots.push_back(layer.slot);
  return style;
}

// The window stand-in: the folder dialog clicked through as a user would, and every message
// box answered OK and printed. A style made past any message would not be the one intended,
// so each step checks there was none.
class ToolUi final : public UserInterface {
 public:
  ToolUi(AppState& app, QString styleName) : m_app(app), m_styleName(std::move(styleName)) {}

  void ShowGameFolderDialog() override { AnswerFolderChoice(m_app, folder, resolution); }
  MessageResult ShowMessage(const QString& text, MessageStyle) override {
    std::fprintf(stderr, "qor-make-sample-styles: %s: %s\n", qPrintable(m_styleName),
                 qPrintable(text));
    messages << text;
    return MessageResult::Ok;
  }
  void ShowBusy(const QString&) override {}
  void HideBusy() override {}

  QString folder;
  QString resolution;
  QStringList messages;

 private:
  AppState& m_app;
  QString m_styleName;
};

// A headless editor with the style's game open in it.
class Workshop {
 public:
  Workshop(const SampleStyle& style, const QString& work)
      : m_style(style), m_work(work), m_ui(m_app, style.fileName) {
    m_app.SetUserInterface(&m_ui);
    m_app.ProgramFolder = QDir(work).filePath(QStringLiteral("program"));
    QDir().mkpath(m_app.ProgramFolder);
    SetDefaultLanguage(m_app);
    InitWindowState(m_app);

    samplegen::SampleOptions options;
    options.edition = style.edition;
    m_ui.folder = QDir(work).filePath(QStringLiteral("game")) + QLatin1Char('/');
    m_ui.resolution = style.resolution;
    samplegen::WriteSampleGame(m_ui.folder, options);
    OpenGame(m_app);
    Check("opening the game");
    if (!m_app.Game.GameOpen) Fail("opening the game", "it did not open");
    // The name tells the user which games take the style; it must be this game's kind.
    if (!style.fileName.startsWith(EditionNamePrefix(m_app.Game))) {
      Fail("opening the game", "the game is a " + EditionNamePrefix(m_app.Game).toStdString() +
                                   "game, not what the name says");
    }
  }
  Workshop(const Workshop&) = delete;
  Workshop& operator=(const Workshop&) = delete;

  void Load(const Layer& layer) {
    const std::string step = "loading the picture of slot " + std::to_string(layer.slot);
    SwitchMode(m_app, static_cast<EditorMode>(layer.slot));
    const PictureSlot& slot = m_app.Slot(layer.slot);
    const QSize canvas(PixelsX(slot.CanvasWidth), PixelsY(slot.CanvasHeight));
    const QImage picture = layer.draw(canvas);
    if (picture.size() != canvas) Fail(step, "the drawing is not the canvas size");
    const QString path = QDir(m_work).filePath(QStringLiteral("slot%1.png").arg(layer.slot));
    if (!picture.save(path, "PNG")) Fail(step, "the drawing cannot be written");
    const bool taken = LoadDIB(m_app, path);
    Check(step);
    if (!taken) Fail(step, "the picture was refused");
    if (layer.keyed) MakeKeyTransparent(step);
  }

  void SetTextColours(const std::array<PackedColour, kTextColourCount>& colours) {
    const TextColourEntries& entries = TextColoursOf(m_app.Game.Edition);
    for (std::size_t k = 0; k < entries.size(); ++k) {
      m_app.BasePalette()[entries[k].Entry].SetColour(colours[k]);
    }
    m_app.Game.PictureChanged[kPreviewSlot] = m_app.Game.PictureChanged[kScratchSlot] = true;
    InvalidateBlend(m_app);
  }

  void Export(const QString& path) {
    const bool blended = RunBlend(m_app, true);
    Check("blending");
    if (!blended) Fail("blending", "the blend failed");
    for (const int n : m_style.slots) {
      if (!SlotGoesIntoStyle(m_app, n)) {
        Fail("exporting", "slot " + std::to_string(n) + " would not go into the style");
      }
    }
    ExportStyle(m_app, path);
    Check("exporting");
    if (!QFileInfo(path).isFile()) Fail("exporting", "no file was written");
  }

 private:
  // The key colour's entry is the one at the top-left corner.
  void MakeKeyTransparent(const std::string& step) {
    const int entry = m_app.Buffer(m_app.Game.CurrentSlot).At(0, 0);
    if (!ToggleTransparentMark(m_app, entry)) Fail(step, "the key colour cannot be marked");
    ConfirmTransparentMarks(m_app);
    Check(step);
  }

  void Check(const std::string& step) {
    if (!m_ui.messages.isEmpty())
      Fail(step, m_ui.messages.join(QStringLiteral(" / ")).toStdString());
  }

  [[noreturn]] void Fail(const std::string& step, const std::string& what) const {
    throw std::runtime_error(m_style.fileName.toStdString() + ": " + step + ": " + what);
  }

  SampleStyle m_style;
  QString m_work;
  AppState m_app;
  ToolUi m_ui;
};

}  // namespace

std::vector<SampleStyle> SampleStyles() {
  std::vector<SampleStyle> styles;
  for (const Recipe& recipe : Recipes()) styles.push_back(Describe(recipe));
  return styles;
}

void WriteSampleStyles(const QString& folder) {
  if (!QDir().mkpath(folder)) {
    throw std::runtime_error("cannot create the folder " + folder.toStdString());
  }
  const QTemporaryDir temporary;
  if (!temporary.isValid()) throw std::runtime_error("cannot create a temporary folder");
  int made = 0;
  for (const Recipe& recipe : Recipes()) {
    const SampleStyle style = Describe(recipe);
    Workshop workshop(style, temporary.filePath(QString::number(++made)));
    for (const Layer& layer : recipe.layers) workshop.Load(layer);
    workshop.SetTextColours(recipe.text);
    workshop.Export(QDir(folder).filePath(style.fileName));
  }
}

}  // namespace qor::samplestyles
