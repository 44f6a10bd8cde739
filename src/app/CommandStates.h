#pragma once
// Which commands and controls of the main window are enabled, visible or checked. The core
// changes this table; the window binds its actions and controls to it.

#include <array>
#include <cstddef>

namespace qor {

enum class Command : int {
  mnuFileOpen,
  mnuFileClose,
  mnuFileSave,
  mnuFileExport,
  mnuFileImport,
  mnuFileRestore,
  mnuFileExit,
  mnuEdit,
  mnuEditLoad,
  mnuEditReload,
  mnuEditClear,
  mnuEditSetCanvasColour,
  mnuEditPalette,
  mnuEditTransparent,
  mnuEditBlend,
  mnuEditSizePicture,
  mnuEditResizeFill,
  mnuEditResizeFit,
  mnuEditTile,
  mnuEditDistribute,
  mnuEditSelectAll,
  mnuView,
  mnuViewNormalSize,
  mnuViewPalette,
  mnuViewZoom,
  mnuViewFit,
  mnuContextLoad,
  mnuContextReLoad,
  mnuContextClear,
  mnuContextEditPalette,
  mnuContextSetTransparent,
  mnuContextBlend,
  mnuContextViewNormalSize,
  mnuContextShowPalette,
  mnuContextSelectAll,
  mnuContextFitScreen,
  tlbTools,
  tlbTool1,  // Save to Game
  tlbTool2,  // Blend Colour Palettes
  tlbTool3,  // Load Picture
  tlbTool4,  // Select All
  tlbTool5,  // Show Colour Palette
  tlbTool6,  // Clear picture
  tlbTool7,  // Edit Colour Palette
  tlbTool8,  // Set Transparent Colour
  tlbMode,
  txbCanvasColor,
  cboZoom,
  cmdZoomHandle,
  hsbPicture,
  vsbPicture,
  Count
};

constexpr int kModeCount = 9;

class CommandStates {
 public:
  bool IsEnabled(Command c) const { return m_enabled[Index(c)]; }
  void Enable(Command c, bool enabled = true) { m_enabled[Index(c)] = enabled; }
  void Disable(Command c) { Enable(c, false); }

  bool IsChecked(Command c) const { return m_checked[Index(c)]; }
  void Check(Command c, bool checked) { m_checked[Index(c)] = checked; }

  // Mode buttons and the View menu's mode items, numbered 1 to 9.
  struct Mode {
    bool ButtonVisible = true;
    bool ButtonEnabled = false;
    bool ButtonPressed = false;
    bool ItemVisible = true;
    bool ItemEnabled = false;
  };
  Mode& ModeAt(int n) { return m_modes.at(static_cast<std::size_t>(n - 1)); }
  const Mode& ModeAt(int n) const { return m_modes.at(static_cast<std::size_t>(n - 1)); }

 private:
  static std::size_t Index(Command c) { return static_cast<std::size_t>(c); }
  static constexpr std::size_t kCount = static_cast<std::size_t>(Command::Count);
  std::array<bool, kCount> m_enabled{};
  std::array<bool, kCount> m_checked{};
  std::array<Mode, kModeCount> m_modes{};
};

}  // namespace qor
