#pragma once
// The one owner of the program-wide state: the game record, the sixteen slots with their
// picture buffers and palettes, the button shades, the language table, the command states
// and status texts the window shows. Every part of the editor works on it by reference.

#include <QString>
#include <array>

#include "app/CommandStates.h"
#include "app/GameState.h"
#include "app/LanguageTable.h"
#include "app/UserInterface.h"
#include "engine/SlotPalette.h"
#include "platform/Dib.h"

namespace qor {

using PictureBuffer = Dib;

constexpr int kStatusPanels = 13;

class AppState {
 public:
  AppState() = default;
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  GameState Game;
  std::array<PictureSlot, kSlotCount> Slots{};
  std::array<PictureBuffer, kSlotCount> Buffers;
  std::array<SlotPalette, kSlotCount> Palettes{};
  SlotPalette ButtonShades{};
  LanguageTable Language;
  PictureBuffer TextTemplate;
  CommandStates Commands;
  // Texts and images of status panels 1 to 13 (index 0 unused). An image number is one of
  // the status images (1 "ORN", 2 the other edition, 3 the colour counts); 0 shows none.
  std::array<QString, kStatusPanels + 1> StatusText;
  std::array<int, kStatusPanels + 1> StatusImage{};

  // The folder the program runs from: language, help, images, styles and settings.
  QString ProgramFolder;
  // The settings file; when empty it is chosen from ProgramFolder at each access.
  QString SettingsFile;

  PictureSlot& Slot(int n) { return Slots.at(static_cast<std::size_t>(n)); }
  PictureBuffer& Buffer(int n) { return Buffers.at(static_cast<std::size_t>(n)); }
  SlotPalette& Palette(int n) { return Palettes.at(static_cast<std::size_t>(n)); }
  SlotPalette& BasePalette() { return Palettes[kScratchSlot]; }
  SlotPalette& FinalPalette() { return Palettes[kPreviewSlot]; }

  UserInterface& Ui() { return m_ui ? *m_ui : m_silent; }
  void SetUserInterface(UserInterface* ui) { m_ui = ui; }

 private:
  UserInterface* m_ui = nullptr;
  SilentUserInterface m_silent;
};

}  // namespace qor
