#pragma once
// The File menu's commands that open, close, save and restore a game, and the window's close.

#include <QString>

#include "app/AppState.h"

namespace qor {

// Asks to save unsaved changes, then brings the window into the no-game state. Returns false
// when the user cancelled; the game then stays open.
bool CloseGame(AppState& app);

// Close Game: closes (asking to save) and paints the empty view.
void CloseGameCommand(AppState& app);

// Open Game: closes the open game, lets the user choose a folder and opens the game in it,
// preparing it and making the rollback copies at its first opening. A first opening writes
// nothing unless every file and folder it writes can be written, and undoes what it wrote when
// it fails part way. When the editor's own files refuse the opening but the rollback copies
// still belong to the game's files, the user is offered to put the originals back. A style
// named on the command line is offered once a game opened.
void OpenGame(AppState& app);

// Save to Game: blends when out of date, then writes the style into the game's files.
void SaveToGame(AppState& app);

// Puts the rollback copies back and closes the game without asking.
void RestoreGame(AppState& app);

// Restore Game: asks first, as the styles saved into the game go with it.
void RestoreGameCommand(AppState& app);

// Exit. Returns true when the program is to end.
bool ExitProgram(AppState& app);

// The user closes the main window: true when it may close.
bool QueryCloseWindow(AppState& app);

}  // namespace qor
