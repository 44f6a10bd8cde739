#pragma once
// The inside of the view panel. Whatever was drawn into it stays until it is cleared, so
// repaints show the logo or the preview again without redrawing them.

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace qor {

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

}  // namespace qor
