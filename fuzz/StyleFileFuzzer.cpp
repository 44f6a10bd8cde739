// The style file as Import Style reads it, through both readers: they must refuse the same
// files, and a file they accept must hold what its header says.

#include <cstdint>
#include <exception>
#include <optional>

#include "FuzzSupport.h"
#include "style/StyleFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qor;
  const QByteArrayView bytes = fuzz::View(data, size);
  std::optional<StyleFile> style;
  std::optional<UnpackedStyleFile> unpacked;
  try {
    style = ReadStyleFile(bytes);
  } catch (const std::exception&) {
  }
  try {
    unpacked = ReadStyleFileUnpacking(bytes);
  } catch (const std::exception&) {
  }
  if (style.has_value() != unpacked.has_value()) __builtin_trap();
  if (!style) return 0;
  if (unpacked->Style.UnpackedLength != style->UnpackedLength ||
      static_cast<std::int64_t>(unpacked->Pixels.size()) != style->UnpackedLength ||
      style->SlotPixelCount() > style->UnpackedLength) {
    __builtin_trap();
  }
  // What was read writes back to a file that reads the same.
  try {
    const StyleFile again = ReadStyleFile(WriteStyleFile(*style));
    if (again.Packed != style->Packed || again.Slots != style->Slots) __builtin_trap();
  } catch (const std::exception&) {
    __builtin_trap();
  }
  return 0;
}
