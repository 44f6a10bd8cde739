#pragma once
// Every user command as one row: its action, how it looks, where it sits and what it runs.
// The action registry builds the actions, the menus, the context menus and the tools bar from
// the rows, and the window wires each row's handler; adding a command is adding a row.

#include <optional>
#include <span>

#include "app/CommandStates.h"
#include "model/TextId.h"

namespace qor {

class MainWindow;

enum class MenuId { None, File, Edit, ResizePicture, View, Zoom, Options, Language, Help };

// A place in a menu or bar is group * 10 + position: groups are set apart by separators, and
// 0 means the command is not there.
struct CommandRow {
  Action action;
  const char* name;             // the action's object name
  std::optional<TextId> text;   // none for the zoom levels and the languages' own names
  int icon;                     // the tools icon; 0 for none
  const char* keys;             // shortcuts in portable form, "; " between them
  MenuId menu;
  int menuPlace;
  int toolPlace;                // the tools bar
  int contextPlace;             // the editing view's context menu
  int previewPlace;             // the menu preview's context menu
  bool checkable;
  bool slow;                    // works a while without a busy text: the wait cursor shows
  void (*run)(MainWindow& window);
};

struct MenuRow {
  MenuId menu;
  MenuId parent;  // None: on the menu bar, in the order of the rows
  int place;      // in the parent, as a command's
  const char* name;
  TextId text;
  Menu state;     // the command states' menu whose state it follows; Menu::Count for none
};

// The View menu's mode items take the places from this one on, one per mode.
constexpr int kModeItemsPlace = 21;

std::span<const CommandRow> CommandTable();
std::span<const MenuRow> MenuTable();

}  // namespace qor
