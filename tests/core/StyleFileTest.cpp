/*
 * Tests the packing of style pixels, the reordering of picture bytes into columns, and the style
 * file format built on both. Small inputs are checked against streams and header bytes written out
 * by hand; larger seeded random ones are checked against slow reference versions of the packing
 * and unpacking kept here, or by a round trip. Pixels travel from a Dib to column order, then to a
 * packed stream, and back the same way. File tests start from one small style, write it, and read
 * it back either unchanged or spoilt in a single way. Buffers whose bounds matter go through
 * exact-size heap copies, so that a sanitizer build notices a read outside them.
 */
#include <gtest/gtest.h>

#include <QtEndian>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/Dib.h"
#include "platform/QorError.h"
#include "style/ColumnOrder.h"
#include "style/StyleFile.h"
#include "style/StylePacking.h"

namespace qor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs of (count, value) written out.
Bytes Runs(std::initializer_list<std::pair<std::size_t, std::uint8_t>> runs) {
  Bytes pixels;
  for (const auto& [count, value] : runs) pixels.insert(pixels.end(), count, value);
  return pixels;
}

// The packing done item by item, the slow way, to hold the real one against.
Bytes PackItemByItem(const Bytes& pixels, std::uint8_t escape) {
  // Walks the pixels run by run. An item is three bytes: the escape byte, the value, and the run
  // length minus one, so 44 sevens with escape 0 become {0, 7, 43}. Anything else is copied as it
  // stands.
  Bytes packed;
  std::size_t r = 0;
  while (r < pixels.size()) {
    const std::uint8_t value = pixels[r];
    // The run stops at 256 because its length minus one has to fit in a byte. A longer run simply
    // goes round the outer loop again: 257 equal bytes give one item of 256 and then a run of 1.
    std::size_t run = 1;
    while (r + run < pixels.size() && pixels[r + run] == value && run < 256) ++run;
    // Below four bytes an item saves nothing, as it costs three itself. The escape value has to be
    // an item at any run length, since a bare one would be read as the start of an item.
    if (run >= 4 || value == escape) {
      packed.insert(packed.end(), {escape, value, static_cast<std::uint8_t>(run - 1)});
    } else {
      packed.insert(packed.end(), run, value);
    }
    r += run;
  }
  return packed;
}

// A heap copy of exactly the bytes, so the sanitizer catches a read past their end.
struct ExactCopy {
  // An empty input still gets one allocated byte, so the views carry a usable pointer together
  // with length 0.
  explicit ExactCopy(const Bytes& bytes)
      : size(bytes.size()), data(std::make_unique<std::uint8_t[]>(std::max<std::size_t>(size, 1))) {
    std::copy(bytes.begin(), bytes.end(), data.get());
  }
  // Goes through Bytes to turn the array's char elements into unsigned bytes, then delegates to
  // the constructor above.
  explicit ExactCopy(const QByteArray& bytes) : ExactCopy(Bytes(bytes.begin(), bytes.end())) {}
  std::span<const std::uint8_t> Span() const { return {data.get(), size}; }
  QByteArrayView View() const { return {data.get(), static_cast<qsizetype>(size)}; }
  // Must stay declared before data: members are initialised in declaration order, and the
  // allocation of data reads size.
  std::size_t size;
  std::unique_ptr<std::uint8_t[]> data;
};

// Runs of random length (mostly short, some long) of values from a few entries, so that
// neighbouring runs often merge and the escape byte turns up alone and in runs.
Bytes RandomRuns(std::mt19937& random, std::size_t length, int values, int longRunPercent) {
  // The standard fixes the output of mt19937 but not how distributions use it, so the same seed
  // can give different pixels with another standard library. Note the seed and the library when
  // chasing a failing round.
  std::uniform_int_distribution<int> value(0, values - 1);
  std::uniform_int_distribution<int> shortRun(1, 5);
  // Reaches well past 256, so that some runs have to be split over two or three items.
  std::uniform_int_distribution<int> longRun(6, 600);
  std::uniform_int_distribution<int> percent(0, 99);
  Bytes pixels;
  while (pixels.size() < length) {
    const int run = percent(random) < longRunPercent ? longRun(random) : shortRun(random);
    pixels.insert(pixels.end(), static_cast<std::size_t>(run),
                  static_cast<std::uint8_t>(value(random)));
  }
  // The last run may overshoot, so the surplus is cut off and the result has exactly the length
  // asked for.
  pixels.resize(length);
  return pixels;
}

