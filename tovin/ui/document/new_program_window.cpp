#include "new_program_window.h"

#include <QListWidget>

#include "document_rules.h"
#include "messages.h"
#include "text_files.h"
#include "tovincode.h"

using namespace tovin;

bool MainFormNewProgram::confirm(const std::string& question) {
    return form_.dialogs.confirmYesNo(question) == Answer::Yes;
}

std::optional<std::string> MainFormNewProgram::inputClassName(const std::string& initial) {
    const InputAnswer answer = form_.dialogs.input(std::string(msg::kClassNameCaption),
                                                   std::string(msg::kClassNamePrompt), initial);
    if (!answer.accepted)
        return std::nullopt;
    return answer.text;
}

void MainFormNewProgram::beep() {
    form_.dialogs.beep();
}

void MainFormNewProgram::message(const std::string& text) {
    form_.dialogs.message(text);
}

std::string MainFormNewProgram::loadTemplateText(const std::string& path) {
    const EditorText loaded = editorTextFromFile(readFileBytes(path));
    templateEncoding_ = loaded.encoding;
    return loaded.utf8;
}

void MainFormNewProgram::showNewProgram(const std::string& text) {
    form_.errorListBox->clear();
    form_.setEditorText(text);
    form_.editorEncoding = templateEncoding_;
    form_.setModified(false);
    form_.showFontSize();
}

std::optional<std::string> MainFormNewProgram::saveAs(const std::string& presetName) {
    if (form_.saveAsDialog(presetName) != Answer::Yes)
        return std::nullopt;
    return form_.javaFileName;
}

void MainFormNewProgram::setModified() {
    form_.setModified(true);
}

void MainFormNewProgram::makeUntitled() {
    form_.setCurrentFile(std::string(msg::kUntitledName));
}

void MainFormNewProgram::markAsApplet() {
    form_.isApplet = true;
}

namespace {

/// Sets the program kind of a "New ..." command when it goes out of scope, so that the kind
/// is set also when the wizard ends with a file error.
class ProgramKindSetter {
public:
    ProgramKindSetter(TMainForm& form, const NewProgramCommand& command)
        : form_(form), command_(command) {}
    ~ProgramKindSetter() {
        form_.isApplet = command_.isAppletAfter;
        form_.isGUIApplic = command_.isGUIApplicAfter;
    }
    ProgramKindSetter(const ProgramKindSetter&) = delete;
    ProgramKindSetter& operator=(const ProgramKindSetter&) = delete;

private:
    TMainForm& form_;
    NewProgramCommand command_;
};

/// Gives the editor the keyboard focus when a wizard ends, however it ends (saved, cancelled
/// or failed): the student's next keys are the program's text, and the last dialog would
/// otherwise hand the focus back to whatever held it before, often a toolbar button.
class EditorFocusOnExit {
public:
    explicit EditorFocusOnExit(TMainForm& form) : form_(form) {}
    ~EditorFocusOnExit() { form_.EditWin->setFocus(Qt::OtherFocusReason); }
    EditorFocusOnExit(const EditorFocusOnExit&) = delete;
    EditorFocusOnExit& operator=(const EditorFocusOnExit&) = delete;

private:
    TMainForm& form_;
};

}  // namespace

void startNewProgram(TMainForm& form, NewProgramKind kind) {
    const NewProgramCommand command = newProgramCommand(kind);
    const ProgramKindSetter setKind(form, command);
    const EditorFocusOnExit focusEditor(form);
    // The editor is about to be replaced: unsaved changes are offered for saving first.
    if (!form.okToDiscard())
        return;
    MainFormNewProgram window(form);
    getClassname(window, command.templateFileName, form.startDir, nativeFlavour());
}

void startNewApplet(TMainForm& form) {
    const EditorFocusOnExit focusEditor(form);
    if (!form.okToDiscard())
        return;
    MainFormNewProgram window(form);
    makeApplet(window, msg::kAppletTemplate, form.startDir, nativeFlavour());
}
