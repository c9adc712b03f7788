#include "java_config.h"

#include "messages.h"
#include "toolchain.h"

namespace tovin {

namespace {

std::string lowerAsciiLetters(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Every separator + "bin" removed where "bin" is a whole folder name. A plain text
// replacement would also cut "\bin" out of "\binaries" and point at a folder that never existed.
std::string withoutBinFolders(std::string_view folder, PathFlavour flavour) {
    const char sep = folderSeparator(flavour);
    const std::string bin = std::string(1, sep) + "bin";
    std::string result;
    std::size_t from = 0;
    for (auto at = folder.find(bin); at != std::string_view::npos; at = folder.find(bin, from)) {
        const std::size_t after = at + bin.size();
        const bool wholeName = after == folder.size() || isFolderSeparator(folder[after], flavour);
        result.append(folder.substr(from, at - from));
        if (!wholeName)
            result.append(bin);
        from = after;
    }
    result.append(folder.substr(from));
    return result;
}

}  // namespace

bool isJavaLauncherName(std::string_view fileName, PathFlavour flavour) {
    if (flavour == PathFlavour::Windows)
        return lowerAsciiLetters(fileName) == "java.exe";
    return fileName == "java" || fileName == "java.exe";
}

std::string javaSystemDirFromLauncher(std::string_view launcherPath, PathFlavour flavour) {
    std::string dir = withoutBinFolders(folderPart(launcherPath, flavour), flavour);
    dir += folderSeparator(flavour);
    return dir;
}

JavaConfiguration configureJavaFromLauncher(std::string_view launcherPath, PathFlavour flavour) {
    JavaConfiguration result;
    if (!isJavaLauncherName(fileNamePart(launcherPath, flavour), flavour)) {
        result.message = msg::notJavaLauncher(flavour);
        return result;
    }
    // A folder that no batch line or settings file can hold would be kept and then refused by
    // every compile; it is refused here, before anything counts as configured.
    if (!batchLineSafe(launcherPath)) {
        result.message = unsafeBatchPathMessage({launcherPath});
        return result;
    }
    result.accepted = true;
    result.javaSystemDir = javaSystemDirFromLauncher(launcherPath, flavour);
    // The report names the launcher's own folder, "bin" included.
    result.message = std::string(msg::kJavaConfiguredHead);
    result.message += folderPart(launcherPath, flavour);
    result.message += msg::javaConfiguredTail(flavour);
    return result;
}

std::string currentJavaSystemText(std::string_view javaSystemDir) {
    if (javaSystemDir.empty())
        return std::string(msg::kNoJavaSystem);
    return std::string(msg::kCurrentJavaSystem) + std::string(javaSystemDir);
}

}  // namespace tovin
