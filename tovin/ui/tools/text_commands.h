#pragma once
// The commands that change the program's text in place: Find, Replace and Replace All, the
// case conversion of the selection, and Indent Code (which has strell rewrite the file and
// loads it back). They reach the window only through their Host.

#include <functional>
#include <string>
#include <vector>

#include "dialogs.h"
#include "find_replace.h"
#include "toolchain_settings.h"

class DocumentController;
class TChangeCaseDlg;
class QAction;
class QListWidget;
class QString;
class QWidget;

namespace tovin {
class SearchDialog;
}

class TextCommands {
public:
    struct Host {
        std::function<DocumentController&()> document;
        ToolchainSettings& settings;
        QListWidget& messages;
        /// Items and windows that change the text, off while a tool rewrites the file.
        std::vector<QAction*> editingActions;
        std::vector<QWidget*> editingWindows;
    };

    explicit TextCommands(Host host) : host_(std::move(host)) {}

    /// Finds the dialog's text from the caret on and selects it; says so when there is none.
    void find(tovin::SearchDialog& dialog);
    /// Replace, or Replace All when the dialog says so.
    void replace(tovin::SearchDialog& dialog);
    /// Converts the selection by the case the dialog asks for; a text shown in pieces is
    /// refused.
    void changeCase(TChangeCaseDlg& dialog);
    /// Writes converted (the selection's text converted, line breaks in place) over the
    /// selection, character by character, keeping the line breaks and each character's format.
    void replaceSelectionChars(const std::string& converted);
    /// Saves the file, has strell indent it and loads the result back.
    void indentCode();

private:
    tovin::EditorBuffer editorBuffer() const;
    tovin::ReplacementObserver mirrorReplacements(const QString& replacement);
    bool replaceNext(tovin::SearchDialog& dialog);
    void replaceAll(tovin::SearchDialog& dialog);

    Host host_;
};

/// The window's two modeless search dialogs.
struct SearchDialogs {
    tovin::SearchDialog* find = nullptr;
    tovin::SearchDialog* replace = nullptr;
};

/// Makes owner's Find and Replace dialogs, named as the window's, for its whole life: a find
/// asked in either goes to find, a replace to replace, each guarded by dialogs.
SearchDialogs createSearchDialogs(QWidget& owner, tovin::Dialogs& dialogs,
                                  std::function<void(tovin::SearchDialog*)> find,
                                  std::function<void(tovin::SearchDialog*)> replace);
