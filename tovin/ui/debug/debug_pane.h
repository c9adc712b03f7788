#pragma once
// The debugger's pane beside the editor: where the program stopped, its variables, its call
// stack, the steps to look back at, and the buttons that move it on.

#include <QDockWidget>
#include <cstdint>
#include <set>
#include <vector>

#include "debug_protocol.h"
#include "debug_values.h"

class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;

class DebugPane : public QDockWidget {
    Q_OBJECT
public:
    /// Item data role of a Variables row that the last step changed.
    static constexpr int kChangedRole = Qt::UserRole + 1;

    explicit DebugPane(QWidget* parent);

    /// Empty panes and "Not debugging".
    void showNotDebugging();
    /// The program runs: the panes keep nothing that could be taken for now.
    void showRunning();
    void showStatus(const QString& text);
    /// The variables of one frame, the changed ones marked; collapsed below the top.
    void showVariables(const tovin::debug::ValueTree& values,
                       const std::set<tovin::debug::NamePath>& changed);
    /// The call stack, innermost first, with row selected current.
    void showFrames(const std::vector<tovin::debug::Frame>& frames, int selected);
    /// The look-back slider at index of count kept steps; the step's and the latest's numbers.
    void showSteps(int index, int count, std::int64_t step, std::int64_t latest);
    /// Continue and the steps can be used (the program is stopped at its latest step).
    void setCanStep(bool can);

    QTreeWidget* variables = nullptr;
    QListWidget* callStack = nullptr;
    QSlider* lookBack = nullptr;
    QLabel* status = nullptr;
    QLabel* stepCounter = nullptr;
    QLabel* lookingBack = nullptr;
    QPushButton* continueButton = nullptr;
    QPushButton* stepOverButton = nullptr;
    QPushButton* stepIntoButton = nullptr;
    QPushButton* stepOutButton = nullptr;
    QPushButton* stopButton = nullptr;

signals:
    /// The student chose row index of the call stack.
    void frameChosen(int index);
    /// The student moved the look-back slider to kept step index.
    void stepChosen(int index);

private:
    QWidget* buildButtons();
    QTreeWidgetItem* addNode(const tovin::debug::ValueNode& node, tovin::debug::NamePath path,
                             const std::set<tovin::debug::NamePath>& changed);
    /// Set while the slider is moved by showSteps, so that it raises no stepChosen.
    bool settingSteps_ = false;
};
