#pragma once
// The widgets of the main window's editing view: the panel with the picture it keeps (the
// logo or the preview), the selection box showing the selected part of the slot's picture,
// and the canvas colour swatch.

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QWidget>

namespace qor {

// The inside of the view panel. Whatever was drawn into it stays until it is cleared, so
// repaints show the logo or the preview again without redrawing them.
class PanelSurface : public QWidget {
  Q_OBJECT
 public:
  explicit PanelSurface(QWidget* parent = nullptr);

  void SetPicture(const QImage& picture, QPoint origin);
  void ClearPicture();
  const QImage& Picture() const { return m_picture; }
  QPoint PictureOrigin() const { return m_origin; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage m_picture;
  QPoint m_origin;
};

// The view panel with its single-line border; the surface fills the inside.
class ViewPanel : public QFrame {
  Q_OBJECT
 public:
  explicit ViewPanel(QWidget* parent = nullptr);
  PanelSurface* Surface() const { return m_surface; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  PanelSurface* m_surface;
};

// The selection box: the selected part of the picture under a dotted border.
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

// A square of one colour that reports clicks.
class ColourSwatch : public QFrame {
  Q_OBJECT
 public:
  explicit ColourSwatch(QWidget* parent = nullptr);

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
