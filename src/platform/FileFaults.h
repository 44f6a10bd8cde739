#pragma once
// A test seam, nothing else. Tests run as root, who may write any file whatever its mode, so a
// read-only game cannot be made on disk: a refusal set here makes the writability check and
// every open for writing (in-place updates, replacements, removals) treat the paths it accepts
// as read-only. Set it only while no file work runs on another thread.

#include <QString>
#include <functional>

namespace qor {

// Paths reach the refusal resolved and without a trailing "/": files and folders alike.
using WriteRefusal = std::function<bool(const QString& path)>;

// Sets the refusal; an empty one writes as the file system allows.
void SetWriteRefusal(WriteRefusal refusal);

// Whether the refusal turns writes to path down.
bool WriteRefused(const QString& path);

}  // namespace qor
