#pragma once
// Forward search and replacement over the editor's text and selection.
//
// The model is the editor's plain text as UTF-16 (QString::toStdU16String() of the document's
// plain text), with "\n" between lines, and positions and lengths counted in its UTF-16 units,
// exactly as the editor's cursor counts them. So a position found here selects the match in
// the editor unchanged. Every search runs forward from the end of the selection, or from the
// start of the text when nothing is selected, to the end of the text; there is no wrap-around.

#include <functional>
#include <string>
#include <string_view>

namespace tovin {

/// The two check boxes of the find and replace dialogs.
struct SearchOptions {
    /// Letters compare exactly; otherwise letter case is ignored.
    bool matchCase = false;
    /// A match must not have a word character (letter, digit, underscore) next to either end.
    bool wholeWord = false;
};

/// The editor's text and selection; selectionStart is the left end, in UTF-16 units.
struct EditorBuffer {
    std::u16string text;
    int selectionStart = 0;
    int selectionLength = 0;
};

/// First match of findText lying wholly inside [start, start + count) of text, or -1.
/// An empty findText never matches, so that no loop over matches can run forever.
int searchText(std::u16string_view text, std::u16string_view findText, int start, int count,
               SearchOptions options);

/// Position of the next match after the selection (from 0 when nothing is selected), or -1.
int findNext(std::u16string_view text, int selectionStart, int selectionLength,
             std::u16string_view findText, SearchOptions options);

/// Find Next: selects the next match and answers true; false ("No match found") leaves
/// the buffer unchanged.
bool findAndSelect(EditorBuffer& buffer, std::u16string_view findText, SearchOptions options);

/// Called before each replacement with the match's position and length in the text as it
/// stands at that moment, so that a window can mirror the edit on its own document.
using ReplacementObserver = std::function<void(int position, int length)>;

/// Replace: replaces the next match after the selection and selects the inserted text;
/// false when there is no match, with the buffer unchanged. A match already selected is
/// left alone: the search starts after it.
bool replaceNext(EditorBuffer& buffer, std::u16string_view findText,
                 std::u16string_view replaceText, SearchOptions options,
                 const ReplacementObserver& observer = {});

/// Replace All: replaceNext until it finds nothing; the number of replacements. Inserted text
/// is never searched again, but an empty replaceText leaves an empty selection, so the next
/// search starts again at the beginning of the text.
int replaceAll(EditorBuffer& buffer, std::u16string_view findText, std::u16string_view replaceText,
               SearchOptions options, const ReplacementObserver& observer = {});

/// The message after Replace All: the count in decimal followed by " replacements made.".
std::string replaceAllMessage(int count);

}  // namespace tovin
