#pragma once
// A window stand-in for tests: records every message and busy text and answers questions
// from a script.

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "app/UserInterface.h"

namespace qor::test {

class ScriptedUi : public UserInterface {
 public:
  struct Message {
    QString text;
    MessageStyle style;
  };

  // Answers for the next questions, in order; once they run out every box answers OK.
  void Answer(MessageResult result) { answers.push_back(result); }

  MessageResult ShowMessage(const QString& text, MessageStyle style) override {
    messages.push_back({text, style});
    if (answers.empty()) return MessageResult::Ok;
    const MessageResult result = answers.front();
    answers.pop_front();
    return result;
  }
  void ShowBusy(const QString& text) override {
    busy.push_back(text);
    busyShown = true;
  }
  void HideBusy() override { busyShown = false; }
  void CommandStatesChanged() override { ++commandChanges; }
  // Work the window runs off its thread runs here; with cancelBackground the user cancels at
  // its first report.
  void RunInBackground(const QString& text,
                       const std::function<void(const ProgressReport&)>& work) override {
    backgroundTexts << text;
    work([this](int percent) {
      progress.push_back(percent);
      return !cancelBackground;
    });
  }
  void Beep() override { ++beeps; }

  std::vector<Message> messages;
  std::deque<MessageResult> answers;
  QStringList busy;
  bool busyShown = false;
  int commandChanges = 0;
  int beeps = 0;
  QStringList backgroundTexts;
  std::vector<int> progress;
  bool cancelBackground = false;
};

}  // namespace qor::test
