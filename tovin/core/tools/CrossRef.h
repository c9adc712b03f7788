#pragma once
// The cross-reference listing: every word of a program with the numbers of the lines it
// occurs on, in dictionary order, followed by the numbered program.

#include <string>
#include <string_view>
#include <vector>

#include "work_progress.h"

namespace tovin {

/// True for the bytes words are made of: ASCII letters, digits and '_'; every other byte,
/// including all bytes above 127, separates words.
bool isCrossRefWordChar(char c);

/// The sort key of a word: '_' before digits before letters, letters without case, a word
/// before its extensions. Two words share an entry exactly when their keys are equal.
std::string crossRefCollationKey(std::string_view word);

/// The cross-reference block of text: per distinct word (case ignored) one line "word", four
/// spaces, its line numbers joined by ", ", a space after the first, then CR LF; spelled as
/// first met, lines counted from 1 by CR. Empty when text holds no word.
std::string CrossRef(std::string_view text);

/// The whole listing: heading naming fileName, the block of the lines, the banner, and every
/// line numbered from 1; CR LF throughout.
std::string crossReferenceListing(std::string_view fileName, const std::vector<std::string>& lines);

/// The lines the listing is made of: the file loaded whole (CR LF, CR or LF end a line, a zero
/// byte ends the text) and shown as the editor shows it. Throws FileError when unreadable.
std::vector<std::string> readCrossRefLines(const std::string& fileName);

/// The listing of the file at fileName, as the window shows it. Throws FileError when unreadable.
std::string crossReferenceListingOfFile(const std::string& fileName);

/// The same, telling progress how far it is; throws WorkCancelled when progress is stopped.
std::string crossReferenceListingOfFile(const std::string& fileName, WorkProgress& progress);

}  // namespace tovin
