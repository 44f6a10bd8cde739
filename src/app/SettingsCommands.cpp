/*
 * Carries the settings dialog's choices between the settings file and the open game, and lays the
 * dialog out. On OK the five keys are written first; with a game open, a changed blend choice or
 * transparent colour then invalidates the blend, and palettes and canvases take the colour.
 * BlendOptionsFor reads the file each time, so the blend follows what is stored, not what the
 * dialog asked for.
 */
#include "app/SettingsCommands.h"

#include <algorithm>

#include "app/Settings.h"
#include "app/WindowState.h"
#include "engine/Colours.h"
#include "engine/PictureBuffers.h"
#include "platform/Twips.h"

namespace qor {
namespace {

QString TrueOrFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

EditorSettings ReadEditorSettings(const AppState& app) {
  EditorSettings settings;
  settings.DisplayTransparent = DisplayTransparentColour(ReadSetting(app, kDisplayTransparentKey));
  settings.AutoTile = FollowUpSetting(app, kAutoTileKey);
  settings.AutoSetTransparent = FollowUpSetting(app, kAutoSetTransparentKey);
  settings.BestQualityBlend = OptInSetting(app, kBestQualityBlendKey);
  // Kept as stored even when the best-quality blend is off, so the dialog does not lose the
  // choice; BlendOptionsFor does the masking.
  settings.DitherBlend = OptInSetting(app, kDitherBlendKey);
  return settings;
}

BlendOptions BlendOptionsFor(const AppState& app) {
  BlendOptions options;
  options.BestQuality = OptInSetting(app, kBestQualityBlendKey);
  options.Dither = options.BestQuality && OptInSetting(app, kDitherBlendKey);
  return options;
}

void ApplyEditorSettings(AppState& app, const EditorSettings& settings) {
  // Must be read before the writes below, which change the file it comes from; later, both
  // readings would be equal and a new choice would go unnoticed.
  const BlendOptions blendBefore = BlendOptionsFor(app);
  WriteSetting(app, kDisplayTransparentKey, QString::number(settings.DisplayTransparent));
  WriteSetting(app, kAutoTileKey, TrueOrFalse(settings.AutoTile));
  WriteSetting(app, kAutoSetTransparentKey, TrueOrFalse(settings.AutoSetTransparent));
  WriteSetting(app, kBestQualityBlendKey, TrueOrFalse(settings.BestQualityBlend));
  WriteSetting(app, kDitherBlendKey, TrueOrFalse(settings.DitherBlend));
  if (!app.Game.GameOpen) return;

  // The preview and the colour counts show the other blend's result until blended again.
  const BlendOptions blendAfter = BlendOptionsFor(app);
  // These are the effective options: switching dithering while best quality is off leaves both
  // false, and the blend stays valid.
  if (blendAfter.BestQuality != blendBefore.BestQuality ||
      blendAfter.Dither != blendBefore.Dither) {
    InvalidateBlend(app);
    // Someone comparing the two blends is looking at the preview.
    if (app.Game.PreviewActive) ShowPreview(app);
  }

  // The blended palette and preview show transparency in the old colour until blended again.
  if (app.BasePalette()[0].Colour != settings.DisplayTransparent) InvalidateBlend(app);
  // Runs even when the colour is unchanged; only the invalidation above depends on a difference.
  for (int i = 0; i <= kLastPictureSlot; ++i) {
    app.Palette(i)[0].SetColour(settings.DisplayTransparent);
    ApplySlotPalette(app, i);
  }
  // The background and the buttons have no transparency, so their canvas colours stay.
  for (int i = kLogoSlot; i <= kLastPictureSlot; ++i) {
    app.Slot(i).CanvasColor = settings.DisplayTransparent;
  }
  const int current = app.Game.CurrentSlot;
  // Only a slot whose canvas colour was just set needs showing again, and an active preview is not
  // replaced by the slot's picture.
  if (current >= kLogoSlot && current <= kLastPictureSlot && !app.Game.PreviewActive) {
    app.Ui().ShowPicture();
    SetCanvasColor(app);
  }
}

// Positions are in twips, converted per axis; at 15 twips to the pixel the left margin of 120 is 8
// pixels.
SettingsLayout SettingsDialogLayout(int widestText, QSize button) {
  SettingsLayout layout;
  const int left = PixelsX(120);
  const int width = widestText + PixelsX(300);
  // Each side takes the larger value: with a minimum of 81 x 25 pixels, a button needing 100 x 20
  // becomes 100 x 25.
  const QSize ok = button.expandedTo(QSize(PixelsX(1215), PixelsY(375)));
  layout.Prompt = QRect(left, PixelsY(150), width, PixelsY(255));
  layout.Swatch = QRect(left, PixelsY(405), PixelsX(285), PixelsY(285));
  layout.AutoTile = QRect(left, PixelsY(930), width, PixelsY(375));
  layout.AutoSetTransparent = QRect(left, PixelsY(1410), width, PixelsY(375));
  layout.BestQualityBlend = QRect(left, PixelsY(1890), width, PixelsY(375));
  // Starts where the best-quality box ends, 1890 + 375 = 2265, so the note reads as part of it.
  layout.BlendNote = QRect(left, PixelsY(2265), width, PixelsY(255));
  layout.DitherBlend = QRect(left, PixelsY(2610), width, PixelsY(375));
  const int buttonsLeft = left + width + PixelsX(50);
  layout.Ok = QRect(QPoint(buttonsLeft, PixelsY(150)), ok);
  layout.Cancel = QRect(QPoint(buttonsLeft, layout.Ok.top() + PixelsY(480)), ok);
  // The height follows the lowest control. At 15 twips to the pixel, the dither box has top 174
  // and height 25; bottom() is its last row, 198, and the margin of 10 gives 208, above the floor
  // of 123.
  layout.Client = QSize(buttonsLeft + ok.width() + PixelsX(150),
                        std::max(PixelsY(1845), layout.DitherBlend.bottom() + PixelsY(150)));
  return layout;
}

}  // namespace qor
