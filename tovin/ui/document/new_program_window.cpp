#include "new_program_window.h"

#include "code_editor.h"
#include "document_controller.h"
#include "document_rules.h"
#include "messages.h"
#include "text_files.h"

using namespace tovin;

bool NewProgramInDocument::confirm(const std::string& question) {
    return document_.dialogs().confirmYesNo(question) == Answer::Yes;
}

std::optional<std::string> NewProgramInDocument::inputClassName(const std::string& initial) {
    const InputAnswer answer = document_.dialogs().input(
        std::string(msg::kClassNameCaption), std::string(msg::kClassNamePrompt), initial);
    if (!answer.accepted)
        return std::nullopt;
    return answer.text;
}

void NewProgramInDocument::beep() {
    document_.dialogs().beep();
}

void NewProgramInDocument::message(const std::string& text) {
    document_.dialogs().message(text);
}

std::string NewProgramInDocument::loadTemplateText(const std::string& path) {
    const EditorText loaded = editorTextFromFile(readFileBytes(path));
    templateEncoding_ = loaded.encoding;
    return loaded.utf8;
}

void NewProgramInDocument::showNewProgram(const std::string& text) {
    document_.showNewProgram(text, templateEncoding_);
}

std::optional<std::string> NewProgramInDocument::saveAs(const std::string& presetName) {
    if (document_.saveAsDialog(presetName) != Answer::Yes)
        return std::nullopt;
    return document_.javaFileName;
}

void NewProgramInDocument::setModified() {
    document_.setModified(true);
}

void NewProgramInDocument::makeUntitled() {
    document_.setCurrentFile(std::string(msg::kUntitledName));
}

void NewProgramInDocument::markAsApplet() {
    document_.isApplet = true;
}

namespace {

/// Sets the program kind of a "New ..." command when it goes out of scope, so that the kind
/// is set also when the wizard ends with a file error.
class ProgramKindSetter {
public:
    ProgramKindSetter(DocumentController& document, const NewProgramCommand& command)
        : document_(document), command_(command) {}
    ~ProgramKindSetter() {
        document_.isApplet = command_.isAppletAfter;
        document_.isGUIApplic = command_.isGUIApplicAfter;
    }
    ProgramKindSetter(const ProgramKindSetter&) = delete;
    ProgramKindSetter& operator=(const ProgramKindSetter&) = delete;

private:
    DocumentController& document_;
    NewProgramCommand command_;
};

/// Gives the editor the keyboard focus when a wizard ends, however it ends (saved, cancelled
/// or failed): the student's next keys are the program's text, and the last dialog would
/// otherwise hand the focus back to whatever held it before, often a toolbar button.
class EditorFocusOnExit {
public:
    explicit EditorFocusOnExit(DocumentController& document) : document_(document) {}
    ~EditorFocusOnExit() { document_.editor().setFocus(Qt::OtherFocusReason); }
    EditorFocusOnExit(const EditorFocusOnExit&) = delete;
    EditorFocusOnExit& operator=(const EditorFocusOnExit&) = delete;

private:
    DocumentController& document_;
};

}  // namespace

void startNewProgram(DocumentController& document, NewProgramKind kind,
                     const std::string& startDir) {
    const NewProgramCommand command = newProgramCommand(kind);
    const ProgramKindSetter setKind(document, command);
    const EditorFocusOnExit focusEditor(document);
    // The editor is about to be replaced: unsaved changes are offered for saving first.
    if (!document.okToDiscard())
        return;
    NewProgramInDocument window(document);
    getClassname(window, command.templateFileName, startDir, nativeFlavour());
}

void startNewApplet(DocumentController& document, const std::string& startDir) {
    const EditorFocusOnExit focusEditor(document);
    if (!document.okToDiscard())
        return;
    NewProgramInDocument window(document);
    makeApplet(window, msg::kAppletTemplate, startDir, nativeFlavour());
}
