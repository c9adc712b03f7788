#pragma once
// The main window's size, place and maximised state, kept in the user's preferences from one
// run to the next. Without a kept place the window starts as specified: 916 by 638, centred.

class QWidget;

namespace tovin {

/// Notes window's size, place and maximised state, for the next start.
void keepWindowPlace(const QWidget& window);

/// Gives window the size, place and maximised state it had when Tovin last closed; false, with
/// the window left as it is, when none was kept or the kept one cannot be used.
bool restoreWindowPlace(QWidget& window);

}  // namespace tovin
