#pragma once
// The editing view: the panel with the current slot's canvas and selection box (or the logo,
// or the preview drawn on its surface), the two scroll bars and the busy text. It lays itself
// out by the core's view arithmetic and reports the user's scrolling, keys and right clicks;
// it decides nothing itself.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include "app/AppState.h"
#include "editor/BusyOverlay.h"
#include "editor/SelectionBox.h"
#include "editor/ViewPanel.h"
#include "platform/Dib.h"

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
  const Dib& SlotPicture() const { return m_picture; }

  // The menu a right click on the canvas or the box opens.
  void SetContextMenu(QMenu* menu) { m_contextMenu = menu; }
  // The menu a right click on the preview opens.
  void SetPreviewMenu(QMenu* menu) { m_previewMenu = menu; }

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
  // The box placed at box (container pixels), its handles with it; the slot learns the place.
  void LayoutSelection(const QRect& box);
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
  // Ctrl with the wheel: one zoom list level up (1) or down (-1).
  void ZoomStepped(int direction);
  // A picture file was dropped on the view.
  void PictureDropped(const QString& path);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void HideCanvasHost();
  bool BoxMouseEvent(QEvent* event);
  bool HandleMouseEvent(int handle, QEvent* event);
  bool BoxKeyEvent(QKeyEvent* event);
  // The wheel's turn in whole notches, keeping what is left of a fine-grained wheel's turn.
  static int Notches(int& remainder, int delta);
  void ScrollBy(QScrollBar* bar, int notches);

  AppState& m_app;
  ViewPanel* m_panel;
  QWidget* m_canvasHost;
  QWidget* m_canvas;
  SelectionBox* m_selectionBox;
  QScrollBar* m_horizontalBar;
  QScrollBar* m_verticalBar;
  BusyOverlay* m_busy;
  QMenu* m_contextMenu = nullptr;
  QMenu* m_previewMenu = nullptr;
  Dib m_picture;    // the slot's picture at 100 %
  QPoint m_anchor;  // where the mouse went down, in the pressed box's or handle's pixels
  QPoint m_wheel;   // wheel turn not yet scrolled, in eighths of a degree
  int m_zoomWheel = 0;
  QImage m_logo;    // the logo with its key colour made transparent
  QSize m_laidOut;  // the area's size at the last layout
};

}  // namespace qor
