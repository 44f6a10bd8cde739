#pragma once
// The view panel with its single-line border; its surface fills the inside.

#include <QFrame>

#include "editor/PanelSurface.h"

namespace qor {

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

}  // namespace qor
