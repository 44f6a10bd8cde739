#pragma once
// What the core asks of the main window: message boxes and their answers, the busy text,
// a repaint, the beep and short pauses. The window implements it; tests script it.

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
  // The enabled state of commands or a status panel changed.
  virtual void CommandStatesChanged() {}
  virtual void Repaint() {}
  virtual void Beep() {}
  // Lets the screen repaint before a blocking step.
  virtual void Pause(int milliseconds) { (void)milliseconds; }
};

// Answers every question with OK and shows nothing; in place until a window attaches.
class SilentUserInterface final : public UserInterface {
 public:
  int ShowMessage(const QString&, int) override { return kResultOk; }
  void ShowBusy(const QString&) override {}
  void HideBusy() override {}
};

}  // namespace qor
