#pragma once
// The Program menu: Compile, Run and Debug in one place, each with a key that works from
// anywhere in the main window (F7, Ctrl+F5, F5), so the keyboard alone reaches them without
// going round the toolbar. Compile and Run press their toolbar buttons; Debug is the Debug
// menu's own item, shown here too.

class QAction;
class QMenu;
class QMenuBar;
class QPushButton;

struct ProgramMenu {
    QMenu* menu = nullptr;
    QAction* CompileItem = nullptr;
    QAction* RunItem = nullptr;
};

/// The keys of the Program menu's own items, as QKeySequence reads them.
inline constexpr const char* kCompileKey = "F7";
inline constexpr const char* kRunKey = "Ctrl+F5";

/// Adds the Program menu at the end of bar: Compile and Run, which click compileButton and
/// runButton (so they do exactly what the buttons do), and debugItem.
ProgramMenu addProgramMenu(QMenuBar& bar, QPushButton& compileButton, QPushButton& runButton,
                           QAction& debugItem);
