#include "style/ColumnOrder.h"

#include <algorithm>
#include <stdexcept>

namespace qor {

namespace {

// Square tiles keep both the rows read and the columns written in the cache.
constexpr int kTile = 64;

void CheckSize(const Dib& picture, std::size_t size) {
  if (size !=
      static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height())) {
    throw std::invalid_argument("column buffer does not match the picture size");
  }
}

}  // namespace

void ReadColumnOrder(const Dib& picture, std::span<std::uint8_t> columns) {
  CheckSize(picture, columns.size());
  const int width = picture.Width();
  const int height = picture.Height();
  const auto h = static_cast<std::size_t>(height);
  for (int y0 = 0; y0 < height; y0 += kTile) {
    const int y1 = std::min(height, y0 + kTile);
    for (int x0 = 0; x0 < width; x0 += kTile) {
      const int x1 = std::min(width, x0 + kTile);
      for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = picture.PictureRow(y);
        std::uint8_t* to = columns.data() + static_cast<std::size_t>(y);
        for (int x = x0; x < x1; ++x) to[static_cast<std::size_t>(x) * h] = row[x];
      }
    }
  }
}

void WriteColumnOrder(std::span<const std::uint8_t> columns, Dib& picture) {
  CheckSize(picture, columns.size());
  const int width = picture.Width();
  const int height = picture.Height();
  const auto h = static_cast<std::size_t>(height);
  for (int y0 = 0; y0 < height; y0 += kTile) {
    const int y1 = std::min(height, y0 + kTile);
    for (int x0 = 0; x0 < width; x0 += kTile) {
      const int x1 = std::min(width, x0 + kTile);
      for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = picture.PictureRow(y);
        const std::uint8_t* from = columns.data() + static_cast<std::size_t>(y);
        for (int x = x0; x < x1; ++x) row[x] = from[static_cast<std::size_t>(x) * h];
      }
    }
  }
}

}  // namespace qor
