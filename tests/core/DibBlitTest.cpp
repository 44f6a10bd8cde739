#include <gtest/gtest.h>

#include "platform/DibBlit.h"

namespace qor {
namespace {

Dib Numbered(int w, int h) {
  Dib dib(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dib.At(x, y) = static_cast<std::uint8_t>(10 * y + x);
  return dib;
}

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
  ASSERT_TRUE(BlitCopy(negative, -1, 0, src, 0, 1, 4, 5));
  EXPECT_EQ(Row(negative, 0), (std::vector<int>{11, 12, 13, 0}));
  EXPECT_EQ(Row(negative, 1), (std::vector<int>{21, 22, 23, 0}));
}

TEST(BlitCopy, FailsOnAnEmptyPicture) {
  Dib dst(2, 2);
  EXPECT_FALSE(BlitCopy(dst, 0, 0, Dib(), 0, 0, 2, 2));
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
  EXPECT_EQ(Row(halved, 0), (std::vector<int>{1, 3, 5}));
}

TEST(BlitKeyed, LeavesOutPixelsOfTheKeyColour) {
  Dib src = Numbered(3, 1);
  src.Colours()[1] = RgbQuad{255, 0, 255, 0};
  src.Colours()[0] = RgbQuad{255, 0, 255, 0};
  Dib dst(3, 1);
  dst.At(0, 0) = dst.At(1, 0) = dst.At(2, 0) = 9;
  ASSERT_TRUE(BlitKeyed(dst, 0, 0, src, 0, 0, 3, 1, RgbQuad{255, 0, 255, 0}));
  EXPECT_EQ(Row(dst, 0), (std::vector<int>{9, 9, 2}));
}

TEST(ToQImage, ShowsThePictureTopRowFirstInItsColours) {
  Dib dib = Numbered(3, 2);
  dib.Colours()[10] = RgbQuad{3, 2, 1, 0};
  const QImage image = ToQImage(dib);
  ASSERT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.pixelIndex(0, 1), 10);
  EXPECT_EQ(image.pixel(0, 1), qRgb(1, 2, 3));
}

}  // namespace
}  // namespace qor
