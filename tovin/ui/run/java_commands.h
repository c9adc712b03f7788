#pragma once
// The commands that run Java: Compile, Run (applications and applets), Configure Java and the
// current Java system, the batch compile, Run With Input, and where a message or a console
// line leads in the source. They reach the window only through their Host, so a new command
// that runs Java (the debugger) sits beside them without reading the main window.

#include <QObject>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "compile_count.h"
#include "dialogs.h"
#include "message_places.h"
#include "toolchain.h"
#include "toolchain_settings.h"

class CodeEditor;
class DocumentController;
class MessageHints;
class ProgramChecker;
class QListWidget;
class QListWidgetItem;
class QString;
class QWidget;

namespace tovin {
class ResidentCompiler;
class SourceChecker;
}  // namespace tovin

class JavaCommands : public QObject {
    Q_OBJECT
public:
    /// What Run and Debug start: the toolchain state naming the class's source, its kind.
    struct ProgramToRun {
        tovin::ToolchainState state;
        bool windowed = false;
        /// The current tab's class has no main and no other class was found to run instead.
        bool mainIsMissing = false;
        /// The folder's classes that have a main method (when the tab's has none).
        std::vector<std::string> classesWithMain;
    };

    /// What the commands need of the window.
    struct Host {
        /// The current file, its text, its kind and its saving.
        std::function<DocumentController&()> document;
        /// Where compile errors are marked and lines selected.
        std::function<CodeEditor&()> editor;
        /// The compiler's and the run's messages.
        QListWidget& messages;
        /// The hints under the messages.
        MessageHints& hints;
        /// The settings of this run, which Configure Java and the Xlint items change.
        ToolchainSettings& settings;
        /// The dialogs of Configure Java and of the batch compile, kept between uses.
        tovin::FileDialogState& javaLauncherDialog;
        tovin::FileDialogState& batchListDialog;
        /// The window that waits for the programs and comes forward at a console click.
        QWidget& window;
        /// Every open tab's document, for the marks of a compile's messages in each file.
        std::function<std::vector<DocumentController*>()> documents;
        /// Shows the file at path in its tab (opening it as Open does); false when it could
        /// not be opened.
        std::function<bool(const std::string& path)> showFile;
    };

    JavaCommands(tovin::Dialogs& dialogs, Host host, QObject* parent = nullptr);

    /// The window's state as the toolchain's builders read it.
    tovin::ToolchainState toolchainState() const;
    /// The message that stops Run now, or empty.
    std::string currentRunRefusal() const;
    /// The checker of Run With Input, kept for the whole run.
    ProgramChecker* checker() const { return checker_; }
    /// What checks a tab's text while the student types: the resident compiler.
    tovin::SourceChecker* sourceChecker() const;
    /// The resident compiler, whose JVM a debug session may take over.
    tovin::ResidentCompiler* residentCompiler() const { return resident_; }
    /// Starts the resident compiler for the Java system in use, in the folder compiles run in
    /// before any file is named; with no Java system it is stopped. The window calls it once
    /// the settings are read at start-up.
    void startResidentCompiler();

