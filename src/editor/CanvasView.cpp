/*
 * Places the panel, canvas, selection box and scroll bars from layouts worked out elsewhere, and
 * turns mouse, key, wheel and drop events into selection changes or signals. The children's events
 * arrive in eventFilter, which passes them to the box, handle and key methods; these change the
 * slot through the AppState and then move or redraw the box. ShowPicture copies the slot's picture
 * into m_picture and ShowContainer lays out its canvas. Both end in RefreshSelection, which draws
 * from that copy, so a changed picture shows only after ShowPicture.
 */
#include "editor/CanvasView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QUrl>

#include "app/SelectionDrag.h"
#include "app/ViewLayout.h"
#include "editor/Icons.h"
#include "platform/DibBlit.h"

namespace qor {
namespace {

void ApplyBar(QScrollBar* bar, const ScrollBarLayout& layout) {
  // Keeps the changes below from going out as Scrolled, which stands for the user's own scrolling.
  // The range is set before the value, because setValue clamps to the range in force.
  const QSignalBlocker block(bar);
  bar->setMinimum(0);
  bar->setMaximum(layout.Maximum);
  if (layout.Enabled) {
    bar->setPageStep(layout.PageStep);
    bar->setSingleStep(layout.SingleStep);
  }
  bar->setValue(layout.Value);
  bar->setEnabled(layout.Enabled);
}

}  // namespace

// Members are initialised in the order the class declares them, and later ones take earlier ones
// as parents: the panel, the host on its surface, then canvas and box on the host. Reordering the
// declarations would pass on pointers not yet set.
CanvasView::CanvasView(AppState& app, QWidget* parent)
    : QWidget(parent),
      m_app(app),
      m_panel(new ViewPanel(this)),
      m_canvasHost(new QWidget(m_panel->Surface())),
      m_canvas(new QWidget(m_canvasHost)),
      m_selectionBox(new SelectionBox(m_canvasHost)),
      m_horizontalBar(new QScrollBar(Qt::Horizontal, this)),
      m_verticalBar(new QScrollBar(Qt::Vertical, this)),
      m_busy(new BusyOverlay(m_panel->Surface())),
      m_logo(ProgramLogo()) {
  setObjectName(QStringLiteral("canvasView"));
  setAcceptDrops(true);
  m_panel->setObjectName(QStringLiteral("viewPanel"));
  QPalette backdrop = Surface()->palette();
  backdrop.setColor(QPalette::Window, QColor(0x74, 0x78, 0x80));
  Surface()->setPalette(backdrop);

  m_canvasHost->setObjectName(QStringLiteral("canvasHost"));
  m_canvasHost->hide();
  m_canvas->setObjectName(QStringLiteral("canvas"));
  m_canvas->setAutoFillBackground(true);
  m_canvas->setFocusPolicy(Qt::ClickFocus);
  m_canvas->installEventFilter(this);
  m_selectionBox->setObjectName(QStringLiteral("selectionBox"));
  m_selectionBox->installEventFilter(this);
  for (int k = 0; k < kHandleCount; ++k) m_selectionBox->Handle(k)->installEventFilter(this);
  m_panel->installEventFilter(this);
  Surface()->installEventFilter(this);
  m_canvasHost->installEventFilter(this);
  m_busy->setObjectName(QStringLiteral("busyText"));

  m_horizontalBar->setObjectName(QStringLiteral("horizontalBar"));
  m_verticalBar->setObjectName(QStringLiteral("verticalBar"));
  connect(m_horizontalBar, &QScrollBar::valueChanged, this,
          [this](int value) { Q_EMIT Scrolled(Qt::Horizontal, value); });
  connect(m_verticalBar, &QScrollBar::valueChanged, this,
          [this](int value) { Q_EMIT Scrolled(Qt::Vertical, value); });
}

void CanvasView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only reports the change; nothing is placed again until LayoutArea is called.
  Q_EMIT Resized();
}

