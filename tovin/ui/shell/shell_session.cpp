/*
 * Turns the engine's signals into transcript lines and answers for the pane. A request gets a
 * number, and the reply carrying it is matched against running_, memoryAsked_ or the two maps of
 * questions; a reply that matches none is dropped. A snippet goes from evaluate through takeOutput
 * and takeAnswer to finishEvaluation, which sets running_ back to 0. Apart from stop and
 * classesCompiled, the requests call start first, so an engine that is not running is brought up
 * before it is used.
 */
#include "shell_session.h"

#include <QFileInfo>

#include "java_shell.h"

using namespace tovin::shell;
using Kind = TranscriptLine::Kind;

ShellSession::ShellSession(Host host, QObject* parent) : QObject(parent), host_(std::move(host)) {}

ShellSession::~ShellSession() = default;

// The engine and its connections are made once, so a later call cannot connect a slot twice. After
// that this only starts an engine that is not running, with the JDK and class path set beforehand;
// a failed start becomes a note.
void ShellSession::start() {
    if (!shell_) {
        shell_ = new tovin::JavaShell(this);
        using tovin::JavaShell;
        connect(shell_, &JavaShell::freshShell, this,
                [this](const QString& reason) { addNote(freshText(reason.toStdString())); });
        connect(shell_, &JavaShell::output, this, &ShellSession::takeOutput);
        connect(shell_, &JavaShell::outputCut, this, [this](quint64 id) {
            if (id == running_)
                addNote(outputCutText());
        });
        connect(shell_, &JavaShell::answered, this, &ShellSession::takeAnswer);
        connect(shell_, &JavaShell::evaluated, this, &ShellSession::finishEvaluation);
        connect(shell_, &JavaShell::completenessKnown, this,
                [this](quint64 id, const QString& completeness) {
                    const auto asked = completeAsked_.find(id);
                    if (asked == completeAsked_.end())
                        return;
                    const std::string input = std::move(asked->second);
                    completeAsked_.erase(asked);
                    emit enterDecided(enterAction(completeness.toStdString()), input);
                });
        connect(shell_, &JavaShell::suggestionsReady, this, &ShellSession::takeSuggestions);
        connect(shell_, &JavaShell::memoryReady, this,
                [this](quint64 id, const tovin::debug::MemorySnapshot& memory) {
                    if (id == memoryAsked_)
                        emit memoryReady(memory);
                });
        connect(shell_, &JavaShell::classesChanged, this, [this] {
            addNote(classesChangedText());
            emit resetOffered();
        });
        connect(shell_, &JavaShell::unavailable, this,
                [this](const QString& why) { addNote(why.toStdString()); });
    }
    if (shell_->isRunning())
        return;
    useFolder();
    if (!shell_->start())
        addNote(shell_->startError().toStdString());
}

void ShellSession::useFolder() {
    folder_ = host_.folder();
    shell_->setJdkFolder(QString::fromStdString(host_.jdkFolder()));
    shell_->setClassPath(QString::fromStdString(folder_));
}

// Keeps the text under the question's number, so enterDecided hands back what was asked about even
// if the input line has changed since.
void ShellSession::askComplete(const std::string& input) {
    start();
    completeAsked_[shell_->checkComplete(QString::fromStdString(input))] = input;
}

// The echo is added while running_ is still 0, so it stays out of runningLines_ and the spoken
// result is made without it. A second snippet is ignored while one runs. useFolder is called here
// too because start returns early on a running engine and would leave the former folder in place.
void ShellSession::evaluate(const std::string& input) {
    start();
    if (running())
        return;
    useFolder();
    runningInput_ = input;
    runningLines_.clear();
    for (TranscriptLine& line : echoLines(input))
        add(std::move(line));
    stopAsked_ = false;
    running_ = shell_->evaluate(QString::fromStdString(input));
    emit runningChanged(true);
}

