#include "buttons/TextColours.h"

#include <algorithm>

#include "model/GameState.h"

namespace qor {
namespace {

// In the ORN edition 208, 233 and 239 are button shades and 53 is reserved; in ZAR all four
// are reserved.
constexpr TextColourEntries kOrn{
    {{208, 0x0F071B}, {53, 0x23434B}, {233, 0xB7AFB3}, {239, 0xE7E7E7}}};
constexpr TextColourEntries kZar{
    {{231, 0x00101A}, {232, 0x00216E}, {233, 0x35ADCB}, {234, 0x69D8E8}}};

}  // namespace

const TextColourEntries& TextColoursOf(const QString& edition) {
  return edition == kEditionZar ? kZar : kOrn;
}

bool TextColoursAreDefault(const QString& edition, const SlotPalette& palette) {
  const TextColourEntries& entries = TextColoursOf(edition);
  return std::all_of(entries.begin(), entries.end(), [&palette](const TextColourEntry& text) {
    return palette[text.Entry].Colour == text.Default;
  });
}

}  // namespace qor
