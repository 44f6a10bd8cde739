#pragma once
// The settings dialog's rules: the colour transparent pixels are shown in, the two follow-ups
// after a picture is loaded and the choice of blend, read from the settings file and written
// back on OK, with an open game's palettes following the new colour at once.

#include <QRect>
#include <QSize>

#include "app/AppState.h"
#include "engine/Blend.h"

namespace qor {

struct EditorSettings {
  PackedColour DisplayTransparent = 0;
  bool AutoTile = true;
  bool AutoSetTransparent = true;
  bool BestQualityBlend = false;
  bool DitherBlend = false;
  friend bool operator==(const EditorSettings&, const EditorSettings&) = default;
};

// What the settings file holds; a missing or unreadable value counts as its default.
EditorSettings ReadEditorSettings(const AppState& app);

// The blend the settings choose; dithering only goes with the best-quality blend.
BlendOptions BlendOptionsFor(const AppState& app);

// OK: the settings are written. With a game open, entry 0 of palettes 0 to 7 and the canvas
// colour of slots 3 to 7 take the transparent colour, and a changed choice of blend puts the
// blend out of date.
void ApplyEditorSettings(AppState& app, const EditorSettings& settings);

// Where the dialog's controls go, in pixels of its inside.
struct SettingsLayout {
  QSize Client;
  QRect Prompt;
  QRect Swatch;
  QRect AutoTile;
  QRect AutoSetTransparent;
  QRect BestQualityBlend;
  QRect DitherBlend;
  QRect BlendNote;
  QRect Ok;
  QRect Cancel;
};

// widestText is the widest of the texts; button what OK and Cancel need.
SettingsLayout SettingsDialogLayout(int widestText, QSize button);

}  // namespace qor
