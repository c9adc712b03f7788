#pragma once
// The main window's help for a student who works without the mouse or does not see the screen
// well: the announcer line at the window's foot (what screen readers say), F6 and Shift+F6
// round the regions, F8 and Shift+F8 to the next and previous error mark, and View > High
// Contrast. Names for the controls are given where each is built (nameForReaders).

#include <QObject>
#include <QPalette>
#include <optional>
#include <string>

#include "regions.h"

class QAction;
class QMenu;
class TMainForm;
class QWidget;

namespace tovin {
class Announcer;
}

class ReaderSupport : public QObject {
    Q_OBJECT
public:
    /// The preferences key of View > High Contrast.
    static constexpr const char* kHighContrastKey = "view/highContrast";

    /// Adds the announcer and the View menu's items to form, whose menus and panes are built.
    explicit ReaderSupport(TMainForm& form);

    tovin::Announcer& announcer() const { return *announcer_; }
    /// Names a tab's editor for readers by its file: "Editor, Hello.java".
    static void nameEditor(QWidget& editor, const std::string& javaFileName);
    /// Names the font-size box's entry, which exists once the box is editable.
    void nameFontSizeEntry();
    /// Says the caret's line, its text and its marks (after a message led to it).
    void sayCaret();
    /// F6 / Shift+F6: the focus goes to the next (or previous) region shown.
    void goToRegion(bool forward);
    /// The region that holds the focus now; the editor when none does.
    tovin::Region focusedRegion() const;
    /// F8 / Shift+F8: the caret goes to the next (or previous) error mark, its message is made
    /// current in the list, and the line, the message and its hint are said.
    void goToErrorMark(bool forward);
    /// Shows Tovin in its own high-contrast palette, or gives the desktop's palette back.
    void setHighContrast(bool on);

    QAction* nextRegionItem = nullptr;
    QAction* previousRegionItem = nullptr;
    QAction* nextErrorItem = nullptr;
    QAction* previousErrorItem = nullptr;
    QAction* highContrastItem = nullptr;

    /// Tells readers again which control has the focus (as a focus event), on the next turn of
    /// the event loop: after a box has closed and the window is active again, and after F8,
    /// so the reader follows the control the keys go to, not the window's title or a list row.
    void tellFocusSoon();

signals:
    /// Readers were told that control has the focus (see tellFocusSoon).
    void focusTold(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addViewItems();
    /// A menu of the menu bar that closes gives the editor the keys back when nothing else
    /// took them (Alt, then Escape, leaves them nowhere a student can see).
    void watchMenu(QMenu& menu);
    void focusEditorIfFocusIsLost();
    /// The console window of the running program, when one is shown.
    static QWidget* shownConsole();
    void focusRegion(tovin::Region region);

    TMainForm& form_;
    tovin::Announcer* announcer_ = nullptr;  // the line at the window's foot
    /// The desktop's palette, kept when high contrast first goes on.
    std::optional<QPalette> desktopPalette_;
};

/// How much larger than their own sizes this desktop's font asks Tovin's texts to be.
double desktopTextFactor();
