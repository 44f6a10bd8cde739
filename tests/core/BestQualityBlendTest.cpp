// The best-quality blend on generated games: how close a loaded photo comes through it, against
// pngquant at the same colour count and against the written blend; which entries it must leave
// alone; and a style made with it looking the same in another game of the kind.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "GameFixture.h"
#include "app/EditCommands.h"
#include "app/PictureCommands.h"
#include "app/StyleCommands.h"
#include "buttons/MenuPreview.h"
#include "engine/Blend.h"
#include "platform/Twips.h"
#include "samplegen/SampleGame.h"
#include "samplegen/SamplePictures.h"
#include "support/PictureFiles.h"

namespace qor::test {
namespace {

template <typename Colour>
double Psnr(const QImage& source, Colour&& colour) {
  double squared = 0;
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      const QRgb a = colour(x, y);
      const QRgb b = source.pixel(x, y);
      for (const int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) {
        squared += d * d;
      }
    }
  }
  const double mean = squared / (3.0 * source.width() * source.height());
  return 10 * std::log10(255.0 * 255.0 / std::max(mean, 1e-9));
}

double Psnr(const QImage& source, const Dib& dib) {
  return Psnr(source, [&](int x, int y) { return ColourAt(dib, x, y); });
}

int EntriesUsed(const Dib& dib) {
  const EntryUse& use = dib.CountEntries();
  return static_cast<int>(std::count_if(use.begin(), use.end(), [](auto n) { return n > 0; }));
}

// pngquant's reduction of the picture file to the given number of colours, at its best speed
// as the import benchmark runs it, or a null image when it cannot run.
QImage Pngquant(const QString& png, int colours, const QString& out) {
  QProcess process;
  process.start(QStringLiteral("pngquant"),
                {QStringLiteral("--speed"), QStringLiteral("1"), QStringLiteral("--force"),
                 QStringLiteral("--output"), out, QString::number(std::clamp(colours, 2, 256)),
                 png});
  if (!process.waitForFinished(120000) || process.exitCode() != 0) return {};
  return QImage(out).convertToFormat(QImage::Format_RGB32);
}

class BestQualityBlendTest : public GameFixture {
 protected:
  // A photo the size of the Background's canvas, loaded into it; the photo is returned.
  QImage LoadPhoto(const QString& name) {
    const PictureSlot& canvas = app.Slot(kBackgroundSlot);
    const QImage photo = samplegen::DrawLandscape(PixelsX(canvas.CanvasWidth),
                                                  PixelsY(canvas.CanvasHeight))
                             .convertToFormat(QImage::Format_RGB32);
    photoFile = games.File(name);
    EXPECT_TRUE(photo.save(photoFile, "PNG"));
    SwitchMode(app, EditorMode::Background);
    EXPECT_TRUE(LoadDIB(app, photoFile));
    return photo;
  }

  void ChooseBlend(bool bestQuality, bool dither) {
    WriteSetting(app, kBestQualityBlendKey, bestQuality ? QStringLiteral("True") : QString());
    WriteSetting(app, kDitherBlendKey, dither ? QStringLiteral("True") : QStringLiteral("False"));
    InvalidateBlend(app);
    ASSERT_TRUE(RunBlend(app, true));
  }

  const Dib& Working(int slot) { return app.Buffer(slot + kWorkingOffset); }

  QString photoFile;
};

// A game, how many of its palette's colour ramps its other pictures draw with (0: all, which
// leaves the menu 6 to 10 free entries), and what the best-quality blend must reach there.
struct PhotoCase {
  const char* name;
  const char* edition;
  const char* resolution;
  int otherPictureRamps;
  // At least this far above the written blend, in dB.
  double gain;
  // At most 1 dB below pngquant at the same colour count: only where the game leaves room.
  bool nearPngquant;
};

class BestQualityPhotoTest : public BestQualityBlendTest,
                             public ::testing::WithParamInterface<PhotoCase> {};

TEST_P(BestQualityPhotoTest, ComesCloseToPngquantAndFarAboveTheWrittenBlend) {
  const PhotoCase& row = GetParam();
  samplegen::SampleOptions options;
  options.edition = QString::fromLatin1(row.edition);
  options.otherPictureRamps = row.otherPictureRamps;
  const QString folder = games.File(QStringLiteral("Game/"));
  samplegen::WriteSampleGame(folder, options);
  Open(folder, QString::fromLatin1(row.resolution));
  ASSERT_TRUE(app.Game.GameOpen);
  const QImage photo = LoadPhoto(QStringLiteral("photo.png"));

  ChooseBlend(false, false);
  ASSERT_EQ(Working(kBackgroundSlot).Width(), photo.width());
  ASSERT_EQ(Working(kBackgroundSlot).Height(), photo.height());
  const double written = Psnr(photo, Working(kBackgroundSlot));

  ChooseBlend(true, false);
  const double best = Psnr(photo, Working(kBackgroundSlot));
  const int colours = EntriesUsed(Working(kBackgroundSlot));
  const QImage reduced = Pngquant(photoFile, colours, games.File(QStringLiteral("pq.png")));
  ASSERT_FALSE(reduced.isNull()) << "pngquant did not run";
  const double pngquant = Psnr(photo, [&](int x, int y) { return reduced.pixel(x, y); });

  ChooseBlend(true, true);
  const double dithered = Psnr(photo, Working(kBackgroundSlot));
  std::printf("%s: %d colours; written %.2f dB, best %.2f dB, dithered %.2f dB, pngquant %.2f dB\n",
              row.name, colours, written, best, dithered, pngquant);
  EXPECT_GE(best, written + row.gain);
  if (row.nearPngquant) {
    EXPECT_GE(best, pngquant - 1.0);
  }
  // Dithering trades some of the distance for smoother gradients, but stays well above the
  // written blend.
  EXPECT_GE(dithered, written + row.gain - 2.0);
}

