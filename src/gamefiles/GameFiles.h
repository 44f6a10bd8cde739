#pragma once
// The file work of opening, saving and restoring a game: the rollback copies and the state
// file this editor keeps in the game folder, preparing the game's other pictures at the first
// opening, reading the editable pictures into their slots, and writing the style into the
// game's own files. Failures throw QorError unless a function says otherwise.

#include <QString>
#include <optional>

#include "model/Model.h"
#include "model/TextId.h"
#include "platform/QorError.h"

namespace qor {

// The menu palette file saving writes, whose rollback copy is kept and put back; a game with
// neither name gets the path of the file it should have, so failures name it.
QString SavedPaletteFile(const QString& gameFolder);

// The first of the files and folders a first opening writes (the container, the palette file
// saving writes, the game folder for the state file and the folders of both rollback copies)
// that cannot be written, or an empty text when all can.
QString UnwritableForFirstOpening(const GameState& game);

// Copies the container and the palette file saving writes to their rollback copies.
void MakeRollbackCopies(const GameState& game);

// Undoes a first opening that failed part way: puts the container back from its rollback
// copy, in place, and removes the state file and both copies. Nothing is thrown, as the
// failure that stopped the opening is the one to report; when the container cannot be put
// back the copies stay, as they hold its only original.
void UndoFirstOpening(const GameState& game);

// Reads every container picture from entry 24 on through the scratch slot, so the base
// palette counts the entries the game's other pictures use, and writes back the pictures
// whose pixels moved off reserved or duplicate entries.
void PrepareGame(Model& model);

// A new state file for the game just prepared, with a fresh check value.
void WriteNewStateFile(const Model& model);

// A fresh check value, 0 to 31999, as the state and style files carry it twice.
std::int16_t NewCheckValue();

// A later opening takes what preparing found from the state file. Returns the message that
// refuses the opening, or nothing. A state file of another resolution than the container
// whose rollback copy the folder keeps is refused, as saving would write into a container that
// has no copy. A state file too short to read throws.
std::optional<TextId> ReadStoredState(Model& model);

// Reads the editable pictures into their slots. Pictures that use an entry the base palette
// moves are written back at every opening. A picture that cannot be read is reported and
// left out, except on a first opening. One that cannot be written back, or not read on a
// first opening, is reported and ends the reading with WriteAbandoned, after the pictures
// written back before it are put back as they were.
void ReadEditablePictures(Model& model, bool firstOpening);

// Writes the blended pictures of the slots that need saving into their container entries,
// the final palette into the menu palette file when anything changed, and what the game now
// holds into the state file. Every file is opened for writing and its length checked first, so
// a missing, locked or short one stops the save before anything is written. A step that fails
// later stops the save and puts back what it had written, so the game's files are as they were
// and nothing is recorded as written: the editor still holds the style unsaved.
void WriteStyleToGame(Model& model);

// What the writers of the game's files throw when a step that shows its own error box
// failed: the error has been shown, and what the step's caller wrote is undone by it.
class WriteAbandoned : public QorError {
 public:
  WriteAbandoned();
};

// The container the rollback copies were taken from when both copies are there and belong
// to the game's files: the container copy has the entry sizes of the game's container (or of
// its other one, after a state file named the wrong resolution) and the palette copy the size
// of the palette file saving writes. Empty otherwise; nothing is thrown.
QString RollbackContainer(const GameState& game);

// Puts the rollback copies back over the game's files and removes the copies and the state
// file. A container copy whose entry sizes are not the container's is refused, and every file
// and folder the restore changes must be writable; both replacements are then written and
// flushed beside their targets before either takes its target's place.
void RestoreRollbackCopies(const GameState& game);

}  // namespace qor
