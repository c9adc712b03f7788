/*
 * Carries out the commands that rewrite the program text, by three different paths. Find and
 * Replace search a copy of the text with its selection, repeat each replacement on the real
 * document through an observer, and at the end carry the copy's selection back to the editor.
 * Change Case overwrites the selected characters in place. Indent Code goes by way of the disk:
 * save, keep a copy, run the tool, load the result. Each of these commands first calls
 * finishLoading, so that it works on the whole text.
 */
#include "text_commands.h"

#include <QListWidget>
#include <QTextDocument>

#include "ChangeCaseDlgUnit.h"
#include "code_editor.h"
#include "document_controller.h"
#include "editor_freeze.h"
#include "editor_text.h"
#include "indent_code.h"
#include "indent_report.h"
#include "kelStrutils.h"
#include "messages.h"
#include "paths.h"
#include "search_dialog.h"
#include "text_files.h"
#include "text_views.h"
#include "wait_for_program.h"

using namespace tovin;

namespace {

constexpr PathFlavour kFlavour = nativeFlavour();

// The braces fill SearchOptions by position, so the order here must follow its fields.
SearchOptions searchOptions(const SearchDialog& dialog) {
    return {dialog.matchCase(), dialog.wholeWord()};
}

}  // namespace

// selectionStart is the smaller end whichever way the text was selected, so the length is never
// negative: anchor 9 and caret 4 give start 4, length 5. With no selection the start is the caret
// and the length 0. Results found in this copy are used as document positions, so the two must
// agree character for character.
EditorBuffer TextCommands::editorBuffer() const {
    const QTextCursor cursor = host_.document().editor().textCursor();
    return {editorSearchText(host_.document().editor()), cursor.selectionStart(),
            cursor.selectionEnd() - cursor.selectionStart()};
}

ReplacementObserver TextCommands::mirrorReplacements(const QString& replacement) {
    // The search works on a copy of the text; each of its edits is made on the document too,
    // through a cursor of its own so that no selection event fires in between.
    return [this, replacement](int position, int length) {
        // The length is that of the old text: position 10, length 3 selects 10 to 13, and
        // insertText puts the replacement in its place. Positions count in the document as it is
        // at that moment, so edits must arrive in the order they are made on the copy.
        QTextCursor cursor(host_.document().editor().document());
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        cursor.insertText(replacement);
    };
}

void TextCommands::find(SearchDialog& dialog) {
    host_.document().finishLoading();
    EditorBuffer buffer = editorBuffer();
    // A match is handed back through the buffer's selection. Without one the function returns
    // before the editor's focus or selection is touched.
    if (!tovin::findAndSelect(buffer, dialog.findText(), searchOptions(dialog))) {
        host_.document().dialogs().information(std::string(msg::kNoMatchFound));
        return;
    }
    host_.document().editor().setFocus();
    selectInEditor(host_.document().editor(), buffer.selectionStart, buffer.selectionLength);
}

bool TextCommands::replaceNext(SearchDialog& dialog) {
    EditorBuffer buffer = editorBuffer();
    const std::u16string replacement = dialog.replaceText();
    // The tovin:: is needed: inside this class a plain replaceNext would name the member function.
    // By the time the call returns true, the observer has already changed the document, and only
    // the selection is left to set.
    if (!tovin::replaceNext(buffer, dialog.findText(), replacement, searchOptions(dialog),
                            mirrorReplacements(QString::fromStdU16String(replacement))))
        return false;
    host_.document().editor().setFocus();
    selectInEditor(host_.document().editor(), buffer.selectionStart, buffer.selectionLength);
    return true;
}

void TextCommands::replace(SearchDialog& dialog) {
    host_.document().finishLoading();
    // Asked before any copy is taken or edit made, so a refused command leaves the text alone.
    if (host_.document().refusesChangeWhileDebugging() || host_.document().refusesChangeOfPieces())
        return;
    if (!dialog.replaceAllChosen()) {
        if (!replaceNext(dialog))
            host_.document().dialogs().information(std::string(msg::kNoMatchFound));
        return;
    }
    replaceAll(dialog);
}

void TextCommands::replaceAll(SearchDialog& dialog) {
    CodeEditor& editor = host_.document().editor();
    EditorBuffer buffer = editorBuffer();
    const std::u16string replacement = dialog.replaceText();
    // This cursor edits nothing itself. An edit block belongs to the document, so the replacements
    // made through the observer's own cursors fall into it.
    QTextCursor editBlock(editor.document());
    // One edit block, so that Undo takes back the whole Replace All.
    editBlock.beginEditBlock();
    const int count =
        tovin::replaceAll(buffer, dialog.findText(), replacement, searchOptions(dialog),
                          mirrorReplacements(QString::fromStdU16String(replacement)));
    editBlock.endEditBlock();
    // With no replacements the selection and focus stay as they were, but the count is still
    // reported.
    if (count > 0) {
        editor.setFocus();
        selectInEditor(editor, buffer.selectionStart, buffer.selectionLength);
    }
    host_.document().dialogs().message(replaceAllMessage(count));
}

