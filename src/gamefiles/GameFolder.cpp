// Placeholder bodies; replaced by the real folder checks.
#include "gamefiles/GameFolder.h"

namespace qor {

bool CheckPath(AppState&, BrowseState&) { return false; }
void BrowseLoad(BrowseState& browse) { browse = BrowseState{}; }
QString BrowseActivate(AppState& app, BrowseState& browse) {
  browse.Ready = true;
  return app.ProgramFolder;
}
void BrowseFolderChanged(AppState& app, BrowseState&, const QString& folder) {
  app.Game.GameFolder = folder;
}
void BrowseOk(AppState&, BrowseState& browse, const QString&) { browse.Closed = true; }
void BrowseCancel(AppState& app, BrowseState& browse) {
  app.Game.GameFolder.clear();
  browse.Closed = true;
}

}  // namespace qor
