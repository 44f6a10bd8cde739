#include "app/Language.h"

namespace qor {

void InitLanguage(AppState& app) {
  app.Game.GameOpen = false;
  app.Language.Names = {QStringLiteral("English"), QStringLiteral("Deutsch")};
  SetDefaultLanguage(app);
}

bool ReadLanguage(AppState&, const QString&) { return false; }

void SetDefaultLanguage(AppState& app) {
  app.Language.Texts = {};
  app.Language[2] = QStringLiteral("English");
  app.Language.CurrentIndex = 0;
}

}  // namespace qor
