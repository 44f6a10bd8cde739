#pragma once
// Choosing a game folder: checking each folder the user moves to for a game of a known
// edition, offering the menu resolution of the first edition, and deciding on confirmation
// whether this editor has opened the game before. The dialog's widgets bind to BrowseState.

#include <QByteArray>
#include <QString>

#include "app/AppState.h"

namespace qor {

struct BrowseState {
  enum class Focus { None, Ok, Cancel, ResLo, ResHi };

  bool Ready = false;              // set once the dialog was activated
  bool ResolutionVisible = false;  // fraResolution and both option buttons
  bool ResolutionEnabled = true;
  bool ResLoChecked = false;       // optResLo "  800 x 600"
  bool ResHiChecked = true;        // optResHi "1024 x 768"
  Focus FocusTarget = Focus::None;
  bool Closed = false;             // the dialog is to be hidden and unloaded
};

// Whether the folder in GameFolder holds a game of a known edition; updates GameFolder
// (trailing "/"), Edition and the resolution options.
bool CheckPath(AppState& app, BrowseState& browse);

// Bytes written as their decimal numbers without leading zeros, one after the other: how the
// executable's version fingerprint is compared.
QString FingerprintDigits(const QByteArray& bytes);

// The dialog's load step.
void BrowseLoad(BrowseState& browse);

// Activation: reads the stored folder, edition and resolution. Returns the folder the folder
// list is to show, after which the window reports it through BrowseFolderChanged.
QString BrowseActivate(AppState& app, BrowseState& browse);

// The folder list moved to folder.
void BrowseFolderChanged(AppState& app, BrowseState& browse, const QString& folder);

// OK with folder shown in the folder list. Either closes the dialog with the game chosen, or
// stays (after the beep or a message) with the folder fields empty.
void BrowseOk(AppState& app, BrowseState& browse, const QString& folder);

// Cancel or the close box.
void BrowseCancel(AppState& app, BrowseState& browse);

}  // namespace qor
