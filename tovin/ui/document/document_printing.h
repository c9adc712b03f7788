#pragma once
// File > Print: the whole of the current file's text, as the pages show it.

class CodeEditor;
class DocumentController;
class QPrinter;

namespace tovin {
class Dialogs;
}

/// Prints document's text from editor after the print dialog (which starts from printer and
/// keeps the choice there), every line coloured and at the text's own sizes, under the file's
/// name.
void printDocument(tovin::Dialogs& dialogs, QPrinter& printer, DocumentController& document,
                   CodeEditor& editor);
