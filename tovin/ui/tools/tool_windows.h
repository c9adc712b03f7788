#pragma once
// Opening the text tools' windows on the current file: Lines Containing and Spell/Cross
// Reference, each a new window owned by the main window, and the one Change Case dialog.

class DocumentController;
class QWidget;
class TChangeCaseDlg;
class TCReferenceForm;
class TLinesContForm;

namespace tovin {
class Dialogs;
}

/// Saves document's file and shows a new Lines Containing window on it, kept in shown; nothing
/// while no file is open.
void showLinesContaining(QWidget& owner, tovin::Dialogs& dialogs, DocumentController& document,
                         TLinesContForm*& shown);
/// The same for the Spell/Cross Reference window.
void showCrossReference(QWidget& owner, tovin::Dialogs& dialogs, DocumentController& document,
                        TCReferenceForm*& shown);
/// The Change Case dialog, made at its first use and kept in dialog.
TChangeCaseDlg& changeCaseDialog(QWidget& owner, TChangeCaseDlg*& dialog);
