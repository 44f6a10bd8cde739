#pragma once
// What the core asks of the main window: message boxes and their answers, the busy text,
// the modal dialogs, redrawing the view, the beep and short pauses. The window implements
// it; tests script it.

#include <QString>

namespace qor {

// Message box style codes: icon plus button set.
enum MessageStyle : int {
  kStyleCritical = 16,          // stop icon, OK
  kStyleExclamation = 48,       // OK
  kStyleInformation = 64,       // OK
  kStyleQuestionYesNo = 36,
  kStyleExclamationYesNo = 52,
  kStyleExclamationYesNoCancel = 51,
};

// Result codes of a message box.
enum MessageResult : int {
  kResultOk = 1,
  kResultCancel = 2,
  kResultYes = 6,
  kResultNo = 7,
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // A modal box with the program's title as caption; returns the button pressed.
  virtual int ShowMessage(const QString& text, int style) = 0;
  // The busy text centred over the view, with the wait cursor.
  virtual void ShowBusy(const QString& text) = 0;
  virtual void HideBusy() = 0;
  // Command states, status panels or the game state changed: bring the controls up to date.
  virtual void CommandStatesChanged() {}
  virtual void Repaint() {}
  virtual void Beep() {}
  // Lets the screen repaint before a blocking step.
  virtual void Pause(int milliseconds) { (void)milliseconds; }

  // The game folder dialog, modal; it leaves its choice in the game state.
  virtual void ShowGameFolderDialog() {}
  // The button text colour dialog, modal.
  virtual void ShowButtonTextDialog() {}

  // The editing view. ClearView erases the panel (the logo or the last picture) and hides
  // the canvas; LayoutView runs the resize layout, which paints the logo with no game open.
  virtual void ClearView() {}
  virtual void LayoutView() {}
  // Redraws the view's copy of the current slot's picture, then its selection.
  virtual void ShowPicture() {}
  virtual void ShowContainer(bool resetScroll) { (void)resetScroll; }
  virtual void RefreshSelection() {}
  virtual void SetAutoFit() {}
  virtual void DrawPreview(bool resetScrollBars) { (void)resetScrollBars; }
  // Both scroll bars back to 0, enabled or not.
  virtual void ResetScrollBars(bool enabled) { (void)enabled; }
  // The canvas colour swatch and the selection border in the current slot's canvas colour.
  virtual void ShowCanvasColour() {}
  virtual void FocusSelection() {}
  // Hides and unloads the main window, which ends the program.
  virtual void CloseWindow() {}
};

// Answers every question with OK and shows nothing; in place until a window attaches.
class SilentUserInterface final : public UserInterface {
 public:
  int ShowMessage(const QString&, int) override { return kResultOk; }
  void ShowBusy(const QString&) override {}
  void HideBusy() override {}
};

}  // namespace qor
