#include "editor/StatusPanels.h"

#include <QHBoxLayout>
#include <algorithm>

#include "editor/Icons.h"

namespace qor {
namespace {

enum class Sizing { Fixed, Grows, Rest };

struct PanelDesign {
  const char* widest;  // the widest text the panel shows; none for an image panel
  Sizing sizing;
  bool inset;
  Qt::Alignment alignment;
};

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

constexpr std::array<PanelDesign, StatusPanels::kPanels> kDesign = {{
    {nullptr, Sizing::Fixed, false, kCentre},
    {"1024 x 768", Sizing::Grows, true, kLeft},
    {"X: 1024", Sizing::Grows, true, kLeft},
    {"Y: 1024", Sizing::Grows, true, kLeft},
    {"1024 x 768", Sizing::Grows, true, kLeft},
    {"X: 1024", Sizing::Grows, true, kLeft},
    {"Y: 1024", Sizing::Fixed, true, kLeft},
    {"1024 x 768", Sizing::Grows, true, kLeft},
    {"", Sizing::Rest, false, kLeft},
    {nullptr, Sizing::Fixed, false, kCentre},
    {"256", Sizing::Grows, true, kLeft},
    {"256", Sizing::Grows, true, kLeft},
    {"256", Sizing::Grows, true, kCentre},
}};

// The bar keeps five pixels above and below its items; the images need sixteen.
constexpr int kBarHeight = 21;
// The panels' captions are smaller than the menus' and the bevels two pixels apart, so that
// all thirteen fit the narrowest window.
constexpr double kCaptionPoints = 8;
constexpr int kGap = 2;
constexpr int kIndent = 2;
constexpr int kImagePanelWidth = 18;

// Wide enough for its widest text, indented on both sides, inside its bevel.
int DesignWidth(const QLabel& panel, const PanelDesign& design) {
  if (!design.widest) return kImagePanelWidth;
  return panel.fontMetrics().horizontalAdvance(QString::fromLatin1(design.widest)) + 2 * kIndent +
         2 * panel.frameWidth();
}

}  // namespace

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("statusPanels"));
  setFixedHeight(kBarHeight);
  // The panels draw their own bevels; the bar's item frames would double them.
  setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
  // The window's edges resize it; a grip would take the last panel's room.
  setSizeGripEnabled(false);

  // The bar's own spacing between items is too wide for thirteen panels: they share one row.
  auto* row = new QWidget(this);
  row->setObjectName(QStringLiteral("statusRow"));
  auto* layout = new QHBoxLayout(row);
  // The bar keeps two pixels before the first panel; the last one gets the same.
  layout->setContentsMargins(0, 0, kGap, 0);
  layout->setSpacing(kGap);
  QFont captions = font();
  captions.setPointSizeF(kCaptionPoints);
  for (int n = 1; n <= kPanels; ++n) {
    const PanelDesign& design = kDesign[static_cast<std::size_t>(n - 1)];
    auto* panel = new QLabel(row);
    panel->setObjectName(QStringLiteral("statusPanel%1").arg(n));
    panel->setFont(captions);
    panel->setAlignment(design.alignment);
    panel->setFrameStyle(design.inset ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    panel->setIndent(kIndent);
    switch (design.sizing) {
      case Sizing::Fixed:
        panel->setFixedWidth(DesignWidth(*panel, design));
        break;
      case Sizing::Grows:
        panel->setMinimumWidth(DesignWidth(*panel, design));
        panel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        break;
      case Sizing::Rest:
        panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        break;
    }
    layout->addWidget(panel, design.sizing == Sizing::Rest ? 1 : 0);
    m_panels[static_cast<std::size_t>(n - 1)] = panel;
  }
  addWidget(row, 1);
}

void StatusPanels::SetText(int n, const QString& text) {
  QLabel* panel = Panel(n);
  if (panel->text() == text) return;
  panel->setText(text);
  // A growing panel widens to its text and never shrinks below its design width.
  const PanelDesign& design = kDesign[static_cast<std::size_t>(n - 1)];
  if (design.sizing == Sizing::Grows) {
    panel->setMinimumWidth(std::max(DesignWidth(*panel, design), panel->sizeHint().width()));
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
