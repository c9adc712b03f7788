#include "check_while_typing.h"

#include <QAction>
#include <QPushButton>
#include <QTextBlock>
#include <algorithm>

#include "code_editor.h"
#include "document_controller.h"
#include "source_checker.h"
#include "spoken_texts.h"
#include "user_preferences.h"
#include "utf8_qstring.h"

using namespace tovin;

namespace {

constexpr PathFlavour kFlavour = nativeFlavour();
/// While the checker is still starting, the check is tried again after this long.
constexpr int kNotReadyRetryMs = 1000;

/// The file's line (from 1) of document position in editor.
int fileLineAt(const CodeEditor& editor, int position) {
    return editor.fileLineAndColumnAt(position).first + 1;
}

}  // namespace

CheckWhileTyping::CheckWhileTyping(Host host, QWidget& statusParent, QObject* parent)
    : QObject(parent), host_(std::move(host)) {
    clock_.start();
    pause_.setSingleShot(true);
    grace_.setSingleShot(true);
    // The grace is a promise to the student: never a little early.
    grace_.setTimerType(Qt::PreciseTimer);
    connect(&pause_, &QTimer::timeout, this, &CheckWhileTyping::checkCurrent);
    connect(&grace_, &QTimer::timeout, this, [this] { showSparedLine(currentEditor()); });

    switch_ = new QAction(QStringLiteral("Check While Typing"), this);
    switch_->setObjectName("CheckWhileTypingItem");
    switch_->setCheckable(true);
    switch_->setChecked(readPreference(QString::fromLatin1(kSwitchKey), true));
    connect(switch_, &QAction::toggled, this, &CheckWhileTyping::switched);

    status_ = new QPushButton(&statusParent);
    status_->setObjectName("typingProblemsButton");
    status_->setFlat(true);
    // Tab goes from Run to the editor as it always did.
    status_->setFocusPolicy(Qt::NoFocus);
    status_->setToolTip(
        QStringLiteral("Problems the check while typing found: click to go to "
                       "the first"));
    status_->setFixedWidth(status_->fontMetrics().horizontalAdvance(qs(problemCountText(99999))) +
                           16);
    connect(status_, &QPushButton::clicked, this, &CheckWhileTyping::goToFirstProblem);
    showStatus();
}

bool CheckWhileTyping::isOn() const {
    return switch_->isChecked();
}

void CheckWhileTyping::setChecker(SourceChecker* checker) {
    if (checker_)
        disconnect(checker_, nullptr, this, nullptr);
    checker_ = checker;
    for (auto& [editor, tab] : tabs_)
        tab.asked.reset();
    if (checker_) {
        connect(checker_, &SourceChecker::checked, this, &CheckWhileTyping::answered);
        pause_.start(delays_.pauseMs);
    }
}

void CheckWhileTyping::watchEditor(CodeEditor& editor) {
    tabs_[&editor].seenRevision = editor.textRevision();
    CodeEditor* const watched = &editor;
    // The document's own signal, which a load (with the editor's signals blocked) raises too;
    // the editor has counted the change by the time it comes.
    connect(editor.document(), &QTextDocument::contentsChange, this,
            [this, watched](int position, int /*removed*/, int charsAdded) {
                textChanged(*watched, position, charsAdded);
            });
    connect(&editor, &QPlainTextEdit::cursorPositionChanged, this,
            [this, watched] { caretMoved(*watched); });
    connect(&editor, &CodeEditor::typingProblemsChanged, this, [this, watched] {
        if (watched == &currentEditor())
            showStatus();
    });
    // A save under another name (Save As) changes what the check says of the class's name.
    connect(editor.document(), &QTextDocument::modificationChanged, this,
            [this, watched](bool modified) {
                if (!modified && watched == &currentEditor())
                    recheck();
            });
    connect(&editor, &QObject::destroyed, this, [this, watched] { tabs_.erase(watched); });
}

void CheckWhileTyping::recheck() {
    if (isOn())
        pause_.start(delays_.pauseMs);
}

void CheckWhileTyping::currentChanged() {
    grace_.stop();
    showSparedLine(currentEditor());
    showStatus();
    if (isOn())
        pause_.start(delays_.pauseMs);
}

CodeEditor& CheckWhileTyping::currentEditor() const {
    return host_.currentDocument().editor();
}

void CheckWhileTyping::textChanged(CodeEditor& editor, int position, int charsAdded) {
    TabState& tab = tabs_[&editor];
    // Colours going on report a change too, which is none.
    if (editor.textRevision() == tab.seenRevision)
        return;
    tab.seenRevision = editor.textRevision();
    // A new text going in (a file opened or reloaded, its editor's signals held) or the rest of
    // a large file (the editor read-only meanwhile) is no typing.
    if (editor.signalsBlocked() || editor.isReadOnly())
        tab.typed = {};
    else
        tab.typed.edited(fileLineAt(editor, std::min(position + charsAdded,
                                                     editor.document()->characterCount() - 1)),
                         nowMs());
    // While the check is off no problem is shown: none to spare, none to count.
    if (!isOn())
        return;
    showSparedLine(editor);
    if (&editor != &currentEditor())
        return;
    // A new text drops the marks without a word from the editor, whose signals are held.
    showStatus();
    pause_.start(delays_.pauseMs);
}

