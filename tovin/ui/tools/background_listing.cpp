#include "background_listing.h"

#include <QCoreApplication>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

#include "text_views.h"

using namespace tovin;

namespace {
/// How often the window hears the share done.
constexpr int kProgressIntervalMs = 100;
/// The share of the whole that making the view's document takes, after the listing.
constexpr int kListingShare = 80;
}  // namespace

BackgroundListing::BackgroundListing(Work work, const QFont& font, QObject* parent)
    : QObject(parent),
      work(std::move(work)),
      font(font),
      progress([this](int done) { percent.store(done, std::memory_order_relaxed); }) {
    progressTimer = new QTimer(this);
    progressTimer->setInterval(kProgressIntervalMs);
    connect(progressTimer, &QTimer::timeout, this, [this] {
        if (percentDone() != percentSent)
            emit progressed(percentSent = percentDone());
    });
}

BackgroundListing::~BackgroundListing() {
    progress.requestStop();
    if (worker)
        worker->wait();
}

void BackgroundListing::start() {
    worker = QThread::create([this] { runOnWorker(); });
    worker->setParent(this);
    // Queued: the worker's end is handled on this object's thread, after the worker is done.
    connect(worker, &QThread::finished, this, &BackgroundListing::workerEnded,
            Qt::QueuedConnection);
    progressTimer->start();
    worker->start();
}

void BackgroundListing::cancel() {
    cancelled = true;
    progressTimer->stop();
    progress.requestStop();
    if (!worker || worker->isFinished())
        deleteLater();
}

std::unique_ptr<QTextDocument> BackgroundListing::takeDocument() {
    return std::move(document);
}

void BackgroundListing::runOnWorker() {
    try {
        progress.narrowTo(0, kListingShare);
        const std::string listing = work(progress);
        progress.narrowTo(kListingShare, 100);
        auto made = listingDocument(listing, font, progress);
        // The window's thread will own and show it.
        made->moveToThread(thread());
        document = std::move(made);
    } catch (const WorkCancelled&) {
        // Nothing is kept: a stopped listing is never shown in part.
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "Unknown error";
    }
}

void BackgroundListing::workerEnded() {
    worker->wait();
    progressTimer->stop();
    if (cancelled) {
        deleteLater();
        return;
    }
    if (document)
        emit done();
    else
        emit failed(QString::fromStdString(failure));
}
