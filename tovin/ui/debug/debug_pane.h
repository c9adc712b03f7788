#pragma once
// The debugger's pane beside the editor: where the program stopped, its variables, its call
// stack, the steps to look back at, and the buttons that move it on.

#include <QDockWidget>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "debug_protocol.h"
#include "debug_values.h"
#include "memory_model.h"
#include "value_origins.h"

class MemoryView;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QTabWidget;
class QLabel;
class QListWidget;
class QMainWindow;
class QPushButton;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;

class DebugPane : public QDockWidget {
    Q_OBJECT
public:
    /// Item data role of a Variables row that the last step changed.
    static constexpr int kChangedRole = Qt::UserRole + 1;
    /// Item data role of a row whose insides were not sent: the object's id in the paused
    /// program, 0 when it is not known (a step looked back at).
    static constexpr int kInsidesRole = Qt::UserRole + 2;
    /// The preferences key of "keep this pane open after debugging".
    static constexpr const char* kKeepOpenKey = "debug/keepPaneOpen";
    /// The preferences key of the pane's width, as the student last left it after a session.
    static constexpr const char* kPaneWidthKey = "debug/paneWidth";
    /// The preferences key of "draw strings as objects" in the Memory view.
    static constexpr const char* kStringsAsObjectsKey = "debug/stringsAsObjects";
    /// The key that shows the Memory view as text (and, pressed again, as the picture).
    static constexpr const char* kMemoryAsTextKey = "Ctrl+Shift+M";

    explicit DebugPane(QWidget* parent);

    /// Shows the pane at the right of window; the window grows by the pane's width where the
    /// screen has room, so that the editor keeps the width of a program's lines.
    void openBeside(QMainWindow& window);
    /// The same within room, the part of the screen a window may take.
    void openBeside(QMainWindow& window, const QRect& room);
    /// After a session: keeps the pane's width for the next one (in this Tovin and the next),
    /// hides the pane, unless the student keeps it, and gives the window back the width it
    /// had before openBeside grew it.
    void closeAfterSession(QMainWindow& window);
    /// Empty panes and "Not debugging"; the rows the student opened are forgotten.
    void showNotDebugging();
    /// The program runs: the panes keep nothing that could be taken for now.
    void showRunning();
    void showStatus(const QString& text);
    /// What the call a step just finished returned, above the variables; empty hides it.
    void showReturned(const QString& text);
    /// The variables of one frame, the changed ones marked; the rows opened earlier in the
    /// frame of key (see openRowsKey) are opened again while they are there.
    void showVariables(const tovin::debug::ValueTree& values,
                       const std::set<tovin::debug::NamePath>& changed, const std::string& key);
    /// The insides of object ref, fetched from the paused program, under each row that waits
    /// for them.
    void showInsides(std::int64_t ref, const tovin::debug::ValueTree& insides);
    /// The call stack, innermost first, with row selected current.
    void showFrames(const std::vector<tovin::debug::Frame>& frames, int selected);
    /// The look-back slider at index of count kept steps; the step's and the latest's numbers,
    /// and the step's line (0: none), which a screen reader says with the slider.
    void showSteps(int index, int count, std::int64_t step, std::int64_t latest, int line = 0);
    /// Continue and the steps can be used (the program is stopped at its latest step).
    void setCanStep(bool can);
    /// Whether the student keeps the pane open after a session.
    bool keepsOpen() const;
    /// The memory of the step shown: the Memory view's picture and text, and the watches
    /// worked out over it; previous is the step before (for what changed), steps and index
    /// (now's place among them) answer "where did this come from".
    void showMemory(const tovin::debug::MemorySnapshot& now,
                    const tovin::debug::MemorySnapshot* previous, tovin::debug::StepList steps = {},
                    std::size_t index = 0);
    /// Adds a watch, unless it is there already; the watches last for the session, in every
    /// file the program goes through.
    void addWatch(const QString& expression);
    QStringList watchList() const;
    /// The row of the call stack the watches are worked out in from the next showMemory on
    /// (0, the innermost, until told otherwise).
    void setWatchFrame(std::size_t frame);
    /// The same at once: the student chose another frame of the stop shown.
    void showWatchesInFrame(std::size_t frame);

