#pragma once
// The show palette dialog: the current slot's palette as a grid that takes no clicks, either
// every colour or only those in use. It changes nothing.

#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "app/AppState.h"
#include "dialogs/PaletteGrid.h"

namespace qor {

class ShowPaletteDialog : public QDialog {
  Q_OBJECT
 public:
  // Laid out with "Used" chosen and placed against the main window above owner; the caller
  // runs exec().
  ShowPaletteDialog(AppState& app, QWidget* owner);

  PaletteGrid* Grid() const { return m_grid; }

 private:
  void Refresh();

  AppState& m_app;
  PaletteGrid* m_grid;
  QGroupBox* m_showGroup;
  QRadioButton* m_allOption;
  QRadioButton* m_usedOption;
  QPushButton* m_closeButton;
};

}  // namespace qor