bool CanvasView::eventFilter(QObject* watched, QEvent* event) {
  // The wheel scrolls wherever it turns over the view, whether or not a child passes it on.
  if (event->type() == QEvent::Wheel) {
    // Handled here and then consumed, so a child that passes the wheel up cannot make one turn
    // count twice. Only the angle and the modifiers are read, so it does not matter that the
    // position is in the child's coordinates.
    wheelEvent(static_cast<QWheelEvent*>(event));
    return true;
  }
  if (watched == m_selectionBox) {
    if (event->type() == QEvent::KeyPress && BoxKeyEvent(static_cast<QKeyEvent*>(event))) {
      return true;
    }
    if (BoxMouseEvent(event)) return true;
  } else if (watched == Surface() && event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Outside the preview, a right click on the surface goes on to the default handling.
    if (mouse->button() == Qt::RightButton && m_previewMenu && m_app.Game.PreviewActive) {
      m_previewMenu->popup(mouse->globalPosition().toPoint());
      return true;
    }
  } else if (watched == m_canvas) {
    if (event->type() == QEvent::MouseButtonPress) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton && m_contextMenu) {
        m_contextMenu->popup(mouse->globalPosition().toPoint());
        return true;
      }
    } else if (event->type() == QEvent::KeyPress && BoxKeyEvent(static_cast<QKeyEvent*>(event))) {
      return true;
    }
  } else if (auto* handle = qobject_cast<SelectionHandle*>(watched)) {
    if (HandleMouseEvent(handle->Number(), event)) return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool CanvasView::BoxMouseEvent(QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Stored for any button, since the drag that follows is chosen by the buttons and keys held
    // during the move, not by the press.
    m_anchor = mouse->position().toPoint();
    if (mouse->button() == Qt::LeftButton) BeginSelectionDrag(m_app);
    if (mouse->button() == Qt::RightButton && m_contextMenu) {
      // popup returns at once, so the box is given the focus below without waiting for the menu to
      // close.
      m_contextMenu->popup(mouse->globalPosition().toPoint());
    }
    m_selectionBox->setFocus();
    return true;
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) EndSelectionDrag(m_app);
    // The drag is closed, but the box still gets its own release event.
    return false;
  }
  if (event->type() != QEvent::MouseMove) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint at = mouse->position().toPoint();
  // Asked again at each move, so pressing or letting go of a modifier can change the kind of drag
  // midway. A move places the box anew, a pan only redraws the part of the picture inside it, and
  // a resize by a handle does both.
  switch (BoxDragFor(mouse->buttons(), mouse->modifiers())) {
    case BoxDrag::Move: {
      QRect box = m_selectionBox->geometry();
      if (MoveSelection(m_app, box, m_canvas->geometry(), at, m_anchor)) LayoutSelection(box);
      break;
    }
    case BoxDrag::Pan:
      if (PanSelection(m_app, at, m_anchor)) RefreshSelection();
      break;
    case BoxDrag::None:
      break;
  }
  return true;
}

bool CanvasView::HandleMouseEvent(int handle, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      m_anchor = mouse->position().toPoint();
      BeginSelectionDrag(m_app);
    }
    return true;
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) EndSelectionDrag(m_app);
    return false;
  }
  if (event->type() != QEvent::MouseMove) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  // Compares the whole set of held buttons, so left and right together do not resize.
  if (mouse->buttons() != Qt::LeftButton) return true;
  QRect box = m_selectionBox->geometry();
  if (ResizeSelection(m_app, handle, box, m_canvas->geometry(), mouse->position().toPoint(),
                      m_anchor)) {
    LayoutSelection(box);
    RefreshSelection();
  }
  return true;
}

// Serves both the canvas and the box, whichever has the focus. True consumes the key; false leaves
// it to the widget that received it.
bool CanvasView::BoxKeyEvent(QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Insert:
      Q_EMIT InsertPressed();
      return true;
    case Qt::Key_Delete:
      Q_EMIT DeletePressed();
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
      if (m_canvasHost->isHidden() || !IsPictureSlot(m_app.Game.CurrentSlot)) return false;
      // Shift+Left gives columns -10 and rows 0, a plain Down gives 0 and 1. The key is consumed
      // even when the nudge changes nothing.
      const int step = key->modifiers() & Qt::ShiftModifier ? 10 : 1;
      const int columns = key->key() == Qt::Key_Left    ? -step
                          : key->key() == Qt::Key_Right ? step
                                                        : 0;
      const int rows = key->key() == Qt::Key_Up ? -step : key->key() == Qt::Key_Down ? step : 0;
      QRect box = m_selectionBox->geometry();
      if (NudgeSelection(m_app, box, m_canvas->geometry(), columns, rows)) LayoutSelection(box);
      return true;
    }
    default:
      return false;
  }
}

