#pragma once
// Keys the editor types with the house's indent rules: Enter keeps the line's indent (one
// step more after an opening brace), a closing brace steps back, and Ctrl+] and Ctrl+[ shift
// the selected lines in and out by one step.

#include <QString>
#include <string_view>

class QKeyEvent;
class QPlainTextEdit;

/// The characters of text as the core's rules read them.
inline std::u16string_view viewOf(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

/// Types key into editor by the indent rules when it is one of theirs; false for any other key
/// and whenever editor is read-only.
bool handleIndentKey(QPlainTextEdit& editor, const QKeyEvent& key);
