#pragma once
// The program-wide model: the game record, the sixteen slots with their picture buffers and
// palettes, the button shades, the language table and the text template. Slot, buffer and
// palette numbers are parallel. Every algorithm and file operation works on it by reference;
// the command layer's AppState adds the window's state on top and owns the one instance.

#include <QString>
#include <array>
#include <vector>

#include "model/GameState.h"
#include "model/LanguageTable.h"
#include "model/SlotPalette.h"
#include "platform/Dib.h"
#include "platform/QorError.h"

namespace qor {

using PictureBuffer = Dib;

// A failure an operation trapped and went past: what failed, and the procedure it failed in.
struct TrappedError {
  QorError Error;
  QString CodeSource;
};

class Model {
 public:
  Model() = default;
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;
  virtual ~Model() = default;

  GameState Game;
  std::array<PictureSlot, kSlotCount> Slots{};
  std::array<PictureBuffer, kSlotCount> Buffers;
  std::array<SlotPalette, kSlotCount> Palettes{};
  SlotPalette ButtonShades{};
  LanguageTable Language;
  PictureBuffer TextTemplate;

  // The folder the program runs from: language, help, images and styles.
  QString ProgramFolder;

  PictureSlot& Slot(int n) { return Slots.at(static_cast<std::size_t>(n)); }
  const PictureSlot& Slot(int n) const { return Slots.at(static_cast<std::size_t>(n)); }
  PictureBuffer& Buffer(int n) { return Buffers.at(static_cast<std::size_t>(n)); }
  const PictureBuffer& Buffer(int n) const { return Buffers.at(static_cast<std::size_t>(n)); }
  SlotPalette& Palette(int n) { return Palettes.at(static_cast<std::size_t>(n)); }
  const SlotPalette& Palette(int n) const { return Palettes.at(static_cast<std::size_t>(n)); }
  SlotPalette& BasePalette() { return Palettes[kScratchSlot]; }
  const SlotPalette& BasePalette() const { return Palettes[kScratchSlot]; }
  SlotPalette& FinalPalette() { return Palettes[kPreviewSlot]; }
  const SlotPalette& FinalPalette() const { return Palettes[kPreviewSlot]; }

  // Failures trapped below the command layer, oldest first; the command shows them.
  std::vector<TrappedError> Errors;
};

}  // namespace qor
