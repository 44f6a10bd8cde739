/*
 * Checks the decoder for packed text images, and the building and freeing of the text template in
 * a Model. Hand-made streams pin down the packing first: a byte of 1 starts a run and is followed
 * by the value and the count less one, while other bytes stand for themselves. The two embedded
 * images are then decoded, whole and damaged. The build tests compare the template's rows with
 * what UnpackTemplate returns, so they rely on the decoder tests. An empty result is how the
 * decoder refuses a stream.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "buttons/TextTemplate.h"
#include "buttons/TextTemplateData.h"

namespace qor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs of (count, value) written out.
Bytes Runs(std::initializer_list<std::pair<std::size_t, std::uint8_t>> runs) {
  Bytes pixels;
  // The count here is the true number of pixels, unlike in a packed stream, where a run stores one
  // less.
  for (const auto& [count, value] : runs) pixels.insert(pixels.end(), count, value);
  return pixels;
}

// One stream with the number of pixels asked for. EmptyForNothing also expects an empty result,
// though there it is the correct answer to a length of 0.
struct DecodeCase {
  const char* name;
  Bytes packed;
  std::size_t length;
  Bytes expected;  // empty: the stream is refused
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// contents of its members.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class UnpackTemplateTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(UnpackTemplateTest, Decodes) {
  const DecodeCase& c = GetParam();
  // A copy of exactly the packed size, so the sanitizer catches any read past its end.
  const auto packed = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(c.packed.size(), 1));
  std::copy(c.packed.begin(), c.packed.end(), packed.get());
  // The length passed is the true packed size. For an empty stream the buffer still has one byte,
  // but the decoder is told of none.
  EXPECT_EQ(UnpackTemplate({packed.get(), c.packed.size()}, c.length), c.expected);
}

// {1, 7, 255} is a run of 255 + 1 = 256 sevens, and {1, 7, 0} a single 7. A literal 1 cannot be
// stored as itself, so even ones need a run. ZarOpening adds up to 14 + 1 + 133 + 1 + 56 = 205
// pixels. The refused streams end too soon, overshoot the length or have bytes left over.
INSTANTIATE_TEST_SUITE_P(
    TextTemplate, UnpackTemplateTest,
    testing::Values(DecodeCase{"LongestRun", {1, 7, 255}, 256, Runs({{256, 7}})},
                    DecodeCase{"ShortestRun", {1, 7, 0}, 1, Bytes{7}},
                    DecodeCase{"LiteralsIncludingZero", {0, 231, 2}, 3, Bytes{0, 231, 2}},
                    DecodeCase{"RunOfOnes", {1, 1, 2}, 3, Bytes{1, 1, 1}},
                    DecodeCase{"ZarOpening",
                               {1, 0, 13, 231, 1, 0, 132, 231, 1, 0, 55},
                               205,
                               Runs({{14, 0}, {1, 231}, {133, 0}, {1, 231}, {56, 0}})},
                    DecodeCase{"EmptyForNothing", {}, 0, {}},
                    DecodeCase{"EndsEarly", {1, 7, 3}, 5, {}},
                    DecodeCase{"EndsAfterRunStart", {5, 1}, 3, {}},
                    DecodeCase{"EndsAfterRunValue", {5, 1, 7}, 3, {}},
                    DecodeCase{"RunPastLength", {1, 7, 255}, 10, {}},
                    DecodeCase{"LiteralPastLength", {3, 4, 5}, 2, {}},
                    DecodeCase{"BytesLeftOver", {1, 7, 1, 9}, 2, {}},
                    DecodeCase{"NothingWanted", {9}, 0, {}}),
    [](const testing::TestParamInfo<DecodeCase>& p) { return p.param.name; });

struct EditionCase {
  const char* edition;
  const PackedTemplate* data;
  int width;
  int height;
  int stride;
  std::set<int> values;
};

// The stride is the width rounded up to a multiple of four, so 203 becomes 204 and 200 stays. An
// edition that is unknown or empty gets the ORN image.
const EditionCase kEditionCases[] = {
    {"ZAR", &kZarTextTemplate, 203, 14, 204, {0, 231, 232, 233, 234}},
    {"ORN", &kOrnTextTemplate, 200, 17, 200, {0, 53, 208, 233, 239}},
    {"Unknown", &kOrnTextTemplate, 200, 17, 200, {0, 53, 208, 233, 239}},
    {"", &kOrnTextTemplate, 200, 17, 200, {0, 53, 208, 233, 239}},
};

TEST(TextTemplate, EmbeddedImagesDecodeExactlyWithOnlyTheirValues) {
  for (const EditionCase& c : kEditionCases) {
    SCOPED_TRACE(c.edition);
    ASSERT_EQ(c.data->Width, c.width);
    ASSERT_EQ(c.data->Height, c.height);
    const auto length = static_cast<std::size_t>(c.width * c.height);
    // The decoder refuses a stream with bytes left over or ending early, so a full result
    // means the image ends exactly at its last byte.
    const Bytes pixels = UnpackTemplate(c.data->Bytes, length);
    ASSERT_EQ(pixels.size(), length);
    std::set<int> used(pixels.begin(), pixels.end());
    // Goes value by value before the sets are compared, so that a failure names the stray value.
    for (int value : used) EXPECT_TRUE(c.values.contains(value)) << "value " << value;
    // Real lettering: every text colour appears, and so does background.
    EXPECT_EQ(used, c.values);
    // Dropping the last byte must lead to a refusal, not to a shorter image.
    EXPECT_TRUE(UnpackTemplate(c.data->Bytes.first(c.data->Bytes.size() - 1), length).empty());
  }
}

TEST(TextTemplate, BuildsTheEditionsImageBottomRowFirst) {
  for (const EditionCase& c : kEditionCases) {
    SCOPED_TRACE(c.edition);
    Model model;
    model.Game.Edition = QString::fromLatin1(c.edition);
    BuildTextTemplate(model);
    const PictureBuffer& t = model.TextTemplate;
    ASSERT_EQ(t.Width(), c.width);
    ASSERT_EQ(t.Height(), c.height);
    ASSERT_EQ(t.Stride(), c.stride);
    const Bytes pixels =
        UnpackTemplate(c.data->Bytes, static_cast<std::size_t>(c.width * c.height));
    for (int r = 0; r < c.height; ++r) {
      // Packed rows follow each other without padding, so row 1 of ZAR starts at pixel 203, while
      // the template's rows are 204 bytes apart.
      const std::uint8_t* row = t.MemoryRow(r);
      ASSERT_TRUE(std::equal(row, row + c.width, pixels.begin() + r * c.width)) << "row " << r;
      // The padding must be zero: one byte per row for ZAR, none for ORN.
      for (int x = c.width; x < c.stride; ++x) EXPECT_EQ(row[x], 0) << "row " << r;
    }
  }
}

TEST(TextTemplate, ColourTableIsTheFinalPalettes) {
  Model model;
  model.Game.Edition = kEditionZar;
  for (int k = 0; k < kPaletteSize; ++k) {
    // Three different ramps, so that swapped channels show up: entry 200 gets red 200, green 100
    // and blue 55.
    model.FinalPalette()[k].SetRgb(static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k / 2),
                                   static_cast<std::uint8_t>(255 - k));
  }
  model.Palette(0)[231].SetRgb(1, 2, 3);  // the base palette is not where the colours come from
  BuildTextTemplate(model);
  for (int k = 0; k < kPaletteSize; ++k) {
    const auto e = static_cast<std::uint8_t>(k);
    // RgbQuad stores blue first, so entry 200 must read 55, 100, 200, 0.
    EXPECT_EQ(model.TextTemplate.Colours()[e],
              (RgbQuad{static_cast<std::uint8_t>(255 - k), static_cast<std::uint8_t>(k / 2), e, 0}))
        << "entry " << k;
  }
}

TEST(TextTemplate, BuildingAgainReplacesTheTemplate) {
  Model model;
  model.Game.Edition = kEditionZar;
  BuildTextTemplate(model);
  // 99 is not among the values of the ZAR image, so finding it after the last build would mean
  // that old pixels were kept.
  model.TextTemplate.MemoryRow(0)[0] = 99;
  model.Game.Edition = kEditionOrn;
  BuildTextTemplate(model);
  EXPECT_EQ(model.TextTemplate.Width(), 200);
  EXPECT_EQ(model.TextTemplate.Height(), 17);
  // A width of 200 needs no padding, so the size is exactly 200 * 17 = 3400 bytes.
  EXPECT_EQ(model.TextTemplate.ImageSize(), static_cast<std::size_t>(200 * 17));
  model.Game.Edition = kEditionZar;
  BuildTextTemplate(model);
  EXPECT_EQ(model.TextTemplate.Width(), 203);
  EXPECT_NE(model.TextTemplate.MemoryRow(0)[0], 99);
}

TEST(TextTemplate, FreeingReleasesAndIsHarmlessTwice) {
  Model model;
  FreeTextTemplate(model);  // free at start
  EXPECT_TRUE(model.TextTemplate.IsEmpty());
  model.Game.Edition = kEditionOrn;
  BuildTextTemplate(model);
  ASSERT_FALSE(model.TextTemplate.IsEmpty());
  FreeTextTemplate(model);
  // The second call meets a template that is already empty and must leave it so.
  FreeTextTemplate(model);
  EXPECT_TRUE(model.TextTemplate.IsEmpty());
  EXPECT_EQ(model.TextTemplate.Width(), 0);
  EXPECT_EQ(model.TextTemplate.Height(), 0);
  EXPECT_EQ(model.TextTemplate.ImageSize(), 0u);
}

// Every prefix of both images, and the images with bytes changed to the run marker, decode
// safely: either to the full length or to nothing, never reading past the end.
TEST(TextTemplate, DamagedImagesAreRefusedWithoutReadingPastTheEnd) {
  for (const PackedTemplate* data : {&kZarTextTemplate, &kOrnTextTemplate}) {
    const auto length = static_cast<std::size_t>(data->Width * data->Height);
    const Bytes whole(data->Bytes.begin(), data->Bytes.end());
    // n stops one short of the full size, because the whole image is valid and would not be
    // refused.
    for (std::size_t n = 0; n < whole.size(); ++n) {
      const auto prefix = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(n, 1));
      std::copy_n(whole.begin(), n, prefix.get());
      EXPECT_TRUE(UnpackTemplate({prefix.get(), n}, length).empty()) << "prefix " << n;
    }
    for (std::size_t at = 0; at < whole.size(); at += 7) {
      Bytes damaged = whole;
      // The new marker turns the two bytes after it into a value and a count, which shifts the
      // meaning of what follows.
      damaged[at] = 1;
      const auto copy = std::make_unique<std::uint8_t[]>(damaged.size());
      std::copy(damaged.begin(), damaged.end(), copy.get());
      const Bytes pixels = UnpackTemplate({copy.get(), damaged.size()}, length);
      // Either outcome is allowed, because a changed byte can still leave a stream that adds up to
      // the right length.
      EXPECT_TRUE(pixels.empty() || pixels.size() == length) << "byte " << at;
    }
  }
}

}  // namespace
}  // namespace qor