INSTANTIATE_TEST_SUITE_P(
    Games, BestQualityPhotoTest,
    ::testing::Values(PhotoCase{"ZAR", "ZAR", "", 0, 3.0, false},
                      PhotoCase{"ORN800", "ORN", "Low", 0, 3.0, false},
                      PhotoCase{"ZAR_roomier", "ZAR", "", 3, 5.0, false},
                      PhotoCase{"ORN800_roomy", "ORN", "Low", 3, 5.0, true},
                      PhotoCase{"ORN1024_roomy", "ORN", "High", 3, 5.0, true}),
    [](const ::testing::TestParamInfo<PhotoCase>& param) { return std::string(param.param.name); });

TEST_F(BestQualityBlendTest, ReservedEntriesAndUnchangedPicturesKeepTheirNumbersAndColours) {
  Open(MakeGame(QStringLiteral("ZAR")));
  ASSERT_TRUE(app.Game.GameOpen);
  LoadPhoto(QStringLiteral("photo.png"));
  for (const bool dither : {false, true}) {
    SCOPED_TRACE(dither ? "dithered" : "undithered");
    ChooseBlend(true, dither);
    const SlotPalette& base = app.BasePalette();
    const SlotPalette& finalPalette = app.FinalPalette();
    for (int k = 0; k < kPaletteSize; ++k) {
      if (base[k].State >= EntryShade) {
        EXPECT_EQ(finalPalette[k].Colour, base[k].Colour) << "entry " << k;
      }
    }
    int unchangedSlots = 0;
    for (int s = kButtonsSlot; s <= kLastPictureSlot; ++s) {
      if (app.Game.PictureChanged[static_cast<std::size_t>(s)] || app.Buffer(s).IsEmpty()) {
        continue;
      }
      ++unchangedSlots;
      const Dib& picture = app.Buffer(s);
      const Dib& working = Working(s);
      ASSERT_EQ(working.Width(), picture.Width()) << "slot " << s;
      const SlotPalette& own = app.Palette(s);
      std::set<int> checked;
      for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
          const int entry = picture.At(x, y);
          ASSERT_EQ(working.At(x, y), entry) << "slot " << s << " at " << x << "," << y;
          if (entry == 0 || base[entry].State >= EntryShade || !checked.insert(entry).second) {
            continue;
          }
          EXPECT_EQ(finalPalette[entry].Colour, own[entry].Colour)
              << "slot " << s << " entry " << entry;
        }
      }
    }
    EXPECT_GE(unchangedSlots, 4);
  }
}

TEST_F(BestQualityBlendTest, AStyleMadeWithItLooksTheSameInAnotherGameOfTheKind) {
  const QString first = MakeGame(QStringLiteral("ZAR"), false, false, QStringLiteral("First"));
  const QString second = MakeGame(QStringLiteral("ZAR"), false, false, QStringLiteral("Second"));
  Open(first);
  ASSERT_TRUE(app.Game.GameOpen);
  const QImage photo = LoadPhoto(QStringLiteral("photo.png"));
  ChooseBlend(true, false);
  ASSERT_TRUE(BuildMenuPreview(app));
  auto previewOf = [&] {
    const Dib& preview = app.Buffer(kPreviewSlot);
    QImage image(preview.Width(), preview.Height(), QImage::Format_RGB32);
    for (int y = 0; y < preview.Height(); ++y) {
      for (int x = 0; x < preview.Width(); ++x) image.setPixel(x, y, ColourAt(preview, x, y));
    }
    return image;
  };
  const QImage made = previewOf();
  const double madePsnr = Psnr(photo, Working(kBackgroundSlot));

  // Saved: the game's own files hold the best-quality pictures.
  SaveToGame(app);
  const QString style = games.File(QStringLiteral("photo.ysl"));
  ExportStyle(app, style);
  ASSERT_TRUE(CloseGame(app));
  Open(first);
  ASSERT_TRUE(RunBlend(app, true));
  EXPECT_NEAR(Psnr(photo, Working(kBackgroundSlot)), madePsnr, 0.01);

  ASSERT_TRUE(CloseGame(app));
  Open(second);
  ASSERT_TRUE(app.Game.GameOpen);
  ImportStyle(app, style);
  if (app.Game.BlendNeeded) {
    ASSERT_TRUE(RunBlend(app, true));
  }
  ASSERT_TRUE(BuildMenuPreview(app));
  const QImage imported = previewOf();
  ASSERT_EQ(imported.size(), made.size());
  int largest = 0;
  for (int y = 0; y < made.height(); ++y) {
    for (int x = 0; x < made.width(); ++x) {
      const QRgb a = made.pixel(x, y);
      const QRgb b = imported.pixel(x, y);
      largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b))});
    }
  }
  EXPECT_LE(largest, 2);
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace qor::test
