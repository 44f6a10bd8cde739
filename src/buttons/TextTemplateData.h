#pragma once
// The two packed text template images, drawn and packed by tools/make-text-templates; the
// data is generated into TextTemplateData.cpp, so change the pictures, not the data.

#include <cstdint>
#include <span>

namespace qor {

struct PackedTemplate {
  int Width;
  int Height;
  std::span<const std::uint8_t> Bytes;
};

// The "ZAR" edition's template.
extern const PackedTemplate kZarTextTemplate;
// Every other edition's ("ORN") template.
extern const PackedTemplate kOrnTextTemplate;

}  // namespace qor
