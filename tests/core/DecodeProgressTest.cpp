// The decode's progress hook as the window's off-thread import drives it: rising percentages
// from 0 to 100 on the decoding thread, and a Cancel that stops it with its own error.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "decoders/DecodeSupport.h"
#include "decoders/PictureDecoder.h"
#include "platform/QorError.h"
#include "samplegen/SamplePictures.h"
#include "support/PictureFiles.h"

namespace qor {
namespace {

using test::ColourAt;
using test::Encode;
using test::ExpectSameDib;

constexpr QRgb kBackground = 0xFF0AC81E;

// The landscape photo with a band down its left side fully transparent.
QImage PhotoWithClearBand() {
  QImage photo = samplegen::DrawLandscape(160, 120).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < photo.height(); ++y) {
    for (int x = 0; x < 20; ++x) photo.setPixel(x, y, qRgba(0, 0, 0, 0));
  }
  return photo;
}

// 40 x 30 in 16 entries, the entry 5 transparent and shown along the top row.
QImage PalettedWithClearEntry() {
  QImage image(40, 30, QImage::Format_Indexed8);
  QList<QRgb> table;
  for (int k = 0; k < 16; ++k) table.append(qRgb(k * 16, 255 - k * 16, k * 7));
  image.setColorTable(table);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x)
      image.setPixel(x, y, y == 0 ? 5u : static_cast<uint>((x + y) % 16));
  }
  return image;
}

struct ProgressCase {
  const char* name;
  std::function<QByteArray()> make;
  Transparency transparency;
  // Whether its colours go through the quantiser, which reports as it goes.
  bool quantised;
};

class DecodeProgressTest : public ::testing::TestWithParam<ProgressCase> {
 protected:
  QString WriteFile() {
    EXPECT_TRUE(m_dir.isValid());
    const QString path = m_dir.filePath(QStringLiteral("picture"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().make());
    return path;
  }

 private:
  QTemporaryDir m_dir;
};

TEST_P(DecodeProgressTest, ReportsRisingPercentagesFromZeroToAHundredOnItsOwnThread) {
  const ProgressCase& c = GetParam();
  const QString path = WriteFile();
  const std::thread::id decoding = std::this_thread::get_id();
  std::vector<int> seen;
  bool elsewhere = false;
  const DecodeProgress progress{[&](int percent) {
    seen.push_back(percent);
    elsewhere = elsewhere || std::this_thread::get_id() != decoding;
    return true;
  }};
  const DecodedPicture watched = DecodePicture(path, kBackground, c.transparency, &progress);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 0);
  EXPECT_EQ(seen.back(), 100);
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end(), std::greater_equal<int>()), seen.end())
      << "not rising";
  EXPECT_FALSE(elsewhere);
  // Beside the start, the pixels read and the end, the quantiser's search and remapping.
  if (c.quantised) {
    EXPECT_GE(seen.size(), 6u);
  } else {
    EXPECT_LE(seen.size(), 3u);
  }
  // Watching changes nothing of what is decoded.
  const DecodedPicture unwatched = DecodePicture(path, kBackground, c.transparency);
  EXPECT_EQ(watched.transparentEntry, unwatched.transparentEntry);
  ExpectSameDib(watched.picture, unwatched.picture);
}

TEST_P(DecodeProgressTest, StopsWithTheCancelledErrorWhenTheHookSaysSo) {
  const ProgressCase& c = GetParam();
  const QString path = WriteFile();
  // Stopped as decoding starts, and at the first report after the pixels are read: for a
  // quantised picture one from inside the quantiser's search.
  for (const std::size_t stopAt : {std::size_t{0}, std::size_t{c.quantised ? 2u : 1u}}) {
    SCOPED_TRACE(stopAt);
    std::vector<int> seen;
    const DecodeProgress progress{[&](int percent) {
      seen.push_back(percent);
      return seen.size() <= stopAt;
    }};
    try {
      DecodePicture(path, kBackground, c.transparency, &progress);
      ADD_FAILURE() << "decoded to the end";
    } catch (const QorError& error) {
      EXPECT_EQ(error.Number(), kErrCancelled) << error.Description().toStdString();
    }
    // Nothing more is reported once the hook has said stop.
    ASSERT_EQ(seen.size(), stopAt + 1);
    if (c.quantised && stopAt == 2) {
      EXPECT_LT(seen.back(), decoders::kPaletteFoundPercent);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, DecodeProgressTest,
    ::testing::Values(
        ProgressCase{"Photo", [] { return Encode(samplegen::DrawLandscape(320, 240), "jpeg"); },
                     Transparency::Flatten, true},
        ProgressCase{"PhotoWithTransparencyKept",
                     [] { return Encode(PhotoWithClearBand(), "png"); }, Transparency::Keep, true},
        ProgressCase{"Paletted", [] { return Encode(PalettedWithClearEntry(), "bmp"); },
                     Transparency::Flatten, false},
        ProgressCase{"PalettedWithTransparencyKept",
                     [] { return test::MakeGif(PalettedWithClearEntry(), 5); }, Transparency::Keep,
                     false}),
    [](const auto& test) { return std::string(test.param.name); });

// A hook that throws has its own exception come out of the decode, even from inside the
// quantiser, whose C code it must not unwind through.
TEST(DecodeProgressHookTest, ExceptionFromTheHookComesOutOfTheDecode) {
  const QByteArray photo = Encode(samplegen::DrawLandscape(320, 240), "jpeg");
  int reports = 0;
  const DecodeProgress progress{[&](int) -> bool {
    if (++reports == 3) throw std::runtime_error("the window went away");
    return true;
  }};
  EXPECT_THROW(DecodePictureData(photo, kBackground, Transparency::Flatten, &progress),
               std::runtime_error);
  EXPECT_EQ(reports, 3);
}

}  // namespace
}  // namespace qor
