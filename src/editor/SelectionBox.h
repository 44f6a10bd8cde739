#pragma once
// The selection box: the selected part of the slot's picture under a dotted border.

#include <QColor>
#include <QImage>
#include <QWidget>

namespace qor {

class SelectionBox : public QWidget {
  Q_OBJECT
 public:
  explicit SelectionBox(QWidget* parent = nullptr);

  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return m_picture; }
  void SetBorderColour(const QColor& colour);
  QColor BorderColour() const { return m_border; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage m_picture;
  QColor m_border = Qt::white;
};

}  // namespace qor
