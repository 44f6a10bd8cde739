#pragma once
// Choosing a game folder: checking each folder the user moves to for a game of a known
// edition, offering the menu resolution of the first edition, and deciding on confirmation
// whether this editor has opened the game before. The dialog's widgets bind to GameFolderChoice.

#include <QString>
#include <optional>

#include "app/AppState.h"

namespace qor {

// The setting a game folder's path is stored under once the editor has prepared the game.
inline const QString kMarkerValue = QStringLiteral("True");

// The game folder dialog's state as data.
struct GameFolderChoice {
  enum class Focus { None, Ok, Cancel, LowResolution, HighResolution };

  bool Ready = false;              // set once the dialog was activated
  bool ResolutionVisible = false;  // the resolution group and both its options
  bool ResolutionEnabled = true;
  bool LowResolutionChecked = false;  // "  800 x 600"
  bool HighResolutionChecked = true;  // "1024 x 768"
  Focus FocusTarget = Focus::None;
  bool Closed = false;  // the dialog is to be hidden and unloaded
  // Why the last check found no game to open, and, once OK was refused for it, the text the
  // dialog shows until the user moves on.
  TextId Verdict = TextId::NoGameInFolder;
  QString Refusal;
};

// Whether the folder in GameFolder holds a game of a known edition; updates GameFolder
// (trailing "/"), Edition, the resolution options and, when it holds none, the Verdict.
bool CheckPath(AppState& app, GameFolderChoice& choice);

// The dialog's load step.
void ResetFolderChoice(GameFolderChoice& choice);

// Activation: reads the stored folder, edition and resolution. Returns the folder the folder
// list is to show, after which the window reports it through FolderChoiceMoved.
QString BeginFolderChoice(AppState& app, GameFolderChoice& choice);

// The folder list moved to folder.
void FolderChoiceMoved(AppState& app, GameFolderChoice& choice, const QString& folder);

// A folder row was picked with a single click or the arrow keys: it is checked as the folder
// OK opens, and the focus stays in the list so the keyboard can go on walking it.
void FolderChoiceSelected(AppState& app, GameFolderChoice& choice, const QString& folder);

// The folder a typed or pasted path names, without a trailing "/": "~" is home, a relative
// path starts at shown, quotes and "file://" addresses are taken off, a Windows path such as
// "C:\Games" is read in the Wine prefix shown is in, names are matched without regard to
// case, and a file stands for its folder. Empty when nothing there exists.
QString TypedFolder(const QString& typed, const QString& shown, const QString& home);

// Enter in the path field: the folder to move to, or empty after the beep when the path names
// none (the field keeps the text to be corrected).
QString FolderChoiceTyped(AppState& app, const QString& typed, const QString& shown);

// OK with folder shown in the folder list. Either closes the dialog with the game chosen, or
// stays (after the beep or a message) with the folder fields empty.
void ConfirmFolderChoice(AppState& app, GameFolderChoice& choice, const QString& folder);

// Cancel or the close box.
void CancelFolderChoice(AppState& app, GameFolderChoice& choice);

// The dialog answered without a window, for the tools and tests that open games: activation,
// a move to folder, the resolution option when it can be chosen, and OK; an empty folder is
// Cancel. resolution is "Low", "High", or empty for the one offered.
void AnswerFolderChoice(AppState& app, const QString& folder, const QString& resolution = {});

// The game in folder found as the dialog finds it, without the dialog and without writing
// anything, not even the settings: its edition, files and menu resolution. A game opened
// before keeps its resolution; otherwise resolution ("Low" or "High") is taken, or when empty
// the last one chosen. Returns why the folder holds no game to open, or nothing.
std::optional<TextId> LocateGame(AppState& app, const QString& folder,
                                 const QString& resolution = {});

}  // namespace qor
