/*
 * Takes a new Java program from a menu command to a named, filled and perhaps saved source. Both
 * wizards confirm, loop until a class name passes or the user cancels, then share one step that
 * fills the template and offers Save As; the applet wizard feeds the saved path on to the page
 * writer. Nothing is kept here between calls: the state lives behind the window interface, so the
 * order of calls on it matters.
 */
#include "class_wizard.h"

#include "messages.h"
#include "program_kind.h"
#include "text_files.h"

namespace tovin {

namespace {

bool isAsciiCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

bool isClassNameChar(char c) {
    return isAsciiCapital(c) || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// The emptiness test must come first, since front() on an empty view is undefined. A single
// capital such as "A" passes, because the loop then has nothing to check; "2D", "demo" and any
// name with an accented letter are refused.
bool ValidClass(std::string_view name) {
    if (name.empty() || !isAsciiCapital(name.front()))
        return false;
    for (char c : name.substr(1)) {
        if (!isClassNameChar(c))
            return false;
    }
    return true;
}

std::string fillTemplate(std::string_view templateText, std::string_view className) {
    return ReplaceIn(msg::kTemplatePlaceholder, className, templateText);
}

// The separator is added unconditionally, so startDir should come without one at its end.
std::string templatePath(std::string_view startDir, std::string_view templateFileName,
                         PathFlavour flavour) {
    std::string path(startDir);
    path += folderSeparator(flavour);
    path += templateFileName;
    return path;
}

std::string proposedSourceName(std::string_view className) {
    return std::string(className) + ".java";
}

std::string classNameErrorText(std::string_view refusedName) {
    return fillPercentS(msg::kClassNameError, refusedName);
}

NewProgramCommand newProgramCommand(NewProgramKind kind) {
    switch (kind) {
        case NewProgramKind::SwingDraw:
            return {msg::kNewSwingDrawCaption, msg::kSwingDrawTemplate, false, true};
        case NewProgramKind::SwingText:
            return {msg::kNewSwingTextCaption, msg::kSwingTextTemplate, false, true};
        case NewProgramKind::AwtApplic:
            return {msg::kNewAwtApplicCaption, msg::kAwtApplicTemplate, false, true};
        case NewProgramKind::Console:
            return {msg::kNewConsoleCaption, msg::kConsoleTemplate, false, false};
        // Leaves the switch for the return below it, which also serves as the result for a value
        // outside the enumerators.
        case NewProgramKind::ClassOnly:
            break;
    }
    return {msg::kNewClassCaption, msg::kClassOnlyTemplate, false, false};
}

std::optional<std::string> askClassName(const ClassNameDialogs& dialogs) {
    std::optional<std::string> name = dialogs.askName(std::string(msg::kClassNameInitial));
    // Cancel (nullopt) ends the loop, while an empty answer is a refused name and is asked again.
    while (name && !ValidClass(*name)) {
        dialogs.refuse(*name);
        name = dialogs.askName(*name);
    }
    return name;
}

std::optional<std::string> newAppletPagePath(std::string_view savedSourcePath) {
    if (savedSourcePath.empty())
        return std::nullopt;
    std::string page = appletPagePath(savedSourcePath);
    // Without a ".java" the page name would be the new source itself.
    if (page == savedSourcePath)
        return std::nullopt;
    return page;
}

bool writeNewAppletPage(std::string_view savedSourcePath, std::string_view className) {
    const auto page = newAppletPagePath(savedSourcePath);
    if (!page)
        return false;
    writeFileBytes(*page, appletPageText(className));
    return true;
}

namespace {

// The lambdas hold window by reference, which is fine because askClassName uses them only during
// this call.
std::optional<std::string> askClassNameIn(NewProgramWindow& window) {
    return askClassName(
        {[&window](const std::string& initial) { return window.inputClassName(initial); },
         [&window](const std::string& refused) {
             window.beep();
             window.message(classNameErrorText(refused));
         }});
}

/// Fills the template into the editor and offers Save As; the saved path, or nullopt when the
/// user kept the new program unsaved (it is then the "Untitled" document).
std::optional<std::string> storeNewProgram(NewProgramWindow& window, const std::string& className,
                                           const std::string& templateFile, bool hintFirst) {
    // Loading comes before showNewProgram, so a FileError leaves the editor's text as it was.
    const std::string text = window.loadTemplateText(templateFile);
    window.showNewProgram(fillTemplate(text, className));
    if (hintFirst)
        window.message(std::string(msg::kSelectPlaceToStore));
    const auto saved = window.saveAs(proposedSourceName(className));
    // Set after Save As and whatever its outcome, as showNewProgram left the text unmodified;
    // makeUntitled follows only when nothing was saved.
    window.setModified();
    if (!saved)
        window.makeUntitled();
    return saved;
}

}  // namespace

void getClassname(NewProgramWindow& window, std::string_view templateFileName,
                  std::string_view startDir, PathFlavour flavour) {
    if (!window.confirm(std::string(msg::kClassWizardIntro)))
        return;
    const auto className = askClassNameIn(window);
    if (!className)
        return;
    storeNewProgram(window, *className, templatePath(startDir, templateFileName, flavour), true);
}

void makeApplet(NewProgramWindow& window, std::string_view templateFileName,
                std::string_view startDir, PathFlavour flavour) {
    if (!window.confirm(std::string(msg::kClassWizardIntro)))
        return;
    const auto className = askClassNameIn(window);
    // Comes before the name check, so cancelling the name box still marks the program an applet,
    // whereas answering No to the first question does not.
    window.markAsApplet();
    if (!className)
        return;
    const auto saved = storeNewProgram(window, *className,
                                       templatePath(startDir, templateFileName, flavour), false);
    // An unsaved program becomes an empty path, which newAppletPagePath refuses: no page is
    // written and no message appears.
    if (writeNewAppletPage(saved.value_or(""), *className))
        window.message(std::string(msg::kAppletPageCreated));
}

// Only works out the path and creates nothing. In POSIX flavour both "work" and "work/" with class
// Demo give "work/Demo.java"; on refusal path stays empty.
NewClassFile newClassFileIn(std::string_view folder, std::string_view className,
                            PathFlavour flavour,
                            const std::function<bool(const std::string&)>& exists) {
    // Must precede path.back() below, which needs a non-empty string.
    if (folder.empty())
        return {{}, std::string(msg::kNewClassNeedsFolder)};
    std::string path(folder);
    if (!isFolderSeparator(path.back(), flavour))
        path += folderSeparator(flavour);
    const std::string name = proposedSourceName(className);
    path += name;
    // Never over a file of the student's: the class must have a name of its own.
    if (exists(path))
        return {
            {},
            std::string(msg::kNewClassExistsLead) + name + std::string(msg::kNewClassExistsEnd)};
    return {std::move(path), {}};
}

}  // namespace tovin
