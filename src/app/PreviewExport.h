#pragma once
// Saving the composed menu as a picture file, so a modder can show a style before it is
// installed: the preview at 100 %, in the final game palette, as an 8-bit PNG.

#include "app/AppState.h"

namespace qor {

// The edition and resolution a style or picture of this game is named after: "ORN800 ",
// "ORN1024 " or "ZAR ", each ending in a blank.
QString EditionNamePrefix(const GameState& game);

// The name offered for the preview's picture file.
QString PreviewFileName(const GameState& game);

// Writes buffer 8, the composed menu, to path through a replacing write, so an older file of
// that name is either kept whole or replaced whole. Throws QorError.
void SavePreviewPicture(const AppState& app, const QString& path);

// Save Preview as PNG: asks for the file and writes it; a failure shows the error box.
// Does nothing unless the preview is on display.
void SavePreviewAsPngCommand(AppState& app);

}  // namespace qor