// A notch is 120 units. Three turns of 50 add up to 150, which returns one notch and keeps 30. A
// turn of -120 then drops the 30 and returns -1; without the reset it would reach only -90 and
// return 0. Division rounds towards zero, so both directions behave alike.
int CanvasView::Notches(int& remainder, int delta) {
  constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;
  // Turning back starts afresh rather than first paying off the other way's part.
  if ((remainder > 0 && delta < 0) || (remainder < 0 && delta > 0)) remainder = 0;
  remainder += delta;
  const int notches = remainder / kNotch;
  remainder -= notches * kNotch;
  return notches;
}

void CanvasView::ScrollBy(QScrollBar* bar, int notches) {
  if (notches == 0 || !bar->isEnabled()) return;
  // As far as the bar itself scrolls for a wheel turn; turning towards the user goes down.
  const int lines = QApplication::wheelScrollLines();
  // With 3 lines and a single step of 20, one notch away from the user takes the value from 100 to
  // 40. The bar clamps the result to its range, and its signals are not blocked here, so Scrolled
  // follows.
  bar->setValue(bar->value() - notches * lines * bar->singleStep());
}

void CanvasView::wheelEvent(QWheelEvent* event) {
  QPoint delta = event->angleDelta();
  if (event->modifiers() & Qt::ControlModifier) {
    // Zoom keeps a remainder of its own, so part of a scroll turn never spills into it. The
    // sideways angle stands in when the vertical one is 0. However many notches one event brings,
    // it steps a single level.
    const int notches = Notches(m_zoomWheel, delta.y() != 0 ? delta.y() : delta.x());
    if (notches != 0) Q_EMIT ZoomStepped(notches > 0 ? 1 : -1);
    event->accept();
    return;
  }
  // Shift turns the wheel sideways, unless the system has already done so.
  if ((event->modifiers() & Qt::ShiftModifier) && delta.x() == 0) delta = QPoint(delta.y(), 0);
  // rx and ry hand out references into m_wheel, so each direction keeps its own remainder from
  // event to event.
  ScrollBy(m_horizontalBar, Notches(m_wheel.rx(), delta.x()));
  ScrollBy(m_verticalBar, Notches(m_wheel.ry(), delta.y()));
  event->accept();
}

