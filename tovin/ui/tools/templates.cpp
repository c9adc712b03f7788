/*
 * Fills an editable text view with the code templates and offers two buttons, one to copy the
 * selection and one to close. The text is fetched once, in the constructor, so each new window
 * starts from codeTemplateText() whatever was typed in another.
 */
#include "templates.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accessibility.h"
#include "code_templates.h"
#include "messages.h"
#include "text_views.h"
#include "utf8_qstring.h"

using namespace tovin;

namespace {}  // namespace

TTemplateForm::TTemplateForm(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("TemplateForm");
    setWindowTitle(qs(msg::kCodeTemplatesCaption));
    resize(669, 520);
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFixedHeight(41);
    Button2 = new QPushButton(qs(msg::kCopySelectionButton), Panel1);
    Button2->setObjectName("Button2");
    Button3 = new QPushButton(qs(msg::kCloseButton), Panel1);
    Button3->setObjectName("Button3");
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(Button2);
    row->addWidget(Button3);
    // The stretch at the end takes the spare width, which keeps both buttons together at the left.
    row->addStretch(1);

    templateText = new QPlainTextEdit(this);
    templateText->setObjectName("templateText");
    tovin::nameForReaders(*templateText, tr("Template"));
    templateText->setLineWrapMode(QPlainTextEdit::NoWrap);
    templateText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    templateText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    templateText->setPlainText(qs(codeTemplateText()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    // With no margins or spacing, the text gets all the height Panel1 leaves: 520 - 41 = 479
    // pixels at the opening size.
    layout->addWidget(templateText, 1);

    connect(Button2, &QPushButton::clicked, this, &TTemplateForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TTemplateForm::Button3Click);
}

void TTemplateForm::Button2Click() {
    copySelectionAsText(*templateText);
}

void TTemplateForm::Button3Click() {
    // Unless Qt::WA_DeleteOnClose is set on the window, this hides it and the object lives on
    // until its owner is deleted.
    close();
}
