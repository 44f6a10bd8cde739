#include "editor/ZoomControl.h"

#include <algorithm>

#include "app/CommandStates.h"
#include "app/ViewLayout.h"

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
  for (const int level : kZoomLevels) m_list->addItem(QStringLiteral("%1 %").arg(level));

  m_rule->setObjectName(QStringLiteral("zoomRule"));
  m_rule->setFrameStyle(QFrame::Panel | QFrame::Sunken);

  m_handle->setObjectName(QStringLiteral("zoomHandle"));
  m_handle->setFocusPolicy(Qt::NoFocus);
  m_handle->setFixedSize(kHandleWidth, kHandleHeight);

  setMinimumWidth(kRuleLeft + 40);
  setFixedHeight(24);
}

void ZoomControl::SetTips(const QString& listTip, const QString& handleTip) {
  m_list->setToolTip(listTip);
  m_handle->setToolTip(handleTip);
}

void ZoomControl::ShowLevel(int level) {
  m_level = level;
  PlaceHandle();
  m_list->setEditText(QStringLiteral("%1 %").arg(level));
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