    void compile();
    void compileApplic();
    /// Replaces the message list by items.
    void showListItems(const std::vector<std::string>& items);
    /// Loads the compiler's message file, relative to the current folder, into the list.
    void loadCompileErrors(const std::string& fileName);
    void run();
    /// The program Run and Debug start: the current tab's class, or, when it has no main, the
    /// class of its folder that has one (the one only, or the student's choice, asked in a list
    /// when none is kept), compiled first when its class file is missing or older than its
    /// source; nothing when the student cancelled the list or that compile did not compile
    /// cleanly (its messages are in the list and a box has said so).
    std::optional<ProgramToRun> programToRun();
    /// Tools > Main Class...: which class of the folder Run starts when the current tab's class
    /// has no main method, kept per folder in the user's preferences.
    void chooseMainClass();
    void runApplic(bool windowed);
    void runApplet();
    /// Loads a run's error file, relative to the working folder, when it exists.
    void showRunErrors(const std::string& fileName);
    /// The source line a clicked message names, or 0.
    int lineOfMessage(const QListWidgetItem& item) const;
    /// The file and line a clicked message or hint names: a line of the current file as
    /// lineOfMessage finds it, or of another file of the folder the list's messages came from.
    std::optional<tovin::SourcePlace> placeOfMessage(const QListWidgetItem& item) const;
    /// Shows line (from 1) of the file at path, in the current tab or the file's own (opened as
    /// Open does when needed); false when the file could not be shown.
    bool showPlace(const tovin::SourcePlace& place);
    /// A click (or Enter) on the list's selected message: the caret's selection is dropped and,
    /// when the message names a line, the caret goes there in its file's tab and the editor
    /// takes the focus. True when it went.
    bool goToSelectedMessage();
    /// Gives document's editor the marks of the list's compiler messages about its file.
    void markMessagesIn(DocumentController& document);
    void configureJava();
    void showCurrentJavaSystem();
    void compileBatch();
    void runWithInput();
    void showHtml();
    /// Tools > Last Run Output: the last console's transcript, or why there is none.
    void showLastRunOutput();

signals:
    /// A compile ran to its end without a message: Run and Debug may start the program.
    void compiledCleanly();

private:
    /// Says in the window's status line how the compile whose messages the list holds went.
    void announceCompileResult();
    /// Loads the compiler's message file into the list for document's file, marking its lines.
    void loadCompileErrorsOf(const std::string& fileName, DocumentController& document);
    /// The folder's classes with a main method, from the open tabs' texts or the files.
    std::vector<std::string> classesWithMain(const std::string& folder) const;
    /// Asks in a list which of withMain (not empty) Run starts for folder, the folder's last
    /// choice chosen at first; the answer is kept for the folder. None when cancelled.
    std::optional<std::string> askMainClass(const std::string& folder,
                                            const std::vector<std::string>& withMain,
                                            const std::string& prompt);
    /// After a run of a class without main: which classes of the folder have one.
    void tellWhichClassesHaveMain(const std::vector<std::string>& withMain);
    /// Compiles the source at path (not open, or open and saved) as Compile would; false after
    /// messages.
    bool compileSourceOnDisk(const std::string& path);
    /// Writes and runs doapplic.bat as planned, then loads and reports what the plan says.
    void runPlanned(const tovin::Checked<tovin::RunPlan>& plan);
    /// A click on a console line: a stack-trace line of the source selects its line here, one
    /// of another file of the program's folder selects it in that file's tab.
    void consoleLineClicked(const QString& line, const std::string& programFolder);

    void compileAll();
    void compileOneFromBatch(const std::string& path);
    /// True while the editor holds, under the same file name, the text of the last compile
    /// that ran to its end, and the program's other open files what they held then.
    bool compiledSinceChange() const;
    /// The other open files of document's folder: the program's other classes.
    std::vector<DocumentController*> siblingsOf(const DocumentController& document) const;
    /// Writes the changes of the program's other open files, which javac reads from disk.
    void saveChangedSiblings();

    tovin::Dialogs& dialogs_;
    Host host_;
    ProgramChecker* checker_ = nullptr;
    /// Serves Compile's javac lines and the check while typing; started with the Java system
    /// in use and again when Configure Java changes it. Owned as a child.
    tovin::ResidentCompiler* resident_ = nullptr;
    /// The file name and editor text of the last compile that ran to its end; set by
    /// compileApplic, emptied when a compile starts. A save leaves it alone, so Run never
    /// starts a class older than the text in the editor.
    std::optional<std::pair<std::string, std::string>> compiledSource_;
    /// The folder of the file whose compile or run filled the message list: another file a
    /// message names is looked for there.
    std::string messagesFolder_;
    /// Fingerprints of the texts the program's other open files held at the last compile.
    std::map<std::string, std::size_t> compiledSiblings_;
    /// The other open files the last compile compiled too.
    CompileCount compileCount_;
};
