#pragma once
// The arithmetic of the editing view, kept apart from the widgets so it is tested headless:
// where the panel and its scroll bars sit, how the current slot's canvas and selection box
// and the preview fit the panel at a zoom level, and where the zoom slider's handle sits.
// Only these functions write view geometry back into a slot.

#include <QPoint>
#include <QRect>
#include <QSize>

#include "app/AppState.h"

namespace qor {

// The view panel and its two scroll bars in an area of the given size.
struct ViewAreaLayout {
  QRect Panel;
  QRect HorizontalBar;
  QRect VerticalBar;
};
ViewAreaLayout LayoutViewArea(QSize area);

// One scroll bar of the editing view.
struct ScrollBarLayout {
  bool Enabled = false;
  int Maximum = 0;
  int PageStep = 0;
  int SingleStep = 0;
  int Value = 0;
};

// The current slot's canvas on the panel, in pixels: the canvas and the selection box inside
// the container, and where the scroll offsets put the container.
struct ContainerLayout {
  QRect Canvas;
  QRect Selection;
  QPoint Offset;
  ScrollBarLayout Horizontal;
  ScrollBarLayout Vertical;
};

// Lays slot's canvas out in a panel of inner pixels at the zoom level. A scrolling axis starts
// again at the top-left corner with resetScroll; an axis with nothing to scroll drops its
// offset. The box shows the target at whole pixels of the zoom level; the target itself stays
// where the user put it.
ContainerLayout LayoutContainer(PictureSlot& slot, int zoomLevel, QSize inner, bool resetScroll);

// Stores a box placed at boxPlace (pixels at the zoom level) back into the slot's target in
// 100 % twips, with the selected part's size.
void StoreBoxPlace(PictureSlot& slot, QPoint boxPlace, int zoomLevel);

// The same for the current slot, which then re-evaluates the selection's commands. Nothing
// for a slot without a canvas.
ContainerLayout LayoutCurrentContainer(AppState& app, QSize inner, bool resetScroll);

// A scroll bar of the editing view moved to value: the current slot's picture scrolls.
void ScrollCurrentSlot(AppState& app, Qt::Orientation orientation, int value);

// How one axis of the preview fits the panel at a zoom factor: the source pixels shown and,
// when the zoomed picture is larger than the panel, the scroll bar's range and steps.
struct PreviewAxis {
  bool Scrolls = false;
  int Visible = 0;  // source pixels drawn
  int Maximum = 0;
  int LargeChange = 0;
  int SmallChange = 0;
};
PreviewAxis FitPreviewAxis(int panel, int extent, double factor);

// The zoom slider's handle offset from the start of a rule it travels span pixels along,
// for levels 50 to 200.
int ZoomHandleOffset(int zoomLevel, int span);

// The top-left corner that centres a picture of size inner in outer.
QPoint CentredIn(QSize outer, QSize inner);

}  // namespace qor
