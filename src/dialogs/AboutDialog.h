#pragma once
// The about box: version, licence notice, a request for bug reports and a link to a fan
// site. The bug request moves down with a long licence text and the box grows with it.

#include <QDialog>
#include <QLabel>

#include "app/AppState.h"

namespace qor {

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  AboutDialog(AppState& app, QWidget* owner);

  QLabel* License() const { return m_license; }
  QLabel* Bugs() const { return m_bugs; }
  QLabel* Link() const { return m_link; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  AppState& m_app;
  QLabel* m_version;
  QLabel* m_logo;
  QLabel* m_license;
  QLabel* m_credit;
  QLabel* m_bugs;
  QLabel* m_link;
};

}  // namespace qor
