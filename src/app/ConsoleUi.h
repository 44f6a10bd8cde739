#pragma once
// The editor's core on a terminal: messages go to the error stream, questions are answered
// No (a command run from a script takes no decision it was not told to), the game folder
// dialog answers with the folder given, and the busy texts and progress show while the error
// stream is a terminal.

#include <QString>
#include <QTextStream>

#include "app/AppState.h"
#include "app/UserInterface.h"

namespace qor {

class ConsoleUi final : public UserInterface {
 public:
  ConsoleUi(AppState& app, QTextStream& errors, bool showProgress);

  // What the game folder dialog answers: the folder, and "Low", "High" or empty for the
  // resolution the dialog offers.
  void AnswerFolder(const QString& folder, const QString& resolution);
  // The one question answered Yes, as the command asked for what it offers.
  void AnswerYesTo(const QString& question) { m_yesTo = question; }

  MessageResult ShowMessage(const QString& text, MessageStyle style) override;
  void ShowBusy(const QString& text) override;
  void HideBusy() override;
  void RunInBackground(const QString& text,
                       const std::function<void(const ProgressReport&)>& work) override;
  void ShowGameFolderDialog() override;

  // Messages shown, and of those the errors and warnings (stop and exclamation icons, and the
  // questions answered No): any of them means the command did not do what it was asked.
  int Messages() const { return m_messages; }
  int Failures() const { return m_failures; }
  // What went wrong before the command began (a language file that could not be read, say)
  // is told but does not fail it.
  void ForgetFailures() { m_failures = 0; }

 private:
  void EndProgressLine();

  AppState& m_app;
  QTextStream& m_errors;
  bool m_showProgress;
  bool m_progressLine = false;
  QString m_folder;
  QString m_resolution;
  QString m_yesTo;
  int m_messages = 0;
  int m_failures = 0;
};

}  // namespace qor
