#pragma once
// The one wiring of a background listing to a text tool's window: the job is started with its
// progress and Cancel in the window's panel, its listing is shown in the window's view, a
// failure is said in an error box, and closing the window stops the job with nothing shown.

#include <QObject>
#include <QPointer>
#include <string_view>

#include "background_listing.h"

class QPlainTextEdit;
class QWidget;
class WorkProgressPanel;

namespace tovin {
class Dialogs;
}

class BackgroundJobView : public QObject {
    Q_OBJECT
public:
    /// What the panel says while a job works, and after Cancel.
    struct Texts {
        std::string_view working;
        std::string_view cancelled;
    };

    /// Shows the jobs of window in view and panel; watches window for its closing.
    BackgroundJobView(QWidget& window, QPlainTextEdit& view, WorkProgressPanel& panel,
                      tovin::Dialogs& dialogs, Texts texts);

    /// Starts work in the background in place of a job still running.
    void start(BackgroundListing::Work work);
    /// Stops a job still running, its listing never shown, and hides the panel.
    void drop();
    /// True while a job is running.
    bool isRunning() const { return !job.isNull(); }

signals:
    /// A job failed and its error box was shown.
    void failed();

protected:
    /// Closing the window stops its job.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void jobDone();
    void jobFailed(const QString& message);
    void cancel();
    /// Lets go of the job that just ended; it is deleted once its thread is done.
    void release();

    QWidget& window;
    QPlainTextEdit& view;
    WorkProgressPanel& panel;
    tovin::Dialogs& dialogs;
    const Texts texts;
    /// The job running; null when none is. Set by start, cleared when it ends or is stopped.
    QPointer<BackgroundListing> job;
};
