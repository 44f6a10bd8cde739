#pragma once
// The transparent colour dialog: the current picture's palette as a grid, where a click marks
// a colour in use to become transparent. The picture shows the marks at once; OK moves the
// marked colours' pixels to entry 0, Cancel (or closing the window) drops the marks.

#include <QDialog>
#include <QPushButton>

#include "app/AppState.h"
#include "dialogs/PaletteGrid.h"

namespace qor {

class TransparentColourDialog : public QDialog {
  Q_OBJECT
 public:
  // Laid out and placed against the main window above owner; the caller runs exec().
  TransparentColourDialog(AppState& app, QWidget* owner);

  PaletteGrid* Grid() const { return m_grid; }

  // Cancel, Escape and the window's close button alike: no mark may stay pending in the
  // palette once the dialog is gone.
  void reject() override;

 private:
  void CellClicked(int entry);
  void Confirm();

  AppState& m_app;
  PaletteGrid* m_grid;
  QPushButton* m_okButton;
  QPushButton* m_cancelButton;
};

}  // namespace qor
