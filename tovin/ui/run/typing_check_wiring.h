#pragma once
// Puts the check while typing into a window of tabs: its status on the tool bar, its switch
// in a menu, every tab's editor followed as the tab set makes them, and the current tab as
// the set says.

#include <functional>

#include "check_while_typing.h"

class DocumentSet;
class JavaCommands;
class QMenu;
class QToolBar;
class QWidget;

/// Where the check shows in the window.
struct TypingCheckPlace {
    /// The status goes onto this tool bar, just before the widget before.
    QToolBar& toolBar;
    QWidget* before = nullptr;
    /// The switch "Check While Typing" goes at the end of this menu.
    QMenu& menu;
};

/// Makes the check for documents' tabs, checking with java's checker and again after each of
/// its clean compiles, and following every tab the set has or makes. debugging and lint are
/// asked at each check. The check is a child of parent; it must go before the documents'
/// editors do.
CheckWhileTyping* addTypingCheck(DocumentSet& documents, JavaCommands& java,
                                 std::function<bool()> debugging, std::function<bool()> lint,
                                 TypingCheckPlace place, QObject* parent);
