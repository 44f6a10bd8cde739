#pragma once

#include <cstdint>

namespace qor {

// One present entry of the sprite container, as its index describes it.
struct RxEntry {
  std::int16_t Width = 0;
  std::int16_t Height = 0;
  std::int32_t Value1 = 0;  // kept, not interpreted
  std::int32_t Value2 = 0;  // kept, not interpreted
  // Offset of the record's first byte; the pixels start 12 bytes further on.
  std::int64_t RecordOffset = 0;

  static constexpr int kHeaderSize = 12;
  std::int64_t PixelOffset() const { return RecordOffset + kHeaderSize; }
  std::int64_t PixelCount() const {
    return static_cast<std::int64_t>(Width) * static_cast<std::int64_t>(Height);
  }
};

}  // namespace qor
