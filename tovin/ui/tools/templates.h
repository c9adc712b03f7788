#pragma once
// The code templates window: a few Java snippets to copy into a program. The text can be
// edited; edits stay in that window.

#include <QWidget>

class QFrame;
class QPlainTextEdit;
class QPushButton;

class TTemplateForm : public QWidget {
    Q_OBJECT
public:
    explicit TTemplateForm(QWidget* owner);

    QFrame* Panel1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPlainTextEdit* templateText = nullptr;

    void Button2Click();
    void Button3Click();
};
