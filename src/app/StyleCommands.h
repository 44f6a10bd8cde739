#pragma once
// Export Style and Import Style: the blended pictures that differ from the game's own, the
// button text colours and the final palette travel as one ".ysl" file between installations
// of the same edition and resolution.

#include <QString>

#include "app/AppState.h"
#include "style/StyleFile.h"

namespace qor {

// Slot n (1 to 7) goes into a style: changed or modified in the game, its mode shown, and
// its blended picture there.
bool SlotGoesIntoStyle(const AppState& app, int n);
// Some slot goes into the style, or the button text colours changed.
bool SomethingToExport(const AppState& app);

// The folder the style dialogs start in: "Styles" beside the program, where the sample styles
// are; for writing, the user's own data folder instead when that one cannot be written or the
// program is installed. Created when missing.
QString StylesFolder(const AppState& app, bool forWriting);

// The name offered for a new style: the edition and resolution, then entry 66.
QString DefaultStyleName(const AppState& app);

// The style of the open game as a file: the slots that go into it, packed, the text colours
// and the final palette. Expects a blend that is up to date.
StyleFile BuildStyleFile(const AppState& app);

// Writes the style to path, replacing a file there only once the new one is complete. Says
// "Nothing to export!" when there is nothing; a failure shows the error box.
void ExportStyle(AppState& app, const QString& path);

// Reads the style at path into the open game and blends. The whole file is checked before
// anything changes: a file of another edition, resolution or picture size, with unequal check
// values, or claiming more pixels than the game's canvases, is refused with message 121 before
// its pixels are unpacked; a damaged one shows the error box, then 121.
void ImportStyle(AppState& app, const QString& path);

// Whether the style file at path is of the open game's edition and resolution and its
// pictures fit the game's canvases, from its header alone; false for a file that cannot be read.
bool StyleFileFitsGame(const AppState& app, const QString& path);

void ExportStyleCommand(AppState& app);
void ImportStyleCommand(AppState& app);

}  // namespace qor
