/*
 * Shows the colours held by a ButtonTextColours object and passes the user's presses back to it. A
 * press travels from TextColourSwatch through its Pressed signal to SwatchPressed(), and if the
 * object reports a change, the swatches and the sample are both redrawn from it. The dialog keeps
 * only a reference to that object, which must outlive it. OK calls the object's Confirm() before
 * closing, while Cancel closes without telling it anything.
 */
#include "dialogs/ButtonTextDialog.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/Language.h"
#include "dialogs/DialogTitle.h"
#include "dialogs/PaletteGrid.h"

namespace qor {

SampleBox::SampleBox(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setLineWidth(1);
}

void SampleBox::SetPicture(QImage picture) {
  m_picture = std::move(picture);
  update();
}

// The frame is drawn first, then the picture at its own size from the corner inside the border.
// Nothing is scaled, so the picture should be made to fit contentsRect().
void SampleBox::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.drawImage(contentsRect().topLeft(), m_picture);
}

TextColourSwatch::TextColourSwatch(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  // SetColour() shows its colour through the palette's Window role, which fills the square only
  // with this turned on.
  setAutoFillBackground(true);
}

void TextColourSwatch::SetColour(PackedColour colour) {
  m_colour = colour;
  QPalette swatch = palette();
  swatch.setColor(QPalette::Window, ToQColor(colour));
  setPalette(swatch);
  update();
}

// Accepting the event keeps the press from going on to the dialog. Which buttons mean something is
// left to the receiver.
void TextColourSwatch::mousePressEvent(QMouseEvent* event) {
  event->accept();
  Q_EMIT Pressed(event->button());
}

ButtonTextDialog::ButtonTextDialog(AppState& app, ButtonTextColours& colours, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_colours(colours),
      m_sampleLabel(new QLabel(this)),
      m_sample(new SampleBox(this)),
      m_coloursLabel(new QLabel(this)),
      m_okButton(new QPushButton(this)),
      m_cancelButton(new QPushButton(this)) {
  setObjectName(QStringLiteral("ButtonTextDialog"));
  setModal(true);
  m_sample->setObjectName(QStringLiteral("sample"));
  m_okButton->setObjectName(QStringLiteral("okButton"));
  m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
  m_okButton->setDefault(true);

  const LanguageTable& language = app.Language;
  setWindowTitle(WindowTitle(language, TextId::SetButtonTextColourTitle));
  m_sampleLabel->setText(language[TextId::ButtonSampleLabel]);
  m_coloursLabel->setText(language[TextId::TextColoursLabel]);
  m_okButton->setText(language[TextId::OkButton]);
  m_cancelButton->setText(language[TextId::CancelButton]);

  // The buttons already have their translated texts when they are handed over to be sized.
  const ButtonTextLayout layout = ButtonTextDialogLayout(ButtonSizeFor(m_okButton, m_cancelButton));
  setFixedSize(WithRoomForTitle(layout.Client, windowTitle()));
  m_sampleLabel->setGeometry(layout.SampleLabel);
  m_sample->setGeometry(layout.Sample);
  m_coloursLabel->setGeometry(layout.ColoursLabel);
  m_okButton->setGeometry(layout.Ok);
  m_cancelButton->setGeometry(layout.Cancel);
  for (int k = 0; k < kTextColourCount; ++k) {
    auto* swatch = new TextColourSwatch(this);
    swatch->setObjectName(QStringLiteral("swatch%1").arg(k));
    swatch->setGeometry(layout.Swatches.at(static_cast<std::size_t>(k)));
    // The entry travels with the swatch, for whoever inspects it.
    swatch->setProperty("entry", colours.SwatchEntry(k));
    // k is captured by value, so each swatch goes on reporting its own index after the loop has
    // ended.
    connect(swatch, &TextColourSwatch::Pressed, this,
            [this, k](Qt::MouseButton button) { SwatchPressed(k, button); });
    m_swatches.at(static_cast<std::size_t>(k)) = swatch;
  }

  // This needs every pointer in m_swatches filled by the loop above, and DrawSample() needs the
  // sample's final geometry, because it asks for a picture of exactly that size.
  ShowSwatches();
  DrawSample();
  connect(m_okButton, &QPushButton::clicked, this, &ButtonTextDialog::Confirm);
  connect(m_cancelButton, &QPushButton::clicked, this, &ButtonTextDialog::reject);
}

void ButtonTextDialog::SwatchPressed(int swatch, Qt::MouseButton button) {
  // A false result means there is nothing new to show, so the redraw is skipped.
  if (!m_colours.PressSwatch(swatch, button)) return;
  ShowSwatches();
  DrawSample();
}

void ButtonTextDialog::Confirm() {
  m_colours.Confirm();
  accept();
}

void ButtonTextDialog::ShowSwatches() {
  for (int k = 0; k < kTextColourCount; ++k) Swatch(k)->SetColour(m_colours.SwatchColour(k));
}

void ButtonTextDialog::DrawSample() {
  // The size excludes the border: with its 1-pixel line, a box of 100 by 40 asks for a picture of
  // 98 by 38. The dialog's own background colour goes along for the drawing.
  m_sample->SetPicture(
      m_colours.DrawSample(m_sample->contentsRect().size(), palette().color(QPalette::Window)));
}

}  // namespace qor
