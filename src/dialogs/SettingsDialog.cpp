/*
 * Lets the user edit the editor settings in m_settings and hands them to the application on OK.
 * The constructor reads the settings, sets the texts, measures them to lay out the controls, and
 * then fills in the values. A new colour goes into m_settings as soon as it is picked, whereas the
 * check boxes are read in Confirm. Cancel goes to reject and so skips ApplyEditorSettings.
 */
#include "dialogs/SettingsDialog.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <algorithm>

#include "app/Language.h"
#include "app/PaletteDialogs.h"
#include "dialogs/DialogTitle.h"
#include "dialogs/PaletteGrid.h"

namespace qor {

// The order of steps matters: the texts must be in place before the size hints are taken, and the
// layout needs those hints. The geometry is set by hand for a fixed size, so a new control needs
// its own place in SettingsLayout as well as a share in the width measured here.
SettingsDialog::SettingsDialog(AppState& app, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_app(app),
      m_settings(ReadEditorSettings(app)),
      m_prompt(new QLabel(this)),
      m_swatch(new QLabel(this)),
      m_autoTile(new QCheckBox(this)),
      m_autoSetTransparent(new QCheckBox(this)),
      m_bestQualityBlend(new QCheckBox(this)),
      m_blendNote(new QLabel(this)),
      m_ditherBlend(new QCheckBox(this)),
      m_okButton(new QPushButton(this)),
      m_cancelButton(new QPushButton(this)) {
  setObjectName(QStringLiteral("SettingsDialog"));
  setModal(true);
  m_swatch->setObjectName(QStringLiteral("transparentSwatch"));
  m_autoTile->setObjectName(QStringLiteral("autoTile"));
  m_autoSetTransparent->setObjectName(QStringLiteral("autoSetTransparent"));
  m_bestQualityBlend->setObjectName(QStringLiteral("bestQualityBlend"));
  m_blendNote->setObjectName(QStringLiteral("blendNote"));
  m_ditherBlend->setObjectName(QStringLiteral("ditherBlend"));
  m_okButton->setObjectName(QStringLiteral("okButton"));
  m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
  m_okButton->setDefault(true);
  m_swatch->setFrameShape(QFrame::Box);
  // Without this the label would not paint the Window colour that ShowSwatch gives it.
  m_swatch->setAutoFillBackground(true);
  m_swatch->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so eventFilter watches for the mouse release instead.
  m_swatch->installEventFilter(this);

  const LanguageTable& language = app.Language;
  setWindowTitle(WindowTitle(language, TextId::SettingsTitle));
  m_prompt->setText(language[TextId::DisplayTransparentLabel]);
  m_autoTile->setText(language[TextId::AutoTileSelectionLabel]);
  m_autoSetTransparent->setText(language[TextId::AutoSetTransparentLabel]);
  m_bestQualityBlend->setText(language[TextId::BestQualityBlendLabel]);
  m_blendNote->setText(language[TextId::BestQualityBlendNote]);
  m_ditherBlend->setText(language[TextId::DitherBlendLabel]);
  m_okButton->setText(language[TextId::OkButton]);
  m_cancelButton->setText(language[TextId::CancelButton]);

  // The check boxes need room for their box as well as their text.
  const int box = m_autoTile->sizeHint().width() -
                  QFontMetrics(m_autoTile->font()).horizontalAdvance(m_autoTile->text());
  // The widest text line decides the width, so longer translations widen the dialog instead of
  // being cut off.
  const int widest = std::max({m_prompt->sizeHint().width(), m_autoTile->sizeHint().width(),
                               m_autoSetTransparent->sizeHint().width(),
                               m_bestQualityBlend->sizeHint().width(),
                               m_blendNote->sizeHint().width(), m_ditherBlend->sizeHint().width(),
                               box});
  const SettingsLayout layout =
      SettingsDialogLayout(widest, ButtonSizeFor(m_okButton, m_cancelButton));
  // The title is passed along too, so it must be set before this call.
  setFixedSize(WithRoomForTitle(layout.Client, windowTitle()));
  m_prompt->setGeometry(layout.Prompt);
  m_swatch->setGeometry(layout.Swatch);
  m_autoTile->setGeometry(layout.AutoTile);
  m_autoSetTransparent->setGeometry(layout.AutoSetTransparent);
  m_bestQualityBlend->setGeometry(layout.BestQualityBlend);
  m_blendNote->setGeometry(layout.BlendNote);
  m_ditherBlend->setGeometry(layout.DitherBlend);
  m_okButton->setGeometry(layout.Ok);
  m_cancelButton->setGeometry(layout.Cancel);
  // With no owner there is no window to place against, and the dialog is not moved.
  if (QWidget* main = MainWindowOf(owner)) move(ShadePickPosition(main->frameGeometry()));

  m_autoTile->setChecked(m_settings.AutoTile);
  m_autoSetTransparent->setChecked(m_settings.AutoSetTransparent);
  m_bestQualityBlend->setChecked(m_settings.BestQualityBlend);
  m_ditherBlend->setChecked(m_settings.DitherBlend);
  // Dithering only goes with the best-quality blend.
  m_ditherBlend->setEnabled(m_settings.BestQualityBlend);
  // Connected after the boxes got their values, so the starting state has to be set separately
  // above. Disabling the dither box leaves its tick alone: turning best quality off and on again
  // brings back the earlier choice, and Confirm stores the tick even while the box is grey.
  connect(m_bestQualityBlend, &QCheckBox::toggled, m_ditherBlend, &QWidget::setEnabled);
  ShowSwatch();
  connect(m_okButton, &QPushButton::clicked, this, &SettingsDialog::Confirm);
  connect(m_cancelButton, &QPushButton::clicked, this, &SettingsDialog::reject);
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_swatch && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    ChooseColour();
    // The release is used up here and does not reach the label.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The current colour is passed to the question, and getting the same one back changes nothing. A
// different one is kept in m_settings and shown in the swatch, but reaches the application through
// Confirm.
void SettingsDialog::ChooseColour() {
  const PackedColour chosen = m_app.Ui().AskColour(m_settings.DisplayTransparent);
  if (chosen == m_settings.DisplayTransparent) return;
  m_settings.DisplayTransparent = chosen;
  ShowSwatch();
}

void SettingsDialog::ShowSwatch() {
  // Works on a copy of the label's palette, so its other colours stay as they were; the change
  // shows once the copy is set back.
  QPalette swatch = m_swatch->palette();
  swatch.setColor(QPalette::Window, ToQColor(m_settings.DisplayTransparent));
  m_swatch->setPalette(swatch);
}

// DisplayTransparent is already up to date in m_settings, so just the four boxes are collected.
// The settings are applied before accept, so they are in force by the time the dialog reports its
// result.
void SettingsDialog::Confirm() {
  m_settings.AutoTile = m_autoTile->isChecked();
  m_settings.AutoSetTransparent = m_autoSetTransparent->isChecked();
  m_settings.BestQualityBlend = m_bestQualityBlend->isChecked();
  m_settings.DitherBlend = m_ditherBlend->isChecked();
  ApplyEditorSettings(m_app, m_settings);
  accept();
}

}  // namespace qor