// Each case is checked in both directions: the pixels must pack to exactly these bytes, and these
// bytes must unpack to the pixels. For 300 sevens the stream is an item of 256 (count byte 255)
// followed by one of 44 (count byte 43).
TEST(StylePackingTest, PacksTheWrittenExamples) {
  struct Case {
    const char* name;
    Bytes pixels;
    std::uint8_t escape;
    Bytes packed;
  };
  const Case cases[] = {
      {"300 equal bytes make two items", Runs({{300, 7}}), 0, {0, 7, 255, 0, 7, 43}},
      {"three equal bytes stay literal", Runs({{3, 7}}), 0, {7, 7, 7}},
      {"four equal bytes make one item", Runs({{4, 7}}), 0, {0, 7, 3}},
      {"a lone escape byte is an item", {9}, 9, {9, 9, 0}},
      {"escape bytes in a short run are one item", {1, 9, 9, 2}, 9, {1, 9, 9, 1, 2}},
      {"256 equal bytes are one item", Runs({{256, 5}}), 0, {0, 5, 255}},
      {"the 257th is a literal again", Runs({{257, 5}}), 0, {0, 5, 255, 5}},
      {"a run inside literals",
       Runs({{1, 1}, {2, 2}, {5, 3}, {1, 4}}),
       200,
       {1, 2, 2, 200, 3, 4, 4}},
      {"lone escape bytes after literals",
       {1, 2, 3, 4, 5, 9, 6, 9},
       9,
       {1, 2, 3, 4, 5, 9, 9, 0, 6, 9, 9, 0}},
      {"nothing packs to nothing", {}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PackStylePixels(c.pixels, c.escape), c.packed);
    // Unpacks the written bytes rather than the packer's result, so a mistake shared by packer and
    // unpacker cannot cancel out.
    const ExactCopy packed(c.packed);
    EXPECT_EQ(UnpackStylePixels(packed.Span(), c.escape, c.pixels.size()), c.pixels);
  }
}

// The word-at-a-time literal copy must give exactly the stream of the item-by-item packing,
// wherever runs and escape bytes fall.
TEST(StylePackingTest, MatchesItemByItemPackingAndUnpacksBack) {
  std::mt19937 random(20240611);
  struct Mix {
    int values;
    int longRunPercent;
  };
  // Two values make neighbouring runs merge about half the time, while 256 values without long
  // runs are close to noise and give mostly literals. The mixes with long runs bring in split
  // items.
  for (const Mix mix : {Mix{2, 0}, Mix{3, 5}, Mix{6, 20}, Mix{256, 0}, Mix{256, 30}}) {
    for (int round = 0; round < 12; ++round) {
      const std::size_t length = 1 + random() % 6000;
      const Bytes pixels = RandomRuns(random, length, mix.values, mix.longRunPercent);
      // Drawn from the values in use, so the escape byte normally occurs among the pixels and the
      // forced items get exercised.
      const auto escape = static_cast<std::uint8_t>(random() % static_cast<unsigned>(mix.values));
      SCOPED_TRACE(testing::Message() << "values " << mix.values << ", long runs "
                                      << mix.longRunPercent << "%, round " << round);
      const Bytes packed = PackStylePixels(pixels, escape);
      ASSERT_EQ(packed, PackItemByItem(pixels, escape));
      const auto escapes =
          static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), escape));
      // Only escape values can make the stream grow. An item for a lone one takes three bytes
      // instead of one, hence at most two extra per escape byte; an item for four or more equal
      // bytes is always shorter than the run.
      EXPECT_LE(packed.size(), pixels.size() + 2 * escapes);
      const ExactCopy exact(packed);
      EXPECT_EQ(UnpackedStyleLength(exact.Span(), escape), static_cast<std::int64_t>(length));
      ASSERT_EQ(UnpackStylePixels(exact.Span(), escape, length), pixels);
    }
  }
}

// Without escape values among the pixels, an item is only used for runs of four or more, so the
// packed size cannot exceed the pixel count.
TEST(StylePackingTest, AnUnusedEscapeByteNeverMakesTheStreamLonger) {
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    // Noise over every entry but one, which the choice must find.
    const auto unused = static_cast<std::uint8_t>(random() % 256);
    Bytes pixels(256);
    // One pixel of each of the 256 values guarantees that none has a count of zero by accident.
    // The replacement below then empties exactly one of them.
    std::iota(pixels.begin(), pixels.end(), std::uint8_t{0});
    const Bytes noise = RandomRuns(random, 4000, 256, 0);
    pixels.insert(pixels.end(), noise.begin(), noise.end());
    // Flipping the lowest bit always gives a different value that fits a byte, so the unused entry
    // really disappears and no second one becomes empty.
    std::replace(pixels.begin(), pixels.end(), unused, static_cast<std::uint8_t>(unused ^ 1));
    std::array<std::int64_t, kPaletteSize> counts{};
    for (const std::uint8_t p : pixels) ++counts[p];
    const std::uint8_t escape = ChooseEscapeByte(counts);
    ASSERT_EQ(escape, unused);
    EXPECT_LE(PackStylePixels(pixels, escape).size(), pixels.size());
  }
}

