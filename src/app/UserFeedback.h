#pragma once
// What the file and picture operations tell the user while they run: message boxes and their
// answers, the busy text, repaints and the beep. The main window supplies it;
// tests script it. The window's own wishes (redrawing the view, dialogs) come on top of this
// in the command layer.

#include <QString>

namespace qor {

// Message box kinds: icon plus button set, by the codes the boxes have always been known by.
enum class MessageStyle : int {
  Critical = 16,     // stop icon, OK
  Exclamation = 48,  // OK
  Information = 64,  // OK
  QuestionYesNo = 36,
  ExclamationYesNo = 52,
  ExclamationYesNoCancel = 51,
  // No is the default button, for a question whose Yes cannot be taken back.
  ExclamationYesNoDefaultNo = 52 + 256,
};

// The button that closed a message box.
enum class MessageResult : int {
  Ok = 1,
  Cancel = 2,
  Yes = 6,
  No = 7,
};

class UserFeedback {
 public:
  virtual ~UserFeedback() = default;

  // A modal box with the program's title as caption; returns the button pressed.
  virtual MessageResult ShowMessage(const QString& text, MessageStyle style) = 0;
  // The busy text centred over the view, with the wait cursor.
  virtual void ShowBusy(const QString& text) = 0;
  virtual void HideBusy() = 0;
  virtual void Repaint() {}
  virtual void Beep() {}
};

}  // namespace qor
