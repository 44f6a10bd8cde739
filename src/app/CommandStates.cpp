/*
 * Decides whether a command can run: its own flag must be set, and so must those of its menu and
 * submenu where it has them.
 */
#include "app/CommandStates.h"

namespace qor {

Menu MenuOf(Action a) {
  // The test relies on the enum's order: Undo and Redo stand before LoadPicture, so disabling the
  // Edit menu leaves them alone.
  if (a >= Action::LoadPicture && a <= Action::SelectAll) return Menu::Edit;
  if (a >= Action::NormalSize && a <= Action::FitToScreen) return Menu::View;
  return Menu::Count;
}

Menu SubmenuOf(Action a) {
  if (a == Action::FillCanvas || a == Action::FitCanvas) return Menu::ResizePicture;
  if (a >= Action::Zoom50 && a <= Action::Zoom200) return Menu::Zoom;
  return Menu::Count;
}

CommandStates::CommandStates() {
  // Options and help are always there; the second language only where its file is.
  for (const Action a : {Action::LanguageFirst, Action::Settings, Action::HelpContents,
                         Action::HelpIndex, Action::HelpSearch, Action::About}) {
    Enable(a);
  }
}

bool CommandStates::IsAvailable(Action a) const {
  if (!IsEnabled(a)) return false;
  for (const Menu m : {MenuOf(a), SubmenuOf(a)}) {
    if (m != Menu::Count && !IsMenuEnabled(m)) return false;
  }
  return true;
}

}  // namespace qor