// Runs both overloads of ChooseEscapeByte, the one on plain counts and the one on a palette, over
// the same numbers; they have to agree. With entries 200 and 201 both at 2 and the rest higher,
// the answer is 200.
TEST(StylePackingTest, ChoosesTheLeastUsedEntryLowestFirst) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::int64_t>> counts;  // entries not named count 10
    std::uint8_t escape;
  };
  const Case cases[] = {
      {"all equal", {}, 0},
      {"one least", {{77, 3}}, 77},
      {"equal least take the lower", {{201, 2}, {200, 2}, {250, 2}}, 200},
      {"the last entry", {{255, 0}}, 255},
      {"the first entry among zeros", {{0, 0}, {9, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<std::int64_t, kPaletteSize> counts;
    counts.fill(10);
    SlotPalette palette;
    for (ColourEntry& entry : palette.Entries) entry.Count = 10;
    for (const auto& [entry, count] : c.counts) {
      counts[static_cast<std::size_t>(entry)] = count;
      palette[entry].Count = static_cast<std::int32_t>(count);
    }
    EXPECT_EQ(ChooseEscapeByte(counts), c.escape);
    EXPECT_EQ(ChooseEscapeByte(palette), c.escape);
  }
}

// Unpacking succeeds only if the stream ends on a whole item or literal and yields exactly the
// requested number of pixels. With escape 0, {0, 7, 9} stands for ten sevens, so it is refused for
// 9 as well as for 11.
TEST(StylePackingTest, RefusesStreamsThatDoNotFillTheLengthExactly) {
  struct Case {
    const char* name;
    Bytes packed;
    std::size_t length;
  };
  const Case cases[] = {
      {"too few bytes", {1, 2, 3}, 4},
      {"a literal too many", {1, 2, 3}, 2},
      {"many literals for a few", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 3},
      {"an item too long", {0, 7, 9}, 9},
      {"an item too short", {0, 7, 9}, 11},
      {"cut after the escape byte", {1, 0}, 2},
      {"cut after the value", {1, 0, 7}, 3},
      {"cut item at the end of a good stream", {0, 7, 3, 0}, 4},
      {"anything for nothing", {5}, 0},
      {"far more than a stream can say", {0, 7, 255}, 1u << 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactCopy packed(c.packed);
    EXPECT_EQ(UnpackStylePixels(packed.Span(), 0, c.length), std::nullopt);
    // The overload writing into a caller's buffer is tried for the short lengths only, as the last
    // case would need a buffer of 1 GiB.
    if (c.length < 64) {
      const auto pixels = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(c.length, 1));
      EXPECT_FALSE(UnpackStylePixels(packed.Span(), 0, {pixels.get(), c.length}));
    }
  }
  const ExactCopy cut(Bytes{1, 0, 7});
  EXPECT_EQ(UnpackedStyleLength(cut.Span(), 0), std::nullopt);
  const ExactCopy whole(Bytes{1, 0, 7, 9, 2});
  // One literal, an item of 9 + 1 = 10 pixels and another literal make 12.
  EXPECT_EQ(UnpackedStyleLength(whole.Span(), 0), 12);
}

// The unpacking byte by byte, to hold the wide one against.
std::optional<Bytes> UnpackByteByByte(const Bytes& packed, std::uint8_t escape,
                                      std::size_t length) {
  Bytes pixels;
  for (std::size_t i = 0; i < packed.size();) {
    if (packed[i] != escape) {
      pixels.push_back(packed[i++]);
      continue;
    }
    // An escape byte needs two more bytes after it. The subtraction cannot wrap, since the loop
    // condition keeps i below the size.
    if (packed.size() - i < 3) return std::nullopt;
    // The count is widened before the 1 is added, so a count byte of 255 means 256 pixels and does
    // not wrap to 0.
    pixels.insert(pixels.end(), std::size_t{packed[i + 2]} + 1, packed[i + 1]);
    i += 3;
  }
  // The length is compared once the whole stream is read, so both a shortage and a surplus of
  // pixels end in a refusal.
  if (pixels.size() != length) return std::nullopt;
  return pixels;
}

// Literal stretches of every length from 0 to 130 between items of every run length, so that
// items start at every offset of a block and of the unpacked wide steps, past the 4096-byte
// parts the escape bytes are marked in; with escape bytes among the values of items.
Bytes EveryAlignment(std::mt19937& random, std::uint8_t escape) {
  std::uniform_int_distribution<int> value(0, 255);
  Bytes packed;
  for (std::size_t k = 0; k < 600; ++k) {
    // The stretch grows by one literal per item and starts again at 0 after 130, which moves the
    // start of each following item to a new offset.
    for (std::size_t n = k % 131; n > 0; --n) {
      auto literal = static_cast<std::uint8_t>(value(random));
      // Keeps the stretch free of accidental items. For escape 255 the increment wraps to 0, which
      // is still a different value.
      if (literal == escape) ++literal;
      packed.push_back(literal);
    }
    const auto item = static_cast<std::uint8_t>(k % 7 == 0 ? escape : value(random));
    // Since 37 is odd, k * 37 modulo 256 goes through all 256 count bytes in any 256 consecutive
    // rounds, and 600 rounds cover each run length from 1 to 256 at least twice. Every seventh
    // item repeats the escape byte as its value.
    packed.insert(packed.end(), {escape, item, static_cast<std::uint8_t>((k * 37) % 256)});
  }
  return packed;
}

// The wide steps take whole items only while both buffers have room, and leave the rest and
// every check to the item-by-item loop: valid and broken streams must come out as byte by
// byte, read and written within their buffers exactly.
TEST(StylePackingTest, WideUnpackingMatchesByteByByte) {
  std::mt19937 random(31415);
  struct Stream {
    std::string name;
    Bytes packed;
    std::uint8_t escape;
  };
  std::vector<Stream> streams;
  for (const std::uint8_t escape : {0, 77, 255}) {
    streams.push_back({"every alignment", EveryAlignment(random, escape), escape});
  }
  for (const int longRunPercent : {0, 10, 60}) {
    for (const int values : {2, 40, 256}) {
      const Bytes pixels = RandomRuns(random, 2000 + random() % 30000, values, longRunPercent);
      const auto escape = static_cast<std::uint8_t>(random() % static_cast<unsigned>(values));
      streams.push_back({"packed runs", PackStylePixels(pixels, escape), escape});
    }
  }
  // Noise with escape bytes here and there: mostly cut items and wrong lengths.
  for (int round = 0; round < 6; ++round) {
    Bytes noise(500 + random() % 9000);
    // About one byte in forty is forced to the escape value 9. The byte after it becomes a value
    // and the next one a count, whatever they happen to be.
    for (std::uint8_t& b : noise) b = static_cast<std::uint8_t>(random() % 40 == 0 ? 9 : random());
    streams.push_back({"noise", noise, 9});
  }

  for (const Stream& s : streams) {
    SCOPED_TRACE(testing::Message()
                 << s.name << ", escape " << int{s.escape} << ", " << s.packed.size() << " bytes");
    // Counts the pixels without unpacking: one per literal, count byte plus one per item. An
    // escape byte too near the end for a whole item adds nothing, so for such a stream the sum is
    // only a length to try, and the reference unpacker below decides whether it is refused.
    std::int64_t whole = 0;
    for (std::size_t i = 0; i < s.packed.size(); ++i) {
      if (s.packed[i] != s.escape) {
        ++whole;
      } else if (s.packed.size() - i >= 3) {
        whole += std::int64_t{s.packed[i + 2]} + 1;
        // Skips the value and the count; the loop's own increment steps over the escape byte.
        i += 2;
      }
    }
    // The length it unpacks to, one off either way, and a cut end.
    const auto length = static_cast<std::size_t>(whole);
    if (detail::BulkUnpackAvailable()) {
      // The wide steps do take most of a long stream, or the comparison would show nothing.
      const ExactCopy in(s.packed);
      Bytes pixels(length);
      std::size_t written = 0;
      // Reports two amounts: the stream bytes consumed as the return value and the pixels produced
      // through the last argument. Stopping early is allowed here, as the item-by-item loop takes
      // the remainder.
      const std::size_t read = detail::UnpackBulk(in.Span().data(), s.packed.size(), s.escape,
                                                  pixels.data(), length, written);
      if (s.packed.size() > 10000) {
        EXPECT_GT(read, s.packed.size() / 2);
      }
      EXPECT_LE(written, length);
    }
    // A stream ending in an item is left with two of its three bytes by a cut of 1 and with one by
    // a cut of 2. The cut of 70 removes a longer tail.
    for (const std::size_t cut :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{70}}) {
      const Bytes packed(s.packed.begin(), s.packed.end() - static_cast<std::ptrdiff_t>(
                                                                std::min(cut, s.packed.size())));
      const ExactCopy in(packed);
      // These lengths come from the uncut stream, yet a cut one can still be valid: losing a
      // single final literal makes length - 1 the right answer. That is why the expectation is
      // worked out for each combination instead of assuming a refusal.
      for (const std::size_t want : {length - 1, length, length + 1}) {
        SCOPED_TRACE(testing::Message() << "cut " << cut << ", length " << want);
        const auto expected = UnpackByteByByte(packed, s.escape, want);
        const ExactCopy out(Bytes(want, 0xA5));
        // The cast only takes away the const that Span() adds; the heap bytes themselves are
        // writable. The buffer has exactly the wanted size, so a write beyond it is visible to the
        // sanitizer.
        auto* pixels = const_cast<std::uint8_t*>(out.Span().data());
        ASSERT_EQ(UnpackStylePixels(in.Span(), s.escape, {pixels, want}), expected.has_value());
        // After a refusal the contents of the output are not compared, as the unpacker may have
        // written part of the pixels before finding the fault.
        if (expected) {
          EXPECT_TRUE(std::equal(expected->begin(), expected->end(), pixels));
        }
      }
    }
  }
}

// Every pixel distinct enough to tell columns apart, on pictures wider and higher than a
// tile and with row padding.
TEST(ColumnOrderTest, RunsColumnByColumnFromTheTopRow) {
  const std::pair<int, int> sizes[] = {{1, 1}, {3, 5}, {130, 67}, {67, 130}};
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    Dib picture(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        picture.At(x, y) = static_cast<std::uint8_t>(x * 7 + y * 13 + (x * y) / 5);
    const auto size = static_cast<std::size_t>(width * height);
    Bytes columns(size);
    ReadColumnOrder(picture, columns);
    // Pixel (x, y) belongs at x * height + y. In the 3 x 5 picture, (2, 1) is therefore byte 11.
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y)
        ASSERT_EQ(columns[static_cast<std::size_t>(x * height + y)], picture.At(x, y))
            << x << ", " << y;

    Dib copy(width, height);
    // Marks the whole image, padding included, so that the check below can tell untouched padding
    // from overwritten padding.
    std::fill_n(copy.Bits(), copy.ImageSize(), std::uint8_t{0xEE});
    WriteColumnOrder(columns, copy);
    for (int r = 0; r < height; ++r) {
      ASSERT_TRUE(
          std::equal(picture.MemoryRow(r), picture.MemoryRow(r) + width, copy.MemoryRow(r)));
      // The bytes between the width and the stride belong to no pixel and must keep their mark.
      for (int pad = width; pad < copy.Stride(); ++pad) ASSERT_EQ(copy.MemoryRow(r)[pad], 0xEE);
    }
    // One byte too many is enough: the buffer has to match width times height exactly in both
    // directions.
    Bytes wrong(size + 1);
    EXPECT_THROW(ReadColumnOrder(picture, wrong), std::invalid_argument);
    EXPECT_THROW(WriteColumnOrder(wrong, copy), std::invalid_argument);
  }
}

