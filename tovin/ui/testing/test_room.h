#pragma once
// The tests' room in the main window, wired in one place: the Test button beside Debug, Test
// (Ctrl+T) in the Program menu, File > New Test Class, the Tests pane as a tab beside the
// message list, the class list's mark on test classes, and F5 on a test method. Test is
// disabled, saying why, on a machine without JUnit.

class QAction;
class QPushButton;
class QTabWidget;
class TMainForm;
class TestSession;
class TestsPane;

struct TestRoom {
    TestSession* session = nullptr;
    TestsPane* pane = nullptr;
    QPushButton* TestButton = nullptr;
    QAction* TestItem = nullptr;
    QAction* NewTestClassItem = nullptr;
    /// The tabs under the editors: the message list's and the Tests pane's.
    QTabWidget* messageTabs = nullptr;
};

/// The key of Test.
inline constexpr const char* kTestKey = "Ctrl+T";
/// What the class list shows after the name of a test class.
inline constexpr const char* kTestClassMark = "  (tests)";

/// Builds the room into form, whose menus, toolbar, message list, debugger and class list are
/// made already.
TestRoom addTestRoom(TMainForm& form);

/// File > New Test Class on form's current tab: writes NameTest.java beside it, one failing test
/// per public method, and opens it in a tab; says why when it cannot.
void newTestClass(TMainForm& form);
