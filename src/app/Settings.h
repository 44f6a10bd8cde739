#pragma once
// The editor's few persistent settings: one INI section in "QorStyleEditor.ini" beside the
// program. Keys are compared without regard to case and may be folder paths.

#include <QString>
#include <optional>

#include "app/AppState.h"

namespace qor {

inline const QString kSettingsSection = QStringLiteral("QOR Style Editor");
inline const QString kSettingsFileName = QStringLiteral("QorStyleEditor.ini");

// The colour transparent pixels are shown in, as a decimal packed colour.
inline const QString kDisplayTransparentKey = QStringLiteral("DisplayTransparent");
// "True" or "False" (empty counts as "True"): Tile Selection after a Buttons texture is
// loaded, and the transparent colour dialog after a picture that may have one.
inline const QString kAutoTileKey = QStringLiteral("AutoTile");
inline const QString kAutoSetTransparentKey = QStringLiteral("AutoSetTransparent");
// "True" or "False", off unless "True": the blend that lets libimagequant choose the free
// palette entries, and dithering the changed pictures onto its result.
inline const QString kBestQualityBlendKey = QStringLiteral("BestQualityBlend");
inline const QString kDitherBlendKey = QStringLiteral("DitherBlend");

// A value is read back with at most this many characters.
constexpr int kSettingLengthLimit = 254;

// Where the settings file lives: in the program's folder when that folder is writable,
// otherwise in the user's configuration folder (an installed program's folder is not).
QString SettingsFileFor(const QString& programFolder, bool programFolderWritable);

// The settings file in use: app.SettingsFile when set, else the choice above, which takes an
// installed program's folder as unwritable. Empty while the program's folder is unknown;
// reads then give the empty text and writes are dropped.
QString SettingsFilePath(const AppState& app);

// The value stored under key, or the empty text when the key, section or file is missing.
QString ReadSetting(const AppState& app, const QString& key);

// Stores value under key; with no value the key is removed. A file that cannot be written
// keeps its old content; the first such failure of a run is told. Returns whether the
// setting is stored.
bool WriteSetting(AppState& app, const QString& key, const std::optional<QString>& value);

// A "True"/"False" follow-up setting: on when "True" or empty, off for anything else.
bool FollowUpSetting(const AppState& app, const QString& key);

// A "True"/"False" setting that is off unless it is "True".
bool OptInSetting(const AppState& app, const QString& key);

// The decimal number a setting's text starts with, blanks before it skipped; 0 when the text
// does not start with a number.
double LeadingNumber(const QString& text);

}  // namespace qor
