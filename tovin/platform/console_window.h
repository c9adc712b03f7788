#pragma once
// The console of a running batch: shows the program's output as it comes, sends the lines the
// student types to the program's standard input, answers "pause" with a key, and ends the
// running program when the student closes it. Its scrollback is bounded, so a program that
// prints without end keeps the IDE and the console responsive.

#include <QByteArray>
#include <QStringDecoder>
#include <QTimer>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace tovin {

class BatchInterpreter;

class ConsoleWindow : public QWidget {
    Q_OBJECT
public:
    /// Lines kept in the scrollback at least; older lines are dropped in batches, so it never
    /// holds more than kMostScrollbackLines.
    static constexpr int kScrollbackLines = 5000;
    static constexpr int kMostScrollbackLines = kScrollbackLines + 1000;

    /// A window of owner (so it closes with the IDE) that serves interpreter until the batch ends.
    ConsoleWindow(BatchInterpreter& interpreter, const QString& title, QWidget* owner);

    /// Everything the console shows now.
    QString text() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createWidgets();
    void receive(const QByteArray& bytes);
    void flushOutput();
    void appendText(const QString& text);
    void sendTypedLine();
    bool answerPause(const QKeyEvent& key);
    void batchEnded();

    BatchInterpreter& interpreter_;
    QPlainTextEdit* output_ = nullptr;  // "consoleOutput": what the batch printed
    QLineEdit* input_ = nullptr;        // "consoleInput": the line the student types
    QByteArray pending_;                // output not yet shown; flushed a few times a second
    QTimer flushTimer_;                 // starts when output arrives, shows it in one go
    QStringDecoder decoder_{QStringDecoder::Utf8};  // keeps a character split between reads
    bool batchEnded_ = false;                       // closing now no longer stops anything
};

}  // namespace tovin
