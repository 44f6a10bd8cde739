#pragma once
// The text template: a small pre-drawn line of button lettering, one per edition, whose
// pixels are the edition's four text-colour palette entries on a background of 0. Drawn
// through a colour table it shows the lettering in that table's text colours, which is how
// the text colours dialog and the menu preview show text without rendering a font.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/Model.h"

namespace qor {

// Decodes the templates' run-length code: a byte other than 1 is one pixel of that value;
// 1, v, c is c + 1 pixels of v. Runs go on across row ends. The result holds exactly length
// values, or is empty when the packed bytes do not decode to exactly length values: a stream
// that ends early or in the middle of a run, a run or pixel past length, or bytes left over.
// Nothing past the end of packed is read.
std::vector<std::uint8_t> UnpackTemplate(std::span<const std::uint8_t> packed, std::size_t length);

// Builds the open game's edition template into model.TextTemplate, replacing any earlier one,
// with the colour table of the final palette (palette 8). Memory row 0 is the bottom row.
void BuildTextTemplate(Model& model);

// Releases model.TextTemplate; nothing happens when it is already free.
void FreeTextTemplate(Model& model);

}  // namespace qor
