#pragma once
// The pipe a console program's output (standard output and error, in the order it wrote
// them, as on a terminal) comes through, read in bulk: after each read the pipe is left alone
// for a moment, so that a program printing without end fills it and waits, instead of waking
// the IDE for every few bytes it prints.

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QSocketNotifier;

namespace tovin {

class OutputPipe : public QObject {
    Q_OBJECT
public:
    /// How long the pipe is left alone after a read that brought output.
    static constexpr int kReadPauseMs = 40;

    explicit OutputPipe(QObject* parent = nullptr);
    ~OutputPipe() override;

    /// Makes the pipe; false when the system gives none.
    bool open();
    /// The end the program writes to; valid from open() until closeWriteEnd().
    int writeEnd() const { return fds_[1]; }
    /// The program has been started with its copy of the writing end: the IDE's goes.
    void closeWriteEnd();
    /// Everything the pipe still holds, once the program and all it started have ended.
    QByteArray drain();

signals:
    /// Output has come, a read's worth at a time.
    void output(const QByteArray& bytes);

private:
    void readNow();
    QByteArray readAvailable(bool& ended);

    int fds_[2] = {-1, -1};                // read and write end
    QSocketNotifier* notifier_ = nullptr;  // set while the read end is open
    QTimer pause_;                         // runs while the pipe is left alone
};

}  // namespace tovin
