#pragma once
// Every user command as one QAction, shared by its menu item, tool button and context item;
// the menus, the context menu, the tools and mode bars built from them; their texts from the
// language table; and their enabled, checked and visible states bound to the core's command
// states. A triggered action runs the handler the window wired to it.

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <array>
#include <functional>
#include <vector>

#include "app/AppState.h"
#include "editor/CommandTable.h"

namespace qor {

// A menu text as a tool tip or caption shows it: without its "&" mnemonic marks.
QString WithoutMnemonics(QString text);

class ActionRegistry : public QObject {
  Q_OBJECT
 public:
  ActionRegistry(AppState& app, QMainWindow& window);

  QAction* Get(Action action) const { return m_actions.at(Index(action)); }
  QAction* ModeButton(EditorMode mode) const { return m_modeButtons.at(ModeIndex(mode)); }
  QAction* ModeItem(EditorMode mode) const { return m_modeItems.at(ModeIndex(mode)); }
  QMenu* ContextMenu() const { return m_contextMenu; }
  // The menu a right click on the menu preview opens.
  QMenu* PreviewMenu() const { return m_previewMenu; }
  QToolBar* ToolsBar() const { return m_toolsBar; }
  QToolBar* ModeBar() const { return m_modeBar; }

  // What a triggered command runs. Every command a user can reach gets one, even if only to
  // say that it comes later.
  void SetHandler(Action action, std::function<void()> handler);
  void SetModeHandler(std::function<void(EditorMode)> handler);
  bool IsWired(Action action) const { return static_cast<bool>(m_handlers.at(Index(action))); }
  // Commands triggered without a handler, in order: a wiring fault.
  const std::vector<Action>& UnwiredTriggers() const { return m_unwired; }

  // Adds a widget to the tools bar after its buttons.
  void AddToolWidget(QWidget* widget);

  // Menu texts, tool tips and the language items' names from the language table.
  void ApplyTexts();
  // Enabled, checked and visible states from the core's command states.
  void BindStates();

 private:
  static std::size_t Index(Action action) { return static_cast<std::size_t>(action); }
  static std::size_t ModeIndex(EditorMode mode) { return static_cast<std::size_t>(mode) - 1; }

  void BuildMenus();
  void BuildToolBars();
  // A menu of the commands with a place in the column, in the order of their places.
  QMenu* PlacedMenu(const char* name, int CommandRow::*place);
  std::vector<std::pair<int, QAction*>> Placed(int CommandRow::*place) const;
  // Adds the actions in the order of their places, a separator between groups.
  static void AddPlaced(QWidget& widget, std::vector<std::pair<int, QAction*>> entries);
  void Trigger(Action action);

  AppState& m_app;
  QMainWindow& m_window;
  std::array<QAction*, kActionCount> m_actions{};
  std::array<std::function<void()>, kActionCount> m_handlers;
  std::function<void(EditorMode)> m_modeHandler;
  std::vector<Action> m_unwired;
  std::vector<QAction*> m_modeButtons;
  std::vector<QAction*> m_modeItems;
  std::array<QMenu*, static_cast<std::size_t>(Menu::Count)> m_menus{};
  // Actions and menus whose text is a language table entry.
  std::vector<std::pair<QAction*, TextId>> m_texts;
  QMenu* m_contextMenu = nullptr;
  QMenu* m_previewMenu = nullptr;
  QToolBar* m_toolsBar = nullptr;
  QToolBar* m_modeBar = nullptr;
};

}  // namespace qor
