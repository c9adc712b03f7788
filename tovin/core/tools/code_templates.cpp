/*
 * Serves the snippet lines, as a list or as one text, and joins a start folder with fixed file
 * names for the help and about paths.
 */
#include "code_templates.h"

#include "messages.h"

namespace tovin {

namespace {

std::string fileInFolder(std::string_view folder, std::string_view name, PathFlavour flavour) {
    std::string path(folder);
    path += folderSeparator(flavour);
    path += name;
    return path;
}

}  // namespace

std::vector<std::string> codeTemplateLines() {
    return {std::begin(msg::kCodeTemplateLines), std::end(msg::kCodeTemplateLines)};
}

std::string codeTemplateText() {
    std::string text;
    bool first = true;
    for (std::string_view line : msg::kCodeTemplateLines) {
        // A flag decides, not whether text is still empty: an empty first line would otherwise
        // lose the break after it.
        if (!first)
            text += '\n';
        text += line;
        first = false;
    }
    return text;
}

std::string helpFilePath(std::string_view startDir, PathFlavour flavour) {
    return fileInFolder(startDir, msg::kHelpFileName, flavour);
}

std::string aboutFilePath(std::string_view startDir, PathFlavour flavour) {
    return fileInFolder(startDir, msg::kAboutFileName, flavour);
}

}  // namespace tovin
