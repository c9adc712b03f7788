#include "document_printing.h"

#include "code_editor.h"
#include "document_controller.h"
#include "printing.h"

void printDocument(tovin::Dialogs& dialogs, QPrinter& printer, DocumentController& document,
                   CodeEditor& editor) {
    document.finishLoading();
    // Zoom is for the screen only: the pages get the text's own sizes.
    const CodeEditor::ZoomPause unzoomed(editor);
    // Lines out of view may not have their colours yet; the pages show every line.
    editor.colourWholeText();
    tovin::printTextView(dialogs, printer, editor, document.javaFileName);
}
