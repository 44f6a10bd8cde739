#pragma once
// The undo history of the style on screen. Each user edit is one step: what it changed in the
// pictures, their palettes and placements, the base palette (the button text colours) and the
// per-slot flags is kept from before and after it. The blend is derived from these, so undoing
// or redoing a step marks it out of date like any edit. Saving marks the clean point; opening,
// closing and restoring a game start a new history.

#include <QUndoStack>
#include <cstddef>
#include <functional>
#include <memory>

#include <optional>

#include "app/CommandStates.h"
#include "model/Model.h"
#include "model/TextId.h"

namespace qor {

class AppState;
struct DocumentState;

class EditHistory {
 public:
  explicit EditHistory(AppState& app);
  ~EditHistory();
  EditHistory(const EditHistory&) = delete;
  EditHistory& operator=(const EditHistory&) = delete;

  // Runs edit as one step named by the language table's text; a run that changes nothing
  // leaves no step. A mergeable step run right after another is one step with it, as arrow
  // key nudges in a row are. An edit recorded inside another is part of the outer step.
  void Record(TextId name, const std::function<void()>& edit, bool mergeable = false);

  // A step made of many calls, such as a drag from press to release: Begin keeps the document
  // as it is, Name says what the step turned out to be, End records what changed as one step.
  // Any other step, undo or redo ends it first.
  void Begin(TextId name);
  void Name(TextId name);
  void End();

  QUndoStack& Stack() { return m_stack; }
  const QUndoStack& Stack() const { return m_stack; }
  // Undoing or redoing past a save leaves the pictures the step touched unlike the game's: they
  // are marked changed, so the next save writes them.
  void Undo() { Step(false); }
  void Redo() { Step(true); }
  void Clear();
  void MarkSaved() {
    End();
    m_stack.setClean();
    m_saved = true;
  }

  // What the steps hold, pictures counted by their bytes; past the limit (256 MB unless set)
  // the oldest steps go.
  std::size_t Bytes() const;
  void SetLimit(std::size_t bytes);

 private:
  void Push(TextId name, DocumentState before, bool mergeable);
  void Step(bool forward);
  void KeepWithinLimit();

  AppState& m_app;
  QUndoStack m_stack;
  std::unique_ptr<DocumentState> m_pending;
  TextId m_pendingName = TextId::Undo;
  // Whether the game was saved since the history began, and whether the step being undone or
  // redone lands away from that save.
  bool m_saved = false;
  bool m_awayFromSave = false;
  int m_recording = 0;
  std::size_t m_limit = std::size_t{256} * 1024 * 1024;
};

// The step of the history a command of the menus and tool bars is, named by its own text; none
// for a command that edits nothing.
std::optional<TextId> HistoryStepOf(Action action);

}  // namespace qor
