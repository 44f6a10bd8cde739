// The sprite container's index as opening a game reads it: every index read must either be
// refused or describe entries that lie wholly inside the container.

#include <cstdint>
#include <exception>

#include "FuzzSupport.h"
#include "gamefiles/SpriteContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes = qor::fuzz::View(data, size);
  try {
    const auto index = qor::ReadContainerIndex(bytes);
    if (!index) return 0;
    for (const qor::RxEntry& entry : *index) {
      if (entry.Width < 0 || entry.Height < 0 || entry.PixelOffset() < 0 ||
          entry.PixelOffset() + entry.PixelCount() > bytes.size()) {
        __builtin_trap();
      }
    }
  } catch (const std::exception&) {
    // QorError: a refusal.
  }
  return 0;
}
