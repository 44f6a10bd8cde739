#pragma once
// The shade pick: the edition's button shades as a grid, one of which the button text
// colours dialog lets the user choose. The caller sets SelectedColor before exec() and reads
// SelectedColor and PaletteEntry afterwards; an empty SelectedColor means no change.

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "app/AppState.h"
#include "app/PaletteDialogs.h"
#include "dialogs/PaletteGrid.h"

namespace qor {

class ShadePickDialog : public QDialog {
  Q_OBJECT
 public:
  // Filled from app's ButtonShades and placed against the main window above owner.
  ShadePickDialog(AppState& app, QWidget* owner);

  // Decimal text of a packed colour; empty for none.
  QString SelectedColor() const { return m_pick.SelectedColor(); }
  void SetSelectedColor(const QString& colour) { m_pick.SetSelectedColor(colour); }
  // Decimal text of the chosen shade's palette entry; empty after Cancel.
  QString PaletteEntry() const { return m_pick.PaletteEntry(); }

  PaletteGrid* Grid() const { return m_grid; }

  // Cancel and Escape empty both results; the window's close button leaves them as they are.
  void reject() override;

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Activate();
  void CellClicked(int cell);
  void Confirm();
  void Render();

  ShadePick m_pick;
  PaletteGrid* m_grid;
  QPushButton* m_okButton;
  QPushButton* m_cancelButton;
  QLabel* m_chosenSwatch;
  bool m_closingByWindow = false;
};

}  // namespace qor
