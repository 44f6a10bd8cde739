/*
 * Shows the palette with its marks and passes each click to the core, which keeps the marks in the
 * application state rather than in this dialog. The grid is reloaded from that state after a
 * change. The dialog ends either through Confirm, which applies the marks, or through reject,
 * which drops them; accept() does not pass through reject().
 */
#include "dialogs/TransparentColourDialog.h"

#include "app/Language.h"
#include "app/PaletteDialogs.h"
#include "dialogs/DialogTitle.h"

namespace qor {

TransparentColourDialog::TransparentColourDialog(AppState& app, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_app(app),
      m_grid(new PaletteGrid(kPaletteGrid, kTransparentClickButtons, this)),
      m_okButton(new QPushButton(this)),
      m_cancelButton(new QPushButton(this)) {
  setObjectName(QStringLiteral("TransparentColourDialog"));
  setModal(true);
  m_okButton->setObjectName(QStringLiteral("okButton"));
  m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
  m_okButton->setDefault(true);

  const LanguageTable& language = app.Language;
  setWindowTitle(WindowTitle(language, TextId::SetTransparentColourTitle));
  m_okButton->setText(language[TextId::OkButton]);
  m_cancelButton->setText(language[TextId::CancelButton]);

  QWidget* main = MainWindowOf(owner);
  const int frame = FrameWidthOf(main);
  const QSize button = ButtonSizeFor(m_okButton, m_cancelButton);
  const PaletteDialogLayout layout = TransparentColourLayout(button.width(), frame);
  setFixedSize(WithRoomForTitle(layout.Client, windowTitle()));
  m_grid->move(0, 0);
  m_okButton->setGeometry(StackedButtonRect(layout.ControlsLeft, button, 0));
  m_cancelButton->setGeometry(StackedButtonRect(layout.ControlsLeft, button, 1));
  if (main) move(PaletteDialogPosition(main->frameGeometry(), layout.Client.width() + frame));

  m_grid->SetCells(TransparentCells(app));
  connect(m_grid, &PaletteGrid::CellClicked, this, &TransparentColourDialog::CellClicked);
  connect(m_okButton, &QPushButton::clicked, this, &TransparentColourDialog::Confirm);
  connect(m_cancelButton, &QPushButton::clicked, this, &TransparentColourDialog::reject);
}

void TransparentColourDialog::CellClicked(int entry) {
  // The grid is reloaded only when the toggle reports a change.
  if (ToggleTransparentMark(m_app, entry)) m_grid->SetCells(TransparentCells(m_app));
}

void TransparentColourDialog::Confirm() {
  // Moving the pixels of a large picture takes a moment.
  setCursor(Qt::WaitCursor);
  // Draws at once. An update() would wait for the event loop, which does not run again until
  // ConfirmTransparentMarks returns.
  repaint();
  ConfirmTransparentMarks(m_app);
  unsetCursor();
  accept();
}

void TransparentColourDialog::reject() {
  // The window's close button gets here too, through QDialog::closeEvent. The marks go first and
  // the grid is reloaded from the result, since the constructor is otherwise the only place that
  // fills it without a click.
  CancelTransparentMarks(m_app);
  m_grid->SetCells(TransparentCells(m_app));
  QDialog::reject();
}

}  // namespace qor