void ShellSession::suggest(const std::string& input, int caret) {
    start();
    suggestAsked_[shell_->complete(QString::fromStdString(input), caret)] = {input, caret};
}

void ShellSession::stop() {
    if (!shell_ || !running())
        return;
    stopAsked_ = true;
    shell_->stop();
}

void ShellSession::reset() {
    start();
    shell_->reset();
}

void ShellSession::askMemory() {
    start();
    // Only the newest request's number is kept, so a snapshot for an earlier one is dropped.
    memoryAsked_ = shell_->requestMemory();
}

void ShellSession::classesCompiled(const std::string& folder) {
    if (shell_)
        shell_->noteCompiled(QString::fromStdString(folder));
}

void ShellSession::add(TranscriptLine line) {
    if (running())
        runningLines_.push_back(line);
    emit lineAdded(line);
}

void ShellSession::addNote(const std::string& text) {
    if (!text.empty())
        add({Kind::Note, text, {}});
}

void ShellSession::takeOutput(quint64 id, const QString& text, bool isError) {
    if (id != running_)
        return;
    // Output comes in pieces; the transcript shows whole lines, each in its stream's colour.
    if (!partial_.empty() && partialIsError_ != isError)
        flushOutput();
    partialIsError_ = isError;
    partial_ += text.toStdString();
    std::size_t end;
    // With "ab" left over, the piece "c\nd" gives the line "abc" and leaves "d" waiting; a
    // carriage return before the newline is dropped.
    while ((end = partial_.find('\n')) != std::string::npos) {
        std::string line = partial_.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        partial_.erase(0, end + 1);
        add({isError ? Kind::ErrorOutput : Kind::Output, std::move(line), {}});
    }
}

void ShellSession::flushOutput() {
    if (partial_.empty())
        return;
    add({partialIsError_ ? Kind::ErrorOutput : Kind::Output, std::move(partial_), {}});
    partial_.clear();
}

void ShellSession::takeAnswer(quint64 id, const Answer& answer) {
    if (id != running_)
        return;
    // Text printed without a closing newline must reach the transcript ahead of the answer's
    // lines.
    flushOutput();
    const auto exists = [](const std::string& path) {
        return QFileInfo(QString::fromStdString(path)).isFile();
    };
    for (TranscriptLine& line : resultLines(answer, runningInput_, folder_, exists))
        add(std::move(line));
}

void ShellSession::takeSuggestions(quint64 id, int anchor, const std::vector<Suggestion>& found) {
    const auto asked = suggestAsked_.find(id);
    if (asked == suggestAsked_.end())
        return;
    const Suggest s = std::move(asked->second);
    suggestAsked_.erase(asked);
    std::vector<CompletionChoice> choices;
    for (const Suggestion& suggestion : found)
        choices.push_back({suggestion.text, suggestion.signatures});
    // caret counts UTF-16 units, so the cut is made in a QString and not in the UTF-8 string. For
    // input "foo.ba" with caret 6 and anchor 4, typed is "ba"; an anchor past the caret is pulled
    // back to it, and typed is then empty.
    const QString input = QString::fromStdString(s.input);
    const int from = std::clamp(anchor, 0, s.caret);
    const std::string typed = input.mid(from, s.caret - from).toStdString();
    emit completionReady(s.input, from, s.caret, planCompletion(typed, choices));
}

void ShellSession::finishEvaluation(quint64 id, Done::How how) {
    if (id != running_)
        return;
    flushOutput();
    // A snippet that did not stop when asked ends with its shell; the fresh shell's note says
    // so, where the end's own text would blame System.exit.
    if (!(how == Done::How::Ended && stopAsked_))
        addNote(doneText(how));
    // Made before runningLines_ is cleared, with the ending's note already in it. running_ is 0
    // before the signals go out, so a slot that calls evaluate at once is not turned away.
    const QString spoken = QString::fromStdString(spokenResult(runningLines_));
    running_ = 0;
    runningLines_.clear();
    emit runningChanged(false);
    emit evaluated(spoken);
}