void TextCommands::changeCase(TChangeCaseDlg& dialog) {
    DocumentController& document = host_.document();
    document.finishLoading();
    if (document.refusesChangeWhileDebugging() || document.refusesChangeOfPieces())
        return;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Qt's selectedText() separates lines with U+2029 instead of a line feed, so the breaks are
    // turned into line feeds before the conversion.
    const QString selected = selectionWithLineFeeds(document.editor().textCursor().selectedText());
    const auto converted = convertCase(dialog.caseChoice(), selected.toStdString());
    // An empty result means the choice has no conversion; the selection is then left as it was.
    if (!converted) {
        document.dialogs().message(std::string(msg::kUnknownFormatting));
        return;
    }
    replaceSelectionChars(*converted);
}

// For a selection of two lines, "ab" and "cd", starting at 5, "AB" goes to 5 and 6, position 7
// (the break) is stepped over, "CD" goes to 8 and 9, and the caret ends at 10. The positions only
// line up if the conversion keeps the length of each line.
void TextCommands::replaceSelectionChars(const std::string& converted) {
    CodeEditor& editor = host_.document().editor();
    const std::vector<std::string> pieces = selectionPiecesToWrite(converted);
    if (pieces.empty())
        return;
    // Detached and unpainted while the characters change: no selection event per character.
    const QSignalBlocker blocker(editor);
    editor.setUpdatesEnabled(false);
    QTextCursor writer(editor.document());
    writer.beginEditBlock();
    int position = editor.textCursor().selectionStart();
    // Kept apart from position, which the loop also moves past a break after the last piece, where
    // it would be one too far for the caret.
    int afterLastWritten = position;
    for (const std::string& piece : pieces) {
        for (const QChar c : QString::fromStdString(piece)) {
            writer.setPosition(position);
            writer.setPosition(position + 1, QTextCursor::KeepAnchor);
            // Only changed letters are rewritten, each in its own format (bold stays bold).
            if (writer.selectedText() != QString(c))
                writer.insertText(QString(c), writer.charFormat());
            afterLastWritten = ++position;
        }
        ++position;  // the line break between two pieces stays as it is
    }
    writer.endEditBlock();
    QTextCursor caret = editor.textCursor();
    caret.setPosition(afterLastWritten);
    editor.setTextCursor(caret);
    editor.setUpdatesEnabled(true);
}

void TextCommands::indentCode() {
    DocumentController& document = host_.document();
    Dialogs& dialogs = document.dialogs();
    document.finishLoading();
    if (document.javaFileName.empty() || document.refusesChangeWhileDebugging())
        return;
    // Judged on the bytes the editor would write, before the save, so a refusal leaves the file on
    // disk untouched.
    const std::string refusal =
        indentCodeRefusal(fileBytesFromEditor(document.editorText(), document.editorEncoding),
                          document.editorEncoding, document.javaFileName, kFlavour);
    if (!refusal.empty()) {
        dialogs.message(refusal);
        return;
    }
    document.saveCurrentFile();
    const IndentCodePlan plan =
        planIndentCode(document.javaFileName, host_.settings.startDir, kFlavour);
    // Copied after the save and before the run, so the copy holds the current text unindented. A
    // failed copy is reported but does not stop the command.
    if (!copySafeOriginal(document.javaFileName, plan.safeCopyPath))
        dialogs.message(std::string(msg::kSafeCopyFailed));
    const std::string indentedFile = document.javaFileName;
    // The lambda limits the freeze to the run: it ends when the lambda returns, before the report
    // is shown and the file reloaded.
    const ProgramRun run = [&] {
        // The reload below replaces the editor's text, so nothing may be typed meanwhile.
        const EditorFreeze freeze(document.editor(), host_.editingActions, host_.editingWindows);
        return runProgramAndWait(plan.strell.program, plan.strell.arguments,
                                 plan.strell.workingFolder);
    }();
    dialogs.message(indentCodeReport(run.started, run.exitCode, run.output));
    host_.messages.clear();
    // strell leaves the file as it was when it fails: the editor already holds it, as saved.
    // A file opened during the wait is not replaced by the indented one.
    if (!run.started || run.exitCode != 0 || document.javaFileName != indentedFile)
        return;
    document.loadEditorFromFile(document.javaFileName);
    document.editor().setFocus();
    // Set after the load, so the indented text counts as modified although it was just read from
    // disk.
    document.setModified(true);
}

SearchDialogs createSearchDialogs(QWidget& owner, Dialogs& dialogs,
                                  std::function<void(SearchDialog*)> find,
                                  std::function<void(SearchDialog*)> replace) {
    SearchDialogs made;
    made.find = new SearchDialog(SearchDialog::Kind::Find, &owner);
    made.find->setObjectName("FindDialog");
    made.replace = new SearchDialog(SearchDialog::Kind::Replace, &owner);
    made.replace->setObjectName("ReplaceDialog");
    // Both dialogs can ask for a find, so both are connected; raised tells the handler whose text
    // and options to use. Each connection holds its own copy of the handler but only a reference
    // to dialogs, which must therefore outlive the connections.
    for (SearchDialog* dialog : {made.find, made.replace})
        QObject::connect(
            dialog, &SearchDialog::findRequested, &owner,
            [&dialogs, find](SearchDialog* raised) { guarded(dialogs, [&] { find(raised); }); });
    QObject::connect(
        made.replace, &SearchDialog::replaceRequested, &owner,
        [&dialogs, replace](SearchDialog* raised) { guarded(dialogs, [&] { replace(raised); }); });
    return made;
}
