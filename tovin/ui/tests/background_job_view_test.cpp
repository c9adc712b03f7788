// The one wiring of a background job to a window, with work the test controls: a job stopped
// by Cancel, by the window closing or by a newer search ends its work and shows nothing after,
// and a failed job says why in an error box and leaves the view as it was.
#include "background_job_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <thread>

#include "scripted_dialogs.h"
#include "text_views.h"
#include "work_progress_panel.h"

using namespace tovin;

namespace {

class BackgroundJobViewTest : public ::testing::Test {
public:
    // Public: the table of ways to stop a job reaches the window and its panel.
    void SetUp() override {
        view->setPlainText("shown before");
        before = listingText(*view);
        window.show();
    }

    /// Work that steps until it is stopped, or gives a listing after a few seconds: a job
    /// that is not stopped shows "late" once it ends.
    BackgroundListing::Work workUntilStopped() {
        return [this](WorkProgress& progress) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            try {
                for (int step = 0; std::chrono::steady_clock::now() < giveUp; ++step) {
                    progress.step(step % 100);
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            } catch (const WorkCancelled&) {
                workStopped = true;
                throw;
            }
            return std::string("late\r\n");
        };
    }

    /// Runs the event loop until the job has ended and its object is gone; false after 20 s.
    bool jobGone() {
        return QTest::qWaitFor([&] { return window.findChild<BackgroundListing*>() == nullptr; },
                               20000);
    }

    ScriptedDialogs dialogs;
    /// Set on the worker when the work saw the stop; outlives the window, which waits for it.
    std::atomic<bool> workStopped{false};
    QWidget window;
    QPlainTextEdit* view = new QPlainTextEdit(&window);
    WorkProgressPanel* panel = new WorkProgressPanel(&window);
    BackgroundJobView* jobs =
        new BackgroundJobView(window, *view, *panel, dialogs, {"Working...", "Stopped."});
    /// What the view showed before any job.
    std::string before;
};

struct StopCase {
    const char* name;
    std::function<void(BackgroundJobViewTest&)> stop;
    /// The panel's line afterwards; empty when the panel is hidden.
    QString panelText;
};

void PrintTo(const StopCase& stopCase, std::ostream* out) {
    *out << stopCase.name;
}

class StoppingAJob : public BackgroundJobViewTest,
                     public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppingAJob, endsTheWorkAndShowsNothingOfIt) {
    jobs->start(workUntilStopped());
    ASSERT_TRUE(jobs->isRunning());
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->ProgressLabel->text(), "Working...");

    GetParam().stop(*this);
    // Stopped at once: the window never waits for the work to notice.
    EXPECT_FALSE(jobs->isRunning());
    ASSERT_TRUE(jobGone());
    EXPECT_TRUE(workStopped);
    QTest::qWait(50);
    EXPECT_EQ(listingText(*view), before);
    EXPECT_TRUE(dialogs.shown.empty());
    if (GetParam().panelText.isEmpty()) {
        EXPECT_TRUE(panel->isHidden());
    } else {
        EXPECT_FALSE(panel->isHidden());
        EXPECT_EQ(panel->ProgressLabel->text(), GetParam().panelText);
        EXPECT_TRUE(panel->ProgressBar->isHidden());
        EXPECT_TRUE(panel->CancelWorkButton->isHidden());
    }
}

INSTANTIATE_TEST_SUITE_P(
    BackgroundJobView, StoppingAJob,
    ::testing::Values(
        StopCase{"cancelButton",
                 [](BackgroundJobViewTest& t) { t.panel->CancelWorkButton->click(); }, "Stopped."},
        StopCase{"windowClosed", [](BackgroundJobViewTest& t) { t.window.close(); }, ""},
        StopCase{"dropped", [](BackgroundJobViewTest& t) { t.jobs->drop(); }, ""}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST_F(BackgroundJobViewTest, aFailedJobSaysWhyAndLeavesTheViewAsItWas) {
    QSignalSpy failed(jobs, &BackgroundJobView::failed);
    jobs->start([](WorkProgress&) -> std::string {
        throw std::runtime_error("Cannot open file Large.java");
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !jobs->isRunning(); }, 20000));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, BoxKind::Error);
    EXPECT_EQ(dialogs.shown[0].text, "Cannot open file Large.java");
    EXPECT_EQ(failed.count(), 1);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(listingText(*view), before);
    EXPECT_TRUE(jobGone());
}

TEST_F(BackgroundJobViewTest, aNewerJobReplacesARunningOneWhoseListingNeverShows) {
    jobs->start(workUntilStopped());
    jobs->start([](WorkProgress&) { return std::string("newer\r\n"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !jobs->isRunning(); }, 20000));
    ASSERT_TRUE(jobGone());
    EXPECT_TRUE(workStopped);
    QTest::qWait(50);
    EXPECT_EQ(listingText(*view), "newer\r\n");
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
