/*
 * Keeps switches and texts in one INI file, which each call opens anew through its own QSettings.
 */
#include "user_preferences.h"

#include <QSettings>
#include <QStandardPaths>

namespace tovin {

QString userPreferencesPath() {
    // The generic location has no application name in it, so the path stays the same whatever the
    // program calls itself.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/tovin/preferences.ini";
}

bool readPreference(const QString& key, bool fallback) {
    const QSettings settings(userPreferencesPath(), QSettings::IniFormat);
    // INI values come back as text: "false", "0" and empty text give false, other text true.
    return settings.value(key, fallback).toBool();
}

bool writePreference(const QString& key, bool value) {
    QSettings settings(userPreferencesPath(), QSettings::IniFormat);
    settings.setValue(key, value);
    // Forces the write now; left to the destructor, a failure would come after status() was read.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString readPreferenceText(const QString& key, const QString& fallback) {
    const QSettings settings(userPreferencesPath(), QSettings::IniFormat);
    return settings.value(key, fallback).toString();
}

bool writePreferenceText(const QString& key, const QString& value) {
    QSettings settings(userPreferencesPath(), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace tovin
