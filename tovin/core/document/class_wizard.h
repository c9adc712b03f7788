#pragma once
// The new-program wizards without their dialogs: the class-name rule, the question loop,
// template filling, and where the new applet's page may be written.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "paths.h"

namespace tovin {

/// True when name starts with an ASCII capital and goes on with ASCII letters, digits or '_'.
bool ValidClass(std::string_view name);

/// templateText with every "CLASS" replaced by className, inside longer words too; case counts.
std::string fillTemplate(std::string_view templateText, std::string_view className);

/// Where a template lies: startDir, a folder separator, templateFileName.
std::string templatePath(std::string_view startDir, std::string_view templateFileName,
                         PathFlavour flavour);

/// The file name the save dialog proposes: the class name followed by ".java".
std::string proposedSourceName(std::string_view className);

/// The message box text for a refused class name: "Error in class name:  " + name + "\r\nTry
/// again...".
std::string classNameErrorText(std::string_view refusedName);

/// The five "New ..." commands that fill a program template.
enum class NewProgramKind { SwingDraw, SwingText, AwtApplic, Console, ClassOnly };

/// What a "New ..." command uses and leaves behind, whatever the wizard's outcome.
struct NewProgramCommand {
    std::string_view menuCaption;
    std::string_view templateFileName;
    bool isAppletAfter;
    bool isGUIApplicAfter;
};

/// The menu caption, template and resulting program kind of one "New ..." command.
NewProgramCommand newProgramCommand(NewProgramKind kind);

/// The dialogs that asking for a class name needs; a window fills them with its boxes and
/// tests with scripted answers.
struct ClassNameDialogs {
    /// The input box ("Enter Class name", its prompt) preset with initial; nullopt on Cancel.
    std::function<std::optional<std::string>(const std::string& initial)> askName;
    /// Beep and show the error box for a refused name.
    std::function<void(const std::string& refusedName)> refuse;
};

/// Asks from "Demo" on until a name passes ValidClass, offering each refused name again;
/// nullopt as soon as the user cancels.
std::optional<std::string> askClassName(const ClassNameDialogs& dialogs);

/// Where "New Class in This Folder" puts class className: the file the class lives in, or why
/// it cannot be made there (no folder known yet, or a file of that name already there).
struct NewClassFile {
    std::string path;
    std::string refusal;
};
NewClassFile newClassFileIn(std::string_view folder, std::string_view className,
                            PathFlavour flavour,
                            const std::function<bool(const std::string&)>& exists);

/// The new applet's page path: savedSourcePath (the file the save dialog has just written, or
/// empty when nothing was saved) with every ".java" replaced by ".html". nullopt when nothing
/// may be written: no new source, or a path without ".java", which would name the source itself.
std::optional<std::string> newAppletPagePath(std::string_view savedSourcePath);

/// Writes the page for className (replacing an older one) beside the saved source and returns
/// true; false, writing nothing, when newAppletPagePath refuses. Throws FileError on failure.
bool writeNewAppletPage(std::string_view savedSourcePath, std::string_view className);

/// What the two wizards need of the main window, one call per step; tests script it.
class NewProgramWindow {
public:
    virtual ~NewProgramWindow() = default;
    /// Yes/No box; true for Yes.
    virtual bool confirm(const std::string& question) = 0;
    /// The class name input box preset with initial; nullopt on Cancel.
    virtual std::optional<std::string> inputClassName(const std::string& initial) = 0;
    /// The default beep.
    virtual void beep() = 0;
    /// Plain message box with OK.
    virtual void message(const std::string& text) = 0;
    /// The template's text as the editor would load it; throws FileError when unreadable.
    virtual std::string loadTemplateText(const std::string& path) = 0;
    /// Empties the message list and makes text the editor's unmodified content; shows the font
    /// size.
    virtual void showNewProgram(const std::string& text) = 0;
    /// Save As with presetName (overwrite question included); the path written, or nullopt.
    virtual std::optional<std::string> saveAs(const std::string& presetName) = 0;
    /// Sets the editor's modified flag.
    virtual void setModified() = 0;
    /// Makes an unsaved new program the "Untitled" document: detached from the previous file,
    /// Save asks for a name, and nothing drops it without asking.
    virtual void makeUntitled() = 0;
    /// Sets isApplet.
    virtual void markAsApplet() = 0;
};

/// The class-name wizard: question, class name, filled template, Save As. The template is read
/// before the editor is touched, so a missing one (FileError) changes nothing. The caller sets
/// isApplet and isGUIApplic from newProgramCommand afterwards, also when this throws.
void getClassname(NewProgramWindow& window, std::string_view templateFileName,
                  std::string_view startDir, PathFlavour flavour);

/// The applet wizard: as getClassname without the storing hint, marking the program an applet
/// once a name was asked for, then writing the page beside the saved source and saying so.
void makeApplet(NewProgramWindow& window, std::string_view templateFileName,
                std::string_view startDir, PathFlavour flavour);

}  // namespace tovin
