#pragma once
// The main window's menus and toolbar buttons as tables: each item's member, object name,
// caption, keys and handler in one row, so that adding a command is adding a row. The window
// builds itself from them through buildMainMenus and buildToolBar (declared with the window).

#include <span>
#include <string_view>

class QAction;
class QMenu;
class QPushButton;
class TMainForm;
using MainFormHandler = void (TMainForm::*)();

struct MenuItemRow {
    enum class Kind { Item, Separator, BlankRow, DisabledBlankRow };
    Kind kind;
    /// Where the window keeps the item; null for a row it does not keep.
    QAction* TMainForm::*member;
    /// The object name tests and tools find the item by; empty for none.
    const char* name;
    const char* caption;
    /// Keys as QKeySequence reads them, several separated by "; "; empty for none.
    const char* keys;
    /// Null for a row that does nothing.
    MainFormHandler handler;
};

struct MenuRow {
    QMenu* TMainForm::*member;
    const char* name;
    const char* caption;
    std::span<const MenuItemRow> items;
};

struct ToolButtonRow {
    QPushButton* TMainForm::*member;
    const char* name;
    std::string_view caption;
    std::string_view hint;
    int width;
    MainFormHandler handler;
    /// What a screen reader says the button does, in our words.
    std::string_view description;
};

/// The menu bar's menus, left to right, with their items top to bottom.
std::span<const MenuRow> mainMenuRows();
/// The toolbar's buttons, left to right, before the caret and font-size boxes.
std::span<const ToolButtonRow> toolButtonRows();
