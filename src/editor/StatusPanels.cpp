#include "editor/StatusPanels.h"

#include <algorithm>

#include "editor/Icons.h"

namespace qor {
namespace {

enum class Sizing { Fixed, Grows, Rest };

struct PanelDesign {
  int width;  // pixels at 96 dots per inch
  Sizing sizing;
  bool inset;
  Qt::Alignment alignment;
};

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

constexpr std::array<PanelDesign, StatusPanels::kPanels> kDesign = {{
    {18, Sizing::Fixed, false, kCentre},
    {65, Sizing::Grows, true, kLeft},
    {47, Sizing::Grows, true, kLeft},
    {47, Sizing::Grows, true, kLeft},
    {65, Sizing::Grows, true, kLeft},
    {47, Sizing::Grows, true, kLeft},
    {47, Sizing::Fixed, true, kLeft},
    {70, Sizing::Grows, true, kLeft},
    {0, Sizing::Rest, false, kLeft},
    {18, Sizing::Fixed, false, kCentre},
    {29, Sizing::Grows, true, kLeft},
    {29, Sizing::Grows, true, kLeft},
    {29, Sizing::Grows, true, kCentre},
}};

constexpr int kBarHeight = 20;

}  // namespace

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("statusPanels"));
  setFixedHeight(kBarHeight);
  // The panels draw their own bevels; the bar's item frames would double them.
  setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
  for (int n = 1; n <= kPanels; ++n) {
    const PanelDesign& design = kDesign[static_cast<std::size_t>(n - 1)];
    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("statusPanel%1").arg(n));
    panel->setAlignment(design.alignment);
    panel->setFrameStyle(design.inset ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    panel->setIndent(3);
    switch (design.sizing) {
      case Sizing::Fixed:
        panel->setFixedWidth(design.width);
        break;
      case Sizing::Grows:
        panel->setMinimumWidth(design.width);
        panel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        break;
      case Sizing::Rest:
        panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        break;
    }
    addWidget(panel, design.sizing == Sizing::Rest ? 1 : 0);
    m_panels[static_cast<std::size_t>(n - 1)] = panel;
  }
}

void StatusPanels::SetText(int n, const QString& text) {
  QLabel* panel = Panel(n);
  if (panel->text() == text) return;
  panel->setText(text);
  // A growing panel widens to its text and never shrinks below its design width.
  const PanelDesign& design = kDesign[static_cast<std::size_t>(n - 1)];
  if (design.sizing == Sizing::Grows) {
    panel->setMinimumWidth(std::max(design.width, panel->sizeHint().width()));
  }
}

void StatusPanels::SetImage(int n, int image) {
  int& shown = m_images.at(static_cast<std::size_t>(n - 1));
  if (shown == image) return;
  shown = image;
  if (image == 0) {
    Panel(n)->clear();
  } else {
    Panel(n)->setPixmap(StatusImage(image));
  }
}

}  // namespace qor
