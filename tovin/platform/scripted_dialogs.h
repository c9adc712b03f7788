#pragma once
// Dialogs for tests: every box shown is recorded with its kind, caption and text, and the
// answers come from queues the test fills beforehand. An empty queue answers as if the user
// closed the box (Cancel, no file, not confirmed), and counts as unanswered.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs.h"

namespace tovin {

/// Which kind of box or dialog was shown.
enum class BoxKind {
    Message,
    Information,
    Error,
    YesNo,
    YesNoCancel,
    Input,
    List,
    Open,
    Save,
    Print,
    Beep
};

/// One box or dialog as the user saw it. For file dialogs the caption is the title and the
/// text the preset file name; for the print dialog the caption is the job title.
struct ShownBox {
    BoxKind kind;
    std::string caption;
    std::string text;
    /// File dialogs: the filter and the initial folder they were given.
    std::string filter = {};
    std::string initialFolder = {};
    /// Input boxes: the text the edit field started with.
    std::string defaultText = {};
    /// List boxes: the items offered, in order (defaultText is the one chosen at first).
    std::vector<std::string> items = {};
};

class ScriptedDialogs : public Dialogs {
public:
    /// Answers for confirmations, in order.
    std::deque<Answer> answers;
    /// Answers for input boxes, in order.
    std::deque<InputAnswer> inputs;
    /// Items chosen in list boxes, in order; none means Cancel.
    std::deque<std::optional<std::string>> choices;
    /// Chosen paths for open and save dialogs, in order; none means Cancel.
    std::deque<std::optional<std::string>> files;
    /// Print dialogs: a PDF path confirms and prints there; none cancels.
    std::deque<std::optional<std::string>> printTargets;
    /// Every box shown, oldest first.
    std::vector<ShownBox> shown;
    /// Boxes that found their queue empty.
    int unanswered = 0;
    /// Called after a box is recorded and before it answers, so that a test can act while
    /// a box is up (as a user would, or to check the state the box sees).
    std::function<void(const ShownBox&)> onShown;

    void message(const std::string& text) override;
    void information(const std::string& text) override;
    void error(const std::string& text) override;
    Answer confirmYesNo(const std::string& text) override;
    Answer confirmYesNoCancel(const std::string& text) override;
    InputAnswer input(const std::string& caption, const std::string& prompt,
                      const std::string& defaultText) override;
    InputAnswer chooseFromList(const std::string& caption, const std::string& prompt,
                               const std::vector<std::string>& items,
                               const std::string& current) override;
    void beep() override;
    bool print(QPrinter& printer) override;

    /// Texts of the boxes shown, oldest first.
    std::vector<std::string> texts() const;
    /// Forgets what was shown.
    void clearShown();

protected:
    std::optional<std::string> chooseOpenFile(const FileDialogState& state) override;
    std::optional<std::string> chooseSaveFile(const FileDialogState& state) override;

private:
    void record(ShownBox box);
    std::optional<std::string> chooseFile(BoxKind kind, const FileDialogState& state);
};

}  // namespace tovin
