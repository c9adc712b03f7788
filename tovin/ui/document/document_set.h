#pragma once
// The open files of the main window, one tab each: every tab has its own editor (text, undo,
// modified flag, marks, breakpoints, caret) and its own DocumentController (file, encoding, disk
// stamp, loading). One of them is current; every command works on the current one, and the
// window's names for "the editor" and "the document" refer to it.

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs.h"

class CodeEditor;
class DocumentController;
class QString;
class QTabWidget;

class DocumentSet : public QObject {
    Q_OBJECT
public:
    /// What the set asks of the window it lives in.
    struct Host {
        /// A new editor set up as the window's editors are; the set gives it to its tab.
        std::function<CodeEditor*()> makeEditor;
        /// Shows the caption naming the current file.
        std::function<void(const QString& caption)> showCaption;
        /// Empties the message list: its messages belonged to the current tab's old text.
        std::function<void()> clearMessages;
        /// A new text is in the current editor with the caret at its start.
        std::function<void()> showNewText;
        /// Runs the Save dialog preset with a name (when not empty); the chosen path, or none.
        std::function<std::optional<std::string>(const std::string& presetName)> runSaveDialog;
    };

    /// An empty set: the window connects to editorAdded, then opens the first, blank tab.
    DocumentSet(QTabWidget& tabs, tovin::Dialogs& dialogs, Host host, QObject* parent = nullptr);
    ~DocumentSet() override;

    /// A new tab with no file and no text, after the current one, made current.
    void openBlankTab();

    DocumentController& current();
    const DocumentController& current() const;
    CodeEditor& currentEditor();
    int count() const;
    int currentIndex() const;
    DocumentController& at(int index);
    /// Every tab's document, left to right.
    std::vector<DocumentController*> documents() const;
    /// Makes the tab at index current (its editor gets the focus).
    void makeCurrent(int index);
    /// The tab of the file at path, by the file's real path (a link or another spelling of the
    /// path finds the same tab); -1 when it is not open.
    int indexOfFile(const std::string& path) const;

    /// Open: the file's own tab when it is open, else the file loaded into the current tab while
    /// that one is blank, else into a new tab. A file that cannot be opened leaves no tab
    /// behind: false.
    bool open(const std::string& path);
    /// The tab a new program's text goes into: the current one while it is blank, else a new
    /// one, made current.
    DocumentController& tabForNewText();
    /// Closes the tab at index after the save question for a changed file; false when the
    /// student cancels. Closing the last tab leaves one blank tab, as at start.
    bool closeTab(int index);
    /// Before Tovin closes: asks about every changed tab in turn, showing each; false at the
    /// first Cancel.
    bool okToCloseAll();

    /// Whether the document holds nothing of the student's: no file, no text, unmodified.
    static bool isBlank(const DocumentController& document);

signals:
    /// Another tab is current, or the current tab's editor was replaced.
    void currentChanged();
    /// A tab was made; its editor is new and wants the window's connections.
    void editorAdded(CodeEditor* editor);

private:
    struct Tab;
    /// A document with a new editor, not yet in the tab bar.
    std::unique_ptr<Tab> makeTab();
    /// Puts tab into the tab bar after the current tab and makes it current.
    void addTab(std::unique_ptr<Tab> tab);
    int indexOf(const DocumentController* document) const;
    /// Takes the tab at index out of the bar and lets its document and editor go, leaving a
    /// blank tab when it was the last.
    void forgetTab(int index);
    /// Takes away a tab nothing of the student's is in yet, and shows the tab at showAgain.
    void dropTab(Tab& tab, int showAgain);
    /// Every tab's title: the file's name (with its folder where another tab's file has the
    /// same name), with marks for a file deleted on disk and for unsaved changes.
    void showTitles();
    /// The tab taker now holds a file that other tabs hold too: they go, or, with text of their
    /// own, stay as tabs of no file.
    void takeOverFile(Tab& taker);
    /// Notes which tabs' files are gone from the disk, says so by the caret of the current one.
    void lookAtFilesOnDisk();
    void tellFileIsGone(Tab& tab);
    void tabSwitched(int index);

    QTabWidget& tabs_;
    tovin::Dialogs& dialogs_;
    Host host_;
    /// In tab order.
    std::vector<std::unique_ptr<Tab>> open_;
};
