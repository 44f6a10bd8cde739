#include "buttons/TextTemplate.h"

#include <algorithm>
#include <cstring>

#include "buttons/TextTemplateData.h"
#include "engine/PictureBuffers.h"

namespace qor {

std::vector<std::uint8_t> UnpackTemplate(std::span<const std::uint8_t> packed, std::size_t length) {
  std::vector<std::uint8_t> pixels;
  pixels.reserve(length);
  std::size_t i = 0;
  while (i < packed.size()) {
    std::uint8_t value = packed[i];
    std::size_t count = 1;
    if (value == 1) {
      if (packed.size() - i < 3) return {};
      value = packed[i + 1];
      count = static_cast<std::size_t>(packed[i + 2]) + 1;
      i += 3;
    } else {
      ++i;
    }
    if (count > length - pixels.size()) return {};
    pixels.insert(pixels.end(), count, value);
  }
  if (pixels.size() != length) return {};
  return pixels;
}

void BuildTextTemplate(Model& model) {
  FreeTextTemplate(model);
  const PackedTemplate& source =
      model.Game.Edition == kEditionZar ? kZarTextTemplate : kOrnTextTemplate;
  PictureBuffer buffer = CreateDIB(model, source.Width, source.Height, 8, kPreviewSlot);
  const auto width = static_cast<std::size_t>(source.Width);
  const std::vector<std::uint8_t> pixels =
      UnpackTemplate(source.Bytes, width * static_cast<std::size_t>(source.Height));
  // The images are checked by the tests, so a bad one cannot ship; should it happen anyway the
  // template stays blank rather than the caller failing, as neither operation reports errors.
  if (!pixels.empty()) {
    for (int r = 0; r < source.Height; ++r) {
      std::memcpy(buffer.MemoryRow(r), pixels.data() + static_cast<std::size_t>(r) * width, width);
    }
  }
  model.TextTemplate = std::move(buffer);
}

void FreeTextTemplate(Model& model) {
  if (model.TextTemplate.IsEmpty()) return;
  model.TextTemplate.Release();
}

}  // namespace qor