void CheckWhileTyping::caretMoved(CodeEditor& editor) {
    TabState& tab = tabs_[&editor];
    tab.typed.caretOn(fileLineAt(editor, editor.textCursor().position()));
    if (isOn())
        showSparedLine(editor);
}

void CheckWhileTyping::showSparedLine(CodeEditor& editor) {
    const TabState& tab = tabs_[&editor];
    editor.setSparedProblemLine(tab.typed.sparedLine(nowMs(), delays_.typedLineGraceMs));
    if (&editor != &currentEditor())
        return;
    const std::int64_t wait = tab.typed.msUntilShown(nowMs(), delays_.typedLineGraceMs);
    if (wait >= 0)
        grace_.start(static_cast<int>(wait) + 1);
    else
        grace_.stop();
}

void CheckWhileTyping::checkCurrent() {
    DocumentController& document = host_.currentDocument();
    CodeEditor& editor = document.editor();
    TypingCheckConditions conditions;
    conditions.switchedOn = isOn();
    conditions.checkerReady = checker_ != nullptr;
    conditions.loading = editor.isReadOnlyFor(CodeEditor::ReadOnlyReason::Loading);
    conditions.longLines =
        editor.showsLinePieces() || editor.isReadOnlyFor(CodeEditor::ReadOnlyReason::LongLines);
    conditions.debugging = host_.debugging();
    conditions.textLength = editor.document()->characterCount() - 1;
    conditions.path = document.javaFileName;
    conditions.flavour = kFlavour;
    if (!typingCheckMayRun(conditions))
        return;
    if (!checker_->canCheck()) {
        // The checker's helper is still starting: the text is checked once it can answer.
        pause_.start(std::max(delays_.pauseMs, kNotReadyRetryMs));
        return;
    }
    CheckRequest request;
    request.path = document.javaFileName;
    request.text = document.editorText();
    request.lint = host_.lint();
    for (DocumentController* other : host_.documents())
        if (other != &document && isSiblingSource(request.path, other->javaFileName, kFlavour))
            request.openSiblings.push_back({other->javaFileName, other->editorText()});
    const quint64 revision = editor.textRevision();
    const quint64 id = checker_->check(request);
    tabs_[&editor].asked = AskedCheck{id, revision};
    tabs_[&editor].askedPath = request.path;
}

void CheckWhileTyping::answered(quint64 id, const CheckResult& result) {
    for (auto& [watched, tab] : tabs_) {
        if (!tab.asked || tab.asked->id != id)
            continue;
        CodeEditor* const editor = watched;
        const bool sameFile = std::ranges::any_of(host_.documents(), [&](DocumentController* open) {
            return &open->editor() == editor && open->javaFileName == tab.askedPath;
        });
        const bool current = sameFile && answerIsCurrent(id, tab.asked, editor->textRevision());
        tab.asked.reset();
        if (!current || !isOn())
            return;
        // An answer of a check that could not run says nothing, and the old marks are stale.
        if (result.ran)
            editor->setTypingProblems(result.problems);
        else
            editor->clearTypingProblems();
        showSparedLine(*editor);
        return;
    }
}

void CheckWhileTyping::switched(bool on) {
    writePreference(QString::fromLatin1(kSwitchKey), on);
    if (on) {
        pause_.start(delays_.pauseMs);
        return;
    }
    pause_.stop();
    grace_.stop();
    for (auto& [watched, tab] : tabs_) {
        tab.asked.reset();
        watched->clearTypingProblems();
    }
    showStatus();
}

void CheckWhileTyping::showStatus() {
    const std::vector<SourceProblem> problems =
        isOn() ? currentEditor().shownTypingProblems() : std::vector<SourceProblem>{};
    const std::size_t shown = problems.size();
    status_->setText(qs(problemCountText(shown)));
    int firstLine = 0;
    for (const SourceProblem& problem : problems)
        firstLine = firstLine == 0 ? problem.line : std::min(firstLine, problem.line);
    // The name is what a screen reader says for the button, so it carries the count too, and
    // where to look first.
    status_->setAccessibleName(
        QStringLiteral("Problems found while typing: ") +
        (shown > 0 ? qs(spokenProblemCount(shown, firstLine)) : QStringLiteral("none")));
    status_->setEnabled(shown > 0);
}

void CheckWhileTyping::goToFirstProblem() {
    CodeEditor& editor = currentEditor();
    const std::vector<SourceProblem> shown = editor.shownTypingProblems();
    if (shown.empty())
        return;
    const auto first =
        std::min_element(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
            return std::pair(a.line, a.column) < std::pair(b.line, b.column);
        });
    const auto [lineStart, lineEnd] = editor.rangeOfFileLine(first->line - 1);
    QTextCursor caret = editor.textCursor();
    caret.setPosition(std::min(lineStart + first->column - 1, lineEnd));
    editor.setTextCursor(caret);
    editor.ensureCursorVisible();
    editor.setFocus();
}
