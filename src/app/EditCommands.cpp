#include "app/EditCommands.h"

#include "app/WindowState.h"
#include "engine/Blend.h"
#include "engine/Colours.h"
#include "model/Messages.h"

namespace qor {

bool RunBlend(AppState& app, bool hideBusy) {
  ShowBusy(app, TextId::BusyBlending);
  if (!BlendPalettes(app)) {
    HideBusy(app);
    InvalidateBlend(app);
    return false;
  }
  CommandStates& commands = app.Commands;
  commands.Enable(Action::SaveToGame);
  commands.Enable(Action::ExportStyle);
  commands.Disable(Action::BlendColourPalettes);
  app.StatusText[12] =
      QString::number(CountPictureColours(app, kFirstPictureSlot, true, ShownSlots(app)));
  app.StatusText[13] = QString::number(CountPaletteColours(app, kPreviewSlot, true));
  app.Ui().CommandStatesChanged();
  app.Ui().Repaint();
  if (hideBusy) HideBusy(app);
  return true;
}

void BlendCommand(AppState& app) {
  // The busy text the blend shows brings the wait cursor with it.
  app.Ui().Repaint();
  if (RunBlend(app, true)) {
    app.Ui().Repaint();
    return;
  }
  ShowMessage(app, TextId::BlendFailed, MessageStyle::Critical);
}

}  // namespace qor
