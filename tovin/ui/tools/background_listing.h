#pragma once
// A text tool's listing of a large file, made on a thread of its own so that the IDE keeps
// answering: the work runs, the listing becomes a document for the view, and the window that
// asked hears done() (or failed()) on its own thread. Cancel stops the work at its next step.

#include <QFont>
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "work_progress.h"

/// Files from this size on are listed in the background; a smaller one is listed at once, in
/// less time than the eye notices.
constexpr std::uintmax_t kBackgroundListingFrom = 512 * 1024;

class QTextDocument;
class QThread;
class QTimer;

class BackgroundListing : public QObject {
    Q_OBJECT
public:
    /// The listing's making: run on the worker thread, told how far through progress.
    using Work = std::function<std::string(tovin::WorkProgress& progress)>;

    /// A job for work whose listing will be shown in font; start() sets it going.
    BackgroundListing(Work work, const QFont& font, QObject* parent);
    /// Stops the work and waits for its thread, so that no work outlives the window that asked.
    ~BackgroundListing() override;

    void start();
    /// Stops the work at its next step; neither done() nor failed() follows, and the job
    /// deletes itself once its thread has ended.
    void cancel();
    bool isCancelled() const { return cancelled; }
    /// The share done so far, 0 to 100.
    int percentDone() const { return percent.load(std::memory_order_relaxed); }
    /// The finished listing, for showListingDocument; null before done() and after taking.
    std::unique_ptr<QTextDocument> takeDocument();

signals:
    /// The share done grew; sent a few times a second at most.
    void progressed(int percent);
    void done();
    /// The work failed; message says why in the words of an error box.
    void failed(const QString& message);

private:
    void runOnWorker();
    void workerEnded();

    Work work;
    const QFont font;
    /// Shared with the worker: it reports through it and stops when it is told to.
    tovin::WorkProgress progress;
    /// Written by the worker's report, read by the timer below.
    std::atomic<int> percent{0};
    /// Passes the share done on to the window, on the window's thread.
    QTimer* progressTimer = nullptr;
    int percentSent = 0;
    QThread* worker = nullptr;
    /// Set by the worker before it ends, read on this object's thread once it has ended.
    std::unique_ptr<QTextDocument> document;
    std::string failure;
    /// Set by cancel(); the result, if any, is dropped.
    bool cancelled = false;
};
