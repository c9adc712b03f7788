/*
 * Decides from a program's text how it is to be run, and prepares the HTML page an applet needs.
 * CheckTypeOfFile classifies the text and derives the page's path and content from the source's
 * name; it looks at the disk but hands the page back, leaving the write to its caller. The
 * functions at the end read an existing page and compose the text to show for it.
 */
#include "program_kind.h"

#include "messages.h"
#include "text_files.h"

namespace tovin {

ProgramKind classifyProgram(std::string_view text, bool previousIsGUIApplic) {
    const auto contains = [text](std::string_view word) {
        return text.find(word) != std::string_view::npos;
    };
    // Two independent tests: the word "Applet" may stand anywhere, even in a comment.
    if (contains("extends") && contains("Applet"))
        return {true, previousIsGUIApplic};
    // Here the previous flag is dropped and the text alone decides, so the flag outlasts a check
    // only while the program is an applet.
    return {false, contains("java.awt.")};
}

std::string javaClassName(std::string_view javaFileName, PathFlavour flavour) {
    return ReplaceIn(".java", "", fileNamePart(javaFileName, flavour));
}

std::string appletPagePath(std::string_view javaFileName) {
    return ReplaceIn(".java", ".html", javaFileName);
}

std::string appletPageAddress(std::string_view pagePath, PathFlavour flavour) {
    std::string address = flavour == PathFlavour::Windows ? "FILE:/" : "file://";
    if (flavour == PathFlavour::Windows)
        address += ReplaceIn("\\", "/", pagePath);
    else
        address += pagePath;
    return address;
}

// className comes without an extension, since ".class" is added here: "T" gives code ="T.class".
std::string appletPageText(std::string_view className) {
    std::string page = "<title>web page with applet</title>\r\n";
    page += "<applet code =\"";
    page += className;
    page += ".class\"\r\n";
    page += "width = 300 height = 400> </applet>\r\n";
    return page;
}

TypeCheck CheckTypeOfFile(std::string_view text, std::string_view javaFileName,
                          bool previousIsGUIApplic, PathFlavour flavour) {
    TypeCheck check{classifyProgram(text, previousIsGUIApplic), std::nullopt};
    if (!check.kind.isApplet)
        return check;
    std::string pagePath = appletPagePath(javaFileName);
    // A source name without a lower-case ".java" gives its own name as the page: never
    // overwrite the program with a page.
    if (pagePath == javaFileName || fileExists(pagePath))
        return check;
    check.pageToWrite =
        AppletPage{std::move(pagePath), appletPageText(javaClassName(javaFileName, flavour))};
    return check;
}

std::string showHtmlText(std::string_view pagePath, std::string_view pageBytes) {
    std::string text(msg::kHtmlFileHead);
    text += pagePath;
    text += msg::kHtmlFileMiddle;
    text += joinLinesCrLf(splitLinesReadByLine(pageBytes));
    return text;
}

std::optional<std::string> showHtmlMessage(bool isApplet, std::string_view javaFileName) {
    // Tested before any path is built, so an empty file name never reaches the disk check.
    if (!isApplet || javaFileName.empty())
        return std::string(msg::kNotAnApplet);
    const std::string pagePath = appletPagePath(javaFileName);
    // Nothing, rather than a message, lets the caller tell a missing page from a program that is
    // no applet.
    if (!fileExists(pagePath))
        return std::nullopt;
    return showHtmlText(pagePath, readFileBytes(pagePath));
}

}  // namespace tovin