// The wide copy against the plain one, both ways round, on sizes around whole blocks and with
// the lines going down in memory as a picture's rows do.
TEST(ColumnOrderTest, WideTransposeMatchesThePlainOne) {
  if (!detail::WideTransposeAvailable()) GTEST_SKIP() << "no wide transpose here";
  const std::pair<int, int> sizes[] = {{1, 1},   {15, 16}, {16, 16}, {16, 17}, {17, 15},
                                       {32, 48}, {33, 47}, {1, 40},  {40, 1},  {131, 67}};
  std::mt19937 random(7);
  for (const auto& [count, length] : sizes) {
    for (const bool downwards : {false, true}) {
      SCOPED_TRACE(testing::Message() << count << " x " << length << (downwards ? " down" : ""));
      // Lines with a gap after each, so a byte copied from or to the gap shows.
      const std::ptrdiff_t fromStep = length + 3;
      const std::ptrdiff_t toStep = count + 5;
      const ExactCopy from(RandomRuns(random, static_cast<std::size_t>(count * fromStep), 256, 0));
      const auto toSize = static_cast<std::size_t>(length * toStep);
      Bytes plain(toSize, 0xEE);
      Bytes wide(toSize, 0xEE);
      const std::uint8_t* first =
          from.data.get() + (downwards ? (count - 1) * fromStep : std::ptrdiff_t{0});
      const std::ptrdiff_t step = downwards ? -fromStep : fromStep;
      const std::ptrdiff_t lastLine = (length - 1) * toStep;
      detail::TransposePlain(first, step, plain.data() + (downwards ? lastLine : 0),
                             downwards ? -toStep : toStep, count, length);
      detail::TransposeWide(first, step, wide.data() + (downwards ? lastLine : 0),
                            downwards ? -toStep : toStep, count, length);
      // Compares the whole buffers including the gaps. Both started out filled with 0xEE, so a
      // stray write by just one of the two shows.
      ASSERT_EQ(wide, plain);
      for (int j = 0; j < length; ++j) {
        for (int k = 0; k < count; ++k) {
          // Checks the plain copy against the definition, because agreement of the two alone would
          // not prove either right: byte j of source line k must be byte k of target line j.
          const std::uint8_t* line = first + k * step;
          const std::ptrdiff_t to = downwards ? lastLine - j * toStep : j * toStep;
          ASSERT_EQ(plain[static_cast<std::size_t>(to + k)], line[j]) << k << ", " << j;
        }
      }
    }
  }
}

