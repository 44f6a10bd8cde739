#pragma once
// The editing view: the panel with the current slot's canvas and selection box (or the logo,
// or the preview drawn on its surface), the two scroll bars and the busy text. It lays itself
// out by the core's view arithmetic and reports the user's scrolling, keys and right clicks;
// it decides nothing itself.

#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QWidget>

#include "app/AppState.h"
#include "editor/BusyOverlay.h"
#include "editor/SelectionBox.h"
#include "editor/ViewPanel.h"

namespace qor {

class CanvasView : public QWidget {
  Q_OBJECT
 public:
  CanvasView(AppState& app, QWidget* parent = nullptr);

  ViewPanel* Panel() const { return m_panel; }
  PanelSurface* Surface() const { return m_panel->Surface(); }
  QWidget* CanvasHost() const { return m_canvasHost; }
  QWidget* Canvas() const { return m_canvas; }
  SelectionBox* Selection() const { return m_selectionBox; }
  QScrollBar* HorizontalBar() const { return m_horizontalBar; }
  QScrollBar* VerticalBar() const { return m_verticalBar; }
  BusyOverlay* Busy() const { return m_busy; }
  // The current slot's picture at 100 %, as the view copies it.
  const QImage& SlotPicture() const { return m_picture; }

  // The menu a right click on the canvas or the box opens.
  void SetContextMenu(QMenu* menu) { m_contextMenu = menu; }

  // Places the panel and the scroll bars in the view's area; true when the area's size is not
  // the one it had at the last layout.
  bool LayoutArea();
  // Erases the panel and hides the canvas.
  void ClearView();
  // The program logo centred on the empty panel.
  void PaintLogo();
  // Copies the current slot's picture, then redraws the box.
  void ShowPicture();
  // Lays the current slot's canvas out on the panel.
  void ShowContainer(bool resetScroll);
  // The selected part of the picture, scaled to the box.
  void RefreshSelection();
  void ResetScrollBars(bool enabled);
  // The box's border in the inverse of the canvas colour.
  void SetBorderFor(const QColor& canvasColour);
  void FocusSelection();

  // Hides the canvas for the busy text; true when it was showing, so it can come back.
  bool HideCanvas();
  void ShowCanvas();

 Q_SIGNALS:
  // The view's area changed size.
  void Resized();
  // A scroll bar moved by the user.
  void Scrolled(Qt::Orientation orientation, int value);
  void InsertPressed();
  void DeletePressed();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  AppState& m_app;
  ViewPanel* m_panel;
  QWidget* m_canvasHost;
  QWidget* m_canvas;
  SelectionBox* m_selectionBox;
  QScrollBar* m_horizontalBar;
  QScrollBar* m_verticalBar;
  BusyOverlay* m_busy;
  QMenu* m_contextMenu = nullptr;
  QImage m_picture;  // the slot's picture at 100 %
  QImage m_logo;     // the logo with its key colour made transparent
  QSize m_laidOut;   // the area's size at the last layout
};

}  // namespace qor
