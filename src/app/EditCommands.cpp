#include "app/EditCommands.h"

#include "app/Messages.h"
#include "engine/Blend.h"

namespace qor {
namespace {

constexpr int kBlendFailedText = 117;

}  // namespace

void mnuEditBlend(AppState& app) {
  // The busy text the blend shows brings the wait cursor with it.
  app.Ui().Repaint();
  if (BlendPalettes(app, true)) {
    app.Ui().Repaint();
    return;
  }
  ShowMessage(app, app.Language[kBlendFailedText], kStyleCritical);
}

}  // namespace qor
