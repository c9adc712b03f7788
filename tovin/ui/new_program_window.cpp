/*
 * Carries out on the main form the single steps of starting a new program: questions go to the
 * form's dialogs, while text, file name and flags go to the form. loadTemplateText keeps the
 * encoding of the file it read, and showNewProgram hands it to the form, so the load has to come
 * first.
 */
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
    // An accepted but empty name comes back as an empty string, which differs from the nullopt of
    // a cancelled prompt.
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
    // Comes after the text is set, so the new program starts out unmodified whatever filling the
    // editor did to the flag.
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

void MainFormNewProgram::forgetCurrentFile() {
    form_.setCurrentFile({});
}

void MainFormNewProgram::markAsApplet() {
    form_.isApplet = true;
}
