#pragma once
// The edit colour palette dialog: the current picture's palette beside the game's base
// palette. Choosing a colour on the left and one on the right, then Change Colour or a
// double-click, gives the left entry the right one's colour; the picture shows it at once.
// OK keeps the changes; Cancel, Escape and the window's close button drop them all.

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "app/AppState.h"
#include "app/PaletteEdit.h"
#include "dialogs/PaletteGrid.h"

namespace qor {

class EditPaletteDialog : public QDialog {
  Q_OBJECT
 public:
  // Laid out and placed against the main window above owner; the caller runs exec().
  EditPaletteDialog(AppState& app, QWidget* owner);

  PaletteGrid* CurrentGrid() const { return m_currentGrid; }
  PaletteGrid* BaseGrid() const { return m_baseGrid; }
  const PaletteEdit& Edit() const { return m_edit; }

  void reject() override;

 private:
  void Pressed(Qt::MouseButton button);
  // Shows what a replacement left; a done one sends the focus to OK, so Enter confirms.
  void Replaced(bool done);
  void Refresh();
  void Confirm();
  void AutoChange();

  AppState& m_app;
  PaletteEdit m_edit;
  QLabel* m_currentPrompt;
  QLabel* m_basePrompt;
  PaletteGrid* m_currentGrid;
  PaletteGrid* m_baseGrid;
  QLabel* m_oldSwatch;
  QLabel* m_newSwatch;
  QPushButton* m_undoButton;
  QPushButton* m_changeButton;
  QPushButton* m_autoChangeButton;
  QPushButton* m_okButton;
  QPushButton* m_cancelButton;
};

}  // namespace qor
