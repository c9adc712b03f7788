#pragma once
// How a program is run follows from its text: applet, windowed application or console
// application. An applet runs from a small HTML page beside its source.

#include <optional>
#include <string>
#include <string_view>

#include "paths.h"

namespace tovin {

/// The two flags of the main window that say how Run starts the program.
struct ProgramKind {
    bool isApplet = false;
    bool isGUIApplic = false;
};

/// The kind of a source text: "extends" and "Applet" anywhere make an applet, which keeps
/// the previous isGUIApplic; otherwise "java.awt." makes a windowed application. Case matters,
/// comments and strings count.
ProgramKind classifyProgram(std::string_view text, bool previousIsGUIApplic);

/// The class name: the file-name part of javaFileName with every ".java" removed.
std::string javaClassName(std::string_view javaFileName, PathFlavour flavour);

/// The applet page: javaFileName with every ".java" replaced by ".html".
std::string appletPagePath(std::string_view javaFileName);

/// The page's address for the applet viewer: "FILE:/" + page path with "/" for "\" on
/// Windows, "file://" + the (absolute) page path on POSIX.
std::string appletPageAddress(std::string_view pagePath, PathFlavour flavour);

/// The applet page's three lines, each ended by CR LF.
std::string appletPageText(std::string_view className);

/// A page the type check must write: where, and its bytes.
struct AppletPage {
    std::string path;
    std::string bytes;
};

/// The result of classifying the current file.
struct TypeCheck {
    ProgramKind kind;
    /// Set for an applet without a page: show the "will be created" message, then write it.
    std::optional<AppletPage> pageToWrite;
};

/// CheckTypeOfFile as a decision: the kind of text and, for an applet whose page does not
/// exist yet, the page to write. A page path equal to the source is never written.
TypeCheck CheckTypeOfFile(std::string_view text, std::string_view javaFileName,
                          bool previousIsGUIApplic, PathFlavour flavour);

/// What "Show Html for Applet" shows given the page's bytes: a head naming the page path,
/// then each line read from the page followed by CR LF.
std::string showHtmlText(std::string_view pagePath, std::string_view pageBytes);

/// The message "Show Html for Applet" shows, or nothing when an applet's page is missing.
/// Not an applet, or no file open, gives the "not an applet" message. Reads the page.
std::optional<std::string> showHtmlMessage(bool isApplet, std::string_view javaFileName);

}  // namespace tovin
