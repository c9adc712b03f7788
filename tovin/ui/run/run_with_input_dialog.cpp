/*
 * Builds the form for a check, fills it from an earlier request and hands the edited values back
 * through request(). The two run buttons both accept the dialog and differ only in allCases_,
 * which the caller reads through request() after exec() returns. Each change of the input field,
 * typed or browsed, goes through updateButtons, which looks in the file's folder for cases and
 * offers the second button only when there are some.
 */
#include "run_with_input_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "accessibility.h"
#include "output_check.h"

namespace {

std::vector<std::string> namesInFolderOf(const QString& path) {
    std::vector<std::string> names;
    for (const QString& name : QFileInfo(path).dir().entryList(QDir::Files))
        names.push_back(name.toStdString());
    return names;
}

// An empty path is answered here, because QDir takes an empty path as the current folder and would
// list files nobody asked about.
std::vector<tovin::CheckCase> casesOf(const QString& inputPath) {
    if (inputPath.isEmpty())
        return {};
    return tovin::casesBeside(inputPath.toStdString(), namesInFolderOf(inputPath),
                              tovin::nativeFlavour());
}

}  // namespace

RunWithInputDialog::RunWithInputDialog(tovin::Dialogs& dialogs, const CheckRequest& request,
                                       QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
    setObjectName("RunWithInputDialog");
    setWindowTitle(tr("Run With Input"));
    auto fileRow = [this](QLineEdit*& field, const char* name, const std::string& text,
                          const char* title, const QString& spokenName) {
        field = new QLineEdit(QString::fromStdString(text), this);
        field->setObjectName(name);
        // The row's label names a layout, not the field: readers get the field's own name.
        tovin::nameForReaders(*field, spokenName);
        field->setMinimumWidth(360);
        auto* browseButton = new QPushButton(tr("Browse..."), this);
        // field is a reference to the member pointer, but the capture copies the pointer itself,
        // so the field must be created and assigned before this line. title is kept as a bare
        // pointer, which holds because the callers pass string literals.
        connect(browseButton, &QPushButton::clicked, this, [this, field, title] { browse(field, title); });
        auto* row = new QHBoxLayout;
        row->addWidget(field);
        row->addWidget(browseButton);
        return row;
    };
    auto* form = new QFormLayout;
    form->addRow(tr("Input file (typed into the program):"),
                 fileRow(input_, "checkInputFile", request.inputFile, "Choose the input file",
                         tr("Input file")));
    form->addRow(tr("Expected output file (optional):"),
                 fileRow(expected_, "checkExpectedFile", request.expectedFile,
                         "Choose the file of expected output", tr("Expected output file")));
    arguments_ = new QLineEdit(QString::fromStdString(request.argumentsLine), this);
    arguments_->setObjectName("checkArguments");
    arguments_->setPlaceholderText(tr("words for args, \"two words\" in quotes"));
    form->addRow(tr("Program arguments:"), arguments_);
    timeLimit_ = new QSpinBox(this);
    timeLimit_->setObjectName("checkTimeLimit");
    // The range comes before the value: a new QSpinBox ends at 99, so a remembered limit of 120
    // would be cut to 99 if it were set first.
    timeLimit_->setRange(1, 3600);
    timeLimit_->setSuffix(tr(" s"));
    timeLimit_->setValue(request.timeLimitSeconds);
    form->addRow(tr("Stop the program after:"), timeLimit_);

    auto* hint = new QLabel(tr("Name the files NAME.in and NAME.out (or NAME-1.in, NAME-1.out, ...) "
                               "to run every case of a folder at once."),
                            this);
    hint->setWordWrap(true);

    run_ = new QPushButton(tr("Run"), this);
    run_->setObjectName("checkRun");
    run_->setDefault(true);
    // Made without a text; updateButtons supplies it at the end of the constructor.
    runAll_ = new QPushButton(this);
    runAll_->setObjectName("checkRunAllCases");
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("checkCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run_);
    buttons->addWidget(runAll_);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addLayout(buttons);

    connect(run_, &QPushButton::clicked, this, [this] {
        // Set before accept(), so the choice is in place when exec() returns. The allCases of the
        // request passed in is not taken over; the button pressed decides afresh.
        allCases_ = false;
        accept();
    });
    connect(runAll_, &QPushButton::clicked, this, [this] {
        allCases_ = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(input_, &QLineEdit::textChanged, this, &RunWithInputDialog::updateButtons);
    // The input field got its text before textChanged was connected, so the first state of the
    // button has to be set by hand.
    updateButtons();
}

// File names lose blanks at both ends, while the arguments line is passed on exactly as typed.
CheckRequest RunWithInputDialog::request() const {
    CheckRequest request;
    request.inputFile = input_->text().trimmed().toStdString();
    request.expectedFile = expected_->text().trimmed().toStdString();
    request.argumentsLine = arguments_->text().toStdString();
    request.timeLimitSeconds = timeLimit_->value();
    request.allCases = allCases_;
    return request;
}

void RunWithInputDialog::browse(QLineEdit* field, const char* title) {
    tovin::FileDialogState state;
    state.title = title;
    state.filter = "Input and output files (*.in *.out *.txt)|*.in;*.out;*.txt|All files|*";
    // fileName works both ways: the dialog gets the field's present text and, when accepted,
    // leaves the chosen file there. A cancelled dialog changes nothing.
    state.fileName = field->text().toStdString();
    if (dialogs_.executeOpen(state)) {
        field->setText(QString::fromStdString(state.fileName));
        // The expected output of NAME.in is usually NAME.out beside it.
        const QString chosen = field->text();
        if (field == input_ && expected_->text().isEmpty() && chosen.endsWith(".in")) {
            // For "sum.in" the last 3 characters are dropped and "sum.out" is tried. A name
            // already in the expected field is never replaced, and the ending must be lower case.
            const QString out = chosen.left(chosen.size() - 3) + ".out";
            if (QFileInfo::exists(out))
                expected_->setText(out);
        }
    }
}

void RunWithInputDialog::updateButtons() {
    // Trimmed as in request(), so the count shown belongs to the file name the check will get.
    // With 3 cases the button reads "Run All Cases (3)".
    const auto cases = casesOf(input_->text().trimmed());
    runAll_->setEnabled(!cases.empty());
    runAll_->setText(cases.empty() ? tr("Run All Cases")
                                   : tr("Run All Cases (%1)").arg(cases.size()));
}
