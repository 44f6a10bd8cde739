#include "editor/frmStyleEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "app/GameState.h"

namespace qor {
namespace {

const QString kTitle = QStringLiteral("Qor Style Editor");

QMessageBox::Icon IconOf(int style) {
  switch (style & 0x70) {
    case 16: return QMessageBox::Critical;
    case 32: return QMessageBox::Question;
    case 48: return QMessageBox::Warning;
    case 64: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

frmStyleEditor::frmStyleEditor(AppState& app, QWidget* parent)
    : QMainWindow(parent), m_app(app) {
  setObjectName(QStringLiteral("frmStyleEditor"));
  setWindowTitle(kTitle);
  m_pbxPanel = new QWidget(this);
  m_pbxPanel->setObjectName(QStringLiteral("pbxPanel"));
  setCentralWidget(m_pbxPanel);
  m_lblInfo = new QLabel(m_pbxPanel);
  m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
  QFont busyFont(QStringLiteral("MS Serif"), 10, QFont::Bold);
  m_lblInfo->setFont(busyFont);
  m_lblInfo->hide();
  resize(RoundHalfEven(9000 / kTwipsPerPixelX), RoundHalfEven(6800 / kTwipsPerPixelY));
  m_app.SetUserInterface(this);
}

frmStyleEditor::~frmStyleEditor() { m_app.SetUserInterface(nullptr); }

int frmStyleEditor::ShowMessage(const QString& text, int style) {
  QMessageBox box(IconOf(style), kTitle, text, QMessageBox::NoButton, this);
  struct Choice { int code; QMessageBox::StandardButton button; };
  std::vector<Choice> choices;
  switch (style & 0x0F) {
    case 3: choices = {{kResultYes, QMessageBox::Yes}, {kResultNo, QMessageBox::No},
                       {kResultCancel, QMessageBox::Cancel}}; break;
    case 4: choices = {{kResultYes, QMessageBox::Yes}, {kResultNo, QMessageBox::No}}; break;
    default: choices = {{kResultOk, QMessageBox::Ok}}; break;
  }
  for (const Choice& choice : choices) box.addButton(choice.button);
  QApplication::restoreOverrideCursor();
  const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
  for (const Choice& choice : choices) {
    if (choice.button == pressed) return choice.code;
  }
  // Closing the box counts as its escape button.
  return choices.size() == 3 ? kResultCancel : (choices.size() == 2 ? kResultNo : kResultOk);
}

void frmStyleEditor::ShowBusy(const QString& text) {
  m_lblInfo->setText(text);
  m_lblInfo->adjustSize();
  m_lblInfo->move((m_pbxPanel->width() - m_lblInfo->width()) / 2,
                  (m_pbxPanel->height() - m_lblInfo->height()) / 2);
  m_lblInfo->show();
  if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
  Pause(50);
  Repaint();
}

void frmStyleEditor::HideBusy() {
  m_lblInfo->hide();
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  Pause(50);
  Repaint();
}

void frmStyleEditor::Repaint() { repaint(); }

void frmStyleEditor::Beep() { QApplication::beep(); }

void frmStyleEditor::Pause(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(5);
  }
}

}  // namespace qor
