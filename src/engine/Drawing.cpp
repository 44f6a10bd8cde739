#include "engine/Drawing.h"

namespace qor {

void InvalidateBlend(AppState& app) {
  app.Game.BlendNeeded = true;
  if (!app.Game.GameOpen) return;
  app.Commands.Enable(Command::tlbTool2);
  app.Commands.Enable(Command::mnuEditBlend);
  app.Commands.Enable(Command::mnuContextBlend);
  app.StatusText[12].clear();
  app.StatusText[13].clear();
  app.Ui().CommandStatesChanged();
}

}  // namespace qor
