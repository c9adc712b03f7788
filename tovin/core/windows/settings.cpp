/*
 * Turns the settings file into a Settings value and back. Reading takes the raw bytes, cuts them
 * at byte 26, splits them into lines and picks the first three by position; writing builds the
 * same three lines and hands them to writeFileBytes. A value is known only by its line number, so
 * one holding a line break is refused before the file is touched.
 */
#include "settings.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "messages.h"
#include "text_files.h"

namespace tovin {

namespace {

bool isBlankOrControl(char c) {
    // Without the cast, bytes of 128 and more would be negative where char is signed, and accented
    // UTF-8 letters would be trimmed as blanks.
    return static_cast<unsigned char>(c) <= 32;
}

/// The lines of a settings file; hand-made files may end lines with LF alone.
std::vector<std::string> settingsLines(std::string_view bytes) {
    const auto endOfFile = bytes.find('\x1a');
    if (endOfFile != std::string_view::npos)
        bytes = bytes.substr(0, endOfFile);
    return splitLinesLoaded(bytes);
}

bool holdsLineBreak(std::string_view value) {
    return value.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

std::string trimControlsAndBlanks(std::string_view text) {
    std::size_t first = 0;
    std::size_t end = text.size();
    // On text that is all blanks this loop reaches end, the next one does nothing, and the result
    // is empty.
    while (first < end && isBlankOrControl(text[first]))
        ++first;
    while (end > first && isBlankOrControl(text[end - 1]))
        --end;
    return std::string(text.substr(first, end - first));
}

Settings parseSettings(std::string_view bytes) {
    const std::vector<std::string> lines = settingsLines(bytes);
    const auto trimmedLine = [&lines](std::size_t index) {
        // Files with fewer than three lines are accepted, so the index must be checked before the
        // vector is read.
        return index < lines.size() ? trimControlsAndBlanks(lines[index]) : std::string();
    };
    Settings settings;
    settings.javaSystemDir = trimmedLine(0);
    settings.networked = trimmedLine(1) == kNetworkedWord;
    settings.userDir = trimmedLine(2);
    return settings;
}

std::string settingsFileBytes(const Settings& settings) {
    if (holdsLineBreak(settings.javaSystemDir) || holdsLineBreak(settings.userDir))
        throw FileError("Cannot write a folder name that holds a line break into " +
                        std::string(msg::kSettingsFileName));
    return joinLinesCrLf({settings.javaSystemDir,
                          std::string(settings.networked ? kNetworkedWord : kStandaloneWord),
                          settings.userDir});
}

std::string settingsFilePath(std::string_view startDir, PathFlavour flavour) {
    std::string path(startDir);
    if (!path.empty() && !isFolderSeparator(path.back(), flavour))
        path += folderSeparator(flavour);
    path += msg::kSettingsFileName;
    return path;
}

Settings readSettingsFile(std::string_view startDir, PathFlavour flavour) {
    const std::string path = settingsFilePath(startDir, flavour);
    // Anything of that name counts as present, so that an unreadable one is reported, not
    // silently taken for an unconfigured IDE.
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return Settings{};
    return parseSettings(readFileBytes(path));
}

void writeSettingsFile(std::string_view startDir, const Settings& settings, PathFlavour flavour) {
    writeFileBytes(settingsFilePath(startDir, flavour), settingsFileBytes(settings));
}

}  // namespace tovin
