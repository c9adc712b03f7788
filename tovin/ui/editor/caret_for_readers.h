#pragma once
// What a screen reader hears of the editor's caret: its line, column, text and marks as the
// editor's description, kept up to date while a reader may be listening.

class CodeEditor;

/// Keeps editor's description the spoken caret text as the caret moves.
void describeCaretForReaders(CodeEditor& editor);
