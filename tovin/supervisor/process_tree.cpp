#include "process_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <string>
#include <unordered_map>

namespace tovin::supervisor {
namespace {

std::optional<pid_t> pidFromText(std::string_view text) {
    pid_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0)
        return std::nullopt;
    return value;
}

// The stat text of process pid; empty when it is gone.
std::string readStat(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[1024];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

std::optional<pid_t> currentParent(pid_t pid) {
    return parentInStat(readStat(pid));
}

}  // namespace

std::optional<pid_t> parentInStat(std::string_view stat) {
    // "pid (name) state ppid ...": the name ends at the last ")".
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string_view::npos || nameEnd + 4 > stat.size() ||
        stat.substr(nameEnd + 1, 1) != " " || stat.substr(nameEnd + 3, 1) != " ")
        return std::nullopt;
    std::string_view rest = stat.substr(nameEnd + 4);
    rest = rest.substr(0, rest.find(' '));
    pid_t parent = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), parent);
    if (error != std::errc() || end != rest.data() + rest.size() || parent < 0)
        return std::nullopt;
    return parent;
}

std::vector<ProcessEntry> descendantsOf(pid_t root, const std::vector<ProcessEntry>& processes) {
    std::unordered_multimap<pid_t, pid_t> children;
    for (const ProcessEntry& entry : processes)
        children.emplace(entry.parent, entry.pid);
    std::vector<ProcessEntry> found;
    std::vector<pid_t> parents{root};
    // Breadth first: every process comes after its parent. A process is its own ancestor only
    // in a table read while ids were reused; the visited check keeps that from looping.
    std::unordered_map<pid_t, bool> visited{{root, true}};
    for (std::size_t next = 0; next < parents.size(); ++next) {
        const auto [first, last] = children.equal_range(parents[next]);
        for (auto it = first; it != last; ++it) {
            if (visited[it->second])
                continue;
            visited[it->second] = true;
            found.push_back({it->second, parents[next]});
            parents.push_back(it->second);
        }
    }
    return found;
}

std::vector<ProcessEntry> listProcesses() {
    std::vector<ProcessEntry> processes;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr)
        return processes;
    while (const dirent* entry = ::readdir(proc)) {
        const std::optional<pid_t> pid = pidFromText(entry->d_name);
        if (!pid)
            continue;
        if (const std::optional<pid_t> parent = currentParent(*pid))
            processes.push_back({*pid, *parent});
    }
    ::closedir(proc);
    return processes;
}

std::size_t signalDescendants(int signal) {
    const pid_t self = ::getpid();
    std::size_t signalled = 0;
    for (const ProcessEntry& entry : descendantsOf(self, listProcesses())) {
        // Checked again right before the signal: the id must still name the same child.
        const std::optional<pid_t> parent = currentParent(entry.pid);
        if (!parent || (*parent != entry.parent && *parent != self))
            continue;
        if (::kill(entry.pid, signal) == 0)
            ++signalled;
    }
    return signalled;
}

}  // namespace tovin::supervisor
