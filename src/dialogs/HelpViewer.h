#pragma once
// The help window: the HTML help of the current language, opened on its contents, index or
// search page. It stays open beside the main window, which reuses it for the next page.

#include <QDialog>
#include <QTextBrowser>
#include <QUrl>

namespace qor {

class HelpViewer : public QDialog {
  Q_OBJECT
 public:
  explicit HelpViewer(QWidget* owner);

  void ShowPage(const QUrl& page, const QString& title);
  QTextBrowser* Browser() const { return m_browser; }

 private:
  QTextBrowser* m_browser;
};

}  // namespace qor
