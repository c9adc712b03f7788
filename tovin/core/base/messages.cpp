/*
 * Fills a "%s" slot in a message and picks the Windows wording of a text for the Windows flavour,
 * the POSIX wording for any other.
 */
#include "messages.h"

namespace tovin {

std::string fillPercentS(std::string_view format, std::string_view value) {
    const auto at = format.find("%s");
    // Without a slot the value is dropped.
    if (at == std::string_view::npos)
        return std::string(format);
    std::string text(format.substr(0, at));
    text += value;
    // Only one slot is filled per call, so "line %s of %s" takes two: the number first, then the
    // name.
    text += format.substr(at + 2);
    return text;
}

namespace msg {

std::string_view configureJavaQuestion(PathFlavour flavour) {
    return flavour == PathFlavour::Windows ? kConfigureJavaQuestion : kConfigureJavaQuestionPosix;
}

std::string_view javaLauncherDialogTitle(PathFlavour flavour) {
    return flavour == PathFlavour::Windows ? kJavaExeDialogTitle : kJavaLauncherDialogTitlePosix;
}

std::string javaLauncherFilter(PathFlavour flavour) {
    // The launcher's name extends the pattern list after the bar, "*.exe;" and then the name; the
    // text is joined here, so a string is returned, not a view.
    if (flavour == PathFlavour::Windows)
        return std::string(kJavaExeFilter) + ";" + toolFileName("java", flavour);
    return std::string(kJavaLauncherFilterPosix);
}

std::string_view notJavaLauncher(PathFlavour flavour) {
    return flavour == PathFlavour::Windows ? kNotJavaExe : kNotJavaLauncherPosix;
}

std::string_view javaConfiguredTail(PathFlavour flavour) {
    return flavour == PathFlavour::Windows ? kJavaConfiguredTail : kJavaConfiguredTailPosix;
}

std::string_view batchIntroQuestion(PathFlavour flavour) {
    return flavour == PathFlavour::Windows ? kBatchIntroQuestion : kBatchIntroQuestionPosix;
}

}  // namespace msg
}  // namespace tovin
