/*
 * Centres a framed text on its parent and holds at most one wait cursor, which m_waitCursor
 * records so that hiding, restoring and destroying can follow in any order.
 */
#include "editor/BusyOverlay.h"

#include <QApplication>

namespace qor {

BusyOverlay::BusyOverlay(QWidget* surface) : QLabel(surface) {
  QFont font;
  font.setFamilies(
      {QStringLiteral("MS Serif"), QStringLiteral("DejaVu Serif"), QStringLiteral("serif")});
  font.setPointSizeF(9.75);
  font.setBold(true);
  setFont(font);
  setAutoFillBackground(true);
  setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  setMargin(8);
  hide();
}

BusyOverlay::~BusyOverlay() { RestoreCursor(); }

void BusyOverlay::ShowText(const QString& text) {
  setText(text);
  // Centring needs the new text's size: 100 wide in 400 starts at 150.
  adjustSize();
  const QSize inner = parentWidget()->size();
  move((inner.width() - width()) / 2, (inner.height() - height()) / 2);
  raise();
  show();
  // Override cursors stack, so a repeated ShowText must not push a second one.
  if (!m_waitCursor) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_waitCursor = true;
  }
}

void BusyOverlay::HideText() {
  hide();
  RestoreCursor();
}

void BusyOverlay::RestoreCursor() {
  if (!m_waitCursor) return;
  QApplication::restoreOverrideCursor();
  m_waitCursor = false;
}

}  // namespace qor
