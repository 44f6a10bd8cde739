/*
 * Keeps undo steps as pairs of states rather than as reversible operations. A snapshot of the
 * picture slots, the base palette and the flags is taken before an edit, and Push takes another
 * after it; StepData compares the two and keeps the slots that differ, and an EditStep on the Qt
 * undo stack writes one side or the other back. Record wraps a single call, while Begin and End
 * bracket a longer edit. Step sets m_awayFromSave before it moves the stack, and the steps read it
 * through a reference. After a push the oldest steps are dropped until the rest fit the limit.
 */
#include "app/EditHistory.h"

#include <cstring>
#include <vector>

#include "app/AppState.h"
#include "app/WindowState.h"
#include "engine/PictureBuffers.h"

namespace qor {

// The part of the game state an edit can change, slot by slot.
struct SlotState {
  int Slot = 0;
  PictureSlot Record;
  PictureBuffer Picture;
  SlotPalette Palette;
  // A step that only moved or recoloured a picture keeps no copy of it.
  bool HasPicture = true;
};

// The per-slot flag arrays, the button text colours' index 8 and the aggregates included.
using DocumentFlags = std::array<SlotFlags, 5>;

struct DocumentState {
  std::vector<SlotState> Slots;
  SlotPalette Base;
  DocumentFlags Flags{};
};

namespace {

bool SamePicture(const PictureBuffer& a, const PictureBuffer& b) {
  // Equal sizes are checked before memcmp so that it stays inside both buffers; pictures of size 0
  // are compared without touching their bits.
  return a.Width() == b.Width() && a.Height() == b.Height() && a.Colours() == b.Colours() &&
         a.ImageSize() == b.ImageSize() &&
         (a.ImageSize() == 0 || std::memcmp(a.Bits(), b.Bits(), a.ImageSize()) == 0);
}

bool SamePalette(const SlotPalette& a, const SlotPalette& b) {
  for (int k = 0; k < kPaletteSize; ++k) {
    const ColourEntry& x = a[k];
    const ColourEntry& y = b[k];
    if (x.Red != y.Red || x.Green != y.Green || x.Blue != y.Blue || x.Colour != y.Colour ||
        x.Count != y.Count || x.Remap != y.Remap || x.Map != y.Map || x.State != y.State) {
      return false;
    }
  }
  return true;
}

bool SameSlot(const SlotState& a, const SlotState& b) {
  return SamePlacement(a.Record, b.Record) && SamePicture(a.Picture, b.Picture) &&
         SamePalette(a.Palette, b.Palette);
}

DocumentFlags FlagsOf(const GameState& game) {
  // SetFlags reads these back by position, so the two lists must keep the same order.
  return {game.PictureChanged, game.SaveNeeded, game.FromGame, game.ReloadAllowed,
          game.GameModified};
}

void SetFlags(GameState& game, const DocumentFlags& flags) {
  game.PictureChanged = flags[0];
  game.SaveNeeded = flags[1];
  game.FromGame = flags[2];
  game.ReloadAllowed = flags[3];
  game.GameModified = flags[4];
}

SlotState Capture(const AppState& app, int slot) {
  return {slot, app.Slot(slot), app.Buffer(slot), app.Palette(slot)};
}

DocumentState CaptureAll(const AppState& app) {
  DocumentState state;
  for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n)
    state.Slots.push_back(Capture(app, n));
  state.Base = app.BasePalette();
  state.Flags = FlagsOf(app.Game);
  return state;
}

void Restore(AppState& app, const SlotState& state) {
  PictureSlot& record = app.Slot(state.Slot);
  // The scroll position is how the user looks at the slot, not part of the edit: it is taken from
  // the present record and put back, so the stored one does not replace it.
  const PictureSlot view = record;
  record = state.Record;
  record.ScrollX = view.ScrollX;
  record.ScrollY = view.ScrollY;
  record.ScrollSet = view.ScrollSet;
  // A step without pictures holds an empty buffer here; assigning it would wipe the slot's
  // picture.
  if (state.HasPicture) app.Buffer(state.Slot) = state.Picture;
  app.Palette(state.Slot) = state.Palette;
}

QList<int> SlotsOf(const std::vector<SlotState>& states) {
  QList<int> slots;
  for (const SlotState& state : states) slots << state.Slot;
  return slots;
}

void DropPicture(SlotState& state) {
  state.Picture = PictureBuffer{};
  state.HasPicture = false;
}

}  // namespace

