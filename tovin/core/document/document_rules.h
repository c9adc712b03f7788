#pragma once
// The rules of the one document the editor holds: the caption that names it, the question
// that protects unsaved changes, Save and Save As, and the texts they show.
// The window implements DocumentHost; the rules drive it in the order the user sees.

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "file_kind.h"
#include "paths.h"
#include "text_files.h"

namespace tovin {

/// An answer to a file question; Yes also stands for "saved" where nothing was asked.
enum class Answer { Yes, No, Cancel, Other };

/// What the document rules need of the main window.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    /// Full path of the current file; empty when no program is open.
    virtual std::string javaFileName() const = 0;
    /// The editor's modified flag: changed since last saved or compiled.
    virtual bool isModified() const = 0;
    /// Yes/No/Cancel box showing text; closing the box counts as Cancel.
    virtual Answer askYesNoCancel(const std::string& text) = 0;
    /// Runs the save dialog, preset with name when it is not empty; the chosen path, or none.
    virtual std::optional<std::string> runSaveDialog(const std::string& presetName) = 0;
    /// True when a file of that path exists.
    virtual bool fileExists(const std::string& path) const = 0;
    /// Makes path the current file and names it in the caption.
    virtual void setCurrentFile(const std::string& path) = 0;
    /// Writes the editor to the current file and clears the modified flag; nothing when the
    /// current file is empty. A failed write throws FileError with the flag left set.
    virtual void saveCurrentFile() = 0;
};

/// Caption "Tovin : [Hello.java]" from the current file; "Tovin : []" when it is empty.
std::string captionFor(std::string_view javaFileName, PathFlavour flavour);

/// message with its "%s" filled by the file-name part of path.
std::string fileQuestionText(std::string_view path, std::string_view message, PathFlavour flavour);

/// Asks a Yes/No/Cancel question about path through host.
Answer confirmFile(DocumentHost& host, std::string_view path, std::string_view message,
                   PathFlavour flavour);

/// True when the document may be replaced or the window closed; asks "Save changes to %s?"
/// only for a modified document that has a file; typed text without a file is dropped.
/// After Yes it allows only when the save happened (a declined overwrite keeps the document).
bool okToDiscard(DocumentHost& host, PathFlavour flavour);

/// The Save command: Save As with an empty preset when the file-name part is exactly
/// "Untitled", else saves the current file (nothing without one) and answers Yes.
Answer saveDocument(DocumentHost& host, PathFlavour flavour);

/// Lets the user choose a file and saves under it; asks before overwriting an existing file.
/// Cancel from the dialog; the overwrite answer when asked; Yes when saved without a question.
Answer saveAsDialog(DocumentHost& host, std::string_view presetName, PathFlavour flavour);

/// True for the unsaved new program a wizard left: the bare name "Untitled", no folder, which
/// nothing may write as it stands.
bool isUntitledDocument(std::string_view javaFileName);

/// Thrown where the user called off a command by cancelling a question it asked; the command
/// ends there and nothing is reported.
class CommandCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

/// True when Save must go through the Save As dialog: the name part is exactly "Untitled".
bool needsSaveAsForSave(std::string_view javaFileName, PathFlavour flavour);

/// The warning Save As shows every time, naming the current file's name part (maybe empty).
std::string saveAsWarningText(std::string_view javaFileName, PathFlavour flavour);

/// "Cannot open! Hello.java not found." for a chosen path that does not exist.
std::string cannotOpenText(std::string_view path, PathFlavour flavour);

/// Why Open cannot read path, a path of kind (found without opening it): cannotOpenText when
/// nothing is there, "Cannot open! /dev/zero is a device, not a file." when something other
/// than a file is; empty for a plain file.
std::string openRefusalText(std::string_view path, FileKind kind, PathFlavour flavour);

/// A file's bytes as the editor's text: lines (ended by CR LF, CR or LF) joined by "\n" with
/// no line break after the last, and the encoding to save them back with.
EditorText editorTextFromFile(std::string_view bytes);

/// The editor's text (lines separated by "\n") as file bytes: every line followed by CR LF,
/// an empty editor giving an empty file; the inverse of editorTextFromFile.
std::string fileBytesFromEditor(std::string_view utf8Text, TextEncoding encoding);

}  // namespace tovin
