/*
 * Turns mouse drags and steps in picture pixels into changes of the selection box, kept in screen
 * pixels, and of the selected part of the picture, kept in twips in the slot's record. A move
 * changes the box alone, a pan the selected part alone, and a handle drag both; each works on the
 * two axes separately, so one can change while the other is refused. Changes name the history step
 * and invalidate the blend. A drag is bracketed by BeginSelectionDrag and EndSelectionDrag,
 * whereas NudgeSelection records its own step.
 */
#include "app/SelectionDrag.h"

#include <cmath>
#include <cstdlib>

#include "app/ViewLayout.h"
#include "app/WindowState.h"
#include "platform/Twips.h"

namespace qor {
namespace {

constexpr double kHandleTwips = 80;
// Measured in the picture, so the least box on screen grows with the zoom: 16 pixels at 100 %, 32
// at 200 %.
constexpr int kMinimumPixels = 16;  // picture pixels per axis a handle drag keeps

// Source positions are kept to five decimal places, halves to the even neighbour.
float RoundToFiveDecimals(double value) {
  return static_cast<float>(std::nearbyint(value * 100000.0) / 100000.0);
}

// The box snaps to screen pixels, so its arithmetic stays in pixels: twips would only scale
// every term by the same factor.
bool MoveAxis(int& start, int length, int canvasStart, int canvasLength, int offset) {
  // A step past an edge is cut short to land on it: in a canvas from 0 to 100, a box at 10 moved
  // by -15 stops at 0. A box already at the edge is not clamped again but refused by the last
  // test. That test also refuses a box longer than the canvas, which cannot satisfy both ends.
  const int canvasEnd = canvasStart + canvasLength;
  int next = start + offset;
  if (start > canvasStart && next < canvasStart) next = canvasStart;
  if (start + length != canvasEnd && next + length > canvasEnd) next = canvasEnd - length;
  if (next < canvasStart || next + length > canvasEnd || next == start) return false;
  start = next;
  return true;
}

// One axis of a pan: the selected part's start and size and the picture's extent in twips,
// the mouse's move on screen in twips.
bool PanAxis(float& source, float size, float extent, double offset, double zoom) {
  // The offset is subtracted because the picture follows the mouse: dragging right brings in what
  // lies further left. At zoom 2, a source of 600 and an offset of 300 give 450. The edges then
  // clamp or refuse as in MoveAxis.
  float next = RoundToFiveDecimals(source - offset / zoom);
  if (source > 0 && next < 0) next = 0;
  if (source != extent - size && next + size > extent) next = extent - size;
  if (next < 0 || next + size > extent || next == source) return false;
  source = next;
  return true;
}

// Which edge of an axis a handle holds.
enum class Edge { None, Start, End };

// Handles run clockwise from the top left corner: 0 is that corner, 1 the top middle, 2 the top
// right, and so on to 7, the left middle. HandleRect, HandleCursor and VerticalEdge rely on the
// same order.
Edge HorizontalEdge(int handle) {
  switch (handle) {
    case 0:
    case 6:
    case 7:
      return Edge::Start;
    case 2:
    case 3:
    case 4:
      return Edge::End;
    default:
      return Edge::None;
  }
}

Edge VerticalEdge(int handle) {
  switch (handle) {
    case 0:
    case 1:
    case 2:
      return Edge::Start;
    case 4:
    case 5:
    case 6:
      return Edge::End;
    default:
      return Edge::None;
  }
}

// One axis of a handle drag: the box in pixels, the selected part and the picture in twips.
struct ResizeAxis {
  // These four are references, so an accepted resize writes straight to the caller's box values
  // and the slot's record, even though the struct is passed as const.
  int& boxStart;
  int& boxLength;
  float& source;
  float& size;
  int canvasStart;
  int canvasLength;
  float extent;
  float perPixel;
};

bool ResizeAlong(const ResizeAxis& axis, Edge edge, int delta, double zoom) {
  if (edge == Edge::None || delta == 0) return false;
  // The mouse moves in screen pixels, the selected part in unzoomed twips: 10 pixels at 200 % are
  // worth 5 picture pixels.
  const double shift = delta * static_cast<double>(axis.perPixel) / zoom;
  int start = axis.boxStart;
  int length = axis.boxLength;
  float source = axis.source;
  float size = axis.size;
  if (edge == Edge::Start) {
    // Holding the start edge moves the start and shortens the length by the same amount, so the
    // opposite edge stays where it is, in the box and in the picture alike.
    start += delta;
    length -= delta;
    source = RoundToFiveDecimals(axis.source + shift);
    size = RoundToFiveDecimals(axis.size - shift);
  } else {
    length += delta;
    size = RoundToFiveDecimals(axis.size + shift);
  }
  const double minimum = static_cast<double>(axis.perPixel) * kMinimumPixels * zoom;
  // All limits are tested on the copies before anything is written back, so a refused drag leaves
  // box and source matching. Unlike a move, a resize that goes too far is not cut short but
  // dropped for this axis.
  if (start < axis.canvasStart || start + length > axis.canvasStart + axis.canvasLength ||
      source < 0 || length * static_cast<double>(axis.perPixel) < minimum ||
      source + size > axis.extent) {
    return false;
  }
  axis.boxStart = start;
  axis.boxLength = length;
  axis.source = source;
  axis.size = size;
  return true;
}

// A move of the box: where it is stored and what shows it.
bool FinishMove(AppState& app, bool moved, const QRect& box) {
  if (moved) {
    app.History.Name(TextId::MoveSelection);
    InvalidateBlend(app);
    StoreSelection(app, box);
  }
  // The panels follow every move of the mouse, and show where the box is now.
  UpdateStatusBar(app);
  return moved;
}

double ZoomFactor(const AppState& app) { return app.Game.ZoomLevel / 100.0; }

}  // namespace

QRect HandleRect(int handle, QSize box) {
  const double width = box.width() * static_cast<double>(kTwipsPerPixelX);
  const double height = box.height() * static_cast<double>(kTwipsPerPixelY);
  const double right = width - kHandleTwips;
  const double bottom = height - kHandleTwips;
  const double middleX = width / 2 - kHandleTwips / 2;
  const double middleY = height / 2 - kHandleTwips / 2;
  // These tables place each handle on a grid of three by three: handle 3 has column 2 and row 1,
  // the middle of the right side. The rectangle is relative to the box's own corner.
  static constexpr int kColumn[kHandleCount] = {0, 1, 2, 2, 2, 1, 0, 0};
  static constexpr int kRow[kHandleCount] = {0, 0, 0, 1, 2, 2, 2, 1};
  if (handle < 0 || handle >= kHandleCount) return {};
  const double xs[] = {0, middleX, right};
  const double ys[] = {0, middleY, bottom};
  return QRect(PixelsX(xs[kColumn[handle]]), PixelsY(ys[kRow[handle]]), PixelsX(kHandleTwips),
               PixelsY(kHandleTwips));
}

// Opposite handles share a cursor. The default serves the side handles 3 and 7.
Qt::CursorShape HandleCursor(int handle) {
  switch (handle) {
    case 0:
    case 4:
      return Qt::SizeFDiagCursor;
    case 2:
    case 6:
      return Qt::SizeBDiagCursor;
    case 1:
    case 5:
      return Qt::SizeVerCursor;
    default:
      return Qt::SizeHorCursor;
  }
}

BoxDrag BoxDragFor(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  // An exact comparison, so another button held along with the left one gives no drag.
  if (buttons != Qt::LeftButton) return BoxDrag::None;
  // The keypad flag comes with keys, not with the user's choice of drag.
  const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
  if (held == Qt::NoModifier) return BoxDrag::Move;
  if (held == Qt::ShiftModifier) return BoxDrag::Pan;
  return BoxDrag::None;
}

void StoreSelection(AppState& app, const QRect& box) {
  const int slot = app.Game.CurrentSlot;
  if (!IsPictureSlot(slot)) return;
  // Only the corner is stored here; the size of the selected part is written by ResizeAlong.
  StoreBoxPlace(app.Slot(slot), box.topLeft(), app.Game.ZoomLevel);
  UpdateSelectionCommands(app);
}

bool MoveSelection(AppState& app, QRect& box, const QRect& canvas, QPoint mouse, QPoint anchor) {
  if (!IsPictureSlot(app.Game.CurrentSlot)) return false;
  int left = box.x();
  int top = box.y();
  // The offset is added to the box's present place and anchor is not advanced here, so mouse and
  // anchor must describe only the step still to be made, not the whole drag.
  const QPoint offset = mouse - anchor;
  bool moved = MoveAxis(left, box.width(), canvas.x(), canvas.width(), offset.x());
  // The call stands before "|| moved" so that the vertical axis is tried even when the horizontal
  // one has already moved.
  moved = MoveAxis(top, box.height(), canvas.y(), canvas.height(), offset.y()) || moved;
  box.moveTo(left, top);
  return FinishMove(app, moved, box);
}

bool PanSelection(AppState& app, QPoint mouse, QPoint& anchor) {
  const int number = app.Game.CurrentSlot;
  if (!IsPictureSlot(number)) return false;
  const QPoint offset = mouse - anchor;
  // A Shift-click that wobbles by a pixel is not a pan.
  if (std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1) return false;

  PictureSlot& slot = app.Slot(number);
  const PictureBuffer& picture = app.Buffer(number);
  const double zoom = ZoomFactor(app);
  bool moved = PanAxis(slot.SourceLeft, slot.SourceWidth,
                       static_cast<float>(picture.Width()) * kTwipsPerPixelX,
                       offset.x() * static_cast<double>(kTwipsPerPixelX), zoom);
  moved = PanAxis(slot.SourceTop, slot.SourceHeight,
                  static_cast<float>(picture.Height()) * kTwipsPerPixelY,
                  offset.y() * static_cast<double>(kTwipsPerPixelY), zoom) ||
          moved;
  // The anchor advances even when an edge stopped the pan, so turning back takes effect at once.
  // The early return above leaves it alone, which lets a slow drag of single pixels add up until
  // it counts.
  anchor = mouse;
  if (moved) {
    app.History.Name(TextId::PanSelection);
    InvalidateBlend(app);
  }
  UpdateStatusBar(app);
  return moved;
}

bool ResizeSelection(AppState& app, int handle, QRect& box, const QRect& canvas, QPoint mouse,
                     QPoint anchor) {
  const int number = app.Game.CurrentSlot;
  if (!IsPictureSlot(number) || handle < 0 || handle >= kHandleCount) return false;
  PictureSlot& slot = app.Slot(number);
  const PictureBuffer& picture = app.Buffer(number);
  const double zoom = ZoomFactor(app);
  int left = box.x();
  int top = box.y();
  int width = box.width();
  int height = box.height();

  const ResizeAxis horizontal{left,
                              width,
                              slot.SourceLeft,
                              slot.SourceWidth,
                              canvas.x(),
                              canvas.width(),
                              static_cast<float>(picture.Width()) * kTwipsPerPixelX,
                              kTwipsPerPixelX};
  const ResizeAxis vertical{top,
                            height,
                            slot.SourceTop,
                            slot.SourceHeight,
                            canvas.y(),
                            canvas.height(),
                            static_cast<float>(picture.Height()) * kTwipsPerPixelY,
                            kTwipsPerPixelY};
  const QPoint offset = mouse - anchor;
  // The selected part is written directly into the slot's record, while the box values are local
  // until the rectangle is rebuilt below.
  bool changed = ResizeAlong(horizontal, HorizontalEdge(handle), offset.x(), zoom);
  changed = ResizeAlong(vertical, VerticalEdge(handle), offset.y(), zoom) || changed;
  box = QRect(left, top, width, height);
  if (changed) {
    app.History.Name(TextId::ResizeSelection);
    InvalidateBlend(app);
    StoreSelection(app, box);
  }
  UpdateStatusBar(app);
  return changed;
}

bool NudgeSelection(AppState& app, QRect& box, const QRect& canvas, int columns, int rows) {
  const double zoom = ZoomFactor(app);
  auto screenStep = [zoom](int pixels) {
    if (pixels == 0) return 0;
    // A step is at least one screen pixel, or a nudge at a low zoom would do nothing: one picture
    // pixel at 25 % is 0.25 and becomes 1, while 3 at 200 % become 6. Zero is answered earlier so
    // that this minimum does not move the other axis.
    const int step = std::max(1, RoundHalfEven(std::abs(pixels) * zoom));
    return pixels < 0 ? -step : step;
  };
  bool moved = false;
  app.History.Record(
      TextId::MoveSelection,
      [&] {
        // With an empty anchor the step itself serves as the mouse position, so a nudge stops at
        // the canvas edges just as a drag does.
        moved = MoveSelection(app, box, canvas, QPoint(screenStep(columns), screenStep(rows)),
                              QPoint());
      },
      true);
  return moved;
}

// The name is provisional: a pan or handle drag renames the step once it changes something. Each
// call needs its EndSelectionDrag.
void BeginSelectionDrag(AppState& app) { app.History.Begin(TextId::MoveSelection); }

void EndSelectionDrag(AppState& app) { app.History.End(); }

}  // namespace qor
