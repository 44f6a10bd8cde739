#pragma once
// The button text colours dialog's rules: four swatches for the edition's text entries, a
// sample of the lettering over the button texture in the colours being tried, and the base
// palette changed only when the user confirms.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <Qt>
#include <array>

#include "app/AppState.h"
#include "buttons/TextColours.h"
#include "platform/Dib.h"

namespace qor {

// Where the dialog's controls go, in pixels of its inside.
struct ButtonTextLayout {
  QSize Client;
  QRect SampleLabel;
  QRect Sample;  // outer rectangle of the bordered sample box
  QRect ColoursLabel;
  std::array<QRect, 4> Swatches;
  QRect Ok;
  QRect Cancel;
};

// buttonNeeds is what the OK and Cancel texts need; the buttons never get smaller than their
// written size, and the window grows to the right to keep them inside.
ButtonTextLayout ButtonTextDialogLayout(QSize buttonNeeds);

// Where the five lines of lettering go in the sample.
constexpr int kSampleLines = 5;
constexpr int kSampleLeft = 10;
constexpr int kSampleTop = 10;
constexpr int kSampleLineStep = 30;

// One opening of the dialog: built from the game when it opens, gone when it closes.
class ButtonTextColours {
 public:
  // Builds the text template; the swatches start with the base palette's colours.
  explicit ButtonTextColours(AppState& app);
  // Releases the text template, however the dialog closed.
  ~ButtonTextColours();
  ButtonTextColours(const ButtonTextColours&) = delete;
  ButtonTextColours& operator=(const ButtonTextColours&) = delete;

  int SwatchEntry(int swatch) const { return m_entries.at(Index(swatch)).Entry; }
  PackedColour SwatchColour(int swatch) const { return m_colours.at(Index(swatch)); }

  // A mouse button pressed on a swatch: the left one asks for a new colour (the shade pick
  // for the ORN shade entries, the colour dialog otherwise), the right one brings back the
  // base palette's colour. True when the swatches and the sample may have changed.
  bool PressSwatch(int swatch, Qt::MouseButton button);

  // The sample: the button texture's top-left part, unscaled, with the lettering five times
  // over it in the colours being tried; background shows where the texture does not reach.
  QImage DrawSample(QSize box, QColor background) const;

  // OK: the four colours go into the base palette. The lettering counts as changed when any
  // colour differs from the game's own, and only then does the blend go out of date.
  void Confirm();

 private:
  static std::size_t Index(int swatch) { return static_cast<std::size_t>(swatch); }
  void SetSwatch(int swatch, PackedColour colour);

  AppState& m_app;
  TextColourEntries m_entries;
  std::array<PackedColour, kTextColourCount> m_colours{};
  ColourTable m_templateColours{};
};

// Opens the dialog, blending first when the blend is out of date; a failed blend is told to
// the user and the dialog is not shown.
void ButtonTextColoursCommand(AppState& app);

}  // namespace qor
