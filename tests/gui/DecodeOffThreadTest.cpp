// Picture decoding as the window's import runs it, on worker threads beside the GUI thread:
// metafile text is drawn with the application's fonts, and decodes at once give what each
// gives alone though the metafile libraries keep static state of their own.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "decoders/PictureDecoder.h"
#include "samplegen/Metafiles.h"
#include "samplegen/SamplePictures.h"
#include "support/PictureFiles.h"

namespace qor {
namespace {

using test::ColourAt;
using test::Encode;
using test::ExpectSameDib;

constexpr QRgb kBackground = 0xFF0AC81E;
constexpr QRgb kFill = 0xFFC81E28;

QByteArray WmfWithText() {
  samplegen::WmfShape shape;
  shape.extras = true;
  return samplegen::BuildWmf(kFill, shape);
}

// libwmf measures text before it writes it and gives up on a drawing without a font to
// measure with. With the fonts found for its PostScript names, the text "Qor!" at (4, 10) is
// drawn dark on the red ellipse, on a worker thread as on this one.
TEST(DecodeOffThreadTest, MetafileTextIsDrawn) {
  const QByteArray wmf = WmfWithText();
  const Dib here = DecodePictureData(wmf, kBackground);
  Dib worker;
  bool failed = false;
  std::thread([&] {
    try {
      worker = DecodePictureData(wmf, kBackground);
    } catch (...) {
      failed = true;
    }
  }).join();
  ASSERT_FALSE(failed);
  ExpectSameDib(worker, here);
  ASSERT_EQ(here.Width(), 64);
  ASSERT_EQ(here.Height(), 48);
  int inText = 0;
  int elsewhere = 0;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      const QRgb c = ColourAt(here, x, y);
      if (qRed(c) >= 100 || qGreen(c) >= 100 || qBlue(c) >= 100) continue;
      ++(x >= 2 && x < 32 && y >= 8 && y < 28 ? inText : elsewhere);
    }
  }
  EXPECT_GE(inText, 20);
  EXPECT_EQ(elsewhere, 0);
}

// Decodes on several threads at once, the metafiles' text and bitmaps among them, each give
// what one alone gives.
TEST(DecodeOffThreadTest, DecodesAtOnceGiveWhatEachGivesAlone) {
  samplegen::WmfShape drawing;
  drawing.extras = true;
  drawing.bitmaps = 2;
  const std::vector<QByteArray> files = {
      samplegen::BuildWmf(kFill, drawing),
      samplegen::BuildEmf(kFill, 63, true),
      Encode(samplegen::DrawLandscape(96, 72), "jpeg"),
      test::MakeGif(samplegen::DrawCrest(), 5),
  };
  std::vector<Dib> alone;
  for (const QByteArray& file : files) alone.push_back(DecodePictureData(file, kBackground));

  constexpr int kThreads = 4;
  constexpr int kRounds = 3;
  std::vector<std::vector<Dib>> together(kThreads);
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      try {
        for (int round = 0; round < kRounds; ++round) {
          // Each thread starts at another file, so different kinds overlap.
          for (std::size_t i = 0; i < files.size(); ++i) {
            const std::size_t file = (i + static_cast<std::size_t>(t)) % files.size();
            together[static_cast<std::size_t>(t)].push_back(
                DecodePictureData(files[file], kBackground));
          }
        }
      } catch (...) {
        ++failures;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  ASSERT_EQ(failures.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    const auto& decoded = together[static_cast<std::size_t>(t)];
    ASSERT_EQ(decoded.size(), files.size() * kRounds);
    for (std::size_t n = 0; n < decoded.size(); ++n) {
      SCOPED_TRACE(testing::Message() << "thread " << t << ", decode " << n);
      ExpectSameDib(decoded[n], alone[(n + static_cast<std::size_t>(t)) % files.size()]);
    }
  }
}

}  // namespace
}  // namespace qor
