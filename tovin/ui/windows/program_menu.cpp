/*
 * Adds the Program menu to the bar. Its Compile and Run items press the toolbar buttons they are
 * given, and Debug is the caller's own action shown a second time.
 */
#include "program_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

ProgramMenu addProgramMenu(QMenuBar& bar, QPushButton& compileButton, QPushButton& runButton,
                           QAction& debugItem) {
    ProgramMenu built;
    built.menu = bar.addMenu(QObject::tr("&Program"));
    built.menu->setObjectName("ProgramMenu");
    const struct {
        QAction* ProgramMenu::*member;
        const char* name;
        const char* caption;
        const char* keys;
        QPushButton& button;
    } rows[] = {
        {&ProgramMenu::CompileItem, "CompileItem", "&Compile", kCompileKey, compileButton},
        {&ProgramMenu::RunItem, "RunItem", "&Run", kRunKey, runButton},
    };
    for (const auto& row : rows) {
        QAction* item = built.menu->addAction(QObject::tr(row.caption));
        item->setObjectName(row.name);
        item->setShortcut(QKeySequence(QString::fromLatin1(row.keys)));
        // The dock panes (the class list, the Debug pane) are the window too.
        item->setShortcutContext(Qt::WindowShortcut);
        // The lambda copies this pointer, because row is gone once the function returns.
        QPushButton* button = &row.button;
        // With the button as context, the connection ends when the button is destroyed.
        QObject::connect(item, &QAction::triggered, button, [button] {
            if (button->isEnabled())
                button->click();
        });
        built.*row.member = item;
    }
    // The menu shows debugItem without owning it, so its text, key and enabled state stay the same
    // in both places.
    built.menu->addAction(&debugItem);
    return built;
}
