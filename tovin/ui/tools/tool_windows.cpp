#include "tool_windows.h"

#include "ChangeCaseDlgUnit.h"
#include "CrossRefForm.h"
#include "document_controller.h"
#include "linesContaining.h"

void showLinesContaining(QWidget& owner, tovin::Dialogs& dialogs, DocumentController& document,
                         TLinesContForm*& shown) {
    if (document.javaFileName.empty())
        return;
    document.saveCurrentFile();
    shown = new TLinesContForm(&owner, dialogs, document.javaFileName);
    shown->show();
}

void showCrossReference(QWidget& owner, tovin::Dialogs& dialogs, DocumentController& document,
                        TCReferenceForm*& shown) {
    if (document.javaFileName.empty())
        return;
    document.saveCurrentFile();
    shown = new TCReferenceForm(&owner, dialogs, document.javaFileName);
    shown->show();
}

TChangeCaseDlg& changeCaseDialog(QWidget& owner, TChangeCaseDlg*& dialog) {
    if (dialog == nullptr)
        dialog = new TChangeCaseDlg(&owner);
    return *dialog;
}
