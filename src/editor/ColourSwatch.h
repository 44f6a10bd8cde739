#pragma once
// A square of one colour that reports clicks: the canvas colour on the tools bar.

#include <QColor>
#include <QFrame>

namespace qor {

class ColourSwatch : public QFrame {
  Q_OBJECT
 public:
  explicit ColourSwatch(QWidget* parent = nullptr);

  // An invalid colour shows the button face.
  void SetColour(const QColor& colour);
  QColor Colour() const { return m_colour; }

 Q_SIGNALS:
  void Clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QColor m_colour;
};

}  // namespace qor
