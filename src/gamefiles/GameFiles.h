#pragma once
// The file work of opening, saving and restoring a game: the rollback copies and the state
// file this editor keeps in the game folder, preparing the game's other pictures at the first
// opening, reading the editable pictures into their slots, and writing the style into the
// game's own files. Failures throw QorError unless a function says otherwise.

#include <QString>
#include <optional>

#include "gamefiles/StateFile.h"
#include "model/Model.h"
#include "model/TextId.h"
#include "platform/QorError.h"
#include "platform/RollbackJournal.h"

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

// The rollback journal every change to the game's files is made under.
RollbackJournal GameJournal(const GameState& game);

// Makes the changes the journal plans: writes and flushes the journal, writes in place,
// removes the files it removes, and commits by removing the journal. When a step fails, what
// was written is rolled back before the failure is thrown on; when even that fails, the
// journal stays for the next opening to finish.
void WriteJournaled(RollbackJournal& journal, const QString& gameFolder);

// Rolls back the game folder's unfinished change, when there is one; nothing is thrown, as the
// failure that stopped the change is the one to report. Returns what was rolled back.
JournalRecovery RollBackQuietly(const QString& gameFolder);

// Reads every container picture from entry 24 on through the scratch slot, so the base
// palette counts the entries the game's other pictures use, and plans in the journal the
// write-back of the pictures whose pixels moved off reserved or duplicate entries. A picture
// that cannot be read is reported and ends the preparation with WriteAbandoned.
void PrepareGame(Model& model, RollbackJournal& journal);

// A new state file for the game just prepared, with a fresh check value.
StateFile NewStateFile(const Model& model);

// A fresh check value, 0 to 31999, as the state and style files carry it twice.
std::int16_t NewCheckValue();

// A later opening takes what preparing found from the state file. Returns the message that
// refuses the opening, or nothing: values the editor never writes refuse it as invalid. A state
// file of another resolution than the container whose rollback copy the folder keeps is refused, as
// saving would write into a container that has no copy. A state file too short to read throws.
std::optional<TextId> ReadStoredState(Model& model);

// Reads the editable pictures into their slots. Pictures that use an entry the base palette
// moves are written back at every opening: the journal plans it. A picture that cannot be
// read is reported and left out, except on a first opening, where it ends the reading with
// WriteAbandoned.
void ReadEditablePictures(Model& model, bool firstOpening, RollbackJournal& journal);

// Writes the blended pictures of the slots that need saving into their container entries,
// the final palette into the menu palette file when anything changed, and what the game now
// holds into the state file, all under one journal. Every file is opened for writing and its
// length checked first, so a missing, locked or short one stops the save before anything is
// written. A step that fails later stops the save and rolls back what it had written, so the
// game's files are as they were and nothing is recorded as written: the editor still holds the
// style unsaved.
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

// Puts the rollback copies' bytes back into the game's files in place and removes the state
// file, under one journal. Copies that are not of these files are refused (a container copy
// whose entry sizes are not the container's, a palette copy of another length), and every
// file and folder the restore changes must be writable.
void RestoreGameFiles(const GameState& game);

// Removes both rollback copies, the container's first: the last step of a restore.
void RemoveRollbackCopies(const QString& gameFolder);

// What opening a game folder found left by an operation that did not finish.
struct FolderRecovery {
  bool RolledBack = false;       // a change to the game's files was undone
  bool MarkerToClear = false;    // the game is no longer one the editor opened
  bool RestoreFinished = false;  // a restore had put the files back; its copies are removed
};

// Finishes what an interrupted operation left in the game folder before anything reads it:
// removes the temporary files of replacing writes, rolls back an unfinished change, and
// finishes a restore whose game files are already the copies' (the state file gone, the
// copies there and equal to the game's files, or only the palette copy left and equal to its
// file). Throws when the folder cannot be put right; the journal then stays.
FolderRecovery RecoverGameFolder(const QString& gameFolder);

}  // namespace qor
