// Placeholder bodies; replaced by the real commands.
#include "gamefiles/GameCommands.h"

#include "app/WindowState.h"

namespace qor {

bool CloseGame(AppState& app) {
  ApplyNoGameState(app);
  return true;
}
void mnuFileOpen(AppState&) {}
void mnuFileClose(AppState& app) { CloseGame(app); }
void mnuFileRestore(AppState&) {}
bool mnuFileExit(AppState& app) { return CloseGame(app); }
bool QueryCloseWindow(AppState& app) { return CloseGame(app); }

}  // namespace qor
