#pragma once
// The program-wide model: the game record, the sixteen slots with their picture buffers and
// palettes, the button shades, the language table and the text template. Slot, buffer and
// palette numbers are parallel. Every algorithm and file operation works on it by reference;
// the command layer's AppState adds the window's state on top and owns the one instance.

#include <QString>
#include <array>

#include "model/GameState.h"
#include "model/LanguageTable.h"
#include "model/SlotPalette.h"
#include "model/UserFeedback.h"
#include "platform/Dib.h"

namespace qor {

using PictureBuffer = Dib;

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

  // Whoever shows messages and the busy text; silent until a window or a test attaches.
  UserFeedback& Feedback() { return m_feedback ? *m_feedback : m_silent; }
  void SetFeedback(UserFeedback* feedback) { m_feedback = feedback; }

 private:
  // Answers every question with OK and shows nothing.
  class Silent final : public UserFeedback {
   public:
    MessageResult ShowMessage(const QString&, MessageStyle) override { return MessageResult::Ok; }
    void ShowBusy(const QString&) override {}
    void HideBusy() override {}
  };

  UserFeedback* m_feedback = nullptr;
  Silent m_silent;
};

}  // namespace qor
