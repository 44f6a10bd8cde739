#pragma once
// The main window's state as data: which commands are available in which mode, the no-game
// state, preparing the view of an opened game, the mode switch and the status bar texts. The
// window binds its controls to the result and draws what it is told to.

#include "app/AppState.h"

namespace qor {

// Every command's state, worked out from the game state, the view flags and the history; the
// window binds its controls to it whenever the core says something changed.
CommandStates CommandStatesFor(const AppState& app);

// What the window's load step sets before the first game: modes Logo and Mousepointer hidden
// and disabled, zoom 100, and whether the second language can be chosen.
void InitWindowState(AppState& app);

// No game open: every panel empty, every editing command off, only Open Game and Exit left.
void ApplyNoGameState(AppState& app);

// Prepares the window for a game just opened and shows the Background mode.
void InitGameView(AppState& app);

// A click on a mode button, or on the View menu's mode item.
void SwitchMode(AppState& app, EditorMode mode);

// A mode button or item: the Button text mode, whose dialog edits the text colours, is one step
// of the history.
void SwitchModeCommand(AppState& app, EditorMode mode);

void EnableEditing(AppState& app);
void DisableEditing(AppState& app);

// Re-evaluates the commands that depend on the current slot's selection.
void UpdateSelectionCommands(AppState& app);

// Shows the current slot's canvas colour and enables the commands that depend on the slot.
void SetCanvasColor(AppState& app);

// Status panels 2 to 8 for the current slot.
void UpdateStatusBar(AppState& app);

// Records that the palettes must be blended again and, with a game open, offers the blend
// command and empties the two status panels that described the last blend.
void InvalidateBlend(AppState& app);

// The picture slots whose mode button is shown: the ones the colour counts take in.
SlotFlags ShownSlots(const AppState& app);

// After an undone or redone edit: the blend is out of date, and the edit's slot is shown (0: the
// button text colours, shown where the user is).
void ShowUndoneEdit(AppState& app, int slot);

// Entering the preview, or showing it again: blended first when needed, then drawn.
void ShowPreview(AppState& app);

// The main window's title: the open game's folder name, with Qt's "[*]" where the window shows
// that the style has unsaved changes, then the program's name.
QString MainWindowTitle(const AppState& app);

}  // namespace qor
