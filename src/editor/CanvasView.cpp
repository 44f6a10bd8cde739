#include "editor/CanvasView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "app/ViewLayout.h"
#include "editor/Icons.h"
#include "platform/DibBlit.h"

namespace qor {
namespace {

void ApplyBar(QScrollBar* bar, const ScrollBarLayout& layout) {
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
  Q_EMIT Resized();
}

bool CanvasView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_canvas || watched == m_selectionBox) {
    if (event->type() == QEvent::MouseButtonPress) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton && m_contextMenu) {
        m_contextMenu->popup(mouse->globalPosition().toPoint());
        return true;
      }
    } else if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Insert) {
        Q_EMIT InsertPressed();
        return true;
      }
      if (key->key() == Qt::Key_Delete) {
        Q_EMIT DeletePressed();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool CanvasView::LayoutArea() {
  const ViewAreaLayout layout = LayoutViewArea(size());
  m_panel->setGeometry(layout.Panel);
  Surface()->setGeometry(m_panel->contentsRect());
  m_horizontalBar->setGeometry(layout.HorizontalBar);
  m_verticalBar->setGeometry(layout.VerticalBar);
  const bool resized = size() != m_laidOut;
  m_laidOut = size();
  return resized;
}

void CanvasView::ClearView() {
  Surface()->ClearPicture();
  m_canvasHost->hide();
}

void CanvasView::PaintLogo() {
  Surface()->SetPicture(m_logo, CentredIn(Surface()->size(), m_logo.size()));
}

void CanvasView::ShowPicture() {
  const int slot = m_app.Game.CurrentSlot;
  m_picture = IsPictureSlot(slot)
                  ? ToQImage(m_app.Buffer(slot)).convertToFormat(QImage::Format_RGB32)
                  : QImage();
  RefreshSelection();
}

void CanvasView::ShowContainer(bool resetScroll) {
  const int number = m_app.Game.CurrentSlot;
  if (!IsPictureSlot(number)) return;
  const ContainerLayout layout = LayoutCurrentContainer(m_app, Surface()->size(), resetScroll);

  m_canvasHost->hide();
  QPalette canvasColour = m_canvas->palette();
  canvasColour.setColor(QPalette::Window, ToQColor(m_app.Slot(number).CanvasColor));
  m_canvas->setPalette(canvasColour);
  m_canvas->setGeometry(layout.Canvas);
  m_selectionBox->setGeometry(layout.Selection);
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

void CanvasView::RefreshSelection() {
  const int number = m_app.Game.CurrentSlot;
  if (!IsPictureSlot(number)) return;
  const PictureSlot& slot = m_app.Slot(number);
  const QRect source(PixelsX(slot.SourceLeft), PixelsY(slot.SourceTop), PixelsX(slot.SourceWidth),
                     PixelsY(slot.SourceHeight));
  QImage part = m_picture.isNull() ? QImage() : m_picture.copy(source);
  const QSize box = m_selectionBox->size();
  if (!part.isNull() && !box.isEmpty() && part.size() != box) {
    part = part.scaled(box, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  m_selectionBox->SetPicture(part);
  m_selectionBox->show();
  FocusSelection();
  update();
}

void CanvasView::ResetScrollBars(bool enabled) {
  for (QScrollBar* bar : {m_horizontalBar, m_verticalBar}) {
    const QSignalBlocker block(bar);
    bar->setValue(0);
    if (!enabled) bar->setMaximum(0);
    bar->setEnabled(enabled);
  }
}

void CanvasView::SetBorderFor(const QColor& canvasColour) {
  m_selectionBox->SetBorderColour(
      QColor(255 - canvasColour.red(), 255 - canvasColour.green(), 255 - canvasColour.blue()));
}

void CanvasView::FocusSelection() {
  if (m_selectionBox->isVisible() && m_selectionBox->isEnabled()) m_selectionBox->setFocus();
}

bool CanvasView::HideCanvas() {
  const bool showing = !m_canvasHost->isHidden();
  m_canvasHost->hide();
  return showing;
}

void CanvasView::ShowCanvas() { m_canvasHost->show(); }

}  // namespace qor
