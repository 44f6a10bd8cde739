#pragma once
// The busy text centred over the view while a long command runs, with the wait cursor. The
// cursor goes back to normal before any message box.

#include <QLabel>

namespace qor {

class BusyOverlay : public QLabel {
  Q_OBJECT
 public:
  explicit BusyOverlay(QWidget* surface);
  ~BusyOverlay() override;

  // Shows text centred on the surface it sits on, with the wait cursor.
  void ShowText(const QString& text);
  // Hides the text and brings the normal cursor back.
  void HideText();
  // The normal cursor, while the text may stay.
  void RestoreCursor();

 private:
  bool m_waitCursor = false;
};

}  // namespace qor
