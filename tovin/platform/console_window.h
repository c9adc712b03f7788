#pragma once
// The console of a running batch: shows the program's output as it comes, sends the lines the
// student types to the program's standard input (and shows them marked as typed), answers
// "pause" with a key, ends the running program on Ctrl+C and, with the rest of the batch, when
// the student closes it, and keeps its transcript when the batch ends. Its scrollback is
// bounded in lines, in the length of a line and in characters, and output is shown in batches,
// so a program that prints without end, with or without line breaks, keeps the IDE and the
// console responsive and their memory flat. When a program ends with an exception, a hint in
// plain words follows its stack trace, and a click on an output line is passed on.

#include <QByteArray>
#include <QTextCharFormat>
#include <QTimer>
#include <QWidget>
#include <string>

class QLineEdit;
class QPlainTextEdit;

namespace tovin {

class Announcer;
class BatchInterpreter;

class ConsoleWindow : public QWidget {
    Q_OBJECT
public:
    /// Lines kept in the scrollback at least; older lines are dropped in batches, so it never
    /// holds more than kMostScrollbackLines.
    static constexpr int kScrollbackLines = 5000;
    static constexpr int kMostScrollbackLines = kScrollbackLines + 1000;
    /// A longer line keeps its newest part behind a cut mark.
    static constexpr int kLongestLine = 10000;
    /// Characters kept in the scrollback at most; the oldest lines go first, in batches down to
    /// kScrollbackCharacters.
    static constexpr int kMostScrollbackCharacters = 2'000'000;
    static constexpr int kScrollbackCharacters = 1'500'000;
    /// The most of a batch of new output a screen reader is given to say.
    static constexpr std::size_t kSpokenOutput = 200;

    /// A window of owner (so it closes with the IDE) that serves interpreter until the batch ends.
    ConsoleWindow(BatchInterpreter& interpreter, const QString& title, QWidget* owner);

    /// Everything the console shows now.
    QString text() const;

signals:
    /// The student clicked a line of the output (not a drag that selects text); line is its
    /// text, so the IDE can go to a stack trace's line in the source.
    void outputLineClicked(const QString& line);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createWidgets();
    void receive(const QByteArray& bytes);
    void flushOutput();
    void appendText(const QString& text, bool restartOpenLine,
                    const QTextCharFormat& format = QTextCharFormat());
    QTextCharFormat typedFormat() const;
    bool handleKey(const QKeyEvent& key);
    void dropOldestLines();
    void sendTypedLine();
    bool answerPause(const QKeyEvent& key);
    void batchEnded();
    void programStarted();
    void programFinished();
    QTextCharFormat hintFormat() const;

    BatchInterpreter& interpreter_;
    QPlainTextEdit* output_ = nullptr;  // "consoleOutput": what the batch printed
    QLineEdit* input_ = nullptr;        // "consoleInput": the line the student types
    Announcer* announcer_ = nullptr;    // says the newest output to screen readers, politely
    std::string pending_;               // output not yet shown, bounded; flushed a few times a second
    bool restartOpenLine_ = false;      // pending_ lost the start of the line on screen's end
    QTimer flushTimer_;                 // starts when output arrives, shows it in one go
    bool batchEnded_ = false;           // closing now no longer stops anything
    // Between a program's start and its end: only then is output the program's own, worth
    // saying (the batch's echoed command lines and its pause prompt are not).
    bool programRunning_ = false;
    int programStart_ = 0;              // where the running program's output starts; moves
                                        // back with the lines the scrollback drops
};

}  // namespace tovin