namespace {

// The one local file a drag carries, or nothing when it carries anything else.
QString DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().first();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void CanvasView::dragEnterEvent(QDragEnterEvent* event) {
  // An entry that is not accepted gets no drop event. Only the single local file is tested here,
  // not whether it is a picture.
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CanvasView::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  Q_EMIT PictureDropped(path);
}

bool CanvasView::LayoutArea() {
  const ViewAreaLayout layout = LayoutViewArea(size());
  m_panel->setGeometry(layout.Panel);
  // The surface fills the panel inside its frame, so the panel must have its new geometry first.
  Surface()->setGeometry(m_panel->contentsRect());
  m_horizontalBar->setGeometry(layout.HorizontalBar);
  m_verticalBar->setGeometry(layout.VerticalBar);
  // m_laidOut starts as an invalid size, so the first layout counts as resized.
  const bool resized = size() != m_laidOut;
  m_laidOut = size();
  return resized;
}

void CanvasView::ClearView() {
  Surface()->ClearPicture();
  HideCanvasHost();
}

void CanvasView::PaintLogo() {
  // The place is worked out from the surface's present size, so the logo has to be painted again
  // after a resize.
  Surface()->SetPicture(m_logo, CentredIn(Surface()->size(), m_logo.size()));
}

void CanvasView::ShowPicture() {
  const int slot = m_app.Game.CurrentSlot;
  // A slot that holds no picture empties the copy, so the previous slot's picture does not linger.
  m_picture = IsPictureSlot(slot) ? m_app.Buffer(slot) : Dib();
  RefreshSelection();
}

void CanvasView::ShowContainer(bool resetScroll) {
  const int number = m_app.Game.CurrentSlot;
  if (!IsPictureSlot(number)) return;
  const ContainerLayout layout = LayoutCurrentContainer(m_app, Surface()->size(), resetScroll);

  // The host stays hidden while its parts are placed, so no half-finished layout shows. This may
  // move the focus to the view; RefreshSelection at the end gives it back to the box.
  HideCanvasHost();
  QPalette canvasColour = m_canvas->palette();
  canvasColour.setColor(QPalette::Window, ToQColor(m_app.Slot(number).CanvasColor));
  m_canvas->setPalette(canvasColour);
  m_canvas->setGeometry(layout.Canvas);
  m_selectionBox->setGeometry(layout.Selection);
  // The host is as large as the canvas and carries both canvas and box, so one move by the offset
  // shifts them together.
  m_canvasHost->resize(m_canvas->size());
  ApplyBar(m_horizontalBar, layout.Horizontal);
  ApplyBar(m_verticalBar, layout.Vertical);
  m_canvasHost->move(layout.Offset);

  m_canvasHost->show();
  m_canvas->show();
  m_selectionBox->show();
  m_selectionBox->raise();
  m_selectionBox->update();
  RefreshSelection();
}

void CanvasView::LayoutSelection(const QRect& box) {
  m_selectionBox->setGeometry(box);
  // The geometry goes to the slot as well, so widget and slot agree on where the box is.
  StoreSelection(m_app, box);
}

void CanvasView::RefreshSelection() {
  const int number = m_app.Game.CurrentSlot;
  if (!IsPictureSlot(number)) return;
  const PictureSlot& slot = m_app.Slot(number);
  // The slot's source values are not in pixels and are converted here, since the picture copy is
  // addressed in pixels.
  const QRect source(PixelsX(slot.SourceLeft), PixelsY(slot.SourceTop), PixelsX(slot.SourceWidth),
                     PixelsY(slot.SourceHeight));
  m_selectionBox->SetPicture(&m_picture, source);
  m_selectionBox->show();
  FocusSelection();
}

void CanvasView::ResetScrollBars(bool enabled) {
  for (QScrollBar* bar : {m_horizontalBar, m_verticalBar}) {
    // The reset is silent, so no Scrolled goes out. An enabled bar keeps its range, while a
    // disabled one is left with 0 as its maximum.
    const QSignalBlocker block(bar);
    bar->setValue(0);
    if (!enabled) bar->setMaximum(0);
    bar->setEnabled(enabled);
  }
}

void CanvasView::SetBorderFor(const QColor& canvasColour) {
  // A white canvas gives a black border, and (10, 200, 0) gives (245, 55, 255).
  m_selectionBox->SetBorderColour(
      QColor(255 - canvasColour.red(), 255 - canvasColour.green(), 255 - canvasColour.blue()));
}

void CanvasView::FocusSelection() {
  // While the host is hidden the box is not visible either, so a refresh then leaves the focus
  // where it is.
  if (m_selectionBox->isVisible() && m_selectionBox->isEnabled()) m_selectionBox->setFocus();
}

bool CanvasView::HideCanvas() {
  // Asks for the host's own hidden flag, so the answer does not depend on whether the window
  // itself is on screen.
  const bool showing = !m_canvasHost->isHidden();
  HideCanvasHost();
  return showing;
}

void CanvasView::HideCanvasHost() {
  // Hiding the focused selection box would pass the keyboard on to the next widget, the zoom
  // box; the view keeps it instead.
  if (m_canvasHost->isAncestorOf(QApplication::focusWidget())) setFocus();
  m_canvasHost->hide();
}

// Brings back the canvas but not the focus, which stays with the view until FocusSelection runs.
void CanvasView::ShowCanvas() { m_canvasHost->show(); }

}  // namespace qor
