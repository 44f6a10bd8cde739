#include "app/WindowState.h"

#include <QDir>
#include <algorithm>
#include <initializer_list>

#include "app/ButtonTextColours.h"
#include "app/EditCommands.h"
#include "app/Language.h"
#include "app/Messages.h"
#include "buttons/MenuPreview.h"
#include "engine/Colours.h"

namespace qor {
namespace {

constexpr EditorMode kHiddenModes[] = {EditorMode::Logo, EditorMode::Mousepointer};

QString SizeText(int width, int height) { return QStringLiteral("%1 x %2").arg(width).arg(height); }

void ReleaseModeButtons(AppState& app) {
  for (int n = 1; n <= kModeCount; ++n) {
    CommandStates::Mode& mode = app.Commands.ModeAt(n);
    mode.ButtonPressed = false;
    if (mode.ButtonVisible && mode.ButtonEnabled) mode.ItemEnabled = true;
  }
}

void PressMode(AppState& app, EditorMode mode) { app.Commands.ModeAt(mode).ButtonPressed = true; }

// The menu as the game will draw it: blended first when a picture changed since the last
// blend. A failed blend says so and leaves buffer 8 as it was.
void BuildPreview(AppState& app) {
  if (app.Game.BlendNeeded && !RunBlend(app, true)) {
    ShowMessage(app, TextId::BlendFailed, MessageStyle::Critical);
    return;
  }
  ShowBusy(app, TextId::BusyBuildingPreview);
  BuildMenuPreview(app);
  HideBusy(app);
}

// Entering the preview: build it and draw it with fresh scroll bars.
void ShowPreview(AppState& app) {
  PressMode(app, EditorMode::Preview);
  app.Game.CurrentSlot = kPreviewSlot;
  BuildPreview(app);
  app.Game.PreviewActive = true;
  app.Ui().SetAutoFit();
  app.Commands.Enable(Action::NormalSize, app.Game.ZoomLevel != 100);
  app.Ui().DrawPreview(true);
  app.Commands.Enable(Action::SavePreviewAsPng, !app.Buffer(kPreviewSlot).IsEmpty());
  DisableEditing(app);
  app.Commands.ModeAt(EditorMode::Preview).ItemEnabled = false;
}

void ShowPictureMode(AppState& app, int slot) {
  app.Game.CurrentSlot = static_cast<std::int16_t>(slot);
  PressMode(app, static_cast<EditorMode>(slot));
  EnableEditing(app);
  app.Ui().ClearView();
  app.Commands.ModeAt(slot).ItemEnabled = false;
}

}  // namespace

void InitWindowState(AppState& app) {
  for (const EditorMode m : kHiddenModes) {
    CommandStates::Mode& mode = app.Commands.ModeAt(m);
    mode.ButtonVisible = mode.ButtonEnabled = false;
    mode.ItemVisible = mode.ItemEnabled = false;
  }
  // No rule ever switches these off; they are reachable whenever their menu is.
  app.Commands.Enable(
      {Action::LoadPicture, Action::ClearPicture, Action::SetCanvasColour, Action::FillCanvas,
       Action::FitCanvas, Action::ShowColourPalette, Action::FitToScreen},
      true);
  for (int i = 0; i < static_cast<int>(std::size(kZoomLevels)); ++i) {
    app.Commands.Enable(ZoomAction(i));
  }
  app.Commands.EnableMenu(Menu::Zoom, true);
  app.Game.ZoomLevel = 100;
  app.Ui().CommandStatesChanged();
}

void ApplyNoGameState(AppState& app) {
  for (QString& text : app.StatusText) text.clear();
  app.StatusImages.fill(StatusImage::None);
  app.Ui().ClearView();

  for (int n = 1; n <= kModeCount; ++n) {
    CommandStates::Mode& mode = app.Commands.ModeAt(n);
    mode.ButtonEnabled = false;
    mode.ButtonPressed = false;
  }
  CommandStates& commands = app.Commands;
  commands.BarsEnabled = false;
  commands.ZoomEnabled = false;
  app.Commands.Enable({Action::CloseGame, Action::SaveToGame, Action::ImportStyle,
                       Action::ExportStyle, Action::RestoreGame},
                      false);
  commands.EnableMenu(Menu::Edit, false);
  commands.EnableMenu(Menu::View, false);
  app.Commands.Enable({Action::OpenGame, Action::Exit}, true);
  commands.Check(Action::FitToScreen, false);
  app.Ui().ResetScrollBars(false);

  app.Game.GameOpen = false;
  app.Game.PreviewActive = false;
  app.Game.CurrentSlot = 0;
  app.Game.ZoomLevel = 100;
  app.Ui().CommandStatesChanged();
}

void InitGameView(AppState& app) {
  GameState& game = app.Game;
  CommandStates& commands = app.Commands;
  commands.BarsEnabled = true;
  app.Commands.Enable({Action::BlendColourPalettes, Action::SetTransparentColour,
                       Action::NormalSize, Action::SavePreviewAsPng},
                      false);
  commands.ZoomEnabled = true;
  app.Ui().ResetScrollBars(true);

  app.Commands.Enable({Action::CloseGame, Action::ImportStyle, Action::RestoreGame}, true);
  commands.EnableMenu(Menu::Edit, true);
  commands.EnableMenu(Menu::View, true);
  app.Commands.Enable({Action::ReloadPicture, Action::TileSelection, Action::DistributeSelection},
                      false);
  commands.EnableMenu(Menu::ResizePicture, false);

  for (int n = 1; n <= kModeCount; ++n) {
    CommandStates::Mode& mode = commands.ModeAt(n);
    if (mode.ButtonVisible) {
      mode.ButtonEnabled = true;
      mode.ButtonPressed = false;
    }
    if (mode.ItemVisible) mode.ItemEnabled = true;
  }

  for (int n = 0; n <= kTextColoursFlag; ++n) {
    const auto i = static_cast<std::size_t>(n);
    game.PictureChanged[i] = false;
    game.SaveNeeded[i] = false;
    game.ReloadAllowed[i] = true;
    game.FromGame[i] = true;
  }
  game.BlendNeeded = true;

  const bool net = game.Edition != kEditionOrn;
  commands.ModeAt(EditorMode::RizEzeziLogo).ButtonEnabled = net;
  commands.ModeAt(EditorMode::RizEzeziLogo).ItemEnabled = net;

  app.StatusImages[1] =
      game.Edition == kEditionOrn ? StatusImage::EditionOrn : StatusImage::EditionOther;
  app.StatusImages[10] = StatusImage::ColourCounts;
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
  ReleaseModeButtons(app);

  const int n = static_cast<int>(mode);
  if (IsPictureSlot(n)) {
    ShowPictureMode(app, n);
  } else if (mode == EditorMode::ButtonText) {
    PressMode(app, EditorMode::ButtonText);
    ButtonTextColoursCommand(app);
    app.Commands.ModeAt(EditorMode::ButtonText).ButtonPressed = false;
    if (game.CurrentSlot == kPreviewSlot) {
      ShowPreview(app);
    } else {
      ShowPictureMode(app, game.CurrentSlot);
    }
  } else if (mode == EditorMode::Preview) {
    ShowPreview(app);
  }

  if (!game.PreviewActive) {
    SetCanvasColor(app);
    app.Ui().SetAutoFit();
    app.Ui().ShowPicture();
    app.Ui().ShowContainer(app.Slot(game.CurrentSlot).ScrollSet == 0);
    UpdateSelectionCommands(app);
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

void EnableEditing(AppState& app) {
  app.Game.PreviewActive = false;
  app.Commands.Disable(Action::SavePreviewAsPng);
  app.Commands.EnableMenu(Menu::Edit, true);
}

void DisableEditing(AppState& app) {
  app.Commands.EnableMenu(Menu::Edit, false);
  for (int panel = 2; panel <= 8; ++panel) app.StatusText[static_cast<std::size_t>(panel)].clear();
  app.StatusText[11].clear();
}

void UpdateSelectionCommands(AppState& app) {
  GameState& game = app.Game;
  const int slot = game.CurrentSlot;
  if (!IsPictureSlot(slot)) return;
  const PictureSlot& record = app.Slot(slot);
  const PictureBuffer& picture = app.Buffer(slot);
  const float pictureWidth = static_cast<float>(picture.Width()) * kTwipsPerPixelX;
  const float pictureHeight = static_cast<float>(picture.Height()) * kTwipsPerPixelY;

  // The largest selection is the smaller of picture and canvas on each axis.
  const float largestWidth =
      static_cast<float>(RoundHalfEven(std::min(pictureWidth, record.CanvasWidth)));
  const float largestHeight =
      static_cast<float>(RoundHalfEven(std::min(pictureHeight, record.CanvasHeight)));
  CommandStates& commands = app.Commands;
  commands.Enable(Action::SelectAll,
                  record.SourceWidth != largestWidth || record.SourceHeight != largestHeight);

  const bool partial =
      record.SourceWidth != record.CanvasWidth || record.SourceHeight != record.CanvasHeight;
  app.Commands.Enable({Action::TileSelection, Action::DistributeSelection}, partial);

  commands.EnableMenu(Menu::ResizePicture,
                      pictureWidth != record.CanvasWidth || pictureHeight != record.CanvasHeight);

  const auto i = static_cast<std::size_t>(slot);
  commands.Enable(Action::ReloadPicture, game.ReloadAllowed[i] && game.PictureChanged[i]);

  app.Commands.Enable({Action::SaveToGame, Action::ExportStyle},
                      game.SaveNeeded[0] || game.PictureChanged[0]);

  commands.Enable(Action::SetTransparentColour, record.TransparencyAllowed && !game.PreviewActive);
  app.Ui().CommandStatesChanged();
}

void SetCanvasColor(AppState& app) {
  const int slot = app.Game.CurrentSlot;
  if (!IsPictureSlot(slot)) return;
  app.Ui().ShowCanvasColour();
  app.Commands.Enable(Action::EditColourPalette, slot != kButtonsSlot);
  app.Commands.Enable(Action::SetTransparentColour, app.Slot(slot).TransparencyAllowed);
  app.StatusText[11] = QString::number(CountPaletteColours(app, slot, false));
  UpdateStatusBar(app);
}

void UpdateStatusBar(AppState& app) {
  const int slot = app.Game.CurrentSlot;
  if (!IsPictureSlot(slot)) return;
  const PictureSlot& r = app.Slot(slot);
  app.StatusText[2] = SizeText(PixelsX(r.CanvasWidth), PixelsY(r.CanvasHeight));
  app.StatusText[3] = QStringLiteral("X: %1").arg(PixelsX(r.TargetLeft));
  app.StatusText[4] = QStringLiteral("Y: %1").arg(PixelsY(r.TargetTop));
  app.StatusText[5] = SizeText(PixelsX(r.SourceWidth), PixelsY(r.SourceHeight));
  app.StatusText[6] = QStringLiteral("X: %1").arg(PixelsX(r.SourceLeft));
  app.StatusText[7] = QStringLiteral("Y: %1").arg(PixelsY(r.SourceTop));
  const PictureBuffer& picture = app.Buffer(slot);
  app.StatusText[8] = SizeText(picture.Width(), picture.Height());
  app.Ui().CommandStatesChanged();
}

void InvalidateBlend(AppState& app) {
  app.Game.BlendNeeded = true;
  if (!app.Game.GameOpen) return;
  app.Commands.Enable(Action::BlendColourPalettes);
  app.StatusText[12].clear();
  app.StatusText[13].clear();
  app.Ui().CommandStatesChanged();
}

SlotFlags ShownSlots(const AppState& app) {
  SlotFlags shown{};
  for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
    shown[static_cast<std::size_t>(n)] = app.Commands.ModeAt(n).ButtonVisible;
  }
  return shown;
}

void ShowUndoneEdit(AppState& app, int slot) {
  InvalidateBlend(app);
  GameState& game = app.Game;
  if (!IsPictureSlot(slot)) {
    if (game.PreviewActive) ShowPreview(app);
    app.Ui().CommandStatesChanged();
    return;
  }
  if (game.PreviewActive || slot != game.CurrentSlot) {
    SwitchMode(app, static_cast<EditorMode>(slot));
    return;
  }
  SetCanvasColor(app);
  app.Ui().ShowPicture();
  app.Ui().ShowContainer(false);
  UpdateSelectionCommands(app);
  UpdateStatusBar(app);
  app.Ui().CommandStatesChanged();
}

QString MainWindowTitle(const AppState& app) {
  if (!app.Game.GameOpen) return kProgramTitle;
  return QDir(app.Game.GameFolder).dirName() + QStringLiteral("[*] - ") + kProgramTitle;
}

}  // namespace qor
