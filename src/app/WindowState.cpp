/*
 * Derives the command states from AppState and carries out the changes of mode that alter them.
 * CommandStatesFor only reads; the other functions change the game state, the view flags or the
 * status texts and then tell the window, directly or through NotifyChanged. SwitchMode is the
 * centre: it sets CurrentSlot and PreviewActive through ShowPictureMode or ShowPreview, then
 * redraws a picture slot and refreshes its panels. State has to be stored before the window is
 * told, since the controls are brought up to date from what is stored at that moment.
 */
#include "app/WindowState.h"

#include <QDir>
#include <QScopeGuard>
#include <algorithm>
#include <initializer_list>

#include "app/ButtonTextColours.h"
#include "app/EditCommands.h"
#include "app/Language.h"
#include "app/Messages.h"
#include "app/ZoomCommands.h"
#include "platform/GamePath.h"
#include "buttons/MenuPreview.h"
#include "engine/Colours.h"

namespace qor {
namespace {

// Modes the editor never offers: their slots keep the game's pictures.
bool IsModeOffered(int n) {
  const auto mode = static_cast<EditorMode>(n);
  return mode != EditorMode::Logo && mode != EditorMode::Mousepointer;
}

QString SizeText(int width, int height) { return QStringLiteral("%1 x %2").arg(width).arg(height); }

// The mode whose button is pressed: the button text dialog's while it is open, otherwise the
// mode on show.
int PressedMode(const AppState& app) {
  // Tested first because SwitchMode leaves CurrentSlot at the mode underneath while the dialog is
  // open.
  if (app.View.ButtonTextOpen) return static_cast<int>(EditorMode::ButtonText);
  if (app.Game.PreviewActive || app.Game.CurrentSlot == kPreviewSlot) {
    return static_cast<int>(EditorMode::Preview);
  }
  return app.Game.CurrentSlot;
}

void SetModeStates(const AppState& app, CommandStates& commands) {
  const GameState& game = app.Game;
  for (int n = 1; n <= kModeCount; ++n) {
    CommandStates::Mode& mode = commands.ModeAt(n);
    mode.ButtonVisible = mode.ItemVisible = IsModeOffered(n);
    // Visibility does not depend on a game, but enabling does. The RizEzeziLogo mode stays visible
    // yet disabled for kEditionOrn.
    mode.ButtonEnabled = game.GameOpen && IsModeOffered(n) &&
                         (n != static_cast<int>(EditorMode::RizEzeziLogo) ||
                          game.Edition != kEditionOrn);
    mode.ButtonPressed = game.GameOpen && PressedMode(app) == n;
    // The item of the mode on show is off; while the dialog is open every item is on.
    mode.ItemEnabled = mode.ButtonEnabled && (app.View.ButtonTextOpen || !mode.ButtonPressed);
  }
}

// The commands that follow the current picture slot and its selection.
void SetSlotStates(const AppState& app, CommandStates& commands) {
  const GameState& game = app.Game;
  const int slot = game.CurrentSlot;
  if (!game.GameOpen || !IsPictureSlot(slot)) return;
  const PictureSlot& record = app.Slot(slot);
  const PictureBuffer& picture = app.Buffer(slot);
  // The buffer counts pixels and the record twips, so the picture is converted before the two are
  // compared.
  const float pictureWidth = static_cast<float>(picture.Width()) * kTwipsPerPixelX;
  const float pictureHeight = static_cast<float>(picture.Height()) * kTwipsPerPixelY;

  // The largest selection is the smaller of picture and canvas on each axis.
  const float largestWidth =
      static_cast<float>(RoundHalfEven(std::min(pictureWidth, record.CanvasWidth)));
  const float largestHeight =
      static_cast<float>(RoundHalfEven(std::min(pictureHeight, record.CanvasHeight)));
  // Only sizes are compared, not the position: with a picture 800 pixels wide on a canvas of 640,
  // a selection 640 wide already counts as the largest on that axis.
  commands.Enable(Action::SelectAll,
                  record.SourceWidth != largestWidth || record.SourceHeight != largestHeight);

  const bool partial =
      record.SourceWidth != record.CanvasWidth || record.SourceHeight != record.CanvasHeight;
  commands.Enable({Action::TileSelection, Action::DistributeSelection}, partial);

  commands.EnableMenu(Menu::ResizePicture,
                      pictureWidth != record.CanvasWidth || pictureHeight != record.CanvasHeight);

  // This has to follow the rules above because it overrides them. Right after a distribution the
  // commands stay off; once the slot, the placement or the picture's size differs from what was
  // recorded, the ordinary rules apply again.
  const auto& distributed = game.Distributed;
  if (distributed && distributed->Slot == slot && SamePlacement(distributed->Record, record) &&
      distributed->PictureWidth == picture.Width() &&
      distributed->PictureHeight == picture.Height()) {
    commands.Enable({Action::SelectAll, Action::TileSelection, Action::DistributeSelection}, false);
    commands.EnableMenu(Menu::ResizePicture, false);
  }

  // The flag arrays are indexed by slot number, and reloading needs both the permission and a
  // change to throw away.
  const auto i = static_cast<std::size_t>(slot);
  commands.Enable(Action::ReloadPicture, game.ReloadAllowed[i] && game.PictureChanged[i]);
  commands.Enable(Action::EditColourPalette, slot != kButtonsSlot);
  commands.Enable(Action::SetTransparentColour,
                  record.TransparencyAllowed && !game.PreviewActive);
}

// The menu as the game will draw it: blended first when a picture changed since the last
// blend. A failed blend says so and leaves buffer 8 as it was.
void BuildPreview(AppState& app) {
  if (app.Game.BlendNeeded && !RunBlend(app, true)) {
    ShowMessage(app, TextId::BlendFailed, MessageStyle::Critical);
    return;
  }
  // A failed blend has already returned, so the busy text goes up only when there is something to
  // build.
  ShowBusy(app, TextId::BusyBuildingPreview);
  BuildMenuPreview(app);
  HideBusy(app);
}

}  // namespace

// Entering the preview: build it and draw it with fresh scroll bars.
void ShowPreview(AppState& app) {
  // PreviewActive is set even when the blend failed; the preview is then drawn from what its
  // buffer still holds. DisableEditing runs last to empty the panels that described a picture
  // slot.
  app.Game.CurrentSlot = kPreviewSlot;
  BuildPreview(app);
  app.Game.PreviewActive = true;
  SetAutoFit(app);
  app.Ui().DrawPreview(true);
  DisableEditing(app);
}

namespace {

// Draws no picture itself: clearing PreviewActive through EnableEditing lets the last part of
// SwitchMode do that.
void ShowPictureMode(AppState& app, int slot) {
  app.Game.CurrentSlot = static_cast<std::int16_t>(slot);
  EnableEditing(app);
  app.Ui().ClearView();
}

}  // namespace

CommandStates CommandStatesFor(const AppState& app) {
  const GameState& game = app.Game;
  CommandStates commands;
  commands.Enable({Action::OpenGame, Action::Exit}, true);
  commands.Enable(Action::LanguageSecond, app.Language.SecondOffered);
  // No rule ever switches these off; they are reachable whenever their menu is.
  commands.Enable(
      {Action::LoadPicture, Action::ClearPicture, Action::SetCanvasColour, Action::FillCanvas,
       Action::FitCanvas, Action::ShowColourPalette, Action::FitToScreen},
      true);
  for (int i = 0; i < static_cast<int>(std::size(kZoomLevels)); ++i) {
    commands.Enable(ZoomAction(i));
  }
  commands.EnableMenu(Menu::Zoom, true);
  commands.Check(Action::FitToScreen, app.View.FitToScreen);
  commands.Enable(Action::Undo, app.History.Stack().canUndo());
  commands.Enable(Action::Redo, app.History.Stack().canRedo());
  SetModeStates(app, commands);
  // Without a game everything below keeps the state a new CommandStates starts with.
  if (!game.GameOpen) return commands;

  commands.BarsEnabled = true;
  commands.ZoomEnabled = true;
  commands.Enable({Action::CloseGame, Action::ImportStyle, Action::RestoreGame}, true);
  commands.Enable({Action::SaveToGame, Action::ExportStyle},
                  game.SaveNeeded[0] || game.PictureChanged[0]);
  commands.Enable(Action::BlendColourPalettes, game.BlendOffered);
  commands.Enable(Action::NormalSize, game.ZoomLevel != 100);
  // The buffer is checked as well because BuildPreview can return without having built a picture.
  commands.Enable(Action::SavePreviewAsPng,
                  game.PreviewActive && !app.Buffer(kPreviewSlot).IsEmpty());
  commands.EnableMenu(Menu::Edit, !game.PreviewActive);
  commands.EnableMenu(Menu::View, true);
  SetSlotStates(app, commands);
  return commands;
}

CommandStates AppState::Commands() const { return CommandStatesFor(*this); }

void InitWindowState(AppState& app) {
  app.Game.ZoomLevel = 100;
  // Looked at once here rather than with every command state: the folder is searched without
  // regard to case.
  app.Language.SecondOffered =
      app.Language.Names.size() > 1 && FileExists(LanguageFilePath(app, LanguageName(app, 1)));
  // Comes last because CommandStatesFor reads SecondOffered and the zoom level.
  app.Ui().CommandStatesChanged();
}

void ApplyNoGameState(AppState& app) {
  for (QString& text : app.StatusText) text.clear();
  app.StatusImages.fill(StatusImage::None);
  app.Ui().ClearView();
  app.View.FitToScreen = false;
  app.Ui().ResetScrollBars(false);

  app.Game.GameOpen = false;
  app.Game.PreviewActive = false;
  app.Game.BlendOffered = false;
  // Forgotten here so that a distribution in the closed game cannot match a slot of the next one
  // and switch its commands off.
  app.Game.Distributed.reset();
  app.Game.CurrentSlot = 0;
  app.Game.ZoomLevel = 100;
  app.Ui().CommandStatesChanged();
}

// The game's pictures must already be in their buffers, since their colours are counted here.
// GameOpen is set only after the switch to Background, so the closing CommandStatesChanged is the
// one that brings the controls to the open game's state.
void InitGameView(AppState& app) {
  GameState& game = app.Game;
  app.Ui().ResetScrollBars(true);

  // Runs from 0 through kTextColoursFlag, so the entries that are not picture slots are reset too.
  for (int n = 0; n <= kTextColoursFlag; ++n) {
    const auto i = static_cast<std::size_t>(n);
    game.PictureChanged[i] = false;
    game.SaveNeeded[i] = false;
    game.ReloadAllowed[i] = true;
    game.FromGame[i] = true;
  }
  // The first preview therefore blends, while the blend command stays off until InvalidateBlend
  // offers it.
  game.BlendNeeded = true;
  game.BlendOffered = false;
  game.Distributed.reset();

  app.StatusImages[1] =
      game.Edition == kEditionOrn ? StatusImage::EditionOrn : StatusImage::EditionOther;
  app.StatusImages[10] = StatusImage::ColourCounts;
  // Panel 12 counts over the slots whose mode is offered, panel 13 over kEverySlot.
  // InvalidateBlend empties both.
  app.StatusText[12] = QString::number(CountPictureColours(app, 1, false, ShownSlots(app)));
  app.StatusText[13] = QString::number(CountPictureColours(app, 0, false, kEverySlot));

  game.PreviewActive = false;
  SwitchMode(app, EditorMode::Background);

  game.ZoomLevel = 100;
  game.GameOpen = true;
  app.Ui().FocusSelection();
  app.Ui().CommandStatesChanged();
}

void SwitchMode(AppState& app, EditorMode mode) {
  GameState& game = app.Game;
  const int n = static_cast<int>(mode);
  if (IsPictureSlot(n)) {
    ShowPictureMode(app, n);
  } else if (mode == EditorMode::ButtonText) {
    {
      // The guard clears the flag even if the dialog throws. The inner braces end its life before
      // the mode underneath is shown again, so PressedMode no longer reports the dialog's button
      // by then.
      app.View.ButtonTextOpen = true;
      const auto closed = qScopeGuard([&app] { app.View.ButtonTextOpen = false; });
      ButtonTextColoursCommand(app);
    }
    // The dialog left CurrentSlot alone, so it still tells where the user came from. The preview
    // is built again from the current state rather than just redrawn.
    if (game.CurrentSlot == kPreviewSlot) {
      ShowPreview(app);
    } else {
      ShowPictureMode(app, game.CurrentSlot);
    }
  } else if (mode == EditorMode::Preview) {
    ShowPreview(app);
  }

  // ShowPreview has already drawn the preview, so this part is for picture slots. While ScrollSet
  // is 0 the container starts at its top-left corner; LayoutContainer sets it to 1 when it resets
  // a scrolling axis, and later visits keep the slot's offsets.
  if (!game.PreviewActive) {
    SetCanvasColor(app);
    SetAutoFit(app);
    app.Ui().ShowPicture();
    app.Ui().ShowContainer(app.Slot(game.CurrentSlot).ScrollSet == 0);
    app.Ui().FocusSelection();
  }
  app.Ui().CommandStatesChanged();
}

void SwitchModeCommand(AppState& app, EditorMode mode) {
  if (mode == EditorMode::ButtonText) {
    app.History.Record(TextId::ModeButtonText, [&app, mode] { SwitchMode(app, mode); });
  } else {
    SwitchMode(app, mode);
  }
}

// Not a mirror of DisableEditing: this one only clears the flag, that one only empties panels, and
// ShowPreview sets the flag itself.
void EnableEditing(AppState& app) { app.Game.PreviewActive = false; }

void DisableEditing(AppState& app) {
  // These and panel 11 are the ones UpdateStatusBar and SetCanvasColor fill, so showing a picture
  // slot writes them again.
  for (int panel = 2; panel <= 8; ++panel) app.StatusText[static_cast<std::size_t>(panel)].clear();
  app.StatusText[11].clear();
}

void UpdateSelectionCommands(AppState& app) { app.NotifyChanged({}); }

// Changes no colour: it puts the slot's palette colour count in panel 11, then lets
// UpdateStatusBar fill the rest and send the notification.
void SetCanvasColor(AppState& app) {
  const int slot = app.Game.CurrentSlot;
  if (!IsPictureSlot(slot)) return;
  app.StatusText[11] = QString::number(CountPaletteColours(app, slot, false));
  UpdateStatusBar(app);
}

void UpdateStatusBar(AppState& app) {
  const int slot = app.Game.CurrentSlot;
  if (!IsPictureSlot(slot)) return;
  const PictureSlot& r = app.Slot(slot);
  // Twips become pixels without the zoom, so the texts stay the same at every zoom level. The
  // picture's own size below is in pixels already.
  app.StatusText[2] = SizeText(PixelsX(r.CanvasWidth), PixelsY(r.CanvasHeight));
  app.StatusText[3] = QStringLiteral("X: %1").arg(PixelsX(r.TargetLeft));
  app.StatusText[4] = QStringLiteral("Y: %1").arg(PixelsY(r.TargetTop));
  app.StatusText[5] = SizeText(PixelsX(r.SourceWidth), PixelsY(r.SourceHeight));
  app.StatusText[6] = QStringLiteral("X: %1").arg(PixelsX(r.SourceLeft));
  app.StatusText[7] = QStringLiteral("Y: %1").arg(PixelsY(r.SourceTop));
  const PictureBuffer& picture = app.Buffer(slot);
  app.StatusText[8] = SizeText(picture.Width(), picture.Height());
  app.NotifyChanged({});
}

void InvalidateBlend(AppState& app) {
  app.Game.BlendNeeded = true;
  // The need to blend is recorded even without a game; the offer and the panels only matter with
  // one open.
  if (!app.Game.GameOpen) return;
  app.Game.BlendOffered = true;
  app.StatusText[12].clear();
  app.StatusText[13].clear();
  app.NotifyChanged({});
}

SlotFlags ShownSlots(const AppState&) {
  // Starts all false, so entries outside the picture slots stay out of the count.
  SlotFlags shown{};
  for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
    shown[static_cast<std::size_t>(n)] = IsModeOffered(n);
  }
  return shown;
}

void ShowUndoneEdit(AppState& app, int slot) {
  // Has to come first: ShowPreview below blends again only if BlendNeeded is set.
  InvalidateBlend(app);
  GameState& game = app.Game;
  if (!IsPictureSlot(slot)) {
    if (game.PreviewActive) ShowPreview(app);
    return;
  }
  // Slot numbers double as mode numbers, so the cast picks the slot's own mode. Leaving the
  // preview also needs the full switch, even when the slot is unchanged.
  if (game.PreviewActive || slot != game.CurrentSlot) {
    SwitchMode(app, static_cast<EditorMode>(slot));
    return;
  }
  // The view draws the slot again when the document says it changed.
  SetCanvasColor(app);
}

QString MainWindowTitle(const AppState& app) {
  if (!app.Game.GameOpen) return kProgramTitle;
  return QDir(app.Game.GameFolder).dirName() + QStringLiteral("[*] - ") + kProgramTitle;
}

}  // namespace qor
