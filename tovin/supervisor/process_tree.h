#pragma once
// The processes a supervisor answers for: every descendant of it, found through the parent
// links in /proc, however they were started. A setsid or double-forked process is reparented
// to the supervisor (it is their subreaper), so it stays in the tree.

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tovin::supervisor {

/// A process and its parent, as /proc showed them.
struct ProcessEntry {
    pid_t pid = 0;
    pid_t parent = 0;
};

/// The parent id in the text of /proc/<pid>/stat; nothing when the text has no such field.
/// The command name in parentheses may itself hold blanks and parentheses.
std::optional<pid_t> parentInStat(std::string_view stat);

/// Every descendant of root among processes, each after its parent.
std::vector<ProcessEntry> descendantsOf(pid_t root, const std::vector<ProcessEntry>& processes);

/// The processes of the system with their parents, read from /proc now.
std::vector<ProcessEntry> listProcesses();

/// Sends signal to every descendant of this process, parents first, so that a process killed
/// can no longer reap (and free the id of) a child still to be signalled. A process whose
/// parent is neither the one listed nor this process is not ours any more and is left alone.
/// Returns how many processes were signalled.
std::size_t signalDescendants(int signal);

}  // namespace tovin::supervisor
