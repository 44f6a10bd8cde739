#pragma once
// Which user commands the window offers: every command is one action, shared by its menu
// item, tool button and context item, enabled here by the core and only bound by the window.
// A command is available when it is enabled and the menu it sits in is enabled, which is how
// the picture commands go dark together while the preview shows.

#include <array>
#include <cstddef>
#include <initializer_list>

#include "model/GameState.h"

namespace qor {

enum class Action : int {
  // File
  OpenGame,
  CloseGame,
  SaveToGame,
  ExportStyle,
  ImportStyle,
  RestoreGame,
  Exit,
  // Edit
  Undo,
  Redo,
  LoadPicture,
  ReloadPicture,
  ClearPicture,
  SetCanvasColour,
  EditColourPalette,
  SetTransparentColour,
  BlendColourPalettes,
  FillCanvas,
  FitCanvas,
  TileSelection,
  DistributeSelection,
  SelectAll,
  // View
  NormalSize,
  ShowColourPalette,
  SavePreviewAsPng,
  Zoom50,
  Zoom75,
  Zoom100,
  Zoom125,
  Zoom150,
  Zoom175,
  Zoom200,
  FitToScreen,
  // Options and help
  LanguageFirst,
  LanguageSecond,
  Settings,
  HelpContents,
  HelpIndex,
  HelpSearch,
  About,
  Count
};

constexpr int kActionCount = static_cast<int>(Action::Count);

// The zoom levels of the Zoom menu, in the order of their actions.
constexpr int kZoomLevels[] = {50, 75, 100, 125, 150, 175, 200};
constexpr Action ZoomAction(int index) {
  return static_cast<Action>(static_cast<int>(Action::Zoom50) + index);
}

// Menus whose own enabled state hides every command in them.
enum class Menu : int { Edit, View, ResizePicture, Zoom, Count };

// The menu a command sits in, or Menu::Count for one that no menu state hides (File,
// Options, Help).
Menu MenuOf(Action action);
// The submenu inside that menu, when the command sits in one; Menu::Count otherwise.
Menu SubmenuOf(Action action);

constexpr int kModeCount = 9;

class CommandStates {
 public:
  CommandStates();

  // The command's own state, as the rules of its menu item set it.
  bool IsEnabled(Action a) const { return m_enabled[Index(a)]; }
  void Enable(Action a, bool enabled = true) { m_enabled[Index(a)] = enabled; }
  void Disable(Action a) { Enable(a, false); }
  void Enable(std::initializer_list<Action> actions, bool enabled) {
    for (const Action a : actions) Enable(a, enabled);
  }

  bool IsChecked(Action a) const { return m_checked[Index(a)]; }
  void Check(Action a, bool checked) { m_checked[Index(a)] = checked; }

  bool IsMenuEnabled(Menu m) const { return m_menus[static_cast<std::size_t>(m)]; }
  void EnableMenu(Menu m, bool enabled) { m_menus[static_cast<std::size_t>(m)] = enabled; }

  // Whether the user can run the command: it is enabled and so are its menu and submenu.
  bool IsAvailable(Action a) const;

  // The tools and mode bars as a whole; off while no game is open.
  bool BarsEnabled = false;
  // The zoom list and slider.
  bool ZoomEnabled = false;

  // A mode's bar button and its View menu item: the item of the mode on show is disabled
  // while its button stays pressed, so the two keep states of their own.
  struct Mode {
    bool ButtonVisible = true;
    bool ButtonEnabled = false;
    bool ButtonPressed = false;
    bool ItemVisible = true;
    bool ItemEnabled = false;
  };
  Mode& ModeAt(EditorMode m) { return m_modes.at(static_cast<std::size_t>(m) - 1); }
  const Mode& ModeAt(EditorMode m) const { return m_modes.at(static_cast<std::size_t>(m) - 1); }
  Mode& ModeAt(int n) { return ModeAt(static_cast<EditorMode>(n)); }
  const Mode& ModeAt(int n) const { return ModeAt(static_cast<EditorMode>(n)); }

 private:
  static std::size_t Index(Action a) { return static_cast<std::size_t>(a); }
  std::array<bool, kActionCount> m_enabled{};
  std::array<bool, kActionCount> m_checked{};
  std::array<bool, static_cast<std::size_t>(Menu::Count)> m_menus{};
  std::array<Mode, kModeCount> m_modes{};
};

}  // namespace qor
