/*
 * Answers the core's requests for a user interface with text on one stream and fixed replies, so
 * nothing waits for a user. The folder and the one question to accept must be given before the
 * core asks. A progress line stays open until EndProgressLine closes it, which messages and busy
 * texts do before writing, so their text starts on a line of its own.
 */
#include "app/ConsoleUi.h"

#include "app/GameFolderChoice.h"

namespace qor {

ConsoleUi::ConsoleUi(AppState& app, QTextStream& errors, bool showProgress)
    : m_app(app), m_errors(errors), m_showProgress(showProgress) {}

void ConsoleUi::AnswerFolder(const QString& folder, const QString& resolution) {
  m_folder = folder;
  m_resolution = resolution;
}

MessageResult ConsoleUi::ShowMessage(const QString& text, MessageStyle style) {
  EndProgressLine();
  m_errors << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << '\n';
  m_errors.flush();
  ++m_messages;
  // The accepted question returns before the switch, so it counts as a message but not as a
  // failure.
  if (!m_yesTo.isEmpty() && text == m_yesTo) return MessageResult::Yes;
  switch (style) {
    case MessageStyle::Information:
      return MessageResult::Ok;
    case MessageStyle::Critical:
    case MessageStyle::Exclamation:
      ++m_failures;
      return MessageResult::Ok;
    case MessageStyle::ExclamationYesNoCancel:
      ++m_failures;
      return MessageResult::Cancel;
    case MessageStyle::QuestionYesNo:
    case MessageStyle::ExclamationYesNo:
    case MessageStyle::ExclamationYesNoDefaultNo:
      ++m_failures;
      return MessageResult::No;
  }
  return MessageResult::Ok;
}

void ConsoleUi::ShowBusy(const QString& text) {
  if (!m_showProgress) return;
  EndProgressLine();
  m_errors << text << '\n';
  m_errors.flush();
}

void ConsoleUi::HideBusy() {}

void ConsoleUi::RunInBackground(const QString& text,
                                const std::function<void(const ProgressReport&)>& work) {
  // Starting at -1 lets 0% print; a repeated percentage is skipped, and the carriage return
  // redraws the same line.
  int shown = -1;
  work([&](int percent) {
    if (m_showProgress && percent != shown) {
      shown = percent;
      m_errors << '\r' << text << ' ' << percent << '%';
      m_errors.flush();
      m_progressLine = true;
    }
    return true;
  });
  EndProgressLine();
}

void ConsoleUi::ShowGameFolderDialog() { AnswerFolderChoice(m_app, m_folder, m_resolution); }

void ConsoleUi::EndProgressLine() {
  if (!m_progressLine) return;
  m_errors << '\n';
  m_errors.flush();
  m_progressLine = false;
}

}  // namespace qor
