#pragma once
// One Java shell for the window: the engine (made on first use, never at Tovin's start), the
// folder whose classes it uses, and what each evaluation said, turned into transcript lines by
// the core's texts; the pane only shows them.

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "memory_model.h"
#include "shell_pane_rules.h"
#include "shell_protocol.h"
#include "shell_texts.h"

namespace tovin {
class JavaShell;
}

class ShellSession : public QObject {
    Q_OBJECT
public:
    /// Where the shell's JDK and folder come from: asked before each snippet, so that the shell
    /// follows Configure Java and the tab shown.
    struct Host {
        std::function<std::string()> jdkFolder;
        std::function<std::string()> folder;
    };

    ShellSession(Host host, QObject* parent);
    ~ShellSession() override;

    /// Starts the engine unless it runs (the pane's first showing does).
    void start();
    /// The engine, once made (nullptr before the pane was first shown).
    tovin::JavaShell* engine() const { return shell_; }
    /// The folder whose classes the next snippet uses ("" for none).
    std::string folder() const { return host_.folder(); }
    /// Whether a snippet runs now.
    bool running() const { return running_ != 0; }

    /// Asks whether input is a whole snippet; enterDecided answers.
    void askComplete(const std::string& input);
    /// Evaluates input: its echo, then what it gives, then evaluated.
    void evaluate(const std::string& input);
    /// Asks what may follow at caret (UTF-16 units) of input; completionReady answers.
    void suggest(const std::string& input, int caret);
    /// Stops the running snippet.
    void stop();
    /// A fresh shell: everything declared is forgotten.
    void reset();
    /// Asks for the shell's variables and what they reach; memoryReady answers.
    void askMemory();
    /// A Compile of folder finished without errors.
    void classesCompiled(const std::string& folder);

signals:
    void lineAdded(const tovin::shell::TranscriptLine& line);
    /// Reset is offered (the shell's folder was compiled again).
    void resetOffered();
    void enterDecided(tovin::shell::EnterAction action, const std::string& input);
    void completionReady(const std::string& input, int anchor, int caret,
                         const tovin::shell::CompletionPlan& plan);
    /// An evaluation ended; spoken is what a screen reader says of it.
    void evaluated(const QString& spoken);
    void runningChanged(bool running);
    void memoryReady(const tovin::debug::MemorySnapshot& memory);

private:
    void useFolder();
    void add(tovin::shell::TranscriptLine line);
    void addNote(const std::string& text);
    void takeOutput(quint64 id, const QString& text, bool isError);
    void flushOutput();
    void takeAnswer(quint64 id, const tovin::shell::Answer& answer);
    void takeSuggestions(quint64 id, int anchor,
                         const std::vector<tovin::shell::Suggestion>& suggestions);
    void finishEvaluation(quint64 id, tovin::shell::Done::How how);

    Host host_;
    tovin::JavaShell* shell_ = nullptr;
    /// The folder of the snippet that runs, whose classes its exception's frames lead to.
    std::string folder_;
    /// The evaluation running (0: none), its input, the lines it has given, and the end of its
    /// output that is not yet a whole line.
    quint64 running_ = 0;
    std::string runningInput_;
    std::vector<tovin::shell::TranscriptLine> runningLines_;
    /// Stop was asked for the snippet that runs.
    bool stopAsked_ = false;
    bool partialIsError_ = false;
    std::string partial_;
    /// The questions asked, by their numbers: the input, and for suggestions the caret.
    std::map<quint64, std::string> completeAsked_;
    struct Suggest {
        std::string input;
        int caret = 0;
    };
    std::map<quint64, Suggest> suggestAsked_;
    quint64 memoryAsked_ = 0;
};
