#include "output_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace tovin {
namespace {

// A larger pipe lets a program go on printing between two reads.
constexpr int kPipeBytes = 1024 * 1024;
// One read brings no more than this, so that showing it never holds the window up for long
// (a flood of a megabyte a read stalled it for 30 to 70 ms); a flood then reaches the console
// at about 6 MB a second, far more than anyone reads.
constexpr qsizetype kMostPerRead = 256 * 1024;

}  // namespace

OutputPipe::OutputPipe(QObject* parent) : QObject(parent) {
    pause_.setSingleShot(true);
    pause_.setInterval(kReadPauseMs);
    connect(&pause_, &QTimer::timeout, this, [this] {
        if (notifier_ != nullptr)
            notifier_->setEnabled(true);
    });
}

OutputPipe::~OutputPipe() {
    closeWriteEnd();
    if (fds_[0] >= 0)
        ::close(fds_[0]);
}

bool OutputPipe::open() {
    if (::pipe2(fds_, O_CLOEXEC) != 0) {
        fds_[0] = fds_[1] = -1;
        return false;
    }
    // Only the IDE's end reads without waiting; the program's end behaves as a terminal's.
    ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    ::fcntl(fds_[0], F_SETPIPE_SZ, kPipeBytes);
    notifier_ = new QSocketNotifier(fds_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &OutputPipe::readNow);
    return true;
}

void OutputPipe::closeWriteEnd() {
    if (fds_[1] >= 0)
        ::close(fds_[1]);
    fds_[1] = -1;
}

QByteArray OutputPipe::readAvailable(bool& ended) {
    QByteArray bytes;
    ended = false;
    char buffer[64 * 1024];
    while (fds_[0] >= 0 && bytes.size() < kMostPerRead) {
        const ssize_t got = ::read(fds_[0], buffer, sizeof buffer);
        if (got > 0) {
            bytes.append(buffer, got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // 0: every writer has gone; EAGAIN: nothing more for now.
        ended = got == 0 || errno != EAGAIN;
        break;
    }
    return bytes;
}

void OutputPipe::readNow() {
    bool ended = false;
    const QByteArray bytes = readAvailable(ended);
    notifier_->setEnabled(false);
    if (!ended)
        pause_.start();
    if (!bytes.isEmpty())
        emit output(bytes);
}

QByteArray OutputPipe::drain() {
    pause_.stop();
    if (notifier_ != nullptr)
        notifier_->setEnabled(false);
    QByteArray all;
    for (;;) {
        bool ended = false;
        const QByteArray part = readAvailable(ended);
        all += part;
        if (ended || part.size() < kMostPerRead)
            return all;
    }
}

}  // namespace tovin
