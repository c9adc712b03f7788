#pragma once
// The document as the new-program wizards see it: each wizard step becomes one box or one
// change of the document.

#include "class_wizard.h"
#include "text_files.h"

class DocumentController;
class DocumentSet;

/// The wizard's boxes show over the current tab; its program goes into the tab
/// DocumentSet::tabForNewText gives when the text is first shown, and stays there.
class NewProgramInDocument : public tovin::NewProgramWindow {
public:
    explicit NewProgramInDocument(DocumentSet& documents) : documents_(documents) {}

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
    /// The new program's tab once its text is shown; the current tab until then.
    DocumentController& document();

    DocumentSet& documents_;
    DocumentController* newTab_ = nullptr;
    /// How the template's bytes were decoded, so that the new file is saved the same way.
    tovin::TextEncoding templateEncoding_ = tovin::TextEncoding::Utf8;
};

/// A "New ..." command of kind: runs the class-name wizard, whose program goes into a tab of
/// its own (the current one while it is blank); the program kind of the command is set on the
/// current tab whatever the outcome.
void startNewProgram(DocumentSet& documents, tovin::NewProgramKind kind,
                     const std::string& startDir);

/// "New Class in This Folder...": asks for a class name by the wizard's rule, writes the plain
/// class template for it into the current program's folder (never over a file there) and opens
/// it in a tab of its own.
void newClassInFolder(DocumentSet& documents, const std::string& startDir);

/// "New AWT Applet...": runs the applet wizard, into a tab as startNewProgram does; the page is
/// written beside a saved ".java" source only.
void startNewApplet(DocumentSet& documents, const std::string& startDir);
