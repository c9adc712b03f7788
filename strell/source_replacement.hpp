// The final step of a run: the new text in "KD.$$$" goes under the source's name and the old
// text into the backup. A plain file is renamed; a linked one is written in place.
#pragma once

#include <string>

#include "command_line.hpp"
#include "io.hpp"
#include "run_hooks.hpp"
#include "source_file.hpp"
#include "temp_file.hpp"

namespace strell {

/// Puts the text of temp (written and closed) in place of source (open and locked) and keeps
/// the old text under backup_name(source). A source with a single name is renamed to the
/// backup and temp renamed to it. A symbolic link, or a file with other hard links, keeps its
/// file: the old text is copied to the backup beside the name given, then the new text is
/// written into the file, so every name sees it. An older backup is replaced only when this
/// succeeds. A source that another program changed since it was locked is left as that
/// program left it: io_failed, with temp removed. Anything else but done is rename_failed,
/// with a message on console saying where the old text is.
Outcome replace_source(const SourceFile& source, TempFile& temp, ByteSink& console,
                       const RunHooks& hooks);

}  // namespace strell
