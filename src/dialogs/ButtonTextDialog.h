#pragma once
// The button text colours dialog: a sample of the lettering over the button texture and four
// swatches for the colours it is drawn in. Presses on the swatches and OK go to the core's
// ButtonTextColours; the dialog only draws what it holds.

#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "app/AppState.h"
#include "app/ButtonTextColours.h"

namespace qor {

// A bordered box showing one picture inside its border.
class SampleBox : public QFrame {
  Q_OBJECT
 public:
  explicit SampleBox(QWidget* parent);
  void SetPicture(QImage picture);
  const QImage& Picture() const { return m_picture; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage m_picture;
};

// A bordered colour square that reports every mouse button pressed on it.
class TextColourSwatch : public QFrame {
  Q_OBJECT
 public:
  explicit TextColourSwatch(QWidget* parent);
  void SetColour(PackedColour colour);
  PackedColour Colour() const { return m_colour; }

 Q_SIGNALS:
  void Pressed(Qt::MouseButton button);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  PackedColour m_colour = 0;
};

class ButtonTextDialog : public QDialog {
  Q_OBJECT
 public:
  ButtonTextDialog(AppState& app, ButtonTextColours& colours, QWidget* owner);

  SampleBox* Sample() const { return m_sample; }
  TextColourSwatch* Swatch(int k) const { return m_swatches.at(static_cast<std::size_t>(k)); }

 private:
  void SwatchPressed(int swatch, Qt::MouseButton button);
  void Confirm();
  void ShowSwatches();
  void DrawSample();

  ButtonTextColours& m_colours;
  QLabel* m_sampleLabel;
  SampleBox* m_sample;
  QLabel* m_coloursLabel;
  std::array<TextColourSwatch*, kTextColourCount> m_swatches{};
  QPushButton* m_okButton;
  QPushButton* m_cancelButton;
};

}  // namespace qor
