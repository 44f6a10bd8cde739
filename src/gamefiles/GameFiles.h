#pragma once
// The file work of opening, saving and restoring a game: the rollback copies and the state
// file this editor keeps in the game folder, preparing the game's other pictures at the first
// opening, reading the editable pictures into their slots, and writing the style into the
// game's own files. Failures throw QorError unless a function says otherwise.

#include <optional>

#include "model/Model.h"
#include "model/TextId.h"

namespace qor {

// Copies the container and the menu palette file to their rollback copies.
void MakeRollbackCopies(const GameState& game);

// Reads every container picture from entry 24 on through the scratch slot, so the base
// palette counts the entries the game's other pictures use, and writes back the pictures
// whose pixels moved off reserved or duplicate entries.
void PrepareGame(Model& model);

// A new state file for the game just prepared, with a fresh check value.
void WriteNewStateFile(const Model& model);

// A later opening takes what preparing found from the state file. Returns the message that
// refuses the opening, or nothing.
std::optional<TextId> ReadStoredState(Model& model);

// Reads the editable pictures into their slots. Pictures that use an entry the base palette
// moves are written back at every opening. Failures of single pictures are reported.
void ReadEditablePictures(Model& model);

// Writes the blended pictures of the slots that need saving into their container entries,
// the final palette into the menu palette file when anything changed, and what the game now
// holds into the state file. Every file is opened for writing first, so a missing or locked
// one stops the save before anything is written.
void WriteStyleToGame(Model& model);

// Puts the rollback copies back over the game's files and removes the copies and the state
// file. Both copies are staged beside their targets before either target is touched.
void RestoreRollbackCopies(const GameState& game);

}  // namespace qor
