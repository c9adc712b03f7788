#pragma once
// Which lines of the editor a change of its text touched, so that only those are laid out and
// painted again. Positions count characters of the text after the change; a line's length
// counts its line break.

namespace tovin {

/// One change as the text reports it: where it starts, the characters it took away and the
/// characters it put in.
struct TextChange {
    int position = 0;
    int removed = 0;
    int added = 0;
};

/// A line of the text after the change: where it starts and its length, its line break counted.
struct LineExtent {
    int start = 0;
    int length = 0;
};

/// Whether an edit changed only the text of line, the line its position is in: the text kept
/// its number of lines and what the edit put in lies before the line's break. An edit that took
/// a line break away and put another in (a selection over two lines replaced) is not one.
bool editStaysInLine(const TextChange& edit, LineExtent line, bool lineCountKept);

/// Whether a change reported to the layout reaches no further than line. The text reports new
/// colours of a line as the whole line taken away and put back, merged with the edit they came
/// with, and its counts then overlap: the end it implies lies past the line, where the layout
/// would lay out every line below again.
bool reportStaysInLine(const TextChange& reported, LineExtent line);

/// The width the view can scroll over, for text whose longest line is longestLine wide in a
/// view viewWidth wide (both in pixels): the longest line itself while it fits, else room past
/// its end, at least half a view, in steps of a quarter view. So typing on at the end of the
/// longest line moves the view half a view at a time, as on any other line, rather than a
/// character at every key, and the scroll bar changes once a quarter view.
double scrollableWidth(double longestLine, double viewWidth);

}  // namespace tovin
