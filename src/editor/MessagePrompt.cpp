/*
 * Turns a style number into an icon, a button set and a default button, runs the box modally and
 * maps the pressed button back to a MessageResult. Text with labelled lines is displayed as an
 * HTML table, so the original is kept on the box as a property, where MessageText reads it back.
 */
#include "editor/MessagePrompt.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <vector>

namespace qor {
namespace {

const char* const kMessageProperty = "qorMessage";
// Between a label and its value in the error box's lines.
const QString kLabelSeparator = QStringLiteral("\t : ");

// Rows of label and value as a table, so the values line up whatever the labels' widths; the
// other lines stay lines. Nothing when no line has the label layout.
QString AsTable(const QString& text) {
  if (!text.contains(kLabelSeparator)) return {};
  const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")));
  QString html;
  bool inTable = false;
  for (const QString& line : lines) {
    // Only the first separator splits the line; a later one stays in the value. A plain line
    // closes the open table, so the lines keep their order and the next labelled line starts a new
    // table.
    const qsizetype at = line.indexOf(kLabelSeparator);
    if (at < 0) {
      if (inTable) html += QStringLiteral("</table>");
      inTable = false;
      html += QStringLiteral("<p style=\"margin:0\">%1</p>").arg(line.toHtmlEscaped());
      continue;
    }
    if (!inTable) html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
    inTable = true;
    // Both parts are escaped because the box renders HTML, and the two-argument arg fills them in
    // one pass, so a %2 within a label stays literal.
    html += QStringLiteral("<tr><td>%1</td><td>&nbsp;:&nbsp;</td><td>%2</td></tr>")
                .arg(line.left(at).toHtmlEscaped(),
                     line.mid(at + kLabelSeparator.size()).toHtmlEscaped());
  }
  if (inTable) html += QStringLiteral("</table>");
  return html;
}

}  // namespace

QString MessageText(const QMessageBox& box) { return box.property(kMessageProperty).toString(); }

MessageResult RunMessageBox(QWidget* owner, const QString& caption, const QString& text,
                            MessageStyle style) {
  const int code = static_cast<int>(style);
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Bits 4 to 6 choose the icon and the low four bits the buttons: 292 (0x124) gives the question
  // icon with Yes and No, and its 0x100 makes No the default.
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
  box.setProperty(kMessageProperty, text);
  if (const QString table = AsTable(text); !table.isEmpty()) {
    box.setTextFormat(Qt::RichText);
    box.setText(table);
  }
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
  if ((code & 0x100) != 0 && choices.size() > 1) box.setDefaultButton(choices[1].button);
  const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
  for (const Choice& choice : choices) {
    if (choice.button == pressed) return choice.result;
  }
  // Reached when exec returned a code that matches none of the buttons: the answer is then Cancel
  // out of three, No out of two, otherwise Ok.
  if (choices.size() == 3) return MessageResult::Cancel;
  return choices.size() == 2 ? MessageResult::No : MessageResult::Ok;
}

}  // namespace qor
