#pragma once
// The main window: menus, toolbars, the editing view and the status bar over the one
// program-wide state. It renders that state and forwards the user's commands to the core.

#include <QLabel>
#include <QMainWindow>

#include "app/AppState.h"
#include "app/UserInterface.h"

namespace qor {

class frmStyleEditor : public QMainWindow, public UserInterface {
  Q_OBJECT
 public:
  explicit frmStyleEditor(AppState& app, QWidget* parent = nullptr);
  ~frmStyleEditor() override;

  int ShowMessage(const QString& text, int style) override;
  void ShowBusy(const QString& text) override;
  void HideBusy() override;
  void Repaint() override;
  void Beep() override;
  void Pause(int milliseconds) override;

 private:
  AppState& m_app;
  QWidget* m_pbxPanel;
  QLabel* m_lblInfo;
};

}  // namespace qor
