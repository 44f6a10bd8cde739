/*
 * Carries out the commands that load, reload or clear the current slot's picture and that set its
 * canvas colour. A load enters through LoadPictureCommand or DropPicture and goes on to
 * LoadPictureFile, which puts the busy text around LoadDIB and then starts at most one follow-up
 * command. LoadDIB decodes off the window's thread and touches the slot only once a whole picture
 * has arrived. The commands share the slot's record and palette in AppState, and after a change
 * they invalidate the blend, set the canvas colour and notify the view.
 */
#include "app/PictureCommands.h"

#include <QDir>
#include <optional>

#include "app/CommandStates.h"
#include "app/EditCommands.h"
#include "app/Language.h"
#include "app/Messages.h"
#include "app/Settings.h"
#include "app/WindowState.h"
#include "app/ZoomCommands.h"
#include "decoders/PictureDecoder.h"
#include "engine/Colours.h"
#include "engine/PictureBuffers.h"
#include "engine/PictureImport.h"
#include "gamefiles/SpriteContainer.h"

namespace qor {
namespace {

const QString kImagesKey = QStringLiteral("Images");
const QString kTexturesKey = QStringLiteral("Textures");

// A follow-up is on when its setting says "True" or says nothing.
const QString& FolderKey(const AppState& app) {
  return app.Game.CurrentSlot == kButtonsSlot ? kTexturesKey : kImagesKey;
}

// Without a trailing "/", so that the first folder chosen is always remembered.
QString DefaultPictureFolder(const AppState& app) {
  return QDir::cleanPath(app.ProgramFolder + (app.Game.CurrentSlot == kButtonsSlot
                                                  ? QStringLiteral("/Images/Textures")
                                                  : QStringLiteral("/Images")));
}

// Converts channel by channel, so the two types need not share a byte order; qRgb also makes the
// result fully opaque.
QRgb ToRgb(PackedColour colour) { return qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

// What every way of giving the slot a new canvas colour ends with.
void ShowNewCanvasColour(AppState& app) {
  // The record's CanvasColor and CanvasColorIndex must already hold the new values, as nothing
  // here receives a colour.
  const int slot = app.Game.CurrentSlot;
  InvalidateBlend(app);
  ApplySlotPalette(app, slot);
  SetCanvasColor(app);
  app.NotifyPicture(slot, Redraw::Layout);
}

// The guard shared by the picture commands. LoadDIB itself checks only the slot, so its callers
// have to test for an open game and a hidden preview.
bool PictureModeShown(const AppState& app) {
  return app.Game.GameOpen && !app.Game.PreviewActive && IsPictureSlot(app.Game.CurrentSlot);
}

// A large photo takes seconds to decode and quantise: that runs off the window's thread, which
// keeps drawing and offers Cancel. Nothing comes back when the user cancelled.
std::optional<DecodedPicture> DecodeInBackground(AppState& app, const QString& path,
                                                 QRgb background, Transparency transparency) {
  // Filled from the background work through a reference and read right after it, so
  // RunInBackground must not return before the work has ended.
  std::optional<DecodedPicture> decoded;
  try {
    app.Ui().RunInBackground(app.Language[TextId::BusyLoading], [&](const ProgressReport& report) {
      const DecodeProgress progress{report};
      decoded = DecodePicture(path, background, transparency, &progress);
    });
  } catch (const QorError& error) {
    // Only a cancel is turned into an empty result; other errors travel on to the Trapped block in
    // LoadDIB.
    if (error.Number() != kErrCancelled) throw;
    return std::nullopt;
  }
  return decoded;
}

}  // namespace

QStringList PictureFileFilters(const LanguageTable& language) {
  const auto filter = [](const QString& kind, const QString& patterns) {
    // Both places are filled by one arg call, so a percent sign followed by a digit inside kind is
    // kept as text and not filled with the patterns.
    return QStringLiteral("%1 (%2)").arg(kind, patterns);
  };
  // This text has a place for the format's name, which each use below fills in.
  const QString& images = language[TextId::ImagesFilter];
  QString extraPatterns;
  QStringList extras;
  for (const ExtraPictureFormat& format : ExtraPictureFormats()) {
    // Each extra format is offered twice: in the filter for all pictures and in one of its own.
    // The leading blank separates it from what stands before, so "*.ico" and a pattern "*.xyz"
    // join as "*.ico *.xyz".
    extraPatterns += QLatin1Char(' ') + format.Patterns;
    extras << filter(images.arg(format.Name), format.Patterns);
  }
  QStringList filters = {
      filter(language[TextId::PictureFilesFilter],
             QStringLiteral("*.bmp *.dib *.gif *.jpg *.jpeg *.wmf *.emf *.ico") + extraPatterns),
      filter(language[TextId::BitmapsFilter], QStringLiteral("*.bmp *.dib")),
      filter(images.arg(QStringLiteral("GIF")), QStringLiteral("*.gif")),
      filter(images.arg(QStringLiteral("JPEG")), QStringLiteral("*.jpg *.jpeg")),
      filter(language[TextId::MetafilesFilter], QStringLiteral("*.wmf *.emf")),
      filter(language[TextId::IconsFilter], QStringLiteral("*.ico")),
  };
  filters += extras;
  filters += filter(language[TextId::AllFilesFilter], QStringLiteral("*"));
  return filters;
}

QString PictureFolder(const AppState& app) {
  const QString stored = ReadSetting(app, FolderKey(app));
  return stored.isEmpty() ? DefaultPictureFolder(app) : stored;
}

bool LoadDIB(AppState& app, const QString& path) {
  const int slot = app.Game.CurrentSlot;
  if (!IsPictureSlot(slot)) return false;
  bool cancelled = false;
  const bool taken = Trapped(app, QStringLiteral("modGraphics_LoadDIB"), [&] {
    // The Background and the Buttons have no transparency: a picture's transparent parts
    // take their canvas colour. In the other slots they become the transparent entry 0.
    // Metafiles are drawn over the canvas colour in every slot.
    const Transparency transparency =
        slot >= kLogoSlot ? Transparency::Keep : Transparency::Flatten;
    // Decoding is complete before ImportPicture runs, so a cancel or an unreadable file leaves the
    // slot's picture and palette alone.
    std::optional<DecodedPicture> decoded =
        DecodeInBackground(app, path, ToRgb(app.Slot(slot).CanvasColor), transparency);
    if (!decoded) {
      // A cancel leaves the block without an error, so taken alone could not tell it from a loaded
      // picture.
      cancelled = true;
      return;
    }
    ImportPicture(app, slot, std::move(decoded->picture), decoded->transparentEntry);
  });
  if (!taken || cancelled) return false;
  InvalidateBlend(app);
  SetCanvasColor(app);
  SetAutoFit(app);
  ApplySlotPalette(app, slot);
  app.NotifyPicture(slot, Redraw::LayoutFromTopLeft);
  // The view's layout does this too; the follow-ups read the result, so it must not depend
  // on a window being there.
  UpdateSelectionCommands(app);
  return true;
}

void LoadPictureCommand(AppState& app) {
  if (!PictureModeShown(app)) return;
  const QString folder = PictureFolder(app);
  const QString title = WindowTitle(app.Language, TextId::OpenPictureTitle);
  const QString path = app.Ui().AskOpenFile(title, folder, PictureFileFilters(app.Language));
  if (path.isEmpty()) return;
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  if (slash >= 0) {
    // The slash is kept: "/home/pics/a.bmp" gives "/home/pics/". The folder is stored before the
    // file is read, so it is remembered even if the load then fails.
    const QString chosen = path.left(slash + 1);
    if (chosen != folder) WriteSetting(app, FolderKey(app), chosen);
  }
  LoadPictureFile(app, path);
}

void LoadPictureFile(AppState& app, const QString& path) {
  ShowBusy(app, TextId::BusyLoading);
  const bool loaded = LoadDIB(app, path);
  // The busy text goes before the follow-ups, since one of them opens a dialog.
  HideBusy(app);
  // After a failed load the slot still holds the old picture, which is not the user's to tile.
  if (!loaded) return;

  const int slot = app.Game.CurrentSlot;
  // A follow-up needs both its setting and an available command. The Buttons may be tiled, slots
  // from the Logo on may ask for the transparent colour, and the Background gets neither.
  if (slot == kButtonsSlot && FollowUpSetting(app, kAutoTileKey) &&
      app.Commands().IsAvailable(Action::TileSelection)) {
    TileSelectionCommand(app);
  } else if (slot >= kLogoSlot && FollowUpSetting(app, kAutoSetTransparentKey) &&
             app.Commands().IsAvailable(Action::SetTransparentColour)) {
    SetTransparentColourCommand(app);
  }
}

bool DropPicture(AppState& app, const QString& path) {
  if (!PictureModeShown(app) || !app.Commands().IsAvailable(Action::LoadPicture)) {
    app.Ui().Beep();
    return false;
  }
  // The load and its follow-up are recorded together as one step. The result true means that the
  // drop was accepted; a load that fails afterwards does not change it.
  app.History.Record(TextId::LoadPicture, [&app, &path] { LoadPictureFile(app, path); });
  return true;
}

void ReloadPictureCommand(AppState& app) {
  const int slot = app.Game.CurrentSlot;
  if (!PictureModeShown(app)) return;
  ShowBusy(app, TextId::BusyLoading);
  // The slot is set up again from its own entry before RestoreImage brings the picture back; the
  // canvas colour and fit are then worked out from that result.
  SetupSlot(app, slot, app.Slot(slot).EntryIndex);
  RestoreImage(app, slot);
  InvalidateBlend(app);
  SetCanvasColor(app);
  SetAutoFit(app);
  app.NotifyPicture(slot,
                    app.Slot(slot).ScrollSet == 0 ? Redraw::LayoutFromTopLeft : Redraw::Layout);
  HideBusy(app);
  app.NotifyChanged({});
}

void ClearPictureCommand(AppState& app) {
  const int slot = app.Game.CurrentSlot;
  if (!PictureModeShown(app)) return;
  ShowBusy(app, TextId::BusyClearing);
  FillDIB(app, slot, app.Slot(slot).CanvasColorIndex);
  RemapDIB(app, slot);
  app.Game.PictureChanged[static_cast<std::size_t>(slot)] = true;
  app.Game.PictureChanged[0] = true;
  // While this is false, SetTransparentColourCommand returns without opening its dialog: a picture
  // of one colour has nothing to separate from its background.
  if (slot >= kLogoSlot) app.Slot(slot).TransparencyAllowed = false;
  SetCanvasColor(app);
  app.NotifyPicture(slot,
                    app.Slot(slot).ScrollSet == 0 ? Redraw::LayoutFromTopLeft : Redraw::Layout);
  InvalidateBlend(app);
  UpdateSelectionCommands(app);
  HideBusy(app);
}

// Takes one of three ways: the Buttons pick an existing palette entry, slots from the Logo on
// recolour entry 0, and the Background uses a free entry or the nearest colour.
void SetCanvasColourCommand(AppState& app) {
  const int slot = app.Game.CurrentSlot;
  if (!PictureModeShown(app)) return;
  PictureSlot& record = app.Slot(slot);
  SlotPalette& palette = app.Palette(slot);

  if (slot == kButtonsSlot) {
    const QString old = QString::number(record.CanvasColor);
    const ShadeChoice choice = app.Ui().PickShade(old);
    // Shades travel as decimal text, so the comparison is between strings. An empty or unchanged
    // choice keeps the record, but the redraw below still runs.
    if (!choice.SelectedColor.isEmpty() && choice.SelectedColor != old) {
      record.CanvasColorIndex = static_cast<std::uint8_t>(choice.PaletteEntry.toInt());
      record.CanvasColor = choice.SelectedColor.toInt();
    }
    app.Ui().Repaint();
    ShowNewCanvasColour(app);
    return;
  }

  const PackedColour colour = app.Ui().AskColour(record.CanvasColor);
  if (colour == record.CanvasColor) return;
  if (slot >= kLogoSlot) {
    // Entry 0 is the transparent entry in these slots, so changing its colour recolours the canvas
    // without using up another entry.
    palette[0].SetColour(colour);
    record.CanvasColorIndex = 0;
    record.CanvasColor = palette[0].Colour;
  } else {
    int entry = FindFreeEntry(palette, 0);
    if (entry >= 0) {
      palette[entry].SetColour(colour);
    } else {
      // With no free entry the palette stays as it is and the closest existing colour is taken, so
      // the canvas can differ from the colour asked for.
      entry = NearestColour(palette, colour, 255, EntryReserved, 0);
    }
    // Neither search found an entry; leaving here keeps a negative number from being cast into the
    // index.
    if (entry < 0) return;
    record.CanvasColorIndex = static_cast<std::uint8_t>(entry);
    // Read back from the palette, because after a nearest match the entry's colour is the one
    // really shown.
    record.CanvasColor = palette[entry].Colour;
  }
  ShowNewCanvasColour(app);
}

void EditColourPaletteCommand(AppState& app) {
  if (!PictureModeShown(app) || app.Game.CurrentSlot == kButtonsSlot) return;
  app.Ui().ShowEditPaletteDialog();
}

void SetTransparentColourCommand(AppState& app) {
  if (!PictureModeShown(app) || !app.Slot(app.Game.CurrentSlot).TransparencyAllowed) return;
  app.Ui().ShowTransparentColourDialog();
}

void ShowColourPaletteCommand(AppState& app) {
  // Needs only an open game, so unlike the other dialogs here it also opens during the preview and
  // in any slot.
  if (!app.Game.GameOpen) return;
  app.Ui().ShowColourPaletteDialog();
}

}  // namespace qor
