#pragma once
// The settings dialog's rules: the colour transparent pixels are shown in and the two
// follow-ups after a picture is loaded, read from the settings file and written back on OK,
// with an open game's palettes following the new colour at once.

#include <QRect>
#include <QSize>

#include "app/AppState.h"

namespace qor {

struct EditorSettings {
  PackedColour DisplayTransparent = 0;
  bool AutoTile = true;
  bool AutoSetTransparent = true;
  friend bool operator==(const EditorSettings&, const EditorSettings&) = default;
};

// What the settings file holds; a missing or unreadable value counts as its default.
EditorSettings ReadEditorSettings(const AppState& app);

// OK: the three settings are written, and with a game open entry 0 of palettes 0 to 7 and
// the canvas colour of slots 3 to 7 take the transparent colour.
void ApplyEditorSettings(AppState& app, const EditorSettings& settings);

// Where the dialog's controls go, in pixels of its inside.
struct SettingsLayout {
  QSize Client;
  QRect Prompt;
  QRect Swatch;
  QRect AutoTile;
  QRect AutoSetTransparent;
  QRect Ok;
  QRect Cancel;
};

// widestText is the widest of the three texts; button what OK and Cancel need.
SettingsLayout SettingsDialogLayout(int widestText, QSize button);

}  // namespace qor
