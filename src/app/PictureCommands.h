#pragma once
// The commands on the current slot's picture: loading one from a file (or a dropped file),
// reading the game's own back, clearing it, choosing the canvas colour and opening the
// transparent colour and palette dialogs.

#include <QString>
#include <QStringList>

#include "app/AppState.h"

namespace qor {

// The open dialog's filters in the language's words, the first selected: every picture, then
// one per kind.
QStringList PictureFileFilters(const LanguageTable& language);

// The folder the open dialog starts in for the current slot: the remembered "Textures"
// folder for the Buttons, "Images" for the others, or the program's own.
QString PictureFolder(const AppState& app);

// Reads the picture file into the current slot and shows it. A failure is reported and
// leaves the slot as it was; the result says whether the picture was taken.
bool LoadDIB(AppState& app, const QString& path);

// Load Picture: the open dialog, then the file with its follow-ups.
void LoadPictureCommand(AppState& app);
// The file loaded as Load Picture loads a chosen one: busy text, the picture, follow-ups.
void LoadPictureFile(AppState& app, const QString& path);
// A picture file dropped on the view: taken only while a picture mode of an open game shows.
bool DropPicture(AppState& app, const QString& path);

void ReloadPictureCommand(AppState& app);
void ClearPictureCommand(AppState& app);
void SetCanvasColourCommand(AppState& app);
// Edit Colour Palette: the palette editor for the picture shown; the Buttons slot's palette is
// the game's own and is not edited.
void EditColourPaletteCommand(AppState& app);
void SetTransparentColourCommand(AppState& app);
void ShowColourPaletteCommand(AppState& app);

}  // namespace qor