// What one step changed: only the slots it changed, before and after, the base palette when it
// changed, and the flags. Shared, so the history can be rebuilt without copying pictures.
struct StepData {
  StepData() = default;
  StepData(DocumentState before, DocumentState after) {
    for (std::size_t k = 0; k < before.Slots.size(); ++k) {
      SlotState& from = before.Slots[k];
      SlotState& to = after.Slots[k];
      if (SameSlot(from, to)) continue;
      // A slot that was only moved has the same picture on both sides, so both copies go and the
      // record and palette are kept.
      if (SamePicture(from.Picture, to.Picture)) {
        DropPicture(from);
        DropPicture(to);
      }
      Before.push_back(std::move(from));
      After.push_back(std::move(to));
    }
    if (!SamePalette(before.Base, after.Base)) {
      Base = {std::move(before.Base), std::move(after.Base)};
      BaseChanged = true;
    }
    Flags = {before.Flags, after.Flags};
  }

  bool Empty() const { return Before.empty() && !BaseChanged && Flags[0] == Flags[1]; }

  bool KeepsPictures() const {
    for (const SlotState& slot : Before) {
      if (slot.HasPicture) return true;
    }
    // A changed base palette counts like a picture because Merged does not carry Base over;
    // merging such a step would lose it.
    return BaseChanged;
  }

  // Two steps of placements alone, one right after the other, as one: each slot from before
  // the older to after the newer.
  static std::shared_ptr<const StepData> Merged(const StepData& older, const StepData& newer) {
    auto merged = std::make_shared<StepData>();
    auto find = [](const std::vector<SlotState>& slots, int slot) -> const SlotState* {
      for (const SlotState& state : slots) {
        if (state.Slot == slot) return &state;
      }
      return nullptr;
    };
    // If the older step moved a slot from 10 to 11 and the newer from 11 to 12, the merged one
    // runs from 10 to 12. A slot that only one step touched takes both its states from that step,
    // and one that ends where it began is left out.
    for (int n = kFirstPictureSlot; n <= kLastPictureSlot; ++n) {
      const SlotState* before = find(older.Before, n);
      if (!before) before = find(newer.Before, n);
      const SlotState* after = find(newer.After, n);
      if (!after) after = find(older.After, n);
      if (!before || !after || SameSlot(*before, *after)) continue;
      merged->Before.push_back(*before);
      merged->After.push_back(*after);
    }
    merged->Flags = {older.Flags[0], newer.Flags[1]};
    return merged;
  }

  std::size_t Bytes() const {
    std::size_t bytes = sizeof(StepData);
    for (const auto* side : {&Before, &After}) {
      for (const SlotState& slot : *side) bytes += sizeof(SlotState) + slot.Picture.ImageSize();
    }
    return bytes;
  }

  std::vector<SlotState> Before;
  std::vector<SlotState> After;
  std::array<SlotPalette, 2> Base{};
  std::array<DocumentFlags, 2> Flags{};
  bool BaseChanged = false;
};

namespace {

// Steps that merge with the one before share this id; the others have none.
constexpr int kMergeableId = 1;

// One entry of the undo stack. It shares its data and refers to the history's m_awayFromSave, so
// the history must outlive it, as it does by owning the stack.
class EditStep : public QUndoCommand {
 public:
  EditStep(AppState& app, const QString& text, std::shared_ptr<const StepData> data,
           bool mergeable, const bool& awayFromSave)
      : QUndoCommand(text),
        m_app(app),
        m_data(std::move(data)),
        m_mergeable(mergeable),
        m_awayFromSave(awayFromSave) {}

  const std::shared_ptr<const StepData>& Data() const { return m_data; }
  bool Mergeable() const { return m_mergeable; }

