#pragma once
// The game folder dialog: a list of places and a folder list to walk to the game's folder,
// and the menu resolution of the first edition. Every step is decided by the core's
// BrowseState functions; the dialog shows their result.

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include "app/AppState.h"
#include "gamefiles/GameFolder.h"

namespace qor {

class frmBrowse : public QDialog {
  Q_OBJECT
 public:
  // The dialog's load step; owner is the main window it is placed against.
  frmBrowse(AppState& app, QWidget* owner);

  BrowseState& State() { return m_state; }
  // The folder the folder list shows, without a trailing "/" except for the root.
  QString FolderShown() const { return m_folder; }
  // Moves the folder list to folder, as the user would, and reports the change.
  void ShowFolder(const QString& folder);
  // Brings the controls in line with the browse state; closes the dialog when it says so.
  void BindState();

  // The places of the place list, by their folder.
  QStringList Places() const;

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Activate();
  void FillPlaces();
  void FillFolders();
  void SelectPlaceOf(const QString& folder);
  void PlaceChosen(int index);
  void Up();
  void Ok();

  AppState& m_app;
  BrowseState m_state;
  QString m_folder;
  bool m_activated = false;

  QComboBox* m_drive;
  QToolButton* m_cmdUp;
  QTreeWidget* m_dir;
  QPushButton* m_cmdOK;
  QPushButton* m_cmdCancel;
  QGroupBox* m_fraResolution;
  QRadioButton* m_optResLo;
  QRadioButton* m_optResHi;
};

}  // namespace qor
