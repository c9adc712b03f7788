#include "java_discovery.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

#include "java_config.h"
#include "messages.h"

namespace tovin {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kJvmFolder = "/usr/lib/jvm";
constexpr std::string_view kDefaultJavaName = "default-java";

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// A regular file (after links) that someone may execute; any failure reads as "no".
bool isExecutableFile(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (error || !fs::is_regular_file(status))
        return false;
    constexpr fs::perms anyExec =
        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return (status.permissions() & anyExec) != fs::perms::none;
}

std::string withFinalSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// The JDK a javac belongs to, through every link: ".../bin/javac" of a JDK folder, or empty.
std::string jdkOfJavac(const fs::path& javac) {
    std::error_code error;
    const fs::path real = fs::canonical(javac, error);
    if (error || real.parent_path().filename() != "bin")
        return {};
    const fs::path jdk = real.parent_path().parent_path();
    return isJdkFolder(jdk.string()) ? withFinalSlash(jdk.string()) : std::string();
}

// The JDK of the javac the shell would run: the first one on the PATH. Empty and relative
// entries name the current folder, which a start-up search must never trust.
std::string jdkOnPath(std::string_view pathVariable) {
    std::size_t from = 0;
    while (from <= pathVariable.size()) {
        std::size_t end = pathVariable.find(':', from);
        if (end == std::string_view::npos)
            end = pathVariable.size();
        const std::string_view entry = pathVariable.substr(from, end - from);
        from = end + 1;
        if (entry.empty() || entry.front() != '/')
            continue;
        const fs::path javac = fs::path(std::string(entry)) / "javac";
        if (isExecutableFile(javac))
            return jdkOfJavac(javac);
    }
    return {};
}

// Versions compared as numbers, a missing part counting as 0, so that "17" and "1.17.0"
// (the same JDK under Debian's two names) are equal.
int compareVersions(const std::vector<int>& a, const std::vector<int>& b) {
    const std::size_t parts = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < parts; ++i) {
        const int x = i < a.size() ? a[i] : 0;
        const int y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

struct JdkCandidate {
    std::string name;
    std::vector<int> version;
    bool isLink = false;
};

// Newest first; of equal versions the real folder before a link to it, then by name, so the
// choice never depends on the order the folder is listed in.
bool betterCandidate(const JdkCandidate& a, const JdkCandidate& b) {
    if (const int order = compareVersions(a.version, b.version); order != 0)
        return order > 0;
    if (a.isLink != b.isLink)
        return !a.isLink;
    return a.name < b.name;
}

std::string newestJdkIn(const fs::path& jvm) {
    std::error_code error;
    fs::directory_iterator entries(jvm, error);
    if (error)
        return {};
    std::optional<JdkCandidate> best;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (name.empty() || name.front() == '.' || name == kDefaultJavaName ||
            !isJdkFolder(entries->path().string()))
            continue;
        JdkCandidate candidate{name, jdkVersionFromFolderName(name), entries->is_symlink(error)};
        if (!best || betterCandidate(candidate, *best))
            best = std::move(candidate);
    }
    if (!best)
        return {};
    return withFinalSlash((jvm / best->name).string());
}

}  // namespace

std::vector<int> jdkVersionFromFolderName(std::string_view name) {
    std::vector<int> version;
    std::size_t at = 0;
    while (at < name.size() && !isDigit(name[at]))
        ++at;
    while (at < name.size() && isDigit(name[at])) {
        int part = 0;
        for (; at < name.size() && isDigit(name[at]); ++at)
            part = std::min(part * 10 + (name[at] - '0'), 1'000'000);
        version.push_back(part);
        const bool joined =
            at + 1 < name.size() && (name[at] == '.' || name[at] == '_') && isDigit(name[at + 1]);
        if (!joined)
            break;
        ++at;
    }
    // Before Java 9 a JDK called itself "1.8"; its version is 8.
    if (version.size() > 1 && version.front() == 1)
        version.erase(version.begin());
    return version;
}

bool isJdkFolder(const std::string& folder) {
    const fs::path bin = fs::path(folder) / "bin";
    return isExecutableFile(bin / "javac") && isExecutableFile(bin / "java");
}

std::string findInstalledJdk(const JdkSearchPlaces& places) {
    if (std::string jdk = jdkOnPath(places.pathVariable); !jdk.empty())
        return jdk;
    const fs::path jvm = places.root + std::string(kJvmFolder);
    const fs::path defaultJava = jvm / std::string(kDefaultJavaName);
    // default-java is kept by its own name: it follows the system's choice of default JDK.
    if (isJdkFolder(defaultJava.string()))
        return withFinalSlash(defaultJava.string());
    return newestJdkIn(jvm);
}

JavaSystemAtStart javaSystemAtStart(std::string_view configuredDir, const JdkSearchPlaces& places) {
    if (!configuredDir.empty())
        return {std::string(configuredDir), false};
    std::string found = findInstalledJdk(places);
    const bool wasFound = !found.empty();
    return {std::move(found), wasFound};
}

std::string currentJavaSystemText(const JavaSystemAtStart& javaSystem) {
    std::string text = currentJavaSystemText(javaSystem.dir);
    if (javaSystem.found)
        text += msg::kFoundJavaSystemNote;
    return text;
}

}  // namespace tovin
