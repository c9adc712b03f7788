#pragma once
// The main window's key routing: key events of the editor and of the font-size box become the
// window's key handlers, a key past the loaded part of a large file takes the rest in first,
// and typing into a read-only editor is answered with why by the caret.

#include <QObject>

class QEvent;
class TMainForm;

class MainWindowKeys : public QObject {
    Q_OBJECT
public:
    /// Watches form's editor and font-size box from now on.
    explicit MainWindowKeys(TMainForm& form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool filterEditorKey(QEvent* event);
    bool filterFontSizeBox(QEvent* event);
    /// Shows by the caret why the editor takes no typing now, if it is for a reason the
    /// student can do nothing about at once (a file going in, a file shown in pieces).
    void explainReadOnly();

    TMainForm& form_;
};
