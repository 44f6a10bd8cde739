#pragma once
// The File commands that open, close and restore a game, and the state and rollback files
// this editor keeps in the game folder.

#include "app/AppState.h"

namespace qor {

// Asks to save unsaved changes, then brings the window into the no-game state. Returns false
// when the user cancelled; the game then stays open.
bool CloseGame(AppState& app);

void mnuFileOpen(AppState& app);
void mnuFileClose(AppState& app);
void mnuFileRestore(AppState& app);
// Returns true when the program is to end.
bool mnuFileExit(AppState& app);

// The user closes the main window: true when it may close.
bool QueryCloseWindow(AppState& app);

}  // namespace qor
