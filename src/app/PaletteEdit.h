#pragma once
// The rules of the edit colour palette dialog: the current picture's palette on the left, the
// game's base palette on the right, and entries of the left given colours of the right. A
// replacement stays pending in the entry's Map (the picture shows it at once) until OK makes
// it the entry's own colour; no pixel ever changes, only what an entry's colour is. The
// dialog draws what this class describes and hands every press, click and button back.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

#include "app/AppState.h"
#include "app/PaletteDialogs.h"

namespace qor {

class PaletteEdit {
 public:
  // Opening: nothing chosen, the undo list empty. Works on the palette of the current slot.
  explicit PaletteEdit(AppState& app);

  // An entry of the current palette is offered when pixels use it and it is free.
  bool CanChoose(int entry) const;
  // A base entry can be a target unless it is entry 0 or reserved, or entry 1 while the
  // slot is Buttons.
  bool CanTarget(int entry) const;

  // The left cells show each entry in the colour it would have after OK; the circle marks a
  // pending replacement. The right cells show the base palette.
  PaletteCells CurrentCells() const;
  PaletteCells BaseCells() const;

  // The chosen left entry (-1 for none) carries the frame; so does the chosen base entry
  // until the next left choice (-1 when no frame shows).
  int SelectedEntry() const { return m_selected; }
  int FramedTarget() const { return m_framedTarget; }
  // The two swatches; none for the button face.
  std::optional<PackedColour> OldSwatch() const { return m_oldSwatch; }
  std::optional<PackedColour> NewSwatch() const { return m_newSwatch; }
  bool ChangeEnabled() const { return m_changeEnabled; }
  bool UndoEnabled() const { return !m_undo.empty(); }
  // Entries to undo, the latest last; each at most once.
  const std::vector<int>& UndoList() const { return m_undo; }

  // Every press on a cell of either grid, with whether it was the left button. Clicks and
  // double-clicks on cells act only after a left press.
  void MouseDown(bool leftButton) { m_leftButtonDown = leftButton; }

  // A click on left cell entry chooses it. False when nothing happened.
  bool ClickCurrent(int entry);
  // A double-click on left cell entry gives it back its own colour (the undo list keeps it).
  bool DoubleClickCurrent(int entry);
  // A click on right cell entry, with a left entry chosen, makes it the target.
  bool ClickBase(int entry);
  // A double-click on right cell entry replaces the chosen left entry's colour by it. True
  // when it did, and then the OK button takes the focus.
  bool DoubleClickBase(int entry);
  // The Change Colour button: the same with the target chosen by a click.
  bool Change();
  // The Undo button: the latest entry on the list is chosen and given back its own colour.
  bool Undo();
  // Every usable entry from 1 on gets the nearest base colour (an exact one first, else the
  // lowest-numbered nearest), replacing all earlier choices and the undo list.
  void AutoChange();
  // The pending replacements become the entries' colours; the picture and the blend are out
  // of date when there was any.
  void Ok();
  // Cancel, Escape and the window's close button: every entry shows its own colour again.
  void Cancel();

 private:
  SlotPalette& Current();
  const SlotPalette& Current() const;
  PackedColour ShownColour(int entry) const;
  void Choose(int entry);
  void Restore(int entry);
  void Replace(int target);
  void ShowPalette();

  AppState& m_app;
  int m_slot;
  bool m_leftButtonDown = false;
  int m_selected = -1;
  int m_target = -1;
  int m_framedTarget = -1;
  std::optional<PackedColour> m_oldSwatch;
  std::optional<PackedColour> m_newSwatch;
  bool m_changeEnabled = false;
  std::vector<int> m_undo;
};

// Where everything of the dialog goes, in the dialog's pixels. The grids' widgets take the
// rectangles given; their cells start 60 twips in, as in the other palette dialogs.
struct PaletteEditLayout {
  QSize Client;
  QRect CurrentPrompt;
  QRect BasePrompt;
  QRect CurrentGrid;
  QRect BaseGrid;
  QRect OkButton;
  QRect CancelButton;
  QRect OldSwatch;
  QRect NewSwatch;
  QRect UndoButton;
  QRect ChangeButton;
  QRect AutoChangeButton;
};

// autoChangeText is the width of the Auto Change text in the dialog's font, buttonHeight the
// text buttons' height and promptHeight the headings'.
PaletteEditLayout EditPaletteLayout(int autoChangeText, int buttonHeight, int promptHeight);

}  // namespace qor
