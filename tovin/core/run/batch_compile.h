#pragma once
// Compiling the files of a list one after another, with a question before each.

#include <string>
#include <string_view>
#include <vector>

#include "paths.h"

namespace tovin {

/// The paths of a batch list, exactly as written: lines as read (CR or CR LF end a line, a
/// lone LF stays inside), empty lines skipped, nothing trimmed.
std::vector<std::string> batchListEntries(std::string_view listBytes);

/// batchListEntries for a list made on the given system: on POSIX a lone LF ends a line too,
/// so that a list written by ls or find gives one entry per file.
std::vector<std::string> batchListEntries(std::string_view listBytes, PathFlavour flavour);

/// The question asked before compiling one listed path.
std::string batchQuestionText(std::string_view path);

/// The information shown for a list file that does not exist; names its file-name part.
std::string batchListMissingText(std::string_view listPath, PathFlavour flavour);

}  // namespace tovin
