#pragma once
// The settings dialog: the colour transparent pixels are shown in, chosen by clicking its
// swatch, the two follow-ups after loading a picture and the choice of blend. OK hands the choice to the core;
// Cancel, Escape and the window's close button change nothing.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "app/AppState.h"
#include "app/SettingsCommands.h"

namespace qor {

class SettingsDialog : public QDialog {
  Q_OBJECT
 public:
  SettingsDialog(AppState& app, QWidget* owner);

  QLabel* Swatch() const { return m_swatch; }
  PackedColour SwatchColour() const { return m_settings.DisplayTransparent; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ChooseColour();
  void ShowSwatch();
  void Confirm();

  AppState& m_app;
  EditorSettings m_settings;
  QLabel* m_prompt;
  QLabel* m_swatch;
  QCheckBox* m_autoTile;
  QCheckBox* m_autoSetTransparent;
  QCheckBox* m_bestQualityBlend;
  QLabel* m_blendNote;
  QCheckBox* m_ditherBlend;
  QPushButton* m_okButton;
  QPushButton* m_cancelButton;
};

}  // namespace qor
