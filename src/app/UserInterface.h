#pragma once
// What the commands ask of the main window on top of messages and the busy text: bringing
// its controls up to date, the modal dialogs it owns and redrawing the view. The window
// implements it; tests script it.

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

#include "app/UserFeedback.h"
#include "model/SlotPalette.h"

namespace qor {

class ButtonTextColours;

// What the shade pick dialog leaves: the chosen colour as a decimal packed colour and its
// palette entry, both empty when nothing was chosen.
struct ShadeChoice {
  QString SelectedColor;
  QString PaletteEntry;
};

// Work off the window's thread tells its progress, 0 to 100, through this; false once the user
// cancelled, after which the work stops as soon as it can.
using ProgressReport = std::function<bool(int percent)>;

class UserInterface : public UserFeedback {
 public:
  // Runs work on another thread while the window keeps repainting, showing text with the
  // progress work reports and a Cancel button; returns once work has ended, throwing what it
  // threw. Without a window work runs here at once and is never cancelled.
  virtual void RunInBackground(const QString& text,
                               const std::function<void(const ProgressReport&)>& work) {
    (void)text;
    work([](int) { return true; });
  }
  // Command states, status panels or the game state changed: bring the controls up to date.
  virtual void CommandStatesChanged() {}
  // A passing word in the status bar, such as that a save went through.
  virtual void ShowStatusMessage(const QString& text) { (void)text; }

  // The game folder dialog, modal; it leaves its choice in the game state.
  virtual void ShowGameFolderDialog() {}
  // The button text colour dialog, modal, working on colours until it closes.
  virtual void ShowButtonTextDialog(ButtonTextColours& colours) { (void)colours; }
  // The open dialog for an existing file with the filters, the first selected; the chosen
  // path, empty when cancelled.
  virtual QString AskOpenFile(const QString& title, const QString& folder,
                              const QStringList& filters) {
    (void)title;
    (void)folder;
    (void)filters;
    return {};
  }
  // The save dialog for a file, starting at path (folder and offered name); with
  // askOverwrite it asks before a file is replaced, otherwise the caller does. The chosen
  // path, empty when cancelled.
  virtual QString AskSaveFile(const QString& title, const QString& path, const QStringList& filters,
                              bool askOverwrite) {
    (void)title;
    (void)path;
    (void)filters;
    (void)askOverwrite;
    return {};
  }
  // The colour dialog with colour preselected; colour itself when cancelled.
  virtual PackedColour AskColour(PackedColour colour) { return colour; }
  // The shade pick dialog opened with selectedColor (a decimal packed colour).
  virtual ShadeChoice PickShade(const QString& selectedColor) {
    (void)selectedColor;
    return {};
  }
  // Opens a web address with the user's default program; false when that failed.
  virtual bool OpenAddress(const QString& address) {
    (void)address;
    return false;
  }
  // The transparent colour and show palette dialogs, modal.
  virtual void ShowEditPaletteDialog() {}
  virtual void ShowTransparentColourDialog() {}
  virtual void ShowColourPaletteDialog() {}

  // The editing view. ClearView erases the panel (the logo or the last picture) and hides
  // the canvas; LayoutView runs the resize layout, which paints the logo with no game open.
  virtual void ClearView() {}
  virtual void LayoutView() {}
  // Redraws the view's copy of the current slot's picture, then its selection. Edits do not ask
  // for it: the view follows the document's notifications. Switching the mode, the zoom and the
  // settings of the view do.
  virtual void ShowPicture() {}
  virtual void ShowContainer(bool resetScroll) { (void)resetScroll; }
  virtual void RefreshSelection() {}
  virtual void DrawPreview(bool resetScrollBars) { (void)resetScrollBars; }
  // Both scroll bars back to 0, enabled or not.
  virtual void ResetScrollBars(bool enabled) { (void)enabled; }
  // The canvas colour swatch and the selection border in the current slot's canvas colour.
  virtual void ShowCanvasColour() {}
  virtual void FocusSelection() {}
  // The view panel's outer size in pixels, which Fit to Screen fits the picture to.
  virtual QSize ViewSize() const { return {}; }
  // The zoom list's text and the slider show the current level.
  virtual void ShowZoomLevel() {}
  // A refused typed level: its whole text is selected for retyping.
  virtual void SelectZoomText() {}
  // Hides and unloads the main window, which ends the program.
  virtual void CloseWindow() {}
};

// Answers every question with OK and shows nothing; in place until a window attaches.
class SilentUserInterface final : public UserInterface {
 public:
  MessageResult ShowMessage(const QString&, MessageStyle) override { return MessageResult::Ok; }
  void ShowBusy(const QString&) override {}
  void HideBusy() override {}
};

}  // namespace qor