// Takes the full path of a picture's pixels: into columns, packed, unpacked and back into a second
// picture. Only the width of each row is compared, so padding plays no part.
TEST(StylePackingTest, RandomPicturesComeBackThroughColumnsAndPacking) {
  std::mt19937 random(99);
  for (int round = 0; round < 6; ++round) {
    const int width = 1 + static_cast<int>(random() % 300);
    const int height = 1 + static_cast<int>(random() % 200);
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    Dib picture(width, height);
    // Vertical runs, as a picture's columns have, broken by noise.
    const Bytes columnRuns = RandomRuns(random, static_cast<std::size_t>(width * height), 12, 20);
    WriteColumnOrder(columnRuns, picture);
    // One of the twelve values the runs are made of, so forced escape items are likely in the
    // stream.
    const auto escape = static_cast<std::uint8_t>(random() % 12);

    Bytes columns(static_cast<std::size_t>(width * height));
    ReadColumnOrder(picture, columns);
    const Bytes packed = PackStylePixels(columns, escape);
    const auto unpacked = UnpackStylePixels(packed, escape, columns.size());
    ASSERT_TRUE(unpacked);
    Dib copy(width, height);
    WriteColumnOrder(*unpacked, copy);
    for (int y = 0; y < height; ++y)
      ASSERT_TRUE(
          std::equal(picture.PictureRow(y), picture.PictureRow(y) + width, copy.PictureRow(y)));
  }
}

std::uint8_t ByteAt(const QByteArray& bytes, int offset) {
  // Plain char may be signed, in which case 0xFF would come back as -1; the cast lets callers
  // compare with byte values.
  return static_cast<std::uint8_t>(bytes.at(offset));
}

