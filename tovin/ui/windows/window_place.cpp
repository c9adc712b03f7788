#include "window_place.h"

#include <QByteArray>
#include <QWidget>

#include "user_preferences.h"

namespace tovin {

namespace {

/// The window's geometry as Qt saves it (screen, place, size, maximised), in base 64.
const QString kWindowPlaceKey = QStringLiteral("window/geometry");

}  // namespace

void keepWindowPlace(const QWidget& window) {
    writePreferenceText(kWindowPlaceKey, QString::fromLatin1(window.saveGeometry().toBase64()));
}

bool restoreWindowPlace(QWidget& window) {
    const QByteArray kept = QByteArray::fromBase64(readPreferenceText(kWindowPlaceKey).toLatin1());
    // Qt fits a place kept on a screen that is gone onto one that is there.
    return !kept.isEmpty() && window.restoreGeometry(kept);
}

}  // namespace tovin
