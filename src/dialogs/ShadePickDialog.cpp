/*
 * Lays out the shade grid, two stacked buttons and a swatch in a modal window of fixed size, with
 * m_pick holding the choice behind them. Activation and grid clicks go to m_pick first, and Render
 * then redraws the grid and swatch from it, so the widgets hold no choice of their own. OK and
 * Cancel settle m_pick before the dialog ends, which is what the caller reads after exec().
 */
#include "dialogs/ShadePickDialog.h"

#include <QCloseEvent>
#include <QEvent>

#include "app/Language.h"
#include "dialogs/DialogTitle.h"

namespace qor {

ShadePickDialog::ShadePickDialog(AppState& app, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_pick(app.ButtonShades),
      m_grid(new PaletteGrid(kShadeGrid, kShadeClickButtons, this)),
      m_okButton(new QPushButton(this)),
      m_cancelButton(new QPushButton(this)),
      m_chosenSwatch(new QLabel(this)) {
  setObjectName(QStringLiteral("ShadePickDialog"));
  setModal(true);
  m_okButton->setObjectName(QStringLiteral("okButton"));
  m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
  m_chosenSwatch->setObjectName(QStringLiteral("chosenSwatch"));
  m_chosenSwatch->setFrameShape(QFrame::Box);
  m_okButton->setDefault(true);

  const LanguageTable& language = app.Language;
  setWindowTitle(WindowTitle(language, TextId::SelectColourTitle));
  m_okButton->setText(language[TextId::OkButton]);
  m_cancelButton->setText(language[TextId::CancelButton]);

  QWidget* main = MainWindowOf(owner);
  const int frame = FrameWidthOf(main);
  const QSize button = ButtonSizeFor(m_okButton, m_cancelButton);
  const PaletteDialogLayout layout = ShadePickLayout(button.width(), frame);
  setFixedSize(WithRoomForTitle(layout.Client, windowTitle()));
  m_grid->move(0, 0);
  m_okButton->setGeometry(StackedButtonRect(layout.ControlsLeft, button, 0));
  const QRect cancel = StackedButtonRect(layout.ControlsLeft, button, 1);
  m_cancelButton->setGeometry(cancel);
  m_chosenSwatch->setGeometry(ShadeSwatchRect(cancel));
  if (main) move(ShadePickPosition(main->frameGeometry()));

  Render();
  connect(m_grid, &PaletteGrid::CellClicked, this, &ShadePickDialog::CellClicked);
  connect(m_okButton, &QPushButton::clicked, this, &ShadePickDialog::Confirm);
  connect(m_cancelButton, &QPushButton::clicked, this, &ShadePickDialog::reject);
}

bool ShadePickDialog::event(QEvent* event) {
  // Runs on each activation, so m_pick.Activate() can be called more than once while the dialog is
  // open, including right after showEvent.
  if (event->type() == QEvent::WindowActivate) Activate();
  return QDialog::event(event);
}

void ShadePickDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Not every window system activates a new dialog; the caller's colour must show regardless.
  Activate();
}

void ShadePickDialog::closeEvent(QCloseEvent* event) {
  // QDialog::closeEvent calls reject() on a visible dialog. The flag is up only during that call,
  // so reject() can tell the title bar's button from Cancel and Escape and leave m_pick alone.
  m_closingByWindow = true;
  QDialog::closeEvent(event);
  m_closingByWindow = false;
}

void ShadePickDialog::reject() {
  if (!m_closingByWindow) m_pick.Cancel();
  QDialog::reject();
}

void ShadePickDialog::Activate() {
  m_pick.Activate();
  Render();
}

void ShadePickDialog::CellClicked(int cell) {
  // A click that m_pick turns down returns false, and the grid stays as drawn.
  if (m_pick.Click(cell)) Render();
}

void ShadePickDialog::Confirm() {
  m_pick.Ok();
  accept();
}

void ShadePickDialog::Render() {
  m_grid->SetCells(m_pick.Cells());
  const std::optional<PackedColour> colour = m_pick.SwatchColour();
  // With no colour the label is left unfilled and the dialog shows through. Starting again from
  // palette() also drops the colour of the previous choice.
  m_chosenSwatch->setAutoFillBackground(colour.has_value());
  QPalette swatch = palette();
  if (colour) swatch.setColor(QPalette::Window, ToQColor(*colour));
  m_chosenSwatch->setPalette(swatch);
  m_chosenSwatch->update();
}

}  // namespace qor
