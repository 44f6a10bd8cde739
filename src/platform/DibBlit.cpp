/*
 * Copies, fills, stretches and recolours 8-bit pictures by entry number, and turns them into
 * QImage, PNG or screen pixels. The unstretched copies first cut their rectangle down with
 * ClipCopy, while the stretches work out the source column of each destination column once and
 * reuse it for the rows. Taking a writable row pointer makes a Dib forget its entry count. A count
 * that is still needed is therefore read before the first write, and a new one is set after the
 * last.
 */
#include "platform/DibBlit.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <QBuffer>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/QorError.h"

namespace qor {
namespace {

// Clips a width x height copy from (sx, sy) in src to (dx, dy) in dst against both pictures.
bool ClipCopy(const Dib& dst, int& dx, int& dy, const Dib& src, int& sx, int& sy, int& width,
              int& height) {
  // A negative start is cut off on both sides at once so that source and destination stay aligned:
  // sx = -3, dx = 5, width = 10 becomes sx = 0, dx = 8, width = 7.
  if (sx < 0) {
    width += sx;
    dx -= sx;
    sx = 0;
  }
  if (sy < 0) {
    height += sy;
    dy -= sy;
    sy = 0;
  }
  // The destination comes second because the source step may already have moved dx to the right.
  // This step only raises sx, so it cannot make it negative again.
  if (dx < 0) {
    width += dx;
    sx -= dx;
    dx = 0;
  }
  if (dy < 0) {
    height += dy;
    sy -= dy;
    dy = 0;
  }
  // A rectangle wholly outside either picture gives a zero or negative size here, which the result
  // reports as nothing to copy.
  width = std::min({width, src.Width() - sx, dst.Width() - dx});
  height = std::min({height, src.Height() - sy, dst.Height() - dy});
  return width > 0 && height > 0;
}

// The only entry of a picture known to be filled with one, or -1.
int KnownFillEntry(const Dib& dib) {
  // Without a kept count the answer is -1 at once, since CountEntries would otherwise make a full
  // pass over the pixels just to ask.
  if (!dib.EntryUseKnown()) return -1;
  const std::int64_t area = static_cast<std::int64_t>(dib.Width()) * dib.Height();
  const EntryUse& use = dib.CountEntries();
  for (std::size_t k = 0; k < use.size(); ++k) {
    if (use[k] == area) return static_cast<int>(k);
  }
  return -1;
}

}  // namespace

namespace detail {

// Works in place. Each group of four is looked up before any of it is stored, and every pixel goes
// through the table exactly once.
void TranslateRowPlain(std::uint8_t* row, int width, const std::uint8_t* table) {
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    const std::uint8_t t0 = table[row[x]], t1 = table[row[x + 1]], t2 = table[row[x + 2]],
                       t3 = table[row[x + 3]];
    row[x] = t0;
    row[x + 1] = t1;
    row[x + 2] = t2;
    row[x + 3] = t3;
  }
  for (; x < width; ++x) row[x] = table[row[x]];
}

#if defined(__x86_64__) && defined(__GNUC__)
// Must hold before TranslateRowWide is called, as its instructions fault on a processor that lacks
// them.
bool WideTranslateAvailable() {
  return __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw");
}

// Two 128-entry byte permutes and a select on the top bit look up 64 pixels at once.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void TranslateRowWide(
    std::uint8_t* row, int width, const std::uint8_t* table) {
  // The table must have all 256 bytes readable; it is held as four quarters of 64 entries.
  const __m512i t0 = _mm512_loadu_si512(table);
  const __m512i t1 = _mm512_loadu_si512(table + 64);
  const __m512i t2 = _mm512_loadu_si512(table + 128);
  const __m512i t3 = _mm512_loadu_si512(table + 192);
  int x = 0;
  for (; x + 64 <= width; x += 64) {
    const __m512i pixels = _mm512_loadu_si512(row + x);
    // The permute uses only the low seven bits of a pixel: bit 6 picks the quarter and the rest
    // the byte in it. Pixel 200 has low bits 72, so the high pair yields byte 8 of t3, which is
    // table[192 + 8], and its set top bit selects that result.
    const __m512i low = _mm512_permutex2var_epi8(t0, pixels, t1);
    const __m512i high = _mm512_permutex2var_epi8(t2, pixels, t3);
    _mm512_storeu_si512(row + x, _mm512_mask_blend_epi8(_mm512_movepi8_mask(pixels), low, high));
  }
  if (x < width) {
    // Five pixels left give a shift of 59 and a mask of 0x1F. The masked load and store leave the
    // bytes past width alone, and the test above keeps the shift below 64, where it would be
    // undefined.
    const __mmask64 tail = (~0ULL) >> (64 - (width - x));
    const __m512i pixels = _mm512_maskz_loadu_epi8(tail, row + x);
    const __m512i low = _mm512_permutex2var_epi8(t0, pixels, t1);
    const __m512i high = _mm512_permutex2var_epi8(t2, pixels, t3);
    _mm512_mask_storeu_epi8(row + x, tail,
                            _mm512_mask_blend_epi8(_mm512_movepi8_mask(pixels), low, high));
  }
}
#else
bool WideTranslateAvailable() { return false; }
// Keeps the wide name callable on every build, with the same result as the plain loop.
void TranslateRowWide(std::uint8_t* row, int width, const std::uint8_t* table) {
  TranslateRowPlain(row, width, table);
}
#endif

}  // namespace detail

