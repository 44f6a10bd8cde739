#include "platform/Dib.h"

#include <stdexcept>

namespace qor {

Dib::Dib(int width, int height) {
  if (width < 1 || height < 1) throw std::invalid_argument("picture size must be positive");
  m_width = width;
  m_height = height;
  m_stride = StrideFor(width);
  m_pixels.assign(static_cast<std::size_t>(m_stride) * static_cast<std::size_t>(height), 0);
}

void Dib::Release() {
  m_width = 0;
  m_height = 0;
  std::vector<std::uint8_t>().swap(m_pixels);
}

}  // namespace qor
