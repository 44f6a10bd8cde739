#pragma once
// The one owner of the program-wide state: the style document with its history, plus what the
// window shows of it (the status panel texts and the view flags the command states follow),
// the settings file and the window's interface. Every command works on it by reference; the
// layers below see only its model.

#include <QString>
#include <array>

#include "app/CommandStates.h"
#include "app/EditHistory.h"
#include "app/UserInterface.h"
#include "app/StyleDocument.h"

namespace qor {

constexpr int kStatusPanels = 13;

// The images a status panel can show instead of text.
enum class StatusImage : int { None = 0, EditionOrn = 1, EditionOther = 2, ColourCounts = 3 };

// Where the program's own files are. Portable: Language/, Help/, Images/ and Styles/ beside
// the executable, which writes its settings there when it can. Installed: they are read from
// the prefix's share/ folder, and everything the program writes goes to the user's folders.
enum class ProgramLayout { Portable, Installed };

// What the view shows beyond the game state, which the command states follow too.
struct ViewFlags {
  bool FitToScreen = false;     // the zoom follows the view's size
  bool ButtonTextOpen = false;  // the button text dialog is open over the mode on show
};

class AppState : public StyleDocument {
 public:
  // Which commands the window offers now, from the game state, the view and the history.
  CommandStates Commands() const;
  ViewFlags View;
  EditHistory History{*this};
  // Texts and images of status panels 1 to 13 (index 0 unused).
  std::array<QString, kStatusPanels + 1> StatusText;
  std::array<StatusImage, kStatusPanels + 1> StatusImages{};

  // The settings file; when empty it is chosen from ProgramFolder at each access.
  QString SettingsFile;
  ProgramLayout Layout = ProgramLayout::Portable;

  // Whether a failed write of the settings file was told this run.
  bool SettingsFailureShown = false;

  // A style file named on the command line, offered for import once a game is open.
  QString StyleToOffer;

  UserInterface& Ui() { return m_ui ? *m_ui : m_silent; }
  void SetUserInterface(UserInterface* ui) { m_ui = ui; }

 private:
  UserInterface* m_ui = nullptr;
  SilentUserInterface m_silent;
};

}  // namespace qor