  // Qt tries a merge only between neighbours with equal ids other than -1, which also makes the
  // cast in mergeWith hold.
  int id() const override { return m_mergeable ? kMergeableId : -1; }
  bool mergeWith(const QUndoCommand* other) override {
    const auto* newer = static_cast<const EditStep*>(other);
    if (m_data->KeepsPictures() || newer->m_data->KeepsPictures()) return false;
    m_data = StepData::Merged(*m_data, *newer->m_data);
    // Nudged back to where it started: no step is left.
    setObsolete(m_data->Empty());
    return true;
  }

  void undo() override { Apply(m_data->Before, 0); }
  void redo() override {
    // The edit itself has just run, or the step is pushed again as it stands, when the step is
    // pushed.
    if (m_pushed) {
      m_pushed = false;
      return;
    }
    Apply(m_data->After, 1);
  }

 private:
  void Apply(const std::vector<SlotState>& slots, int side) {
    const auto i = static_cast<std::size_t>(side);
    for (const SlotState& slot : slots) Restore(m_app, slot);
    if (m_data->BaseChanged) m_app.BasePalette() = m_data->Base[i];
    GameState& game = m_app.Game;
    // Flags are replaced for all slots, so this must come before the block below, whose marks it
    // would otherwise overwrite.
    SetFlags(game, m_data->Flags[i]);
    if (m_awayFromSave) {
      // The game holds what was saved, not this: like any edit, the picture is the user's now.
      for (const SlotState& slot : slots) {
        const auto n = static_cast<std::size_t>(slot.Slot);
        game.PictureChanged[n] = true;
        game.FromGame[n] = false;
        game.ReloadAllowed[n] = true;
        game.PictureChanged[0] = true;
      }
      if (m_data->BaseChanged) {
        game.PictureChanged[kTextColoursFlag] = true;
        game.PictureChanged[0] = true;
      }
    }
    // Views are told last, when pictures, palettes and flags already agree. A step of flags or
    // base palette alone has no slot and passes 0.
    ShowUndoneEdit(m_app, slots.empty() ? 0 : slots.front().Slot);
    for (const SlotState& slot : slots) m_app.NotifyPicture(slot.Slot, Redraw::Layout);
    m_app.NotifyChanged(SlotsOf(slots));
  }

  AppState& m_app;
  std::shared_ptr<const StepData> m_data;
  bool m_mergeable = false;
  const bool& m_awayFromSave;
  bool m_pushed = true;
};

}  // namespace

EditHistory::EditHistory(AppState& app) : m_app(app) {}

EditHistory::~EditHistory() = default;

void EditHistory::Record(TextId name, const std::function<void()>& edit, bool mergeable) {
  if (m_recording > 0) {
    edit();
    return;
  }
  // A pending Begin is closed first, so its changes become their own step and not part of this
  // one.
  End();
  if (!m_app.Game.GameOpen) {
    edit();
    return;
  }
  DocumentState before = CaptureAll(m_app);
  ++m_recording;
  edit();
  --m_recording;
  Push(name, std::move(before), mergeable);
}

void EditHistory::Begin(TextId name) {
  End();
  if (!m_app.Game.GameOpen) return;
  m_pending = std::make_unique<DocumentState>(CaptureAll(m_app));
  m_pendingName = name;
}

void EditHistory::Name(TextId name) {
  if (m_pending) m_pendingName = name;
}

void EditHistory::End() {
  if (!m_pending) return;
  DocumentState before = std::move(*m_pending);
  // Emptied before Push, so an End reached while Push notifies the views finds nothing to record
  // twice.
  m_pending.reset();
  Push(m_pendingName, std::move(before), false);
}

void EditHistory::Clear() {
  m_pending.reset();
  m_stack.clear();
  m_saved = false;
}

void EditHistory::Step(bool forward) {
  End();
  // Read after End, which may have pushed a step and moved the index.
  const int index = m_stack.index();
  if (forward ? !m_stack.canRedo() : !m_stack.canUndo()) return;
  const int landing = forward ? index + 1 : index - 1;
  // With the save at index 3, an undo from 3 lands on 2 and is away from it, so Apply marks the
  // touched slots changed; a redo back to 3 lands on the save and the stored flags stand as they
  // are.
  m_awayFromSave = m_saved && landing != m_stack.cleanIndex();
  if (forward) {
    m_stack.redo();
  } else {
    m_stack.undo();
  }
  m_awayFromSave = false;
}

