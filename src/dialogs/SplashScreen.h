#pragma once
// The start-up window: the program picture and its version, shown while the language and the
// main window load.

#include <QLabel>
#include <QWidget>

namespace qor {

class SplashScreen : public QWidget {
  Q_OBJECT
 public:
  explicit SplashScreen(QWidget* parent = nullptr);
  QString VersionText() const { return m_versionLabel->text(); }

 private:
  QLabel* m_versionLabel;
};

}  // namespace qor