bool BlitCopy(Dib& dst, int dx, int dy, const Dib& src, int sx, int sy, int width, int height) {
  if (dst.IsEmpty() || src.IsEmpty()) return false;
  if (!ClipCopy(dst, dx, dy, src, sx, sy, width, height)) return true;
  // Has to be asked before the loop, because the first dst.PictureRow call forgets the count.
  const int fill = KnownFillEntry(dst);
  for (int y = 0; y < height; ++y) {
    std::memmove(dst.PictureRow(dy + y) + dx, src.PictureRow(sy + y) + sx,
                 static_cast<std::size_t>(width));
  }
  // The source's count describes the copied pixels only if none were clipped away. A 4 x 5 picture
  // on a 10 x 10 one filled with entry 0 gives the source's 20 pixels plus 80 more for entry 0.
  if (fill >= 0 && width == src.Width() && height == src.Height()) {
    EntryUse use = src.CountEntries();
    use[static_cast<std::size_t>(fill)] += static_cast<std::int64_t>(dst.Width()) * dst.Height() -
                                           static_cast<std::int64_t>(width) * height;
    dst.SetEntryUse(use);
  }
  return true;
}

// Only width bytes of each row are set, so the padding keeps its content. The count is set after
// the loop, since MemoryRow would discard it.
void FillPixels(Dib& dib, std::uint8_t entry) {
  for (int r = 0; r < dib.Height(); ++r) {
    std::memset(dib.MemoryRow(r), entry, static_cast<std::size_t>(dib.Width()));
  }
  EntryUse use{};
  use[entry] = static_cast<std::int64_t>(dib.Width()) * dib.Height();
  dib.SetEntryUse(use);
}

