#pragma once
// The game folder dialog: a list of places (with every Wine prefix found), a path field and a
// folder list to walk to the game's folder, and the menu resolution of the first edition.
// Every step is decided by the core's GameFolderChoice functions; the dialog shows their
// result.

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include "app/AppState.h"
#include "app/GameFolderChoice.h"

namespace qor {

class GameFolderDialog : public QDialog {
  Q_OBJECT
 public:
  // The dialog's load step; owner is the main window it is placed against.
  GameFolderDialog(AppState& app, QWidget* owner);

  GameFolderChoice& Choice() { return m_choice; }
  // The folder the folder list shows, without a trailing "/" except for the root.
  QString FolderShown() const { return m_folder; }
  // The folder OK opens: the picked row's, the shown folder's until a row is picked.
  QString FolderChosen() const { return m_chosen; }
  // Moves the folder list to folder, as the user would, and reports the change.
  void ShowFolder(const QString& folder);
  // Brings the controls in line with the choice; closes the dialog when it says so.
  void BindChoice();

  // The places of the place list, by their folder.
  QStringList Places() const;

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LayOut();
  void Activate();
  void FillPlaces();
  void FillFolders();
  void SelectPlaceOf(const QString& folder);
  void PlaceChosen(int index);
  void FolderPicked(const QString& folder);
  void WalkInto(QTreeWidgetItem* item);
  bool GoToTypedPath();
  void MoveUp();
  void Confirm();

  AppState& m_app;
  GameFolderChoice m_choice;
  QString m_folder;
  QString m_chosen;
  bool m_activated = false;

  QComboBox* m_placeCombo;
  QToolButton* m_upButton;
  QLineEdit* m_pathEdit;
  QTreeWidget* m_folderTree;
  QLabel* m_refusalLabel;  // why OK found no game here
  QPushButton* m_okButton;
  QPushButton* m_cancelButton;
  QGroupBox* m_resolutionGroup;
  QRadioButton* m_lowResOption;
  QRadioButton* m_highResOption;
};

}  // namespace qor
