#pragma once
// The start-up window: the program picture and its version, shown while the language and the
// main window load.

#include <QLabel>
#include <QWidget>

namespace qor {

class frmSplash : public QWidget {
  Q_OBJECT
 public:
  explicit frmSplash(QWidget* parent = nullptr);
  QString VersionText() const { return m_lblVersion->text(); }

 private:
  QLabel* m_lblVersion;
};

}  // namespace qor