    QTreeWidget* variables = nullptr;
    QListWidget* callStack = nullptr;
    QSlider* lookBack = nullptr;
    QLabel* status = nullptr;
    /// "average returned 59.0" after a Step Over or Step Out of a call, until the next step.
    QLabel* returned = nullptr;
    QLabel* stepCounter = nullptr;
    QLabel* lookingBack = nullptr;
    QPushButton* continueButton = nullptr;
    QPushButton* stepOverButton = nullptr;
    QPushButton* stepIntoButton = nullptr;
    QPushButton* stepOutButton = nullptr;
    QPushButton* stopButton = nullptr;
    QCheckBox* keepOpen = nullptr;
    /// Variables and Memory, side by side as tabs.
    QTabWidget* views = nullptr;
    MemoryView* memory = nullptr;
    QPlainTextEdit* memoryText = nullptr;
    QPushButton* memoryAsText = nullptr;
    QCheckBox* stringsAsObjects = nullptr;
    QTreeWidget* watches = nullptr;
    QLineEdit* watchEntry = nullptr;

signals:
    /// The student chose row index of the call stack, with the mouse or the keyboard.
    void frameChosen(int index);
    /// The student moved the look-back slider to kept step index.
    void stepChosen(int index);
    /// The student opened a row whose insides the paused program holds: object ref.
    void insidesWanted(std::int64_t ref);
    /// The student asked to see the step with this ordinal ("Last changed at step N").
    void goToStep(std::int64_t ordinal);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildButtons();
    QWidget* buildMemoryTab();
    QWidget* buildWatches();
    /// Works the watches out over the memory shown, those whose value changed marked.
    void refreshWatches();
    void removeWatch(int row);
    /// The Memory view as text, when that page is shown (else when it is next shown).
    void refreshMemoryText();
    void showVariablesMenu(const QPoint& point);
    QTreeWidgetItem* addNode(const tovin::debug::ValueNode& node, tovin::debug::NamePath path,
                             const std::set<tovin::debug::NamePath>& changed);
    /// Opens the rows of paths found under parent (nullptr: the whole tree), parents first.
    void openRows(const std::set<tovin::debug::NamePath>& paths, QTreeWidgetItem* parent);
    void rowOpened(QTreeWidgetItem* item);
    void rowClosed(QTreeWidgetItem* item);
    static tovin::debug::NamePath pathOf(const QTreeWidgetItem* item);
    /// Makes window up to wanted pixels wider within room; how much it grew.
    int growWindow(QMainWindow& window, int wanted, const QRect& room);

    /// Set while the slider is moved by showSteps, so that it raises no stepChosen.
    bool settingSteps_ = false;
    /// Set while showFrames fills the call stack, so that it raises no frameChosen.
    bool settingFrames_ = false;
    /// Set while rows are put in or opened by the pane, which the student did not open.
    bool settingRows_ = false;
    /// The rows the student opened, per frame (openRowsKey); showVariables keeps those still
    /// there, rowOpened and rowClosed follow the student, showNotDebugging forgets them.
    std::map<std::string, std::set<tovin::debug::NamePath>> openRows_;
    /// The frame whose variables are shown: the key into openRows_.
    std::string shownKey_;
    /// How much openBeside made the window wider, and the width it made it; 0 when it did
    /// not grow it. closeAfterSession gives the width back.
    int grownBy_ = 0;
    int grownTo_ = 0;
    /// The memory shown and the step before it (set by showMemory, emptied when debugging
    /// ends or the program runs on), which the watches and the text are worked out over.
    std::optional<tovin::debug::MemorySnapshot> shownMemory_;
    std::optional<tovin::debug::MemorySnapshot> memoryBefore_;
    /// The watches, for the session.
    QStringList watchList_;
    /// The row of the call stack the watches are worked out in.
    std::size_t watchFrame_ = 0;
};