// Slot 1 of 5 x 4 and slot 3 of 2 x 3 pixels, with runs, literals and a lone escape byte.
StyleFile SmallStyle() {
  StyleFile style;
  style.CheckValue = 31999;
  style.CheckValueCopy = 31999;
  style.Edition = 1;
  style.Resolution = 0;
  style.EscapeByte = 250;
  // Sizes are height first, then width, and slot numbers start at 1 while the array starts at 0.
  // The slots hold 4 * 5 + 3 * 2 = 26 pixels, which has to match the runs below: 12 + 1 + 3 + 4 +
  // 6.
  style.Slots[0] = {4, 5};
  style.Slots[2] = {3, 2};
  style.TextColours = {PackColour(1, 2, 3), PackColour(255, 255, 255), -1, 0x7FFFFFFF};
  const Bytes pixels = Runs({{12, 40}, {1, 250}, {3, 41}, {4, 42}, {6, 43}});
  style.Packed = PackStylePixels(pixels, style.EscapeByte);
  style.UnpackedLength = static_cast<std::int64_t>(pixels.size());
  for (std::size_t i = 0; i < style.Palette.size(); ++i) {
    // Neighbouring entries differ by 5 modulo 256, so a palette read from a shifted position would
    // not compare equal.
    style.Palette[i] = static_cast<std::uint8_t>(i * 5 + 1);
  }
  return style;
}

void ExpectSameStyle(const StyleFile& read, const StyleFile& written) {
  EXPECT_EQ(read.CheckValue, written.CheckValue);
  EXPECT_EQ(read.Edition, written.Edition);
  EXPECT_EQ(read.Resolution, written.Resolution);
  EXPECT_EQ(read.EscapeByte, written.EscapeByte);
  EXPECT_EQ(read.Slots, written.Slots);
  EXPECT_EQ(read.TextColours, written.TextColours);
  EXPECT_EQ(read.CheckValueCopy, written.CheckValueCopy);
  EXPECT_EQ(read.Packed, written.Packed);
  EXPECT_EQ(read.UnpackedLength, written.UnpackedLength);
  EXPECT_EQ(read.HasPictures(), written.HasPictures());
  // A style without pictures has no palette in its file, so there is nothing to compare the one
  // read with.
  if (written.HasPictures()) {
    EXPECT_EQ(read.Palette, written.Palette);
  }
}

