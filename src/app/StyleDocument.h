#pragma once
// The style being edited: the game's pictures with their placements and palettes, the button
// text colours and the per-slot flags, as the model holds them. Views follow it through its
// signal: every recorded edit, undo and redo says which slots it changed.

#include <QList>
#include <QObject>

#include "model/Model.h"

namespace qor {

// What a view showing a changed picture does again.
enum class Redraw {
  Colours,            // its colours changed: draw it again
  Layout,             // the canvas, the selection or the picture changed: lay it out again too
  LayoutFromTopLeft,  // as Layout, scrolled back to the top left (a new picture, Select All)
};

class StyleDocument : public QObject, public Model {
  Q_OBJECT
 public:
  StyleDocument() = default;

  // Something the commands and the status panels follow changed. slots: those whose picture,
  // placement or palette changed, none when only the flags, the text colours or the blend did.
  void NotifyChanged(const QList<int>& slots) { Q_EMIT Changed(slots); }
  // A slot's picture changed as redraw says, by an edit or by undoing or redoing one.
  void NotifyPicture(int slot, Redraw redraw) { Q_EMIT PictureChanged(slot, redraw); }

 Q_SIGNALS:
  void Changed(const QList<int>& slots);
  void PictureChanged(int slot, qor::Redraw redraw);
};

}  // namespace qor
