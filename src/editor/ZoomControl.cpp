#include "editor/ZoomControl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

#include "app/CommandStates.h"
#include "app/ViewLayout.h"
#include "app/ZoomCommands.h"

namespace qor {
namespace {

constexpr int kListWidth = 72;
constexpr int kListHeight = 23;
constexpr int kRuleLeft = kListWidth + 8;
constexpr int kRuleHeight = 4;
constexpr int kHandleWidth = 8;
constexpr int kHandleHeight = 19;

}  // namespace

ZoomControl::ZoomControl(QWidget* parent)
    : QWidget(parent),
      m_list(new QComboBox(this)),
      m_rule(new QFrame(this)),
      m_handle(new QPushButton(this)) {
  m_list->setObjectName(QStringLiteral("zoomList"));
  m_list->setEditable(true);
  m_list->setInsertPolicy(QComboBox::NoInsert);
  // Inline completion would turn a typed "20" into "200 %" before Enter reads it.
  m_list->setCompleter(nullptr);
  for (const int level : kZoomLevels) m_list->addItem(QStringLiteral("%1 %").arg(level));

  m_rule->setObjectName(QStringLiteral("zoomRule"));
  m_rule->setFrameStyle(QFrame::Panel | QFrame::Sunken);

  m_handle->setObjectName(QStringLiteral("zoomHandle"));
  m_handle->setFocusPolicy(Qt::NoFocus);
  m_handle->setFixedSize(kHandleWidth, kHandleHeight);

  // Enter is taken before the combo box sees it, which would otherwise re-activate the
  // current item instead of the typed value. Keys from the window system reach the combo box,
  // which hands them to its line edit directly, past any filter there; so both are watched.
  m_list->installEventFilter(this);
  m_list->lineEdit()->installEventFilter(this);
  connect(m_list, &QComboBox::activated, this,
          [this](int index) { Q_EMIT Chosen(m_list->itemText(index)); });
  m_handle->installEventFilter(this);

  setMinimumWidth(kRuleLeft + 40);
  setFixedHeight(24);
}

void ZoomControl::SetTips(const QString& listTip, const QString& handleTip) {
  m_list->setToolTip(listTip);
  m_handle->setToolTip(handleTip);
}

void ZoomControl::ShowLevel(int level) {
  m_level = level;
  // While dragged the handle stays under the mouse; it snaps to the level on release.
  if (!m_dragging) PlaceHandle();
  m_list->setEditText(QStringLiteral("%1 %").arg(level));
}

void ZoomControl::SelectText() {
  m_list->lineEdit()->selectAll();
  m_list->setFocus();
}

bool ZoomControl::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == m_list || watched == m_list->lineEdit()) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Q_EMIT Entered(m_list->lineEdit()->text());
      return true;
    }
  } else if (watched == m_handle) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        m_dragging = true;
        break;
      case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::LeftButton)) break;
        const ZoomDragStep step =
            DragZoomHandle(m_handle->x(), m_handle->width(), qRound(mouse->position().x()),
                           m_rule->x(), m_rule->width() - m_handle->width());
        if (!step.Moved) break;
        m_handle->move(step.HandleLeft, m_handle->y());
        m_rule->update();
        Q_EMIT Dragged(step.Level);
        break;
      }
      case QEvent::MouseButtonRelease:
        m_dragging = false;
        PlaceHandle();
        Q_EMIT Released();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ZoomControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceHandle();
}

void ZoomControl::PlaceHandle() {
  m_list->setGeometry(0, (height() - kListHeight) / 2, kListWidth, kListHeight);
  const int ruleWidth = std::max(kHandleWidth * 3, width() - kRuleLeft - 4);
  m_rule->setGeometry(kRuleLeft, (height() - kRuleHeight) / 2, ruleWidth, kRuleHeight);
  const int span = ruleWidth - kHandleWidth;
  m_handle->move(kRuleLeft + ZoomHandleOffset(m_level, span), (height() - kHandleHeight) / 2);
  m_handle->raise();
}

}  // namespace qor
