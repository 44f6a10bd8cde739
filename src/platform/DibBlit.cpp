#include "platform/DibBlit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace qor {
namespace {

// Clips a width x height copy from (sx, sy) in src to (dx, dy) in dst against both pictures.
bool ClipCopy(const Dib& dst, int& dx, int& dy, const Dib& src, int& sx, int& sy, int& width,
              int& height) {
  if (sx < 0) { width += sx; dx -= sx; sx = 0; }
  if (sy < 0) { height += sy; dy -= sy; sy = 0; }
  if (dx < 0) { width += dx; sx -= dx; dx = 0; }
  if (dy < 0) { height += dy; sy -= dy; dy = 0; }
  width = std::min({width, src.Width() - sx, dst.Width() - dx});
  height = std::min({height, src.Height() - sy, dst.Height() - dy});
  return width > 0 && height > 0;
}

}  // namespace

bool BlitCopy(Dib& dst, int dx, int dy, const Dib& src, int sx, int sy, int width, int height) {
  if (dst.IsEmpty() || src.IsEmpty()) return false;
  if (!ClipCopy(dst, dx, dy, src, sx, sy, width, height)) return true;
  for (int y = 0; y < height; ++y) {
    std::memmove(dst.PictureRow(dy + y) + dx, src.PictureRow(sy + y) + sx,
                 static_cast<std::size_t>(width));
  }
  return true;
}

bool BlitStretch(Dib& dst, int dx, int dy, int dw, int dh, const Dib& src, int sx, int sy,
                 int sw, int sh) {
  if (dst.IsEmpty() || src.IsEmpty()) return false;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return true;

  // Source column of each destination column, sampled at the pixel centre; -1 where the
  // sample falls outside either picture.
  std::vector<int> columns(static_cast<std::size_t>(dw));
  for (int x = 0; x < dw; ++x) {
    const long long offset = (2LL * x + 1) * sw / (2LL * dw);
    const int column = sx + static_cast<int>(offset);
    const int target = dx + x;
    columns[static_cast<std::size_t>(x)] =
        (column >= 0 && column < src.Width() && target >= 0 && target < dst.Width()) ? column
                                                                                      : -1;
  }
  for (int y = 0; y < dh; ++y) {
    const int target = dy + y;
    const int row = sy + static_cast<int>((2LL * y + 1) * sh / (2LL * dh));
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

bool BlitKeyed(Dib& dst, int dx, int dy, const Dib& src, int sx, int sy, int width, int height,
               RgbQuad key) {
  if (dst.IsEmpty() || src.IsEmpty()) return false;
  if (!ClipCopy(dst, dx, dy, src, sx, sy, width, height)) return true;
  std::array<bool, 256> keep{};
  for (std::size_t i = 0; i < keep.size(); ++i) keep[i] = !(src.Colours()[i] == key);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = src.PictureRow(sy + y) + sx;
    std::uint8_t* out = dst.PictureRow(dy + y) + dx;
    for (int x = 0; x < width; ++x) {
      if (keep[in[x]]) out[x] = in[x];
    }
  }
  return true;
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
  for (int y = 0; y < dib.Height(); ++y) {
    std::memcpy(image.scanLine(y), dib.PictureRow(y), static_cast<std::size_t>(dib.Width()));
  }
  return image;
}

}  // namespace qor
