#pragma once
// The main window's central area: the editor above, the message list below, a splitter between.

class TMainForm;

/// Creates form's EditWin, errorListBox and Splitter1 and makes the splitter the central widget.
void buildEditorArea(TMainForm& form);
