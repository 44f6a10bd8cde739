/*
 * Builds a modal box of fixed size from labels placed by hand, without a Qt layout. The
 * constructor sets the texts and fonts first, measures the labels, passes those sizes to
 * AboutBoxLayout() and applies the rectangles it returns. Once the box is shown, the event filter
 * on the link label is what opens the fan site.
 */
#include "dialogs/AboutDialog.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <algorithm>

#include "app/AboutBox.h"
#include "dialogs/DialogTitle.h"

namespace qor {
namespace {

// The height a word-wrapped label needs at its fixed width.
int WrappedHeight(QLabel* label, int width) {
  // Wrapping stays on after the measurement, so the label is later drawn with the line breaks its
  // height was computed for. Its text must already be set.
  label->setWordWrap(true);
  return label->heightForWidth(width);
}

}  // namespace

AboutDialog::AboutDialog(AppState& app, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_app(app),
      m_version(new QLabel(this)),
      m_logo(new QLabel(this)),
      m_license(new QLabel(this)),
      m_credit(new QLabel(this)),
      m_bugs(new QLabel(this)),
      m_link(new QLabel(this)) {
  setObjectName(QStringLiteral("AboutDialog"));
  setModal(true);
  m_version->setObjectName(QStringLiteral("version"));
  m_license->setObjectName(QStringLiteral("license"));
  m_bugs->setObjectName(QStringLiteral("bugs"));
  m_link->setObjectName(QStringLiteral("link"));

  const AboutTexts texts = MakeAboutTexts(app.Language);
  setWindowTitle(texts.Title);
  m_version->setText(texts.Version);
  // Plain text: a translation must not be able to smuggle markup or links into the box.
  for (QLabel* label : {m_version, m_license, m_credit, m_bugs, m_link}) {
    label->setTextFormat(Qt::PlainText);
  }
  // The line ends are reduced to single newlines before the text is measured below.
  m_license->setText(QString(texts.License).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  m_bugs->setText(texts.Bugs);
  m_credit->setText(QStringLiteral("Qor Style Editor contributors"));
  m_link->setText(texts.Link);
  m_link->setToolTip(kFansiteAddress);
  m_link->setCursor(Qt::PointingHandCursor);
  QFont linkFont = m_link->font();
  linkFont.setUnderline(true);
  m_link->setFont(linkFont);
  QPalette blue = m_link->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  m_link->setPalette(blue);
  // The layout reads this label's size, so it is adjusted only after the text and the underlined
  // font are in place.
  m_link->adjustSize();
  // A QLabel has no clicked signal, so the dialog watches the label's events itself.
  m_link->installEventFilter(this);
  // The logo is fitted inside 155 by 206 pixels with its proportions kept: a square one would come
  // out 155 by 155.
  m_logo->setPixmap(
      QPixmap(QStringLiteral(":/images/logo.svg")).scaled(155, 206, Qt::KeepAspectRatio));

  const AboutLayout layout =
      AboutBoxLayout(m_version->sizeHint().height(), WrappedHeight(m_license, AboutLicenseWidth()),
                     WrappedHeight(m_bugs, AboutBugsWidth()), m_link->size());
  // A long title can only widen the window; the labels keep the places computed for layout.Client.
  setFixedSize(WithRoomForTitle(layout.Client, windowTitle()));
  m_version->setGeometry(layout.Version);
  m_logo->setGeometry(layout.Logo);
  m_license->setGeometry(layout.License);
  m_credit->setGeometry(layout.Credit);
  // The credit line may run on under the logo's column rather than be cut off.
  m_credit->resize(std::max(layout.Credit.width(), m_credit->sizeHint().width()),
                   layout.Credit.height());
  m_bugs->setGeometry(layout.Bugs);
  m_link->setGeometry(layout.Link);
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_link && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // The wait cursor covers the time OpenFansite() takes, and the hand returns when it does.
    m_link->setCursor(Qt::WaitCursor);
    OpenFansite(m_app);
    m_link->setCursor(Qt::PointingHandCursor);
    // The release is used up here and does not reach the label; other events take the default path
    // below.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace qor
