/*
 * Adds the tests' tab, controls and menu items to the main window and wires them to one
 * TestSession. addTestRoom needs its order: the tab first, since the session takes its pane, then
 * the session, since the controls trigger it, then the signals that keep the class list and the
 * editors' marks up to date. The toolbar button only triggers the Test action, so key, menu and
 * button share one path. newTestClass stands apart and works on the current tab without the
 * session.
 */
#include "test_room.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <set>

#include "accessibility.h"
#include "class_wizard.h"
#include "code_editor.h"
#include "debug_session.h"
#include "document_set.h"
#include "folder_classes.h"
#include "java_commands.h"
#include "new_test_class.h"
#include "paths.h"
#include "program_kind.h"
#include "test_session.h"
#include "tests_pane.h"
#include "text_files.h"
#include "tovincode.h"
#include "utf8_qstring.h"

using namespace tovin;

namespace {

constexpr PathFlavour kFlavour = nativeFlavour();

/// The toolbar's action right after widget's, or nullptr when widget's is the last.
QAction* actionAfter(QToolBar& toolbar, QWidget* widget) {
    const QList<QAction*> actions = toolbar.actions();
    // The loop stops one short of the last action, so actions[at + 1] stays in range.
    for (int at = 0; at + 1 < actions.size(); ++at)
        if (toolbar.widgetForAction(actions[at]) == widget)
            return actions[at + 1];
    return nullptr;
}

void addTestControls(TMainForm& form, TestRoom& room) {
    room.TestItem = new QAction(QObject::tr("&Test"), &form);
    room.TestItem->setObjectName("TestItem");
    room.TestItem->setShortcut(QKeySequence(QString::fromLatin1(kTestKey)));
    // The dock panes (the class list, the Debug pane) are the window too.
    room.TestItem->setShortcutContext(Qt::WindowShortcut);
    // The action is added to the window itself, so its key works even when no ProgramMenu is
    // found.
    form.addAction(room.TestItem);
    if (auto* program = form.MainMenu1->findChild<QMenu*>("ProgramMenu"))
        program->addAction(room.TestItem);

    auto* button = new QPushButton(QObject::tr("Test"), form.ToolBar1);
    button->setObjectName("TestButton");
    // Narrow: the toolbar of a window of its first size still shows the font-size box whole.
    button->setFixedSize(40, 22);
    button->setFont(QFont("MS Sans Serif", 10));
    // insertWidget puts the button before the action it is given, so the one after Debug's is
    // looked up; a null action appends the button at the end.
    form.ToolBar1->insertWidget(actionAfter(*form.ToolBar1, form.debugControls.DebugButton),
                                button);
    room.TestButton = button;
    QObject::connect(button, &QPushButton::clicked, room.TestItem, &QAction::trigger);

    // The connection copies this pointer and does not refer to room, which is a local of
    // addTestRoom and is returned by value.
    TestSession* session = room.session;
    QObject::connect(room.TestItem, &QAction::triggered, session,
                     [&form, session] { guarded(form.dialogs, [&] { session->test(); }); });
    // An empty reason means tests can run here. Otherwise the reason takes the place of the usual
    // tip and both controls are disabled, so neither a click nor the key starts anything.
    const QString why = TestSession::unavailableReason();
    const QString tip =
        why.isEmpty() ? QObject::tr("Run the tests of this class or folder (Ctrl+T)") : why;
    for (QAction* item : {room.TestItem})
        item->setStatusTip(tip);
    button->setToolTip(tip);
    button->setStatusTip(tip);
    nameForReaders(*button, QObject::tr("Test"), tip);
    room.TestItem->setEnabled(why.isEmpty());
    button->setEnabled(why.isEmpty());
}

void addNewTestClassItem(TMainForm& form, TestRoom& room) {
    room.NewTestClassItem = new QAction(QObject::tr("New Test Class"), &form);
    room.NewTestClassItem->setObjectName("NewTestClassItem");
    room.NewTestClassItem->setStatusTip(
        QObject::tr("Write a JUnit test class for the class of this tab, beside it"));
    const QList<QAction*> items = form.FileMenu->actions();
    // indexOf gives -1 when the class item is not in the menu. With it at index 2 of 5 items, the
    // new one goes before the item at index 3; when it is missing or last, the null action makes
    // insertAction append.
    const int at = static_cast<int>(items.indexOf(form.NewClassInFolder));
    form.FileMenu->insertAction(at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr,
                                room.NewTestClassItem);
    QObject::connect(room.NewTestClassItem, &QAction::triggered, &form,
                     [&form] { guarded(form.dialogs, [&] { newTestClass(form); }); });
}

void addTestsTab(TMainForm& form, TestRoom& room) {
    // The window's messageTabs must exist by now: the pane becomes its child and one of its tabs.
    room.messageTabs = form.findChild<QTabWidget*>("messageTabs");
    room.pane = new TestsPane(room.messageTabs);
    room.messageTabs->addTab(room.pane, QObject::tr("Tests"));
    // A compile's or a run's messages come to the front when the list fills.
    QObject::connect(
        form.errorListBox->model(), &QAbstractItemModel::rowsInserted, room.messageTabs,
        [tabs = room.messageTabs, list = form.errorListBox] { tabs->setCurrentWidget(list); });
}

}  // namespace

