/*
 * Puts a PaletteEdit behind two palette grids, two swatches and a row of buttons. Each action on a
 * control is handed to m_edit, and Refresh() then copies its whole state back to the widgets, so
 * no selection or colour is kept in the dialog itself. Actions that can replace a colour go
 * through Replaced(), which also moves the focus. The dialog ends either in Confirm() or in
 * reject(), and each tells m_edit the outcome before closing.
 */
#include "dialogs/EditPaletteDialog.h"

#include <QIcon>
#include <algorithm>

#include "app/Language.h"
#include "dialogs/DialogTitle.h"
#include "platform/Twips.h"

namespace qor {
namespace {

QLabel* MakeSwatch(const QString& name, QWidget* parent) {
  auto* swatch = new QLabel(parent);
  swatch->setObjectName(name);
  swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
  // Paint() colours the swatch through its Window role, which needs the background filled.
  swatch->setAutoFillBackground(true);
  return swatch;
}

// Without a colour the swatch takes its parent's button colour and so looks empty. The swatch must
// have a parent, as those from MakeSwatch() do here.
void Paint(QLabel* swatch, const std::optional<PackedColour>& colour) {
  QPalette colours = swatch->palette();
  colours.setColor(
      QPalette::Window,
      colour ? ToQColor(*colour) : swatch->parentWidget()->palette().color(QPalette::Button));
  swatch->setPalette(colours);
}

QPushButton* MakeButton(const QString& name, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  // Enter confirms through OK alone, whatever button had the focus.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

EditPaletteDialog::EditPaletteDialog(AppState& app, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_app(app),
      m_edit(app),
      m_currentPrompt(new QLabel(this)),
      m_basePrompt(new QLabel(this)),
      m_currentGrid(new PaletteGrid(kEditPaletteGrid, Qt::AllButtons, this)),
      m_baseGrid(new PaletteGrid(kEditPaletteGrid, Qt::AllButtons, this)),
      m_oldSwatch(MakeSwatch(QStringLiteral("oldSwatch"), this)),
      m_newSwatch(MakeSwatch(QStringLiteral("newSwatch"), this)),
      m_undoButton(MakeButton(QStringLiteral("undoButton"), this)),
      m_changeButton(MakeButton(QStringLiteral("changeButton"), this)),
      m_autoChangeButton(MakeButton(QStringLiteral("autoChangeButton"), this)),
      m_okButton(MakeButton(QStringLiteral("okButton"), this)),
      m_cancelButton(MakeButton(QStringLiteral("cancelButton"), this)) {
  setObjectName(QStringLiteral("EditPaletteDialog"));
  setModal(true);
  m_currentGrid->setObjectName(QStringLiteral("currentGrid"));
  m_baseGrid->setObjectName(QStringLiteral("baseGrid"));
  m_okButton->setDefault(true);

  const LanguageTable& language = app.Language;
  setWindowTitle(WindowTitle(language, TextId::EditPaletteTitle));
  m_currentPrompt->setText(language[TextId::CurrentColourLabel]);
  m_basePrompt->setText(language[TextId::SelectNewColourLabel]);
  m_undoButton->setToolTip(language[TextId::UndoButton]);
  m_undoButton->setIcon(QIcon(QStringLiteral(":/icons/palette-undo.svg")));
  m_changeButton->setToolTip(language[TextId::ChangeColourButton]);
  m_changeButton->setIcon(QIcon(QStringLiteral(":/icons/palette-change.svg")));
  m_autoChangeButton->setText(language[TextId::AutoChangeButton]);
  m_okButton->setText(language[TextId::OkButton]);
  m_cancelButton->setText(language[TextId::CancelButton]);

  // The text buttons are as wide as Auto Change needs; a translation with a longer OK or
  // Cancel still fits.
  int textWidth = fontMetrics().horizontalAdvance(language[TextId::AutoChangeButton]);
  for (const QPushButton* button : {m_okButton, m_cancelButton, m_autoChangeButton}) {
    // The hint includes the button's own margins, so PixelsX(150) is taken off to compare it with
    // a bare text width. If that is 10 pixels, a button hinting 95 counts as 85, and it raises
    // textWidth only if the Auto Change text is narrower than that.
    textWidth = std::max(textWidth, button->sizeHint().width() - PixelsX(150));
  }
  // A tall font can make the buttons higher than PixelsY(375), but they are never lower.
  const int buttonHeight = std::max(m_okButton->sizeHint().height(), PixelsY(375));
  const int promptHeight = m_currentPrompt->sizeHint().height();
  const PaletteEditLayout layout = EditPaletteLayout(textWidth, buttonHeight, promptHeight);
  setFixedSize(WithRoomForTitle(layout.Client, windowTitle()));
  m_currentPrompt->setGeometry(layout.CurrentPrompt);
  m_basePrompt->setGeometry(layout.BasePrompt);
  m_currentGrid->setGeometry(layout.CurrentGrid);
  m_baseGrid->setGeometry(layout.BaseGrid);
  m_okButton->setGeometry(layout.OkButton);
  m_cancelButton->setGeometry(layout.CancelButton);
  m_oldSwatch->setGeometry(layout.OldSwatch);
  m_newSwatch->setGeometry(layout.NewSwatch);
  m_undoButton->setGeometry(layout.UndoButton);
  m_changeButton->setGeometry(layout.ChangeButton);
  m_autoChangeButton->setGeometry(layout.AutoChangeButton);
  // Where the two swatches overlap, the new colour lies on top of the old one.
  m_newSwatch->raise();
  // With no main window found, the dialog is left where Qt puts it.
  if (QWidget* main = MainWindowOf(owner)) {
    move(PaletteDialogPosition(main->frameGeometry(), layout.Client.width() + FrameWidthOf(main)));
  }

  for (PaletteGrid* grid : {m_currentGrid, m_baseGrid}) {
    // Both grids must report double-clicks, since each has a handler for them below.
    grid->SetReportsDoubleClicks(true);
    connect(grid, &PaletteGrid::CellPressed, this,
            [this](int, Qt::MouseButton button) { Pressed(button); });
  }
  connect(m_currentGrid, &PaletteGrid::CellClicked, this, [this](int entry) {
    m_edit.ClickCurrent(entry);
    Refresh();
  });
  connect(m_currentGrid, &PaletteGrid::CellDoubleClicked, this, [this](int entry) {
    m_edit.DoubleClickCurrent(entry);
    Refresh();
  });
  connect(m_baseGrid, &PaletteGrid::CellClicked, this, [this](int entry) {
    m_edit.ClickBase(entry);
    Refresh();
  });
  // Unlike a double-click on the current grid, this one can replace a colour, so its result goes
  // to Replaced() just as the Change button's does.
  connect(m_baseGrid, &PaletteGrid::CellDoubleClicked, this,
          [this](int entry) { Replaced(m_edit.DoubleClickBase(entry)); });
  connect(m_changeButton, &QPushButton::clicked, this, [this] { Replaced(m_edit.Change()); });
  connect(m_undoButton, &QPushButton::clicked, this, [this] {
    m_edit.Undo();
    Refresh();
  });
  connect(m_autoChangeButton, &QPushButton::clicked, this, &EditPaletteDialog::AutoChange);
  connect(m_okButton, &QPushButton::clicked, this, &EditPaletteDialog::Confirm);
  connect(m_cancelButton, &QPushButton::clicked, this, &EditPaletteDialog::reject);
  // The widgets have shown nothing of m_edit until now; this first call fills the grids and sets
  // which buttons are enabled.
  Refresh();
}

// The cell is not passed on, only whether the left button was used.
void EditPaletteDialog::Pressed(Qt::MouseButton button) {
  m_edit.MouseDown(button == Qt::LeftButton);
}

void EditPaletteDialog::Replaced(bool done) {
  // The display is refreshed even when nothing was replaced. The focus moves afterwards because
  // Refresh() may disable the button that has it, and Qt would then pass the focus to another
  // widget.
  Refresh();
  if (done) m_okButton->setFocus();
}

// Reads everything from m_edit and changes nothing in it, so it can be called after any action.
// Each handler that alters the selection or the colours has to end here, or the grids, swatches
// and buttons go stale.
void EditPaletteDialog::Refresh() {
  m_currentGrid->SetCells(m_edit.CurrentCells());
  m_baseGrid->SetCells(m_edit.BaseCells());
  m_currentGrid->SetFramedCell(m_edit.SelectedEntry());
  m_baseGrid->SetFramedCell(m_edit.FramedTarget());
  Paint(m_oldSwatch, m_edit.OldSwatch());
  Paint(m_newSwatch, m_edit.NewSwatch());
  m_changeButton->setEnabled(m_edit.ChangeEnabled());
  m_undoButton->setEnabled(m_edit.UndoEnabled());
}

void EditPaletteDialog::AutoChange() {
  setCursor(Qt::WaitCursor);
  // repaint() draws at once, whereas update() would wait for the event loop, which does not run
  // again until AutoChange() has returned.
  repaint();
  m_edit.AutoChange();
  unsetCursor();
  Replaced(true);
}

void EditPaletteDialog::Confirm() {
  // The edit is settled before the dialog closes. accept() does not pass through reject(), so
  // Cancel() is not called on this path.
  m_edit.Ok();
  accept();
}

// QDialog also sends Escape and the window's close button here, so this one override covers them
// together with the Cancel button. The edit is cancelled while the dialog is still open, and the
// base class then closes it with the rejected result.
void EditPaletteDialog::reject() {
  m_edit.Cancel();
  Refresh();
  QDialog::reject();
}

}  // namespace qor
