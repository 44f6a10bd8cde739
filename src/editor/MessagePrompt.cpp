#include "editor/MessagePrompt.h"

#include <QMessageBox>
#include <vector>

namespace qor {

MessageResult RunMessageBox(QWidget* owner, const QString& caption, const QString& text,
                            MessageStyle style) {
  const int code = static_cast<int>(style);
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (code & 0x70) {
    case 16:
      icon = QMessageBox::Critical;
      break;
    case 32:
      icon = QMessageBox::Question;
      break;
    case 48:
      icon = QMessageBox::Warning;
      break;
    case 64:
      icon = QMessageBox::Information;
      break;
    default:
      break;
  }
  QMessageBox box(icon, caption, text, QMessageBox::NoButton, owner);
  box.setObjectName(QStringLiteral("messageBox"));
  struct Choice {
    MessageResult result;
    QMessageBox::StandardButton button;
  };
  std::vector<Choice> choices;
  switch (code & 0x0F) {
    case 3:
      choices = {{MessageResult::Yes, QMessageBox::Yes},
                 {MessageResult::No, QMessageBox::No},
                 {MessageResult::Cancel, QMessageBox::Cancel}};
      break;
    case 4:
      choices = {{MessageResult::Yes, QMessageBox::Yes}, {MessageResult::No, QMessageBox::No}};
      break;
    default:
      choices = {{MessageResult::Ok, QMessageBox::Ok}};
      break;
  }
  for (const Choice& choice : choices) box.addButton(choice.button);
  const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
  for (const Choice& choice : choices) {
    if (choice.button == pressed) return choice.result;
  }
  if (choices.size() == 3) return MessageResult::Cancel;
  return choices.size() == 2 ? MessageResult::No : MessageResult::Ok;
}

}  // namespace qor
