#pragma once
// The selection box: the selected part of the slot's picture, stretched to the box by nearest
// pixel, under a dotted border, with eight handles for resizing. It only draws; the canvas
// view takes its mouse and key events.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <array>

#include "platform/Dib.h"

namespace qor {

// One of the box's eight resize handles: a small square in the active title colours with
// the size pointer of the edges it moves.
class SelectionHandle : public QWidget {
  Q_OBJECT
 public:
  SelectionHandle(int number, QWidget* parent);
  int Number() const { return m_number; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_number;
};

class SelectionBox : public QWidget {
  Q_OBJECT
 public:
  explicit SelectionBox(QWidget* parent = nullptr);

  // The picture to show (kept by the caller while the box shows it) and the part of it, in
  // picture pixels, that the box shows.
  void SetPicture(const Dib* picture, QRect source);
  // What the box shows, drawn afresh at its size; for checking.
  QImage Rendered() const;
  QRect Source() const { return m_source; }

  void SetBorderColour(const QColor& colour);
  QColor BorderColour() const { return m_border; }

  SelectionHandle* Handle(int number) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceHandles();

  const Dib* m_picture = nullptr;
  QRect m_source;
  QColor m_border = Qt::white;
  std::array<SelectionHandle*, 8> m_handles{};
  QImage m_scratch;  // one painted part, kept so a drag does not allocate
};

}  // namespace qor