bool FillAndCopy(Dib& dst, std::uint8_t fill, int dx, int dy, const Dib& src, int sx, int sy,
                 int width, int height) {
  // The clipped rectangle; the arguments stay as given for the plain way.
  int cx = dx;
  int cy = dy;
  int csx = sx;
  int csy = sy;
  int cw = width;
  int ch = height;
  // A picture copied onto itself must be filled before it is read to match the two separate steps,
  // so it takes the plain way. So do empty pictures and rectangles that miss, where BlitCopy
  // supplies the return value.
  if (&dst == &src || dst.IsEmpty() || src.IsEmpty() ||
      !ClipCopy(dst, cx, cy, src, csx, csy, cw, ch)) {
    FillPixels(dst, fill);
    return BlitCopy(dst, dx, dy, src, sx, sy, width, height);
  }
  const auto rowWidth = static_cast<std::size_t>(dst.Width());
  const auto left = static_cast<std::size_t>(cx);
  const auto copied = static_cast<std::size_t>(cw);
  const bool whole = cw == src.Width() && ch == src.Height();
  for (int y = 0; y < dst.Height(); ++y) {
    std::uint8_t* row = dst.PictureRow(y);
    if (y < cy || y >= cy + ch) {
      std::memset(row, fill, rowWidth);
      continue;
    }
    std::memset(row, fill, left);
    // For a whole picture the middle of the row stays unwritten here; the counting copy below
    // fills it.
    if (!whole) std::memcpy(row + left, src.PictureRow(csy + y - cy) + csx, copied);
    std::memset(row + left + copied, fill, rowWidth - left - copied);
  }
  if (!whole) return true;

  // The whole picture: it is counted as it is copied, and the count follows.
  const int bottom = dst.Height() - cy - ch;
  // Both pictures are stored bottom-up, so source memory row 0 belongs at the lowest copied row.
  // With a height of 10, cy = 2 and ch = 5, that is picture row 6, memory row 3.
  EntryUse use = src.CountEntriesCopying(dst.MemoryRow(bottom) + left, dst.Stride());
  use[fill] +=
      static_cast<std::int64_t>(dst.Width()) * dst.Height() - static_cast<std::int64_t>(cw) * ch;
  dst.SetEntryUse(use);
  return true;
}

void TranslatePixels(Dib& dib, const std::array<std::uint8_t, 256>& table) {
  static const auto translate =
      detail::WideTranslateAvailable() ? detail::TranslateRowWide : detail::TranslateRowPlain;
  // Read before translating, as MemoryRow clears the flag.
  const bool known = dib.EntryUseKnown();
  EntryUse moved{};
  if (known) {
    const EntryUse& use = dib.CountEntries();
    bool moves = false;
    for (std::size_t k = 0; k < use.size(); ++k) {
      // Entries sent to the same target add up: with 3 and 5 both mapped to 7, counts of 10 and 4
      // put 14 into moved[7].
      moved[table[k]] += use[k];
      if (use[k] > 0 && table[k] != k) moves = true;
    }
    if (!moves) return;
  }
  for (int r = 0; r < dib.Height(); ++r) translate(dib.MemoryRow(r), dib.Width(), table.data());
  if (known) dib.SetEntryUse(moved);
}

bool BlitStretch(Dib& dst, int dx, int dy, int dw, int dh, const Dib& src, int sx, int sy, int sw,
                 int sh) {
  if (dst.IsEmpty() || src.IsEmpty()) return false;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return true;

  // Source column of each destination column, sampled at the pixel centre; -1 where the
  // sample falls outside either picture.
  std::vector<int> columns(static_cast<std::size_t>(dw));
  // Stretching two source pixels to four samples offsets 0, 0, 1, 1.
  for (int x = 0; x < dw; ++x) {
    const int column = sx + detail::StretchSample(x, sw, dw);
    const int target = dx + x;
    columns[static_cast<std::size_t>(x)] =
        (column >= 0 && column < src.Width() && target >= 0 && target < dst.Width()) ? column : -1;
  }
  for (int y = 0; y < dh; ++y) {
    const int target = dy + y;
    const int row = sy + detail::StretchSample(y, sh, dh);
    // Rows outside either picture are skipped, just as columns marked -1 are, so no separate
    // clipping is needed.
    if (target < 0 || target >= dst.Height() || row < 0 || row >= src.Height()) continue;
    const std::uint8_t* in = src.PictureRow(row);
    std::uint8_t* out = dst.PictureRow(target) + dx;
    for (int x = 0; x < dw; ++x) {
      const int column = columns[static_cast<std::size_t>(x)];
      if (column >= 0) out[x] = in[column];
    }
  }
  return true;
}

