/*
 * Creates the typing check, places its status and switch in the window, and ties it to the tab set
 * and to clean compiles. Tabs already open are handed over in a loop and later ones through
 * editorAdded, so both kinds are watched. The callbacks hold documents by reference, so it must
 * live as long as the check can call them.
 */
#include "typing_check_wiring.h"

#include <QMenu>
#include <QPushButton>
#include <QToolBar>

#include "code_editor.h"
#include "document_controller.h"
#include "document_set.h"
#include "java_commands.h"

CheckWhileTyping* addTypingCheck(DocumentSet& documents, JavaCommands& java,
                                 std::function<bool()> debugging, std::function<bool()> lint,
                                 TypingCheckPlace place, QObject* parent) {
    auto* check = new CheckWhileTyping(
        {[&documents]() -> DocumentController& { return documents.current(); },
         [&documents] { return documents.documents(); }, std::move(debugging), std::move(lint)},
        place.toolBar, parent);
    // A tool bar wraps each widget in an action, so the action of place.before has to be searched
    // for. actions() returns a copy, so inserting does not disturb the loop.
    for (QAction* action : place.toolBar.actions())
        if (place.toolBar.widgetForAction(action) == place.before)
            place.toolBar.insertWidget(action, check->status());
    place.menu.addAction(check->switchAction());
    for (DocumentController* open : documents.documents())
        check->watchEditor(open->editor());
    // Connected after the window's own handlers, so the window has taken the new tab first.
    QObject::connect(&documents, &DocumentSet::editorAdded, check,
                     [check](CodeEditor* editor) { check->watchEditor(*editor); });
    QObject::connect(&documents, &DocumentSet::currentChanged, check,
                     [check] { check->currentChanged(); });
    // A compile writes the class files the check reads the program's other classes from.
    QObject::connect(&java, &JavaCommands::compiledCleanly, check, [check] { check->recheck(); });
    check->setChecker(java.sourceChecker());
    return check;
}
