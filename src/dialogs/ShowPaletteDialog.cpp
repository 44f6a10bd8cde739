/*
 * Sizes its controls from the translated texts, then shows the palette cells for whichever of the
 * two options is checked. Widths are worked out from the inside out: widest text, option, control
 * column, window. Refresh is the one place that fills the grid, run once at the end of the
 * constructor and again on each option click.
 */
#include "dialogs/ShowPaletteDialog.h"

#include <QVBoxLayout>
#include <algorithm>

#include "app/Language.h"
#include "app/PaletteDialogs.h"
#include "dialogs/DialogTitle.h"

namespace qor {

ShowPaletteDialog::ShowPaletteDialog(AppState& app, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_app(app),
      m_grid(new PaletteGrid(kPaletteGrid, {}, this)),
      m_showGroup(new QGroupBox(this)),
      m_allOption(new QRadioButton(m_showGroup)),
      m_usedOption(new QRadioButton(m_showGroup)),
      m_closeButton(new QPushButton(this)) {
  setObjectName(QStringLiteral("ShowPaletteDialog"));
  setModal(true);
  m_showGroup->setObjectName(QStringLiteral("showGroup"));
  m_allOption->setObjectName(QStringLiteral("allOption"));
  m_usedOption->setObjectName(QStringLiteral("usedOption"));
  m_closeButton->setObjectName(QStringLiteral("closeButton"));
  m_closeButton->setDefault(true);

  const LanguageTable& language = app.Language;
  setWindowTitle(WindowTitle(language, TextId::ShowColourPaletteTitle));
  m_showGroup->setTitle(language[TextId::ShowLabel]);
  m_allOption->setText(language[TextId::ShowAllOption]);
  m_usedOption->setText(language[TextId::ShowUsedOption]);
  m_closeButton->setText(language[TextId::CloseButton]);
  // Checked before the first Refresh, which reads the option buttons to decide what to show.
  m_usedOption->setChecked(true);

  // "Used" is measured too, so a language where it is the longest text does not clip it.
  int widest = 0;
  for (TextId text : {TextId::ShowColourPaletteTitle, TextId::ShowLabel, TextId::ShowAllOption,
                      TextId::ShowUsedOption}) {
    widest = std::max(widest, fontMetrics().horizontalAdvance(language[text]));
  }
  const int optionWidth = ShowOptionWidth(widest);
  const int controlWidth = ShowControlWidth(optionWidth);
  auto* options = new QVBoxLayout(m_showGroup);
  const QMargins margins = options->contentsMargins();
  // Half of the spare width goes to the left, which centres the options in the group. With a
  // controlWidth of 120 and an optionWidth of 100 the left margin is 10, and the remaining 10
  // falls on the right.
  options->setContentsMargins((controlWidth - optionWidth) / 2, margins.top(), 0, margins.bottom());
  for (QRadioButton* option : {m_allOption, m_usedOption}) {
    option->setFixedWidth(optionWidth);
    options->addWidget(option);
  }

  QWidget* main = MainWindowOf(owner);
  const int frame = FrameWidthOf(main);
  const PaletteDialogLayout layout = ShowPaletteLayout(controlWidth, frame);
  setFixedSize(WithRoomForTitle(layout.Client, windowTitle()));
  m_grid->move(0, 0);
  const QRect group = StackedButtonRect(layout.ControlsLeft,
                                        QSize(controlWidth, m_showGroup->sizeHint().height()), 0);
  m_showGroup->setGeometry(group);
  // Only the height comes from the button itself. Its width is controlWidth, so it lines up with
  // the group.
  const int buttonHeight = PaletteButtonSize(m_closeButton->sizeHint()).height();
  m_closeButton->setGeometry(ShowCloseButtonRect(group, QSize(controlWidth, buttonHeight)));
  if (main) move(PaletteDialogPosition(main->frameGeometry(), layout.Client.width() + frame));

  Refresh();
  // Both buttons share m_showGroup as parent, so Qt keeps them exclusive, and the checked state
  // has already changed when clicked is emitted. Refresh can therefore read it directly.
  connect(m_allOption, &QRadioButton::clicked, this, &ShowPaletteDialog::Refresh);
  connect(m_usedOption, &QRadioButton::clicked, this, &ShowPaletteDialog::Refresh);
  connect(m_closeButton, &QPushButton::clicked, this, &ShowPaletteDialog::accept);
}

void ShowPaletteDialog::Refresh() {
  // Testing m_allOption alone is enough, as anything but "All" counts as "Used".
  m_grid->SetCells(
      ShowPaletteCells(m_app, m_allOption->isChecked() ? PaletteShow::All : PaletteShow::Used));
}

}  // namespace qor
