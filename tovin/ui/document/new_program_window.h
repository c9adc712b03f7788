#pragma once
// The document as the new-program wizards see it: each wizard step becomes one box or one
// change of the document.

#include "class_wizard.h"
#include "text_files.h"

class DocumentController;

class NewProgramInDocument : public tovin::NewProgramWindow {
public:
    explicit NewProgramInDocument(DocumentController& document) : document_(document) {}

    bool confirm(const std::string& question) override;
    std::optional<std::string> inputClassName(const std::string& initial) override;
    void beep() override;
    void message(const std::string& text) override;
    std::string loadTemplateText(const std::string& path) override;
    void showNewProgram(const std::string& text) override;
    std::optional<std::string> saveAs(const std::string& presetName) override;
    void setModified() override;
    void makeUntitled() override;
    void markAsApplet() override;

private:
    DocumentController& document_;
    /// How the template's bytes were decoded, so that the new file is saved the same way.
    tovin::TextEncoding templateEncoding_ = tovin::TextEncoding::Utf8;
};

/// A "New ..." command of kind: asks to save the open program's changes first, then runs the
/// class-name wizard; the program kind of the command is set whatever the outcome.
void startNewProgram(DocumentController& document, tovin::NewProgramKind kind,
                     const std::string& startDir);

/// "New AWT Applet...": asks to save the open program's changes first, then runs the applet
/// wizard, which writes the page beside a saved ".java" source only.
void startNewApplet(DocumentController& document, const std::string& startDir);
