/*
 * Lets the user try lettering colours on private copies before the base palette changes. Opening
 * builds the shared text template and copies its colour table; a swatch press changes the copies,
 * the sample is painted from them, and only confirming writes them to the palette. The template
 * lives in the program state and is freed with the object, so two of these must not be alive at
 * once.
 */
#include "app/ButtonTextColours.h"

#include <QPainter>
#include <algorithm>

#include "app/EditCommands.h"
#include "app/Messages.h"
#include "app/WindowState.h"
#include "buttons/TextTemplate.h"
#include "engine/PictureBuffers.h"
#include "platform/DibBlit.h"
#include "platform/Twips.h"

namespace qor {
namespace {

RgbQuad QuadOf(PackedColour colour) { return {BlueOf(colour), GreenOf(colour), RedOf(colour), 0}; }

QRgb ScreenColour(const RgbQuad& quad) { return qRgb(quad.Red, quad.Green, quad.Blue); }

QRect TwipRect(int left, int top, int width, int height) {
  return QRect(PixelsX(left), PixelsY(top), PixelsX(width), PixelsY(height));
}

}  // namespace

ButtonTextLayout ButtonTextDialogLayout(QSize buttonNeeds) {
  ButtonTextLayout layout;
  layout.SampleLabel = TwipRect(75, 90, 3495, 255);
  layout.Sample = TwipRect(75, 315, 3525, 2385);
  layout.ColoursLabel = TwipRect(75, 2790, 3495, 255);
  constexpr int kSwatchLefts[] = {75, 510, 945, 1380};
  for (std::size_t k = 0; k < layout.Swatches.size(); ++k) {
    layout.Swatches[k] = TwipRect(kSwatchLefts[k], 3030, 285, 285);
  }
  const QSize button = buttonNeeds.expandedTo(QSize(PixelsX(1185), PixelsY(375)));
  // At 15 twips to a pixel a button of the written size spans rows 5 to 29, and both terms below
  // put Cancel at 32. A button 40 high ends at 44 and moves Cancel to 47.
  layout.Ok = QRect(QPoint(PixelsX(3915), PixelsY(75)), button);
  // A taller button than written pushes Cancel down rather than under OK.
  layout.Cancel = QRect(
      QPoint(PixelsX(3915), std::max(PixelsY(480), layout.Ok.bottom() + 1 + PixelsY(30))), button);
  // The written gap to the right of the buttons, 7 pixels at 15 twips each, is kept when a wider
  // button widens the window.
  const int margin = PixelsX(5205) - PixelsX(3915 + 1185);
  layout.Client = QSize(std::max(PixelsX(5205), layout.Ok.right() + 1 + margin), PixelsY(3405));
  return layout;
}

ButtonTextColours::ButtonTextColours(AppState& app)
    : m_app(app), m_entries(TextColoursOf(app.Game.Edition)) {
  // The template has to exist before its colour table can be copied.
  BuildTextTemplate(app);
  m_templateColours = app.TextTemplate.Colours();
  for (int k = 0; k < kTextColourCount; ++k) {
    m_colours.at(Index(k)) = app.BasePalette()[SwatchEntry(k)].Colour;
  }
}

ButtonTextColours::~ButtonTextColours() { FreeTextTemplate(m_app); }

// Both tables must change together: Confirm stores m_colours, while DrawSample paints with
// m_templateColours, which is indexed by palette entry.
void ButtonTextColours::SetSwatch(int swatch, PackedColour colour) {
  m_colours.at(Index(swatch)) = colour;
  m_templateColours.at(static_cast<std::size_t>(SwatchEntry(swatch))) = QuadOf(colour);
}

bool ButtonTextColours::PressSwatch(int swatch, Qt::MouseButton button) {
  if (swatch < 0 || swatch >= kTextColourCount) return false;
  if (button == Qt::RightButton) {
    // The base palette still holds the colour from before the dialog, since nothing but Confirm
    // writes to it here.
    SetSwatch(swatch, m_app.BasePalette()[SwatchEntry(swatch)].Colour);
    return true;
  }
  if (button != Qt::LeftButton) return false;

  UserInterface& ui = m_app.Ui();
  const PackedColour old = SwatchColour(swatch);
  // The ORN lettering uses button shades for all but its second colour: only those are offered.
  if (m_app.Game.Edition != kEditionZar && swatch != 1) {
    const ShadeChoice choice = ui.PickShade(QString::number(old));
    bool number = false;
    const PackedColour picked = choice.SelectedColor.toInt(&number);
    // A choice that is not a number counts as no choice, like picking the old shade again.
    if (!number || picked == old) return false;
    SetSwatch(swatch, picked);
    return true;
  }
  const PackedColour picked = ui.AskColour(old);
  if (picked == old) return false;
  SetSwatch(swatch, picked);
  return true;
}

QImage ButtonTextColours::DrawSample(QSize box, QColor background) const {
  QImage sample(box, QImage::Format_RGB32);
  sample.fill(background);
  const PictureBuffer& texture = m_app.Buffer(kButtonsSlot + kWorkingOffset);
  if (!texture.IsEmpty()) {
    // The painter's block ends before the loops below write to the image's rows directly.
    QPainter painter(&sample);
    painter.drawImage(QPoint(0, 0), ToQImage(texture));
  }

  const Dib& lettering = m_app.TextTemplate;
  if (lettering.IsEmpty()) return sample;
  const ColourTable& colours = m_templateColours;
  for (int line = 0; line < kSampleLines; ++line) {
    const int top = kSampleTop + kSampleLineStep * line;
    // Rows and columns stop at the box's edge because the raw row pointers are not range-checked.
    // The five lines start at rows 10, 40, 70, 100 and 130.
    for (int y = 0; y < lettering.Height() && top + y < box.height(); ++y) {
      auto* out = reinterpret_cast<QRgb*>(sample.scanLine(top + y));
      const std::uint8_t* row = lettering.PictureRow(y);
      for (int x = 0; x < lettering.Width() && kSampleLeft + x < box.width(); ++x) {
        // The lettering's background is entry 0, whatever colour shows it.
        if (row[x] != 0) out[kSampleLeft + x] = ScreenColour(colours[row[x]]);
      }
    }
  }
  return sample;
}

void ButtonTextColours::Confirm() {
  SlotPalette& base = m_app.BasePalette();
  for (int k = 0; k < kTextColourCount; ++k) base[SwatchEntry(k)].SetColour(SwatchColour(k));
  GameState& game = m_app.Game;
  const bool changed = !TextColoursAreDefault(game.Edition, base);
  // The comparison is with the edition's default colours, not with the palette as it was before
  // OK, so confirming untouched custom colours still marks the lettering as changed.
  game.PictureChanged[kPreviewSlot] = changed;
  if (!changed) return;
  game.PictureChanged[kScratchSlot] = true;
  InvalidateBlend(m_app);
}

void ButtonTextColoursCommand(AppState& app) {
  if (app.Game.BlendNeeded && !RunBlend(app, true)) {
    ShowMessage(app, TextId::BlendFailed, MessageStyle::Critical);
    return;
  }
  ButtonTextColours colours(app);
  // The dialog gets a reference to a local object, so this call must not return until the dialog
  // is done with it.
  app.Ui().ShowButtonTextDialog(colours);
}

}  // namespace qor