TestRoom addTestRoom(TMainForm& form) {
    TestRoom room;
    addTestsTab(form, room);
    // The document lambdas ask the form when they are called, so the session follows the current
    // tab. The tabs and the pane are captured by value, because this room is a local that does not
    // outlive the function.
    TestSession::Host host{
        [&form]() -> DocumentController& { return form.document(); },
        [&form] { return form.documents().documents(); },
        form.java(),
        *form.errorListBox,
        form.dialogs,
        form,
        [&form](const std::string& path) { return form.documents().open(path); },
        [tabs = room.messageTabs, pane = room.pane] { tabs->setCurrentWidget(pane); },
        form.debugger()};
    room.session = new TestSession(std::move(host), *room.pane, &form);
    addTestControls(form, room);
    addNewTestClassItem(form, room);

    TestSession* session = room.session;
    // F5 on a test method debugs that test; elsewhere it debugs the program as before.
    form.debugger().setDebugChooser([session] { return session->debugTestAtCaret(); });
    QObject::connect(session, &TestSession::testFilesFound, &form,
                     [&form](const std::string& folder, const std::vector<std::string>& files) {
                         if (form.ClassesPane != nullptr)
                             form.ClassesPane->markFiles(folder, {files.begin(), files.end()},
                                                         QString::fromLatin1(kTestClassMark));
                     });
    // A folder with test classes gets a runner waiting ahead; read again as its files change.
    QObject::connect(&form.documents(), &DocumentSet::currentChanged, session, [session] {
        // A tab being opened is current before its text is in: it is read once it is.
        QTimer::singleShot(0, session, [session] {
            // Passing false lets the session skip a folder it has just read; the class list's
            // listed signal below passes true, which forces a fresh reading.
            session->prepareForCurrentFolder(false);
            session->markGutters();
        });
    });
    // A test class's marks follow its methods as it is edited; a method gone takes its mark.
    const auto followText = [session](CodeEditor* editor) {
        QObject::connect(editor->document(), &QTextDocument::contentsChanged, session,
                         &TestSession::textChanged);
    };
    // Editors already open are connected here and later ones through editorAdded.
    for (DocumentController* open : form.documents().documents())
        followText(&open->editor());
    QObject::connect(&form.documents(), &DocumentSet::editorAdded, session, followText);
    if (form.ClassesPane != nullptr)
        QObject::connect(form.ClassesPane, &FolderClassesPane::listed, session,
                         [session] { session->prepareForCurrentFolder(true); });
    return room;
}

void newTestClass(TMainForm& form) {
    DocumentController& document = form.document();
    const std::string& file = document.javaFileName;
    // Taken from the editor and not from disk, so the outline includes methods not yet saved.
    const std::string source = document.editorText();
    if (const std::string refusal =
            junit::newTestClassRefusal(file, isUntitledDocument(file), source);
        !refusal.empty()) {
        form.dialogs.message(refusal);
        return;
    }
    // For Calc.java, className is Calc and testName is CalcTest, so the file to write is
    // CalcTest.java in the same folder.
    const std::string className = javaClassName(file, kFlavour);
    const std::string testName = junit::testClassName(className);
    const NewClassFile place =
        newClassFileIn(folderPart(file, kFlavour), testName, kFlavour,
                       [](const std::string& path) { return fileExists(path); });
    if (!place.refusal.empty()) {
        // Never over the student's own tests: the one there is opened.
        const std::string path =
            pathInFolder(folderPart(file, kFlavour), testName + ".java", kFlavour);
        form.documents().open(path);
        announceIn(form, qs(junit::testClassExistsText(testName + ".java")));
        return;
    }
    // The file has to be on disk before open is given its path.
    writeFileBytes(place.path,
                   junit::newTestClassText(className, junit::outlineOfClass(source, className)));
    form.documents().open(place.path);
    form.EditWin->setFocus();
}
