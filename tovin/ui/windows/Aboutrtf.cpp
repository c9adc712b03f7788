/*
 * Shows a rich text file read-only on a light yellow page, with a button that closes the window;
 * the file is loaded once, in the constructor, after the page colours are set.
 */
#include "Aboutrtf.h"

#include <QPalette>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "messages.h"
#include "qt_colours.h"
#include "rtf_reader.h"
#include "utf8_qstring.h"

using namespace tovin;

namespace {}  // namespace

TAboutForm::TAboutForm(QWidget* owner, const std::string& path)
    : QWidget(owner, Qt::Window), aboutFileName(path) {
    setObjectName("AboutForm");
    setWindowTitle(qs(msg::kAboutCaption));
    resize(507, 426);
    AboutText = new QTextEdit(this);
    AboutText->setObjectName("AboutText");
    AboutText->setReadOnly(true);
    AboutText->setMinimumSize(497, 329);
    AboutText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AboutText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // This is a copy, so the colour changes take effect only with setPalette below.
    QPalette page = AboutText->palette();
    const QColor lightYellow(255, 255, 128);
    // The present text colour goes in as the starting point, and the result replaces it.
    page.setColor(QPalette::Base, lightYellow);
    // The page stays light yellow on a dark desktop too, so its text must be dark there.
    page.setColor(QPalette::Text, readableOn(page.color(QPalette::Text), lightYellow));
    AboutText->setPalette(page);
    AboutOKButton = new QPushButton(qs(msg::kAboutOkButton), this);
    AboutOKButton->setObjectName("AboutOKButton");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(AboutText, 1);
    // No stretch and centred, so the button keeps its own size while the text takes the rest.
    layout->addWidget(AboutOKButton, 0, Qt::AlignHCenter);

    loadRichTextFile(*AboutText->document(), QString::fromStdString(path), lightYellow);
    AboutText->moveCursor(QTextCursor::Start);  // the reader starts at the top

    connect(AboutOKButton, &QPushButton::clicked, this, &TAboutForm::AboutOKButtonClick);
}

void TAboutForm::AboutOKButtonClick() {
    close();
}
