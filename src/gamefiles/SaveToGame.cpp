// Placeholder body; replaced by the real command.
#include "gamefiles/SaveToGame.h"

namespace qor {

void mnuFileSave(AppState&) {}

}  // namespace qor
