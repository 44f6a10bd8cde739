#include "app/WindowState.h"

#include <initializer_list>

#include "buttons/MenuPreview.h"
#include "engine/Colours.h"

namespace qor {
namespace {

constexpr int kHiddenModes[] = {3, 6};
constexpr int kPreviewMode = 9;
constexpr int kButtonTextMode = 8;

void Enable(AppState& app, std::initializer_list<Command> commands, bool enabled) {
  for (const Command c : commands) app.Commands.Enable(c, enabled);
}

int Pixels(float twips, float perPixel) { return RoundHalfEven(twips / perPixel); }

QString SizeText(int width, int height) {
  return QStringLiteral("%1 x %2").arg(width).arg(height);
}

void ReleaseModeButtons(AppState& app) {
  for (int n = 1; n <= kModeCount; ++n) {
    CommandStates::Mode& mode = app.Commands.ModeAt(n);
    mode.ButtonPressed = false;
    if (mode.ButtonVisible && mode.ButtonEnabled) mode.ItemEnabled = true;
  }
}

void PressMode(AppState& app, int n) {
  app.Commands.ModeAt(n).ButtonPressed = true;
}

// Entering the preview: build it and draw it with fresh scroll bars.
void ShowPreview(AppState& app) {
  PressMode(app, kPreviewMode);
  app.Game.CurrentSlot = kPreviewSlot;
  BuildMenuPreview(app);
  app.Game.PreviewActive = true;
  app.Ui().SetAutoFit();
  app.Ui().DrawPreview(true);
  DisableEditing(app);
  app.Commands.ModeAt(kPreviewMode).ItemEnabled = false;
}

void ShowPictureMode(AppState& app, int slot) {
  app.Game.CurrentSlot = static_cast<std::int16_t>(slot);
  PressMode(app, slot);
  EnableEditing(app);
  app.Ui().ClearView();
  app.Commands.ModeAt(slot).ItemEnabled = false;
}

}  // namespace

void InitWindowState(AppState& app) {
  for (const int n : kHiddenModes) {
    CommandStates::Mode& mode = app.Commands.ModeAt(n);
    mode.ButtonVisible = mode.ButtonEnabled = false;
    mode.ItemVisible = mode.ItemEnabled = false;
  }
  // No rule ever switches these off; they are reachable whenever their menu or bar is.
  Enable(app,
         {Command::mnuEditLoad, Command::mnuEditClear, Command::mnuEditSetCanvasColour,
          Command::mnuEditResizeFill, Command::mnuEditResizeFit, Command::mnuViewPalette,
          Command::mnuViewZoom, Command::mnuViewFit, Command::mnuContextLoad,
          Command::mnuContextClear, Command::mnuContextShowPalette, Command::mnuContextFitScreen},
         true);
  app.Game.ZoomLevel = 100;
  app.Ui().CommandStatesChanged();
}

void ApplyNoGameState(AppState& app) {
  for (QString& text : app.StatusText) text.clear();
  app.StatusImage.fill(0);
  app.Ui().ClearView();

  for (int n = 1; n <= kModeCount; ++n) {
    CommandStates::Mode& mode = app.Commands.ModeAt(n);
    mode.ButtonEnabled = false;
    mode.ButtonPressed = false;
  }
  Enable(app,
         {Command::tlbMode, Command::tlbTools, Command::tlbTool1, Command::tlbTool2,
          Command::tlbTool3, Command::tlbTool4, Command::tlbTool5, Command::tlbTool6,
          Command::tlbTool7, Command::tlbTool8, Command::txbCanvasColor, Command::cboZoom,
          Command::cmdZoomHandle, Command::hsbPicture, Command::vsbPicture, Command::mnuFileClose,
          Command::mnuFileSave, Command::mnuFileImport, Command::mnuFileExport,
          Command::mnuFileRestore, Command::mnuEdit, Command::mnuView},
         false);
  Enable(app, {Command::mnuFileOpen, Command::mnuFileExit}, true);
  app.Commands.Check(Command::mnuViewFit, false);
  app.Commands.Check(Command::mnuContextFitScreen, false);
  app.Ui().ResetScrollBars(false);

  app.Game.GameOpen = false;
  app.Game.PreviewActive = false;
  app.Game.CurrentSlot = 0;
  app.Game.ZoomLevel = 100;
  app.Ui().CommandStatesChanged();
}

void InitGameView(AppState& app) {
  GameState& game = app.Game;
  Enable(app, {Command::tlbTools}, true);
  Enable(app, {Command::tlbTool2, Command::mnuEditBlend, Command::mnuContextBlend}, false);
  Enable(app, {Command::tlbTool3, Command::tlbTool5, Command::tlbTool6, Command::tlbTool7}, true);
  Enable(app,
         {Command::tlbTool4, Command::tlbTool8, Command::mnuEditTransparent,
          Command::mnuContextSetTransparent},
         false);

  Enable(app, {Command::txbCanvasColor, Command::cboZoom, Command::cmdZoomHandle}, true);
  Enable(app, {Command::mnuViewNormalSize, Command::mnuContextViewNormalSize}, false);

  Enable(app, {Command::hsbPicture, Command::vsbPicture}, true);
  app.Ui().ResetScrollBars(true);

  Enable(app,
         {Command::mnuFileClose, Command::mnuFileImport, Command::mnuFileRestore, Command::mnuEdit,
          Command::mnuView},
         true);
  Enable(app,
         {Command::mnuEditReload, Command::mnuContextReLoad, Command::mnuEditSizePicture,
          Command::mnuEditTile, Command::mnuEditDistribute},
         false);

  for (int n = 1; n <= kModeCount; ++n) {
    CommandStates::Mode& mode = app.Commands.ModeAt(n);
    if (mode.ButtonVisible) {
      mode.ButtonEnabled = true;
      mode.ButtonPressed = false;
    }
    if (mode.ItemVisible) mode.ItemEnabled = true;
  }
  Enable(app, {Command::tlbMode}, true);

  for (int n = 0; n <= kTextColoursFlag; ++n) {
    const auto i = static_cast<std::size_t>(n);
    game.PictureChanged[i] = false;
    game.SaveNeeded[i] = false;
    game.ReloadAllowed[i] = true;
    game.FromGame[i] = true;
  }
  game.BlendNeeded = true;

  const bool net = game.Edition != kEditionOrn;
  app.Commands.ModeAt(kRizEzeziLogoSlot).ButtonEnabled = net;
  app.Commands.ModeAt(kRizEzeziLogoSlot).ItemEnabled = net;

  app.StatusImage[1] = game.Edition == kEditionOrn ? 1 : 2;
  app.StatusImage[10] = 3;
  app.StatusText[12] = QString::number(CountPictureColours(app, 1, false, false));
  app.StatusText[13] = QString::number(CountPictureColours(app, 0, false, true));

  game.PreviewActive = false;
  SwitchMode(app, 1);

  game.ZoomLevel = 100;
  game.GameOpen = true;
  app.Ui().FocusSelection();
  app.Ui().CommandStatesChanged();
}

void SwitchMode(AppState& app, int n) {
  GameState& game = app.Game;
  ReleaseModeButtons(app);

  if (n >= kFirstPictureSlot && n <= kLastPictureSlot) {
    ShowPictureMode(app, n);
  } else if (n == kButtonTextMode) {
    PressMode(app, kButtonTextMode);
    app.Ui().Pause(25);
    app.Ui().ShowButtonTextDialog();
    app.Ui().Pause(25);
    app.Commands.ModeAt(kButtonTextMode).ButtonPressed = false;
    if (game.CurrentSlot == kPreviewSlot) {
      ShowPreview(app);
    } else {
      ShowPictureMode(app, game.CurrentSlot);
    }
  } else if (n == kPreviewMode) {
    ShowPreview(app);
  }

  if (!game.PreviewActive) {
    SetCanvasColor(app);
    app.Ui().SetAutoFit();
    app.Ui().ShowPicture();
    app.Ui().ShowContainer(app.Slot(game.CurrentSlot).ScrollSet == 0);
    app.Ui().FocusSelection();
  }
  app.Ui().CommandStatesChanged();
}

void EnableEditing(AppState& app) {
  app.Game.PreviewActive = false;
  Enable(app, {Command::mnuEdit}, true);
  Enable(app, {Command::tlbTool2}, app.Commands.IsEnabled(Command::mnuEditBlend));
  Enable(app,
         {Command::tlbTool3, Command::tlbTool4, Command::tlbTool6, Command::tlbTool7,
          Command::tlbTool8, Command::txbCanvasColor},
         true);
}

void DisableEditing(AppState& app) {
  Enable(app,
         {Command::mnuEdit, Command::tlbTool2, Command::tlbTool3, Command::tlbTool4,
          Command::tlbTool6, Command::tlbTool7, Command::tlbTool8, Command::txbCanvasColor},
         false);
  for (int panel = 2; panel <= 8; ++panel) app.StatusText[static_cast<std::size_t>(panel)].clear();
  app.StatusText[11].clear();
}

void UpdateSelectionCommands(AppState& app) {
  GameState& game = app.Game;
  const int slot = game.CurrentSlot;
  if (slot < kFirstPictureSlot || slot > kLastPictureSlot) return;
  const PictureSlot& record = app.Slot(slot);
  const PictureBuffer& picture = app.Buffer(slot);
  const float pictureWidth = static_cast<float>(picture.Width()) * kTwipsPerPixelX;
  const float pictureHeight = static_cast<float>(picture.Height()) * kTwipsPerPixelY;

  // The largest selection is the smaller of picture and canvas on each axis.
  const float largestWidth =
      static_cast<float>(RoundHalfEven(std::min(pictureWidth, record.CanvasWidth)));
  const float largestHeight =
      static_cast<float>(RoundHalfEven(std::min(pictureHeight, record.CanvasHeight)));
  const bool selectAll =
      record.SourceWidth != largestWidth || record.SourceHeight != largestHeight;
  Enable(app, {Command::tlbTool4, Command::mnuEditSelectAll, Command::mnuContextSelectAll},
         selectAll);

  const bool partial =
      record.SourceWidth != record.CanvasWidth || record.SourceHeight != record.CanvasHeight;
  Enable(app, {Command::mnuEditTile, Command::mnuEditDistribute}, partial);

  const bool otherSize = pictureWidth != record.CanvasWidth || pictureHeight != record.CanvasHeight;
  Enable(app, {Command::mnuEditSizePicture}, otherSize);

  const auto i = static_cast<std::size_t>(slot);
  Enable(app, {Command::mnuEditReload, Command::mnuContextReLoad},
         game.ReloadAllowed[i] && game.PictureChanged[i]);

  Enable(app, {Command::mnuFileSave, Command::tlbTool1, Command::mnuFileExport},
         game.SaveNeeded[0] || game.PictureChanged[0]);

  Enable(app, {Command::tlbTool8, Command::mnuEditTransparent, Command::mnuContextSetTransparent},
         record.TransparencyAllowed && !game.PreviewActive);
  app.Ui().CommandStatesChanged();
}

void SetCanvasColor(AppState& app) {
  const int slot = app.Game.CurrentSlot;
  if (slot < kFirstPictureSlot || slot > kLastPictureSlot) return;
  app.Ui().ShowCanvasColour();
  Enable(app, {Command::tlbTool7, Command::mnuEditPalette, Command::mnuContextEditPalette},
         slot != kButtonsSlot);
  Enable(app, {Command::tlbTool8, Command::mnuEditTransparent, Command::mnuContextSetTransparent},
         app.Slot(slot).TransparencyAllowed);
  app.StatusText[11] = QString::number(CountPaletteColours(app, slot, false));
  UpdateStatusBar(app);
}

void UpdateStatusBar(AppState& app) {
  const int slot = app.Game.CurrentSlot;
  if (slot < kFirstPictureSlot || slot > kLastPictureSlot) return;
  const PictureSlot& r = app.Slot(slot);
  const float x = kTwipsPerPixelX;
  const float y = kTwipsPerPixelY;
  app.StatusText[2] = SizeText(Pixels(r.CanvasWidth, x), Pixels(r.CanvasHeight, y));
  app.StatusText[3] = QStringLiteral("X: %1").arg(Pixels(r.TargetLeft, x));
  app.StatusText[4] = QStringLiteral("Y: %1").arg(Pixels(r.TargetTop, y));
  app.StatusText[5] = SizeText(Pixels(r.SourceWidth, x), Pixels(r.SourceHeight, y));
  app.StatusText[6] = QStringLiteral("X: %1").arg(Pixels(r.SourceLeft, x));
  app.StatusText[7] = QStringLiteral("Y: %1").arg(Pixels(r.SourceTop, y));
  const PictureBuffer& picture = app.Buffer(slot);
  app.StatusText[8] = SizeText(picture.Width(), picture.Height());
  app.Ui().CommandStatesChanged();
}

}  // namespace qor
