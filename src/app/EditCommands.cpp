#include "app/EditCommands.h"

#include "app/Messages.h"
#include "app/SettingsCommands.h"
#include "app/WindowState.h"
#include "engine/Blend.h"
#include "engine/Colours.h"
#include "engine/ResizeTile.h"

namespace qor {
namespace {

// Runs a rebuild of the current slot's picture under the command's own trap, then brings the
// blend, the view and the commands up to date. False when nothing was rebuilt.
template <typename Rebuild>
bool RebuildPicture(AppState& app, const QString& codeSource, Rebuild&& rebuild) {
  const int slot = app.Game.CurrentSlot;
  if (!IsPictureSlot(slot)) return false;
  if (!Trapped(app, codeSource, [&] { rebuild(slot); })) return false;
  InvalidateBlend(app);
  app.NotifyPicture(slot, Redraw::LayoutFromTopLeft);
  // The window's layout re-evaluates these too; a window that does not still gets them.
  UpdateSelectionCommands(app);
  UpdateStatusBar(app);
  return true;
}

}  // namespace

bool RunBlend(AppState& app, bool hideBusy) {
  ShowBusy(app, TextId::BusyBlending);
  if (!BlendPalettes(app, BlendOptionsFor(app))) {
    HideBusy(app);
    InvalidateBlend(app);
    return false;
  }
  app.Game.BlendOffered = false;
  app.StatusText[12] =
      QString::number(CountPictureColours(app, kFirstPictureSlot, true, ShownSlots(app)));
  app.StatusText[13] = QString::number(CountPaletteColours(app, kPreviewSlot, true));
  app.NotifyChanged({});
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

void FillCanvasCommand(AppState& app) {
  RebuildPicture(app, QStringLiteral("frmStyleEditor_mnuEditResizeFill"),
                 [&](int slot) { ResizePicture(app, slot, ResizeMode::Fill); });
}

void FitCanvasCommand(AppState& app) {
  RebuildPicture(app, QStringLiteral("frmStyleEditor_mnuEditResizeFit"),
                 [&](int slot) { ResizePicture(app, slot, ResizeMode::Fit); });
}

void TileSelectionCommand(AppState& app) {
  RebuildPicture(app, QStringLiteral("frmStyleEditor_mnuEditTile"),
                 [&](int slot) { TileSelection(app, slot); });
}

void DistributeSelectionCommand(AppState& app) {
  const int slot = app.Game.CurrentSlot;
  if (!RebuildPicture(app, QStringLiteral("frmStyleEditor_mnuEditDistribute"),
                      [&](int n) { DistributeSelection(app, n); })) {
    return;
  }
  const PictureBuffer& picture = app.Buffer(slot);
  app.Game.Distributed = GameState::DistributedPlacement{slot, app.Slot(slot), picture.Width(),
                                                         picture.Height()};
  app.NotifyChanged({});
}

}  // namespace qor
