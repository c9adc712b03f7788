/*
 * Runs one background listing at a time for a window and puts the result into its text view. A job
 * ends by finishing, failing, being cancelled or being dropped, and each way clears the job
 * pointer.
 */
#include "background_job_view.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QWidget>

#include "dialogs.h"
#include "text_views.h"
#include "work_progress_panel.h"

using namespace tovin;

BackgroundJobView::BackgroundJobView(QWidget& window, QPlainTextEdit& view,
                                     WorkProgressPanel& panel, Dialogs& dialogs, Texts texts)
    : QObject(&window), window(window), view(view), panel(panel), dialogs(dialogs), texts(texts) {
    connect(&panel, &WorkProgressPanel::cancelRequested, this, &BackgroundJobView::cancel);
    // Closing a window normally only hides it, so the Close event is watched to stop the work.
    window.installEventFilter(this);
}

void BackgroundJobView::start(BackgroundListing::Work work) {
    drop();
    // A child of this object, and so of the window: deleting the window waits for the work.
    job = new BackgroundListing(std::move(work), view.font(), this);
    // Connected before the job starts, so that an early result is not missed.
    connect(job, &BackgroundListing::done, this, &BackgroundJobView::jobDone);
    connect(job, &BackgroundListing::failed, this, &BackgroundJobView::jobFailed);
    panel.follow(job, texts.working);
    job->start();
}

void BackgroundJobView::drop() {
    if (job) {
        job->cancel();
        job = nullptr;
    }
    panel.finish();
}

void BackgroundJobView::cancel() {
    if (!job)
        return;
    job->cancel();
    job = nullptr;
    panel.showCancelled(texts.cancelled);
}

void BackgroundJobView::jobDone() {
    // The document must be taken before release gives up the job.
    showListingDocument(view, job->takeDocument());
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    release();
}

void BackgroundJobView::jobFailed(const QString& message) {
    // What the view showed before stays; the window decides what else a failure means.
    release();
    // The job is already let go, so a close or Cancel while the error box is up finds nothing to
    // stop.
    dialogs.error(message.toStdString());
    emit failed();
}

void BackgroundJobView::release() {
    panel.finish();
    job->deleteLater();
    job = nullptr;
}

bool BackgroundJobView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window && event->type() == QEvent::Close)
        drop();
    return QObject::eventFilter(watched, event);
}
