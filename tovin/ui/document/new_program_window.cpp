#include "new_program_window.h"

#include "code_editor.h"
#include "document_controller.h"
#include "document_rules.h"
#include "document_set.h"
#include "messages.h"
#include "paths.h"
#include "text_files.h"

using namespace tovin;

DocumentController& NewProgramInDocument::document() {
    return newTab_ != nullptr ? *newTab_ : documents_.current();
}

bool NewProgramInDocument::confirm(const std::string& question) {
    return document().dialogs().confirmYesNo(question) == Answer::Yes;
}

std::optional<std::string> NewProgramInDocument::inputClassName(const std::string& initial) {
    const InputAnswer answer = document().dialogs().input(
        std::string(msg::kClassNameCaption), std::string(msg::kClassNamePrompt), initial);
    if (!answer.accepted)
        return std::nullopt;
    return answer.text;
}

void NewProgramInDocument::beep() {
    document().dialogs().beep();
}

void NewProgramInDocument::message(const std::string& text) {
    document().dialogs().message(text);
}

std::string NewProgramInDocument::loadTemplateText(const std::string& path) {
    const EditorText loaded = editorTextFromFile(readFileBytes(path));
    templateEncoding_ = loaded.encoding;
    return loaded.utf8;
}

void NewProgramInDocument::showNewProgram(const std::string& text) {
    if (newTab_ == nullptr)
        newTab_ = &documents_.tabForNewText();
    newTab_->showNewProgram(text, templateEncoding_);
}

std::optional<std::string> NewProgramInDocument::saveAs(const std::string& presetName) {
    if (document().saveAsDialog(presetName) != Answer::Yes)
        return std::nullopt;
    return document().javaFileName;
}

void NewProgramInDocument::setModified() {
    document().setModified(true);
}

void NewProgramInDocument::makeUntitled() {
    document().setCurrentFile(std::string(msg::kUntitledName));
}

void NewProgramInDocument::markAsApplet() {
    document().isApplet = true;
}

namespace {

/// Sets the program kind of a "New ..." command on the current tab (the new program's, once it
/// has one) when it goes out of scope, so that the kind is set also when the wizard ends with a
/// file error.
class ProgramKindSetter {
public:
    ProgramKindSetter(DocumentSet& documents, const NewProgramCommand& command)
        : documents_(documents), command_(command) {}
    ~ProgramKindSetter() {
        documents_.current().isApplet = command_.isAppletAfter;
        documents_.current().isGUIApplic = command_.isGUIApplicAfter;
    }
    ProgramKindSetter(const ProgramKindSetter&) = delete;
    ProgramKindSetter& operator=(const ProgramKindSetter&) = delete;

private:
    DocumentSet& documents_;
    NewProgramCommand command_;
};

/// Gives the editor the keyboard focus when a wizard ends, however it ends (saved, cancelled
/// or failed): the student's next keys are the program's text, and the last dialog would
/// otherwise hand the focus back to whatever held it before, often a toolbar button.
class EditorFocusOnExit {
public:
    explicit EditorFocusOnExit(DocumentSet& documents) : documents_(documents) {}
    ~EditorFocusOnExit() { documents_.currentEditor().setFocus(Qt::OtherFocusReason); }
    EditorFocusOnExit(const EditorFocusOnExit&) = delete;
    EditorFocusOnExit& operator=(const EditorFocusOnExit&) = delete;

private:
    DocumentSet& documents_;
};

}  // namespace

void startNewProgram(DocumentSet& documents, NewProgramKind kind, const std::string& startDir) {
    const NewProgramCommand command = newProgramCommand(kind);
    // Declared before the window, so the kind goes to the tab the window used.
    const ProgramKindSetter setKind(documents, command);
    const EditorFocusOnExit focusEditor(documents);
    NewProgramInDocument window(documents);
    getClassname(window, command.templateFileName, startDir, nativeFlavour());
}

void newClassInFolder(DocumentSet& documents, const std::string& startDir) {
    constexpr PathFlavour flavour = nativeFlavour();
    const EditorFocusOnExit focusEditor(documents);
    Dialogs& dialogs = documents.current().dialogs();
    const std::string& current = documents.current().javaFileName;
    const std::string folder =
        isUntitledDocument(current) ? std::string() : folderPart(current, flavour);
    if (folder.empty()) {
        dialogs.message(std::string(msg::kNewClassNeedsFolder));
        return;
    }
    // The template is read first, so a missing one changes nothing.
    const std::string templateText = readFileBytes(templatePath(
        startDir, newProgramCommand(NewProgramKind::ClassOnly).templateFileName, flavour));
    const ClassNameDialogs ask{
        [&](const std::string& initial) -> std::optional<std::string> {
            const InputAnswer answer = dialogs.input(std::string(msg::kClassNameCaption),
                                                     std::string(msg::kClassNamePrompt), initial);
            if (!answer.accepted)
                return std::nullopt;
            return answer.text;
        },
        [&](const std::string& refused) {
            dialogs.beep();
            dialogs.message(classNameErrorText(refused));
        }};
    const auto name = askClassName(ask);
    if (!name)
        return;
    const NewClassFile file = newClassFileIn(folder, *name, flavour, [](const std::string& path) {
        return tovin::fileExists(path);
    });
    if (!file.refusal.empty()) {
        dialogs.message(file.refusal);
        return;
    }
    writeFileBytes(file.path, fillTemplate(templateText, *name));
    documents.open(file.path);
}

void startNewApplet(DocumentSet& documents, const std::string& startDir) {
    const EditorFocusOnExit focusEditor(documents);
    NewProgramInDocument window(documents);
    makeApplet(window, msg::kAppletTemplate, startDir, nativeFlavour());
}
