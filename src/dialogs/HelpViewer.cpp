/*
 * Builds the help window, a text browser under a row of back, forward and home buttons. The
 * constructor wires the buttons and the browser to each other, so moving through the history needs
 * no code here; ShowPage then loads a page and brings the window to the front.
 */
#include "dialogs/HelpViewer.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace qor {
namespace {

// The button starts disabled; the caller decides what enables it.
QToolButton* NavigationButton(QWidget* parent, QStyle::StandardPixmap icon, const char* name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(parent->style()->standardIcon(icon));
  button->setAutoRaise(true);
  button->setEnabled(false);
  return button;
}

}  // namespace

HelpViewer::HelpViewer(QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowMinMaxButtonsHint),
      m_browser(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("HelpViewer"));
  setModal(false);
  m_browser->setObjectName(QStringLiteral("helpBrowser"));
  m_browser->setOpenExternalLinks(true);
  m_browser->setFrameStyle(QFrame::NoFrame);

  QToolButton* back = NavigationButton(this, QStyle::SP_ArrowBack, "backButton");
  QToolButton* forward = NavigationButton(this, QStyle::SP_ArrowForward, "forwardButton");
  QToolButton* home = NavigationButton(this, QStyle::SP_DirHomeIcon, "homeButton");
  // No signal reports on home, so it is enabled by hand. Back and forward follow the browser's
  // history signals below and stay grey until there is a page to go to.
  home->setEnabled(true);
  connect(back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
  connect(forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
  connect(home, &QToolButton::clicked, m_browser, &QTextBrowser::home);
  connect(m_browser, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
  connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);

  auto* navigation = new QHBoxLayout;
  navigation->setContentsMargins(4, 2, 4, 2);
  navigation->addWidget(back);
  navigation->addWidget(forward);
  navigation->addWidget(home);
  navigation->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(navigation);
  layout->addWidget(m_browser, 1);
  resize(720, 560);
}

// Works for the first page and for later ones: the source joins the browser's history, and raising
// and activating bring forward a window that is already open.
void HelpViewer::ShowPage(const QUrl& page, const QString& title) {
  setWindowTitle(title);
  m_browser->setSource(page);
  show();
  raise();
  activateWindow();
}

}  // namespace qor
