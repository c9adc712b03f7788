#pragma once
// The editor lines that the compiler's messages name, for marks in the editor.

#include <string>
#include <string_view>
#include <vector>

#include "paths.h"

namespace tovin {

struct ErrorMark {
    /// The line the messages name, from 1.
    int line = 0;
    /// Only warnings name the line; an error among them makes the mark an error.
    bool warning = false;
    /// The messages naming the line, in list order, one a line.
    std::string message;
};

/// One mark per line named by a navigable item of the message list (the list click's rule),
/// in order of lines. An item holding ": warning:" is a warning.
std::vector<ErrorMark> errorMarksFrom(const std::vector<std::string>& items,
                                      std::string_view javaFileName, PathFlavour flavour);

}  // namespace tovin