// The destination's count is unknown afterwards, since which pixels were skipped is not tallied.
bool BlitKeyed(Dib& dst, int dx, int dy, const Dib& src, int sx, int sy, int width, int height,
               std::uint8_t keyEntry) {
  if (dst.IsEmpty() || src.IsEmpty()) return false;
  if (!ClipCopy(dst, dx, dy, src, sx, sy, width, height)) return true;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = src.PictureRow(sy + y) + sx;
    std::uint8_t* out = dst.PictureRow(dy + y) + dx;
    for (int x = 0; x < width; ++x) {
      if (in[x] != keyEntry) out[x] = in[x];
    }
  }
  return true;
}

void StretchToScreen(const Dib& picture, QRect source, QSize stretched, QRect part, QImage& out) {
  // An empty stretched size leaves no valid part, so the function returns before StretchSample
  // could divide by zero.
  part &= QRect(QPoint(0, 0), stretched);
  const QSize size = part.isValid() ? part.size() : QSize(0, 0);
  if (out.size() != size || out.format() != QImage::Format_RGB32) {
    out = QImage(size, QImage::Format_RGB32);
  }
  if (size.isEmpty()) return;
  if (picture.IsEmpty() || source.width() <= 0 || source.height() <= 0) {
    out.fill(Qt::black);
    return;
  }

  std::array<QRgb, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const RgbQuad& q = picture.Colours()[i];
    colours[i] = qRgb(q.Red, q.Green, q.Blue);
  }
  std::vector<int> columns(static_cast<std::size_t>(part.width()));
  // Sampling uses the position in the full stretched picture, so a part drawn alone matches the
  // same area of a complete drawing.
  for (int x = 0; x < part.width(); ++x) {
    const int column =
        source.x() + detail::StretchSample(part.x() + x, source.width(), stretched.width());
    columns[static_cast<std::size_t>(x)] = std::clamp(column, 0, picture.Width() - 1);
  }
  const std::size_t lineBytes = static_cast<std::size_t>(part.width()) * sizeof(QRgb);
  // No clamped row equals -1, so the first line is always built from the picture and line y - 1
  // exists whenever it is repeated.
  int lastRow = -1;
  for (int y = 0; y < part.height(); ++y) {
    const int row = std::clamp(
        source.y() + detail::StretchSample(part.y() + y, source.height(), stretched.height()), 0,
        picture.Height() - 1);
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    // A magnified row repeats the one above it.
    if (row == lastRow) {
      std::memcpy(line, out.constScanLine(y - 1), lineBytes);
      continue;
    }
    lastRow = row;
    const std::uint8_t* in = picture.PictureRow(row);
    for (int x = 0; x < part.width(); ++x) {
      line[x] = colours[in[columns[static_cast<std::size_t>(x)]]];
    }
  }
}

QByteArray IndexedPng(const Dib& dib) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // An empty picture throws just as a failed encoding does, so a caller never receives empty bytes
  // for it.
  if (dib.IsEmpty() || !ToQImage(dib).save(&buffer, "PNG")) {
    throw QorError(kErrInvalidPicture, QStringLiteral("The picture cannot be written as PNG"));
  }
  return bytes;
}

QImage ToQImage(const Dib& dib) {
  if (dib.IsEmpty()) return {};
  QImage image(dib.Width(), dib.Height(), QImage::Format_Indexed8);
  QList<QRgb> table(256);
  for (int i = 0; i < 256; ++i) {
    const RgbQuad& q = dib.Colours()[static_cast<std::size_t>(i)];
    table[i] = qRgb(q.Red, q.Green, q.Blue);
  }
  image.setColorTable(table);
  // PictureRow counts from the top, which turns the bottom-up rows over. Rows are copied singly by
  // width because the two line strides need not agree.
  for (int y = 0; y < dib.Height(); ++y) {
    std::memcpy(image.scanLine(y), dib.PictureRow(y), static_cast<std::size_t>(dib.Width()));
  }
  return image;
}

}  // namespace qor
