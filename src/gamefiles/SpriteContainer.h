#pragma once
// The game's sprite container: an index of present entries, then one raw 8-bit picture per
// present entry. The editor reads the index, reads single entries into slots and writes a
// slot's picture back into its entry in place, never changing the file's size.

#include <QByteArrayView>
#include <optional>
#include <vector>

#include "model/Model.h"
#include "platform/BinaryFile.h"

namespace qor {

// Reads the index of the container at path: its present entries in file order. Nothing for a
// malformed index; failures to read throw QorError, as does an index without a present entry.
std::optional<std::vector<RxEntry>> ReadContainerIndex(const QString& path);
// The same on the container's bytes in memory; a read past their end throws.
std::optional<std::vector<RxEntry>> ReadContainerIndex(QByteArrayView bytes);

// Whether two indexes have the same number of entries and every entry the same width and
// height: how a rollback copy is known to be of a container.
bool SameEntrySizes(const std::vector<RxEntry>& a, const std::vector<RxEntry>& b);

// Reads the index of the container at ContainerPath into ContainerIndex. False without a
// message for a missing file or a malformed index; other failures are reported.
bool PopulateGraphics(Model& model);

// Sets slot s's geometry to entry e's size: canvas, selection box and selected part at 0, 0.
void SetupSlot(Model& model, int slot, int entry);

// Reads the slot's entry into its buffer with a copy of the base palette, moves its pixels by
// the base palette's Remap column, counts them and chooses the canvas colour. It marks the
// blend out of date; the command that reads the picture brings its commands up to date.
// Failures are reported; the result says whether the picture was read.
bool RestoreImage(Model& model, int slot);

// Writes the slot's picture into the entry named by its EntryIndex, in place, and flushes it
// to the disk. A picture of another size than the entry's is refused. Failures are reported.
bool SaveImage(Model& model, int slot);

// The pixels SaveImage writes for the slot: its picture's rows top first, as the entry holds
// them. A picture of another size than the entry's throws.
QByteArray EntryPixels(const Model& model, int slot);

// The same reading on a container the caller keeps open for a run of entries.
bool RestoreImage(Model& model, int slot, BinaryFile& container);
// Reading from the container's bytes in memory, for fuzzing the entry reader.
bool RestoreImage(Model& model, int slot, QByteArrayView container);

}  // namespace qor
