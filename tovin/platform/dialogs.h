#pragma once
// Every box and dialog the IDE shows goes through Dialogs, so that the windows can run with
// real Qt dialogs (QtDialogs) or with scripted answers in tests (ScriptedDialogs).
// Texts are UTF-8 and passed unchanged; "\r\n" is the line break of a box's text.

#include <optional>
#include <string>
#include <vector>

#include "document_rules.h"

class QPrinter;

namespace tovin {

/// What a file dialog keeps between uses, as a dialog component of the main window does.
struct FileDialogState {
    /// Pairs of shown text and pattern joined by bars: "Java  Files ( *.java )|*.java".
    std::string filter;
    /// Caption of the dialog; empty gives the platform's own ("Open", "Save As").
    std::string title;
    /// Folder the dialog starts in when fileName names no folder.
    std::string initialFolder;
    /// Name the dialog shows when it opens; after a choice, the chosen full path.
    std::string fileName;
};

/// Result of an input box: whether OK was chosen, and the text of its edit field.
struct InputAnswer {
    bool accepted = false;
    std::string text;
};

/// The boxes and dialogs of the IDE. All are modal; the find and replace dialogs, which are
/// not, are widgets of their own (SearchDialog).
class Dialogs {
public:
    virtual ~Dialogs() = default;

    /// Plain message box with OK.
    virtual void message(const std::string& text) = 0;
    /// Information box with OK.
    virtual void information(const std::string& text) = 0;
    /// Error box for a failure that ended a command.
    virtual void error(const std::string& text) = 0;
    /// Yes/No confirmation: Yes or No.
    virtual Answer confirmYesNo(const std::string& text) = 0;
    /// Yes/No/Cancel confirmation; closing the box counts as Cancel.
    virtual Answer confirmYesNoCancel(const std::string& text) = 0;
    /// Input box with caption, prompt and an edit field holding defaultText (up to 255
    /// characters).
    virtual InputAnswer input(const std::string& caption, const std::string& prompt,
                              const std::string& defaultText) = 0;
    /// A box with caption, prompt and the list items, current chosen at first (the first item
    /// when it is none of them); accepted with the item chosen, or not (Cancel, or closed).
    virtual InputAnswer chooseFromList(const std::string& caption, const std::string& prompt,
                                       const std::vector<std::string>& items,
                                       const std::string& current) = 0;
    /// The system's default beep.
    virtual void beep() = 0;
    /// Print dialog for printer, whose document name is the job title; true when confirmed.
    virtual bool print(QPrinter& printer) = 0;

    /// Runs an open-file dialog; on a choice stores it in state.fileName and answers true.
    bool executeOpen(FileDialogState& state);
    /// Runs a save-file dialog (no overwrite question, no extension added); as executeOpen.
    bool executeSave(FileDialogState& state);

protected:
    /// The chosen full path of an open-file dialog, or none when cancelled.
    virtual std::optional<std::string> chooseOpenFile(const FileDialogState& state) = 0;
    /// The chosen full path of a save-file dialog, or none when cancelled.
    virtual std::optional<std::string> chooseSaveFile(const FileDialogState& state) = 0;
};

/// Runs handler; a failure it lets escape is shown in an error box and the IDE goes on.
/// True when handler ran to its end.
template <typename Handler>
bool guarded(Dialogs& dialogs, Handler&& handler) {
    try {
        handler();
        return true;
    } catch (const CommandCancelled&) {
        // The user said no to a question of the command: nothing to report.
    } catch (const std::exception& failure) {
        dialogs.error(failure.what());
    } catch (...) {
        dialogs.error("Unknown error");
    }
    return false;
}

/// Qt's name filter for a filter of text and pattern pairs: "Java|*.java" gives
/// "Java (*.java)"; patterns separated by ";" become a list; pairs become lines.
std::string qtNameFilter(const std::string& filter);

}  // namespace tovin
