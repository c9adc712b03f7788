#pragma once
// The Lines Containing listing: the lines of the program file that hold, or do not hold,
// a piece of text, each followed by CR LF, with nothing added.

#include <string>
#include <string_view>
#include <vector>

#include "work_progress.h"

namespace tovin {

/// True when searchText occurs in line byte for byte, case kept; an empty searchText or an
/// empty line never matches.
bool lineContains(std::string_view line, std::string_view searchText);

/// The chosen lines in order, each followed by CR LF: those that contain searchText when
/// containing is true, the others when false. Not Containing with an empty text lists every line.
std::string linesContaining(const std::vector<std::string>& lines, std::string_view searchText,
                            bool containing);

/// The listing for the file at fileName, read line by line (CR or CR LF ends a line, byte 26
/// ends the file) and shown as the editor shows it (UTF-8, Latin-1 files converted).
/// Throws FileError "File not found" for a missing file, "Cannot open file %s" when unreadable.
std::string linesContainingInFile(const std::string& fileName, std::string_view searchText,
                                  bool containing);

/// The same, telling progress how far it is; throws WorkCancelled when progress is stopped.
std::string linesContainingInFile(const std::string& fileName, std::string_view searchText,
                                  bool containing, WorkProgress& progress);

}  // namespace tovin
