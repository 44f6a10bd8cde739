/*
 * Checks the pixel operations on 8-bit palette pictures: copying, filling, translating,
 * stretching, keyed copying and conversion to QImage, along with the count of pixels per palette
 * entry that a picture keeps. Most tests build a picture whose entries give away their position,
 * run one operation and compare rows, images or counts with values worked out by hand or by a
 * simple loop. Combined or faster routes are held against plain ones: FillAndCopy against
 * FillPixels followed by BlitCopy, a kept count against PlainCount, and the wide loops against the
 * same expected values as the plain loops.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <utility>

#include "platform/DibBlit.h"

namespace qor {
namespace {

// Each entry encodes its place as 10 * y + x, so 12 is column 2 of row 1. Entries stay distinct
// only while the width is at most 10 and the largest value fits a byte.
Dib Numbered(int w, int h) {
  Dib dib(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dib.At(x, y) = static_cast<std::uint8_t>(10 * y + x);
  return dib;
}

// Takes Width() bytes from the row's start, which leaves the padding out, and widens them to int
// so that a failed comparison prints numbers.
std::vector<int> Row(const Dib& dib, int y) {
  return {dib.PictureRow(y), dib.PictureRow(y) + dib.Width()};
}

TEST(BlitCopy, CopiesAndClipsToBothPictures) {
  const Dib src = Numbered(4, 3);
  Dib dst(4, 3);
  ASSERT_TRUE(BlitCopy(dst, 2, 1, src, 0, 0, 4, 3));
  EXPECT_EQ(Row(dst, 0), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(Row(dst, 1), (std::vector<int>{0, 0, 0, 1}));
  EXPECT_EQ(Row(dst, 2), (std::vector<int>{0, 0, 10, 11}));

  Dib negative(4, 3);
  // Column 0 of the source falls at -1 and is dropped, so the row starts with 11 and its last
  // pixel stays 0. Starting at source row 1, only two of the five rows asked for exist.
  ASSERT_TRUE(BlitCopy(negative, -1, 0, src, 0, 1, 4, 5));
  EXPECT_EQ(Row(negative, 0), (std::vector<int>{11, 12, 13, 0}));
  EXPECT_EQ(Row(negative, 1), (std::vector<int>{21, 22, 23, 0}));
}

TEST(BlitCopy, FailsOnAnEmptyPicture) {
  Dib dst(2, 2);
  EXPECT_FALSE(BlitCopy(dst, 0, 0, Dib(), 0, 0, 2, 2));
}

// The count of the pixels as they are, without the kept one.
EntryUse PlainCount(const Dib& dib) {
  EntryUse use{};
  for (int y = 0; y < dib.Height(); ++y)
    for (int x = 0; x < dib.Width(); ++x) ++use[dib.At(x, y)];
  return use;
}

// The steps cover the ways a kept count can go stale: writes through pointers and references,
// copies that hide some pixels, and translations that move counts between entries.
TEST(EntryCount, KeptCountAlwaysMatchesThePixels) {
  // Each step changes a picture that was counted before it; the count asked for afterwards
  // must be the pixels' own, whether kept, carried over or counted again.
  const Dib whole = Numbered(3, 2);
  const Dib bigger = Numbered(6, 5);
  // Reversing the entries is one to one, so counts move without merging: the pixels of entry 12
  // end up in entry 243.
  std::array<std::uint8_t, 256> swap{};
  for (int k = 0; k < 256; ++k)
    swap[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(255 - k);
  // The pictures use entries below 50 only.
  std::array<std::uint8_t, 256> unusedSwap{};
  for (std::size_t k = 0; k < unusedSwap.size(); ++k) unusedSwap[k] = static_cast<std::uint8_t>(k);
  // The table is the identity apart from 200 and 201, which no picture here uses, so both pixels
  // and counts must come out unchanged.
  std::swap(unusedSwap[200], unusedSwap[201]);
  const struct {
    const char* name;
    std::function<void(Dib&)> step;
  } steps[] = {
      {"fill", [](Dib& d) { FillPixels(d, 7); }},
      {"write through a row", [](Dib& d) { d.PictureRow(1)[2] = 99; }},
      {"write through At", [](Dib& d) { d.At(0, 0) = 42; }},
      {"whole picture onto a filled one",
       [&](Dib& d) {
         // After the fill all 30 pixels are entry 7. Copying the 3 x 2 picture leaves 24 of them
         // and adds one each of 0, 1, 2, 10, 11 and 12.
         FillPixels(d, 7);
         BlitCopy(d, 1, 2, whole, 0, 0, 3, 2);
       }},
      {"whole picture onto an unfilled one", [&](Dib& d) { BlitCopy(d, 1, 2, whole, 0, 0, 3, 2); }},
      {"part of a picture onto a filled one",
       [&](Dib& d) {
         FillPixels(d, 7);
         BlitCopy(d, 0, 0, whole, 1, 0, 2, 2);
       }},
      {"clipped picture onto a filled one",
       [&](Dib& d) {
         // Only 3 columns and 2 rows of the source land inside, so adding the source's full count
         // would give 30 pixels too many for the 6 hidden.
         FillPixels(d, 7);
         BlitCopy(d, 3, 3, bigger, 0, 0, 6, 5);
       }},
      {"a picture exactly covering a filled one",
       [&](Dib& d) {
         // No filled pixel survives, and the source has no 7 itself, so the count of entry 7 must
         // drop from 30 to 0.
         FillPixels(d, 7);
         BlitCopy(d, 0, 0, bigger, 0, 0, 6, 5);
       }},
      {"translate a counted picture", [&](Dib& d) { TranslatePixels(d, swap); }},
      {"translate after a write",
       [&](Dib& d) {
         // The write turns an 11 into a second 3 after the count was taken. Translated, entry 252
         // must have two pixels and entry 244 none; carrying the old count over would give one
         // each.
         d.At(1, 1) = 3;
         TranslatePixels(d, swap);
       }},
      {"translate by a table that moves no pixel in use",
       [&](Dib& d) { TranslatePixels(d, unusedSwap); }},
      {"fill and copy an uncounted whole picture",
       [](Dib& d) {
         // Built inside the step, so the source arrives with no count of its own.
         const Dib fresh = Numbered(3, 2);
         FillAndCopy(d, 7, 1, 2, fresh, 0, 0, 3, 2);
       }},
      {"fill and copy a counted whole picture",
       [&](Dib& d) {
         whole.CountEntries();
         FillAndCopy(d, 7, 3, 0, whole, 0, 0, 3, 2);
       }},
      {"fill and copy a clipped picture",
       [&](Dib& d) { FillAndCopy(d, 7, 3, 3, bigger, 0, 0, 6, 5); }},
      {"a picture counted while copied onto this one",
       [](Dib& d) {
         const Dib fresh = Numbered(3, 2);
         // This writes straight into the memory of the picture under test, whose earlier count
         // must not outlive it. Three pixels from column 2 stay within the six-pixel rows.
         fresh.CountEntriesCopying(d.MemoryRow(1) + 2, d.Stride());
       }},
      {"stretch", [&](Dib& d) { BlitStretch(d, 0, 0, 5, 4, whole, 0, 0, 3, 2); }},
      {"keyed copy", [&](Dib& d) { BlitKeyed(d, 0, 0, whole, 0, 0, 3, 2, 0); }},
  };
  for (const auto& [name, step] : steps) {
    Dib dib = Numbered(6, 5);
    // Counting before the step gives the picture a kept count, without which a step that forgets
    // to update it would go unnoticed.
    dib.CountEntries();
    step(dib);
    EXPECT_EQ(dib.CountEntries(), PlainCount(dib)) << name;
    // A copy carries the count with the pixels.
    const Dib copy = dib;
    EXPECT_EQ(copy.CountEntries(), PlainCount(dib)) << name;
  }
}

TEST(EntryCount, LeavesRowPaddingOut) {
  // Rows of three pixels are padded, so index 3 lies just past the first row in memory, which is
  // the bottom row of the picture.
  Dib dib(3, 2);
  dib.Bits()[3] = 5;  // the padding byte of the bottom row
  EXPECT_EQ(dib.CountEntries()[0], 6);
  EXPECT_EQ(dib.CountEntries()[5], 0);
}

TEST(EntryCount, BothCountLoopsCountEveryPixelAndCopyTheRowsAlone) {
  // The fixed seed makes a failure repeatable. The noise pattern draws a new value at each call,
  // so the expected count is built from the very value stored.
  std::mt19937 random(11);
  // Single pixels, runs of eight as words hold them, runs across 64-pixel blocks, one entry.
  const struct {
    const char* name;
    std::function<std::uint8_t(int x, int y)> pixel;
  } patterns[] = {
      {"noise", [&](int, int) { return static_cast<std::uint8_t>(random()); }},
      {"eights", [](int x, int y) { return static_cast<std::uint8_t>(x / 8 + y); }},
      {"long runs", [](int x, int y) { return static_cast<std::uint8_t>((x + 3 * y) / 150 % 3); }},
      {"one entry", [](int, int) { return std::uint8_t{9}; }},
  };
  std::vector<detail::CountLoop> loops = {detail::CountPixelsPlain};
  // The wide loop is run only where it is reported available; elsewhere the plain loop is tested
  // alone.
  if (detail::WideCountAvailable()) loops.push_back(detail::CountPixelsWide);
  constexpr int kHeight = 5;
  for (const auto& pattern : patterns) {
    // The widths sit just below, at and just above multiples of 64, so both full blocks and
    // leftover pixels are met. At 1025 the single-entry pattern puts 5125 pixels in one entry, far
    // more than a byte could count.
    for (const int width : {1, 3, 63, 64, 65, 127, 128, 129, 1025}) {
      // Padding that would be counted or copied if a loop overran its rows.
      const int stride = width + 7;
      std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * kHeight, 250);
      EntryUse expected{};
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < width; ++x) {
          const std::uint8_t p = pattern.pixel(x, y);
          pixels[static_cast<std::size_t>(y * stride + x)] = p;
          ++expected[p];
        }
      }
      for (std::size_t l = 0; l < loops.size(); ++l) {
        SCOPED_TRACE(testing::Message() << pattern.name << ", width " << width << ", loop " << l);
        EntryUse use;
        // Starting from -1 shows that the loop sets the whole table, zeros for unused entries
        // included, and does not add to what it finds.
        use.fill(-1);
        loops[l](pixels.data(), width, kHeight, stride, use, nullptr, 0);
        EXPECT_EQ(use, expected);

        // A stride different from the source's exposes a loop that steps both pictures by the same
        // amount. The 77s beyond the width must survive.
        const int copyStride = width + 3;
        std::vector<std::uint8_t> copy(static_cast<std::size_t>(copyStride) * kHeight, 77);
        use.fill(-1);
        loops[l](pixels.data(), width, kHeight, stride, use, copy.data(), copyStride);
        EXPECT_EQ(use, expected);
        for (int y = 0; y < kHeight; ++y) {
          for (int x = 0; x < copyStride; ++x) {
            const std::uint8_t wanted =
                x < width ? pixels[static_cast<std::size_t>(y * stride + x)] : std::uint8_t{77};
            ASSERT_EQ(copy[static_cast<std::size_t>(y * copyStride + x)], wanted)
                << "x " << x << ", y " << y;
          }
        }
      }
    }
  }
}

TEST(FillAndCopy, LeavesWhatFillingAndThenCopyingLeave) {
  const Dib source = Numbered(9, 7);
  // Inside, at the edges, clipped on each side, partly taken, larger than the canvas, or
  // missing it altogether.
  const struct {
    // The source is 9 x 7 and the canvas 13 x 10. At 5, 6 the copy loses one column and three
    // rows, leaving 8 x 4; at 20, 0 nothing lands.
    int dx, dy, sx, sy, width, height;
  } placements[] = {
      {0, 0, 0, 0, 9, 7},   {2, 1, 0, 0, 9, 7},  {5, 6, 0, 0, 9, 7},
      {-3, -2, 0, 0, 9, 7}, {1, 1, 2, 3, 4, 3},  {0, 0, -2, -1, 9, 7},
      {3, 2, 0, 0, 40, 40}, {20, 0, 0, 0, 9, 7}, {0, 0, 0, 0, 0, 7},
  };
  for (const auto& at : placements) {
    for (const bool counted : {false, true}) {
      SCOPED_TRACE(testing::Message() << "at " << at.dx << ", " << at.dy << " from " << at.sx
                                      << ", " << at.sy << ", source counted " << counted);
      Dib expectedSource = source;
      // The shared source is never counted itself, so each round's copy starts uncounted unless
      // the line below counts it.
      Dib actualSource = source;
      if (counted) actualSource.CountEntries();
      Dib expected(13, 10);
      Dib actual(13, 10);
      FillPixels(expected, 3);
      const bool expectedResult =
          BlitCopy(expected, at.dx, at.dy, expectedSource, at.sx, at.sy, at.width, at.height);
      EXPECT_EQ(
          FillAndCopy(actual, 3, at.dx, at.dy, actualSource, at.sx, at.sy, at.width, at.height),
          expectedResult);
      // Reading through a const reference uses the const Bits(), so the comparison takes no write
      // access before the kept count is checked.
      const Dib& shown = actual;
      EXPECT_TRUE(std::equal(shown.Bits(), shown.Bits() + shown.ImageSize(),
                             std::as_const(expected).Bits()));
      EXPECT_EQ(actual.CountEntries(), PlainCount(actual));
      EXPECT_EQ(actualSource.CountEntries(), PlainCount(source));
    }
  }
  Dib empty;
  Dib canvas(4, 4);
  // The copy fails for want of a source, yet the fill still happens: all 4 x 4 pixels become entry
  // 5.
  EXPECT_FALSE(FillAndCopy(canvas, 5, 0, 0, empty, 0, 0, 4, 4));
  EXPECT_EQ(canvas.CountEntries()[5], 16);
}

TEST(TranslatePixels, BothRowLoopsLookUpEveryPixelAndLeaveThePaddingAlone) {
  std::mt19937 random(7);
  std::array<std::uint8_t, 256> table{};
  for (auto& t : table) t = static_cast<std::uint8_t>(random());
  std::vector<void (*)(std::uint8_t*, int, const std::uint8_t*)> loops = {
      detail::TranslateRowPlain};
  if (detail::WideTranslateAvailable()) loops.push_back(detail::TranslateRowWide);
  for (const int width : {1, 3, 63, 64, 65, 127, 128, 129, 1025}) {
    for (std::size_t l = 0; l < loops.size(); ++l) {
      // The 64 extra bytes stand for padding and hold random values too; a loop that rounds the
      // width up to a whole block would change them.
      std::vector<std::uint8_t> row(static_cast<std::size_t>(width) + 64);
      for (auto& p : row) p = static_cast<std::uint8_t>(random());
      const std::vector<std::uint8_t> before = row;
      loops[l](row.data(), width, table.data());
      for (std::size_t x = 0; x < row.size(); ++x) {
        const std::uint8_t expected =
            x < static_cast<std::size_t>(width) ? table[before[x]] : before[x];
        ASSERT_EQ(row[x], expected) << "loop " << l << ", width " << width << ", x " << x;
      }
    }
  }
}

TEST(BlitStretch, RepeatsAndDropsWholePixels) {
  const Dib src = Numbered(2, 2);
  Dib doubled(4, 4);
  ASSERT_TRUE(BlitStretch(doubled, 0, 0, 4, 4, src, 0, 0, 2, 2));
  EXPECT_EQ(Row(doubled, 0), (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(Row(doubled, 3), (std::vector<int>{10, 10, 11, 11}));

  const Dib wide = Numbered(6, 1);
  Dib halved(3, 1);
  ASSERT_TRUE(BlitStretch(halved, 0, 0, 3, 1, wide, 0, 0, 6, 1));
  // Shrinking by two keeps the second pixel of each pair, not the first and not a blend.
  EXPECT_EQ(Row(halved, 0), (std::vector<int>{1, 3, 5}));
}

TEST(StretchToScreen, DrawsAnyPartExactlyAsTheWholeStretchShowsIt) {
  Dib picture(37, 23);
  for (int i = 0; i < 256; ++i) {
    // Each entry gets its own colour, so a wrongly sampled pixel shows in the image unless it
    // holds the same entry.
    picture.Colours()[static_cast<std::size_t>(i)] =
        RgbQuad{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7, 0};
  }
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x)
      picture.At(x, y) = static_cast<std::uint8_t>(x * 7 + y);
  }
  // Magnified, shrunk and odd factors, each drawn as a whole and in an awkward part.
  const struct {
    QRect source;
    QSize stretched;
  } cases[] = {{{3, 2, 20, 15}, {40, 30}}, {{0, 0, 37, 23}, {28, 17}}, {{5, 4, 16, 16}, {27, 43}}};
  for (const auto& c : cases) {
    Dib whole(c.stretched.width(), c.stretched.height());
    whole.Colours() = picture.Colours();
    ASSERT_TRUE(BlitStretch(whole, 0, 0, c.stretched.width(), c.stretched.height(), picture,
                            c.source.x(), c.source.y(), c.source.width(), c.source.height()));
    const QImage expected = ToQImage(whole).convertToFormat(QImage::Format_RGB32);
    QImage drawn;
    StretchToScreen(picture, c.source, c.stretched, QRect(QPoint(0, 0), c.stretched), drawn);
    EXPECT_EQ(drawn, expected);
    // The part ends at 14, 14, inside even the smallest stretched size of 28 x 17. The image
    // reused from the full drawing must shrink to it.
    const QRect part(3, 5, 11, 9);
    StretchToScreen(picture, c.source, c.stretched, part, drawn);
    EXPECT_EQ(drawn, expected.copy(part));
  }
}

TEST(StretchToScreen, ClipsThePartToTheStretchedPicture) {
  Dib picture(4, 4);
  QImage drawn;
  StretchToScreen(picture, QRect(0, 0, 4, 4), QSize(8, 8), QRect(6, 6, 10, 10), drawn);
  EXPECT_EQ(drawn.size(), QSize(2, 2));
  // This part starts beyond the 8 x 8 result, so the 2 x 2 image left by the call before must not
  // remain.
  StretchToScreen(picture, QRect(0, 0, 4, 4), QSize(8, 8), QRect(9, 9, 3, 3), drawn);
  EXPECT_TRUE(drawn.isNull() || drawn.size().isEmpty());
}

TEST(BlitKeyed, LeavesOutPixelsOfTheKeyEntryButNotOthersOfItsColour) {
  Dib src = Numbered(3, 1);
  // Entries 0 and 1 share one colour while the key is entry 0. Matching by colour would also drop
  // the middle pixel, giving 9, 9, 2 instead of 9, 1, 2.
  src.Colours()[1] = RgbQuad{255, 0, 255, 0};
  src.Colours()[0] = RgbQuad{255, 0, 255, 0};
  Dib dst(3, 1);
  dst.At(0, 0) = dst.At(1, 0) = dst.At(2, 0) = 9;
  ASSERT_TRUE(BlitKeyed(dst, 0, 0, src, 0, 0, 3, 1, 0));
  EXPECT_EQ(Row(dst, 0), (std::vector<int>{9, 1, 2}));
}

TEST(ToQImage, ShowsThePictureTopRowFirstInItsColours) {
  Dib dib = Numbered(3, 2);
  // The fields run blue, green, red, so 3, 2, 1 must read back as qRgb(1, 2, 3). Entry 10 is the
  // first pixel of the second row; an upside-down image would show 0 there.
  dib.Colours()[10] = RgbQuad{3, 2, 1, 0};
  const QImage image = ToQImage(dib);
  ASSERT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.pixelIndex(0, 1), 10);
  EXPECT_EQ(image.pixel(0, 1), qRgb(1, 2, 3));
}

}  // namespace
}  // namespace qor
