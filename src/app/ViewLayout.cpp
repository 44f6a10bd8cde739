/*
 * Turns a slot's twip measurements, a zoom level and a panel size into pixel rectangles and scroll
 * bar ranges, without touching a widget. LayoutCurrentContainer picks the current slot,
 * LayoutContainer fits both axes and may rewrite the slot's scroll offsets, and a notification
 * follows so the commands are worked out again. Scroll offsets are kept in twips as zero or
 * negative numbers, while bar values are positive pixels; ScrollCurrentSlot and FitContainerAxis
 * convert between the two.
 */
#include "app/ViewLayout.h"

#include <algorithm>

#include "app/WindowState.h"
#include "platform/Twips.h"

namespace qor {
namespace {

// Scroll bars are 240 twips thick; the panel keeps a margin of 50 twips on the right and at
// the bottom and 20 twips above.
constexpr int kBarTwips = 240;
constexpr int kMarginTwips = 50;
constexpr int kTopTwips = 20;

// One axis of the container: view and canvas extents in twips at the zoom level.
ScrollBarLayout FitContainerAxis(float view, float canvas, float perPixel, float& scroll,
                                 float& scrollSet, bool reset) {
  // In pixels, a canvas of 1000 in a view of 800 gives Maximum 200, PageStep 800 and SingleStep
  // 81; the added 1 keeps the step from being 0 in a tiny view. A canvas exactly as large as the
  // view does not scroll.
  ScrollBarLayout bar;
  if (canvas > view) {
    if (reset) {
      scroll = 0;
      scrollSet = 1.0f;
    }
    bar.Enabled = true;
    bar.Maximum = RoundHalfEven((canvas - view) / perPixel);
    bar.PageStep = RoundHalfEven(view / perPixel);
    bar.SingleStep = RoundHalfEven(view / perPixel / 10.0) + 1;
    bar.Value = RoundHalfEven(-scroll / perPixel);
  } else {
    scroll = 0;
  }
  return bar;
}

}  // namespace

ViewAreaLayout LayoutViewArea(QSize area) {
  const int bar = PixelsX(kBarTwips);
  const int top = PixelsY(kTopTwips);
  // Clamped at 0 so that an area smaller than the bar and margin gives an empty panel, not a
  // negative size.
  const int panelWidth = std::max(0, area.width() - bar - PixelsX(kMarginTwips));
  const int panelHeight = std::max(0, area.height() - bar - PixelsY(kMarginTwips));
  ViewAreaLayout layout;
  layout.Panel = QRect(0, top, panelWidth, panelHeight);
  layout.HorizontalBar = QRect(0, top + panelHeight, panelWidth, bar);
  layout.VerticalBar = QRect(panelWidth, top, bar, panelHeight);
  return layout;
}

ContainerLayout LayoutContainer(PictureSlot& slot, int zoomLevel, QSize inner, bool resetScroll) {
  const double zoom = zoomLevel / 100.0;
  ContainerLayout layout;
  layout.Canvas = QRect(PixelsX(slot.CanvasLeft * zoom), PixelsY(slot.CanvasTop * zoom),
                        PixelsX(slot.CanvasWidth * zoom), PixelsY(slot.CanvasHeight * zoom));
  layout.Selection = QRect(PixelsX(slot.TargetLeft * zoom), PixelsY(slot.TargetTop * zoom),
                           PixelsX(slot.TargetWidth * zoom), PixelsY(slot.TargetHeight * zoom));
  layout.Horizontal = FitContainerAxis(static_cast<float>(inner.width()) * kTwipsPerPixelX,
                                       static_cast<float>(slot.CanvasWidth * zoom), kTwipsPerPixelX,
                                       slot.ScrollX, slot.ScrollSet, resetScroll);
  layout.Vertical = FitContainerAxis(static_cast<float>(inner.height()) * kTwipsPerPixelY,
                                     static_cast<float>(slot.CanvasHeight * zoom), kTwipsPerPixelY,
                                     slot.ScrollY, slot.ScrollSet, resetScroll);
  // Read after both axes are fitted, because FitContainerAxis may just have set the offsets to 0.
  layout.Offset = QPoint(PixelsX(slot.ScrollX), PixelsY(slot.ScrollY));
  return layout;
}

void StoreBoxPlace(PictureSlot& slot, QPoint boxPlace, int zoomLevel) {
  // Undoes the zoom: a box at x 30 at level 150 is stored as 20 pixels' worth of twips. The level
  // must not be 0.
  slot.TargetTop = static_cast<float>(boxPlace.y() * kTwipsPerPixelY * 100.0 / zoomLevel);
  slot.TargetLeft = static_cast<float>(boxPlace.x() * kTwipsPerPixelX * 100.0 / zoomLevel);
  slot.TargetWidth = slot.SourceWidth;
  slot.TargetHeight = slot.SourceHeight;
}

ContainerLayout LayoutCurrentContainer(AppState& app, QSize inner, bool resetScroll) {
  const int slot = app.Game.CurrentSlot;
  if (!IsPictureSlot(slot)) return {};
  const ContainerLayout layout =
      LayoutContainer(app.Slot(slot), app.Game.ZoomLevel, inner, resetScroll);
  UpdateSelectionCommands(app);
  return layout;
}

void ScrollCurrentSlot(AppState& app, Qt::Orientation orientation, int value) {
  const int slot = app.Game.CurrentSlot;
  if (!IsPictureSlot(slot)) return;
  PictureSlot& record = app.Slot(slot);
  if (orientation == Qt::Horizontal) {
    record.ScrollX = -static_cast<float>(value) * kTwipsPerPixelX;
  } else {
    record.ScrollY = -static_cast<float>(value) * kTwipsPerPixelY;
  }
}

PreviewAxis FitPreviewAxis(int panel, int extent, double factor) {
  PreviewAxis axis;
  axis.Visible = extent;
  // With panel 300, extent 200 and factor 2 the picture needs 400, so Visible is 150, Maximum 50,
  // LargeChange 150 and SmallChange 16.
  if (panel >= RoundHalfEven(factor * extent)) return axis;
  axis.Scrolls = true;
  axis.Visible = RoundHalfEven(panel / factor);
  axis.Maximum = extent - axis.Visible;
  axis.LargeChange = axis.Visible;
  axis.SmallChange = RoundHalfEven(axis.Visible / 10.0) + 1;
  return axis;
}

int ZoomHandleOffset(int zoomLevel, int span) {
  // Level 50 gives 0 and 200 gives span; level 100 on a span of 150 gives 50.
  return RoundHalfEven((zoomLevel - 50) / 150.0 * span);
}

QPoint CentredIn(QSize outer, QSize inner) {
  return QPoint(RoundHalfEven((outer.width() - inner.width()) / 2.0),
                RoundHalfEven((outer.height() - inner.height()) / 2.0));
}

}  // namespace qor
