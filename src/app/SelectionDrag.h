#pragma once
// What the mouse and keys do to the selection box: moving it over the canvas, panning the
// picture under it and resizing it by its handles, each within the slot's limits. The view
// passes the box and canvas as it shows them (pixels in the container, at the zoom level) and
// mouse points in the pressed widget's own pixels; these functions change the slot and tell
// the view where the box goes. A change that would break a limit on one axis is dropped on
// that axis alone, silently.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

#include "app/AppState.h"

namespace qor {

// Handles 0 to 7 run clockwise from the top-left corner: 0 top-left, 1 top, 2 top-right,
// 3 right, 4 bottom-right, 5 bottom, 6 bottom-left, 7 left.
constexpr int kHandleCount = 8;

// Handle k's square (80 x 80 twips) in a box of the given size, in the box's pixels.
QRect HandleRect(int handle, QSize box);

// The size pointer a handle shows.
Qt::CursorShape HandleCursor(int handle);

// What a mouse move over the box does with these buttons and keys held.
enum class BoxDrag { None, Move, Pan };
BoxDrag BoxDragFor(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// Stores the box's place back into the current slot in 100 % twips, with the selected part's
// size, and re-evaluates the commands that depend on the selection.
void StoreSelection(AppState& app, const QRect& box);

// Drag of the box by the mouse at `mouse`, pressed at `anchor` (box pixels). The box follows,
// flush with the canvas edge it would pass. True when it moved.
bool MoveSelection(AppState& app, QRect& box, const QRect& canvas, QPoint mouse, QPoint anchor);

// Shift-drag: the picture under the box follows the mouse until its edge reaches the box's.
// Moves of one pixel or less are ignored; otherwise the anchor follows the mouse. True when
// the selected part of the picture moved.
bool PanSelection(AppState& app, QPoint mouse, QPoint& anchor);

// Drag of handle k by the mouse at `mouse`, pressed at `anchor` (handle pixels): the edges
// the handle holds move, in the box and in the picture alike, keeping at least 16 picture
// pixels per axis. True when either axis changed.
bool ResizeSelection(AppState& app, int handle, QRect& box, const QRect& canvas, QPoint mouse,
                     QPoint anchor);

// A drag of the box or a handle, from the press to the release, is one step of the history,
// named for what it did; arrow-key nudges in a row are one step too.
void BeginSelectionDrag(AppState& app);
void EndSelectionDrag(AppState& app);

// Arrow keys: the box moves by `columns` and `rows` picture pixels within the limits of a drag.
// A step smaller than a screen pixel at the zoom level moves one screen pixel, so the box
// never sticks at low zoom. True when it moved.
bool NudgeSelection(AppState& app, QRect& box, const QRect& canvas, int columns, int rows);

}  // namespace qor