void EditHistory::Push(TextId name, DocumentState before, bool mergeable) {
  // The edit itself may have closed the game, and a closed game has no history to add to.
  if (!m_app.Game.GameOpen) return;
  auto data = std::make_shared<const StepData>(std::move(before), CaptureAll(m_app));
  // Pushing would discard the steps waiting to be redone, so an edit without effect must not reach
  // the stack.
  if (data->Empty()) return;
  QString text = m_app.Language[name];
  text.remove(QLatin1Char('&'));
  const QList<int> slots = SlotsOf(data->After);
  m_stack.push(new EditStep(m_app, text, std::move(data), mergeable, m_awayFromSave));
  KeepWithinLimit();
  m_app.NotifyChanged(slots);
}

std::size_t EditHistory::Bytes() const {
  std::size_t bytes = 0;
  for (int i = 0; i < m_stack.count(); ++i) {
    bytes += static_cast<const EditStep*>(m_stack.command(i))->Data()->Bytes();
  }
  return bytes;
}

void EditHistory::SetLimit(std::size_t bytes) {
  m_limit = bytes;
  KeepWithinLimit();
}

void EditHistory::KeepWithinLimit() {
  std::size_t bytes = Bytes();
  const int count = m_stack.count();
  // With a limit of 100 and steps of 60, 50 and 40 bytes, dropping the first leaves 90 and the
  // loop stops with drop at 1.
  int drop = 0;
  // The newest step stays whatever it holds.
  while (bytes > m_limit && drop + 1 < count) {
    bytes -= static_cast<const EditStep*>(m_stack.command(drop))->Data()->Bytes();
    ++drop;
  }
  if (drop == 0) return;
  // A stack drops nothing from its bottom: it is built again from the newer steps, whose
  // pictures are shared, not copied. Pushing comes right after a new step, so every step is
  // done and the document stays as it is.
  struct Kept {
    QString text;
    std::shared_ptr<const StepData> data;
    bool mergeable;
  };
  std::vector<Kept> kept;
  for (int i = drop; i < count; ++i) {
    const auto* step = static_cast<const EditStep*>(m_stack.command(i));
    kept.push_back({step->text(), step->Data(), step->Mergeable()});
  }
  const int clean = m_stack.cleanIndex();
  m_stack.clear();
  if (clean >= 0 && clean - drop == 0) m_stack.setClean();
  for (std::size_t k = 0; k < kept.size(); ++k) {
    m_stack.push(
        new EditStep(m_app, kept[k].text, kept[k].data, kept[k].mergeable, m_awayFromSave));
    // Indices shift down by drop: with 2 dropped and the save at 5, it is set again after the
    // third push. Marking it during the loop also keeps Qt from merging steps across the save.
    if (clean >= 0 && clean - drop == static_cast<int>(k) + 1) m_stack.setClean();
  }
  // A save among the dropped steps can no longer be reached, so no index may pass for it.
  if (clean >= 0 && clean < drop) m_stack.resetClean();
}

std::optional<TextId> HistoryStepOf(Action action) {
  switch (action) {
    case Action::ImportStyle:
      return TextId::ImportStyle;
    case Action::LoadPicture:
      return TextId::LoadPicture;
    case Action::ReloadPicture:
      return TextId::ReloadPicture;
    case Action::ClearPicture:
      return TextId::ClearPicture;
    case Action::SetCanvasColour:
      return TextId::SetCanvasColour;
    case Action::EditColourPalette:
      return TextId::EditColourPalette;
    case Action::SetTransparentColour:
      return TextId::SetTransparentColour;
    case Action::FillCanvas:
      return TextId::FillCanvas;
    case Action::FitCanvas:
      return TextId::FitCanvas;
    case Action::TileSelection:
      return TextId::TileSelection;
    case Action::DistributeSelection:
      return TextId::DistributeSelection;
    case Action::SelectAll:
      return TextId::SelectAll;
    default:
      return std::nullopt;
  }
}

}  // namespace qor
