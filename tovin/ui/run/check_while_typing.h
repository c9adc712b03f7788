#pragma once
// The check while typing: a moment after the student stops typing, the current tab's text (with
// the other open tabs of its folder) goes to the source checker, and its answer shows in that
// tab's editor as underlines and gutter bars, with a status beside the caret box. It never
// waits for the checker; an answer the text has moved past is dropped. The View menu's "Check
// While Typing" switches it off and on (kept in the user's preferences).

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "typing_check.h"

class CodeEditor;
class DocumentController;
class QAction;
class QPushButton;
class QWidget;

namespace tovin {
class SourceChecker;
struct CheckResult;
}  // namespace tovin

class CheckWhileTyping : public QObject {
    Q_OBJECT
public:
    /// What the check asks of the window it lives in.
    struct Host {
        /// The current tab's document, whose text is checked.
        std::function<DocumentController&()> currentDocument;
        /// Every tab's document: the other sources of the program come from their texts.
        std::function<std::vector<DocumentController*>()> documents;
        /// Whether a debug session runs: the text is the one compiled, nothing is checked.
        std::function<bool()> debugging;
        /// Whether Compile adds -Xlint now, so the check's warnings agree with Compile's.
        std::function<bool()> lint;
    };
    /// The preferences key of the switch.
    static constexpr const char* kSwitchKey = "editor/checkWhileTyping";

    /// The status button goes into statusParent; the switch is read from the preferences.
    CheckWhileTyping(Host host, QWidget& statusParent, QObject* parent);

    /// View > "Check While Typing": checkable, stores its state when toggled.
    QAction* switchAction() const { return switch_; }
    /// The status beside the caret box ("2 problems"); a click goes to the first problem.
    QPushButton* status() const { return status_; }
    bool isOn() const;

    /// The checker that answers from now on, not owned; none checks nothing.
    void setChecker(tovin::SourceChecker* checker);
    /// How long the check waits; tests make the waits short.
    void setDelays(tovin::TypingCheckDelays delays) { delays_ = delays; }
    /// Follows a tab's editor: its changes, its caret, its problems.
    void watchEditor(CodeEditor& editor);
    /// Another tab is current: its status shows, and it is checked after the pause.
    void currentChanged();
    /// What the text is checked against changed outside it (its file's name, the class files a
    /// compile wrote): the current tab is checked again after the pause.
    void recheck();

private:
    /// What the check keeps of one tab.
    struct TabState {
        /// The last check asked for the tab and not answered yet; none once answered or
        /// switched off.
        std::optional<tovin::AskedCheck> asked;
        /// The file the last check asked for was saved as; an answer for another is stale.
        std::string askedPath;
        /// The line the student types on, whose problems wait.
        tovin::TypedLine typed;
        /// The editor's text revision last seen, to tell a change of colours from one of text.
        quint64 seenRevision = 0;
    };

    void textChanged(CodeEditor& editor, int position, int charsAdded);
    void caretMoved(CodeEditor& editor);
    /// Shows or spares the problems of the line typed on, as the time since typing says, and
    /// wakes again when its grace ends.
    void showSparedLine(CodeEditor& editor);
    /// Asks for a check of the current tab when one may run now.
    void checkCurrent();
    void answered(quint64 id, const tovin::CheckResult& result);
    void switched(bool on);
    void showStatus();
    void goToFirstProblem();
    CodeEditor& currentEditor() const;
    std::int64_t nowMs() const { return clock_.elapsed(); }

    Host host_;
    /// The checker asked, set by setChecker; none until the window has one.
    QPointer<tovin::SourceChecker> checker_;
    tovin::TypingCheckDelays delays_;
    /// Every watched editor's state; an editor's goes with it.
    std::map<CodeEditor*, TabState> tabs_;
    /// Runs the check once typing has paused; restarted by every change of the current text.
    QTimer pause_;
    /// Wakes when the line typed on has waited its grace.
    QTimer grace_;
    /// The time since the check began, which the typing times are read on.
    QElapsedTimer clock_;
    QAction* switch_ = nullptr;
    QPushButton* status_ = nullptr;
};
