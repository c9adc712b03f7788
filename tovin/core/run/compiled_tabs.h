#pragma once
// Which open files of a program a compile counts for besides the file it was started from:
// javac also compiles the program's other classes it needs when their sources are newer than
// their class files, and what it compiled there may be run as the compiled file may.

#include <string>
#include <vector>

#include "disk_copy.h"

namespace tovin {

/// An open file of the compiled program's folder, as the compile found and left it.
struct CompiledTabFacts {
    std::string source;     ///< the tab's file
    DiskStamp classBefore;  ///< its class file just before the compile
    DiskStamp classAfter;   ///< and right after it
    bool textAsCompiled =
        false;  ///< the tab held just its file's text from before the compile to after
};

/// The sources among tabs the compile counts for: the class file of each is there after the
/// compile and was written by it (missing before, or changed), and the tab's text is the one
/// javac read. A source whose name does not end in ".java" has no class file of its own and
/// never counts.
std::vector<std::string> sourcesCompiledAlso(const std::vector<CompiledTabFacts>& tabs);

}  // namespace tovin
