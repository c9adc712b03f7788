#pragma once
// The user's own preferences of features beyond the settings file: one file in the user's
// configuration folder, $XDG_CONFIG_HOME/tovin (default ~/.config/tovin), never "tovin.ini".

#include <QString>

namespace tovin {

/// The preferences file: "preferences.ini" in the user's tovin configuration folder.
QString userPreferencesPath();

/// The stored switch key, or fallback when it was never stored or the file cannot be read.
bool readPreference(const QString& key, bool fallback);

/// Stores the switch key; false when the file could not be written.
bool writePreference(const QString& key, bool value);

/// The stored text of key, or fallback.
QString readPreferenceText(const QString& key, const QString& fallback = {});

/// Stores the text of key; false when the file could not be written.
bool writePreferenceText(const QString& key, const QString& value);

}  // namespace tovin
