#pragma once
// The editor's few persistent settings: one INI section in "QorStyleEditor.ini" beside the
// program. Keys are compared without regard to case and may be folder paths.

#include <QString>
#include <optional>

#include "app/AppState.h"

namespace qor {

// The value stored under key, or the empty text when the key, section or file is missing.
QString ReadSetting(const AppState& app, const QString& key);

// Stores value under key; with no value the key is removed.
void WriteSetting(const AppState& app, const QString& key, const std::optional<QString>& value);

}  // namespace qor