TEST(StyleFileTest, WritesTheHeaderLittleEndianAndReadsItBack) {
  const StyleFile style = SmallStyle();
  // Twelve 40s become {250, 40, 11}, the lone escape byte {250, 250, 0}, three 41s stay literals,
  // and the four 42s and six 43s are items with counts 3 and 5: 15 bytes in all. Other tests patch
  // this stream by offset, so changing SmallStyle() means changing those too.
  ASSERT_EQ(style.Packed, (Bytes{250, 40, 11, 250, 250, 0, 41, 41, 41, 250, 42, 3, 250, 43, 5}));
  const QByteArray bytes = WriteStyleFile(style);
  ASSERT_EQ(bytes.size(), 59 + 15 + 768);

  // The order is fixed: 5 bytes up to the escape byte, 28 of slot sizes, 16 of text colours, 2 for
  // the check value copy and two lengths of 4 bytes, together 59. An absent slot is stored as -1
  // for height and width, and each length as one less than its value.
  const Bytes header(bytes.begin(), bytes.begin() + 59);
  const Bytes expected = {
      0xFF, 0x7C, 1, 0, 250,               // check value 31999, edition, resolution, escape
      4, 0, 5, 0, 0xFF, 0xFF, 0xFF, 0xFF,  // slot 1 height, width; slot 2 not in the
                                           // file
      3, 0, 2, 0, 0xFF, 0xFF, 0xFF, 0xFF,  // slot 3; slot 4
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,              // slots 5 and 6
      0xFF, 0xFF, 0xFF, 0xFF,                                      // slot 7
      1, 2, 3, 0, 0xFF, 0xFF, 0xFF, 0,                             // text colours
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x7C,  // check value copy
      14, 0, 0, 0,                                                 // packed length - 1
      25, 0, 0, 0,                                                 // unpacked length - 1
  };
  EXPECT_EQ(header, expected);
  EXPECT_EQ(Bytes(bytes.begin() + 59, bytes.begin() + 59 + 15), style.Packed);
  // The form of std::equal with both ends compares the lengths as well, so the palette must reach
  // exactly to the end of the file.
  EXPECT_TRUE(std::equal(style.Palette.begin(), style.Palette.end(), bytes.begin() + 59 + 15,
                         bytes.end(),
                         [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));

  const ExactCopy exact(bytes);
  const StyleFile read = ReadStyleFile(exact.View());
  ExpectSameStyle(read, style);
  EXPECT_EQ(read.SlotPixelCount(), 26);
  // A slot's pixels begin after those of the lower-numbered slots, and absent slots take no room:
  // slot 3 starts at 20, right after the 4 * 5 pixels of slot 1, and slot 7 at the total of 26.
  EXPECT_EQ(read.SlotPixelOffset(1), 0);
  EXPECT_EQ(read.SlotPixelOffset(3), 20);
  EXPECT_EQ(read.SlotPixelOffset(7), 26);
}

// Both stored lengths are 0 for a style of text colours only and for one of a single pixel;
// the file's length tells them apart.
TEST(StyleFileTest, TextColoursOnlyMakeA59ByteFile) {
  StyleFile colours;
  colours.CheckValue = colours.CheckValueCopy = 1234;
  colours.TextColours = {PackColour(10, 20, 30), PackColour(40, 50, 60), PackColour(70, 80, 90),
                         PackColour(100, 110, 120)};
  const QByteArray bytes = WriteStyleFile(colours);
  ASSERT_EQ(bytes.size(), 59);
  EXPECT_EQ(qFromLittleEndian<std::int32_t>(bytes.constData() + 51), 0);
  EXPECT_EQ(qFromLittleEndian<std::int32_t>(bytes.constData() + 55), 0);
  // The text colours begin at byte 33 and take four bytes each, so the fourth starts at 45 and its
  // third component sits at 47.
  EXPECT_EQ(ByteAt(bytes, 33), 10);
  EXPECT_EQ(ByteAt(bytes, 45), 100);
  EXPECT_EQ(ByteAt(bytes, 47), 120);
  // All seven slots are absent, so their 28 bytes hold -1 throughout.
  for (int offset = 5; offset < 33; ++offset) EXPECT_EQ(ByteAt(bytes, offset), 0xFF) << offset;
  const ExactCopy exact(bytes);
  const StyleFile read = ReadStyleFile(exact.View());
  EXPECT_FALSE(read.HasPictures());
  ExpectSameStyle(read, colours);

  StyleFile pixel = colours;
  pixel.Slots[1] = {1, 1};
  // A single literal: packed and unpacked length are both 1 and are stored as 0, just as for the
  // style without a stream.
  pixel.Packed = {77};
  pixel.UnpackedLength = 1;
  const QByteArray pixelBytes = WriteStyleFile(pixel);
  ASSERT_EQ(pixelBytes.size(), 59 + 1 + 768);
  EXPECT_EQ(qFromLittleEndian<std::int32_t>(pixelBytes.constData() + 51), 0);
  EXPECT_EQ(qFromLittleEndian<std::int32_t>(pixelBytes.constData() + 55), 0);
  const ExactCopy pixelExact(pixelBytes);
  const StyleFile pixelRead = ReadStyleFile(pixelExact.View());
  EXPECT_TRUE(pixelRead.HasPictures());
  ExpectSameStyle(pixelRead, pixel);
}

// Each change breaks one agreement between slots, stream and unpacked length, and the writer has
// to throw instead of producing bytes the reader would refuse.
TEST(StyleFileTest, RefusesToWriteAStyleThatWouldNotReadBack) {
  struct Case {
    const char* name;
    std::function<void(StyleFile&)> spoil;
  };
  const Case cases[] = {
      {"pixels for more than the slots",
       [](StyleFile& s) {
         // Leaves the slots with 20 + 3 = 23 pixels while the stream still unpacks to 26.
         s.Slots[2] = {3, 1};
       }},
      {"a slot of no width",
       [](StyleFile& s) {
         // Adds no pixels, so the total of 26 still agrees and only the size itself can give the
         // fault away.
         s.Slots[1] = {6, 0};
       }},
      {"a half-absent slot",
       [](StyleFile& s) {
         // Only height and width both at -1 mean an absent slot; one alone is an error.
         s.Slots[6] = {-1, 3};
       }},
      {"a stream of other length", [](StyleFile& s) { s.Packed.back() = 6; }},
      {"a cut-off item", [](StyleFile& s) { s.Packed.push_back(s.EscapeByte); }},
      {"slots without a stream",
       [](StyleFile& s) {
         s.Packed.clear();
         s.UnpackedLength = 0;
       }},
      {"a length without a stream",
       [](StyleFile& s) {
         // Starts from an empty style, so the length of 1 is the only thing out of step.
         s = StyleFile{};
         s.UnpackedLength = 1;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StyleFile style = SmallStyle();
    c.spoil(style);
    EXPECT_THROW(WriteStyleFile(style), QorError);
  }
}

// Cut at every length, and with every stored length, size and count out of step with the
// rest; each must be refused without reading outside the bytes.
TEST(StyleFileTest, RefusesEveryCutAndEveryInconsistentField) {
  const QByteArray good = WriteStyleFile(SmallStyle());
  const QByteArray colours = WriteStyleFile(StyleFile{});
  // The returned function outlives this call, so it has to capture the value and the offset by
  // copy.
  const auto setInt32 = [](qint32 value, int offset) {
    return [=](QByteArray& b) { qToLittleEndian(value, b.data() + offset); };
  };
  const auto setInt16 = [](qint16 value, int offset) {
    return [=](QByteArray& b) { qToLittleEndian(value, b.data() + offset); };
  };
  constexpr int kPacked = StyleFile::kPackedLengthOffset;
  constexpr int kUnpacked = StyleFile::kUnpackedLengthOffset;
  constexpr int kSlot1 = StyleFile::kSlotSizesOffset;
  constexpr int kSlot2 = StyleFile::kSlotSizesOffset + 4;
  constexpr int kStream = StyleFile::kHeaderSize;
  constexpr int kMax = std::numeric_limits<qint32>::max();
  constexpr int kMin = std::numeric_limits<qint32>::min();

  struct Case {
    QString name;
    QByteArray base;
    std::function<void(QByteArray&)> spoil;
  };
  // The good file stores 14 and 25 for lengths of 15 and 26, so the neighbouring values in these
  // cases are off by exactly one. The largest stored value would overflow 32 bits if the 1 were
  // added without widening. Turning the literal at stream offset 6 into the escape byte makes an
  // item of 42 pixels out of the three 41s, and the total no longer fits.
  std::vector<Case> cases = {
      {"packed length one more", good, setInt32(15, kPacked)},
      {"packed length one less", good, setInt32(13, kPacked)},
      {"packed length negative", good, setInt32(-1, kPacked)},
      {"packed length largest", good, setInt32(kMax, kPacked)},
      {"packed length smallest", good, setInt32(kMin, kPacked)},
      {"unpacked length one more", good, setInt32(26, kUnpacked)},
      {"unpacked length one less", good, setInt32(24, kUnpacked)},
      {"unpacked length negative", good, setInt32(-5, kUnpacked)},
      {"unpacked length largest", good, setInt32(kMax, kUnpacked)},
      {"slot height 0", good, setInt16(0, kSlot1)},
      {"slot width 0", good, setInt16(0, kSlot1 + 2)},
      {"slot height -2", good, setInt16(-2, kSlot1)},
      {"slot width -1 only", good, setInt16(-1, kSlot1 + 2)},
      {"absent slot given a height", good, setInt16(1, kSlot2)},
      {"slot larger", good, setInt16(5, kSlot1)},
      {"slots of the largest size", good,
       [&](QByteArray& b) {
         // Seven slots of 32767 x 32767 come to 7,515,734,023 pixels, more than 32 bits can hold,
         // so the sum must be made in a wider type to be refused reliably.
         for (int n = 0; n < 7; ++n) {
           setInt16(32767, kSlot1 + 4 * n)(b);
           setInt16(32767, kSlot1 + 4 * n + 2)(b);
         }
       }},
      {"run count one more", good, [](QByteArray& b) { b[kStream + 2] = 12; }},
      {"run count one less", good, [](QByteArray& b) { b[kStream + 2] = 10; }},
      {"a literal turned escape", good,
       [](QByteArray& b) { b[kStream + 6] = static_cast<char>(250); }},
      {"escape byte changed", good, [](QByteArray& b) { b[StyleFile::kEscapeOffset] = 41; }},
      {"item cut at the end of the stream", good,
       [](QByteArray& b) {
         // The stored length is raised along with the insertion, so the file size still agrees and
         // the 26 pixels are all there. Only reading the stream to its end reveals the lone escape
         // byte.
         b.insert(kStream + 15, static_cast<char>(250));
         qToLittleEndian(qint32{15}, b.data() + kPacked);
       }},
      {"a byte after the palette", good, [](QByteArray& b) { b.append('\0'); }},
      {"text colours with a packed length", colours, setInt32(1, kPacked)},
      {"text colours with an unpacked length", colours, setInt32(1, kUnpacked)},
      {"text colours with a slot", colours,
       [&](QByteArray& b) {
         // A 1 x 1 slot is valid in itself; what is wrong is that the file has no stream to fill
         // it.
         setInt16(1, kSlot1)(b);
         setInt16(1, kSlot1 + 2)(b);
       }},
      {"text colours and one stray byte", colours, [](QByteArray& b) { b.append('\0'); }},
  };
  // Starts at 0, so the empty input is covered as well as cuts inside the header, the stream and
  // the palette. A cut to 59 bytes leaves a complete header whose lengths and slots still promise
  // pictures.
  for (qsizetype cut = 0; cut < good.size(); ++cut) {
    cases.push_back({QStringLiteral("cut to %1 bytes").arg(cut), good,
                     [cut](QByteArray& b) { b.truncate(cut); }});
  }
  for (qsizetype cut = 0; cut < colours.size(); ++cut) {
    cases.push_back({QStringLiteral("text colours cut to %1 bytes").arg(cut), colours,
                     [cut](QByteArray& b) { b.truncate(cut); }});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    QByteArray bytes = c.base;
    c.spoil(bytes);
    // Made after the spoiling, so the heap block has the changed size and not that of the base
    // file.
    const ExactCopy exact(bytes);
    EXPECT_THROW(ReadStyleFile(exact.View()), QorError);
    EXPECT_THROW(ReadStyleFileUnpacking(exact.View()), QorError);
  }
  // The unspoilt files read, so the refusals above come from the spoiling, and the unpacking
  // read gives the style the other one does with its pixels.
  for (const QByteArray& bytes : {good, colours}) {
    const ExactCopy exact(bytes);
    StyleFile style;
    ASSERT_NO_THROW(style = ReadStyleFile(exact.View()));
    UnpackedStyleFile read;
    ASSERT_NO_THROW(read = ReadStyleFileUnpacking(exact.View()));
    // The unpacking read hands over pixels in place of the packed stream. The stream is filled in
    // from the other read so that the remaining fields can go through the same comparison.
    EXPECT_TRUE(read.Style.Packed.empty());
    read.Style.Packed = style.Packed;
    ExpectSameStyle(read.Style, style);
    const auto pixels = UnpackStylePixels(style.Packed, style.EscapeByte,
                                          static_cast<std::size_t>(style.UnpackedLength));
    // A style of text colours only must come back with no pixels at all.
    EXPECT_EQ(read.Pixels, style.HasPictures() ? *pixels : Bytes{});
  }
}

}  // namespace
}  // namespace qor
