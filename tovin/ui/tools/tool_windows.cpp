/*
 * Opens tool windows on the current program file. One template serves both text tools, so any
 * window class with a constructor taking owner, dialogs and path fits it, while the Change Case
 * dialog is made once and reused through the caller's pointer.
 */
#include "tool_windows.h"

#include "ChangeCaseDlgUnit.h"
#include "CrossRefForm.h"
#include "document_controller.h"
#include "linesContaining.h"

namespace {

/// Both text tools read the file, not the editor: it is saved first.
template <class ToolWindow>
void showOnCurrentFile(QWidget& owner, tovin::Dialogs& dialogs, DocumentController& document,
                       ToolWindow*& shown) {
    if (document.javaFileName.empty())
        return;
    document.saveCurrentFile();
    // Overwrites the caller's pointer: shown means the newest window, and earlier ones stay with
    // their owner.
    shown = new ToolWindow(&owner, dialogs, document.javaFileName);
    shown->show();
}

}  // namespace

void showLinesContaining(QWidget& owner, tovin::Dialogs& dialogs, DocumentController& document,
                         TLinesContForm*& shown) {
    showOnCurrentFile(owner, dialogs, document, shown);
}

void showCrossReference(QWidget& owner, tovin::Dialogs& dialogs, DocumentController& document,
                        TCReferenceForm*& shown) {
    showOnCurrentFile(owner, dialogs, document, shown);
}

TChangeCaseDlg& changeCaseDialog(QWidget& owner, TChangeCaseDlg*& dialog) {
    // The caller's pointer must start as null, or no dialog is made.
    if (dialog == nullptr)
        dialog = new TChangeCaseDlg(&owner);
    return *dialog;
}
