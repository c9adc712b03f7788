#pragma once
// The teaching part of the message list: the hint items under compiler messages and run-time
// exceptions, the Tools menu's "Show Hints" switch (kept in the user's preferences), and where
// a click on a hint or on a stack-trace line leads in the source.

#include <QColor>
#include <QObject>
#include <string>
#include <vector>

#include "compile_hints.h"
#include "paths.h"

class QAction;
class QListWidget;
class QListWidgetItem;

class MessageHints : public QObject {
    Q_OBJECT
public:
    /// Item data role that marks a hint item; its value is the source line it points to.
    static constexpr int kHintLineRole = Qt::UserRole + 1;
    /// The file name a hint's line belongs to, when it is not the current file's.
    static constexpr int kHintFileRole = Qt::UserRole + 2;
    /// Whether item is a hint (rather than the compiler's or the program's own line).
    static bool isHint(const QListWidgetItem& item);
    /// The preferences key of the switch.
    static constexpr const char* kShowHintsKey = "messageList/showHints";

    /// Hints for list, with the switch read from the user's preferences.
    MessageHints(QListWidget& list, tovin::PathFlavour flavour, QObject* parent);

    /// Tools > "Show Hints": checkable, stores its state when toggled.
    QAction* showHintsAction() const { return showHints_; }
    bool showing() const;

    /// Adds to the list, which holds the compiler's items, each message's hint when on.
    void addCompileHints(const std::string& javaFileName);
    /// Adds to the list, which holds a run's error lines, each exception's hint when on.
    void addRunHints();

    /// The source line item leads to beyond the specified messages: a hint's line, or the line
    /// of a stack-trace frame in javaFileName; -1 for anything else.
    int lineOf(const QListWidgetItem& item, const std::string& javaFileName) const;
    /// The line of a stack-trace frame in javaFileName that a console line shows, else -1.
    int traceLineOf(const QString& line, const std::string& javaFileName) const;

protected:
    /// A new palette (high contrast switched, a dark desktop) colours the hints anew.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void store(bool on);
    /// The colour a hint takes on the list's palette.
    QColor hintColour() const;
    std::vector<std::string> itemTexts() const;
    void insertHints(const std::vector<tovin::HintedItem>& items);
    /// Gives each message the words of the hints under it, for screen readers.
    void speakHintsWithMessages();

    QListWidget& list_;             // the message list the hints go into
    tovin::PathFlavour flavour_;    // how javaFileName's parts are found
    QAction* showHints_ = nullptr;  // the switch; its check state is the preference
};
