/*
 * Shows a row with a text, a bar and a Cancel button for a background job. It starts hidden,
 * follow resets and shows it, and then finish hides it or showCancelled leaves just the text. The
 * panel never stops a job itself; it only passes the button press on as cancelRequested.
 */
#include "work_progress_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "background_listing.h"
#include "messages.h"
#include "utf8_qstring.h"

using tovin::qs;

namespace {}  // namespace

WorkProgressPanel::WorkProgressPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("WorkProgressPanel");
    setFrameShape(QFrame::StyledPanel);
    ProgressLabel = new QLabel(this);
    ProgressLabel->setObjectName("ProgressLabel");
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setRange(0, 100);
    CancelWorkButton = new QPushButton(qs(tovin::msg::kCancelWorkButton), this);
    CancelWorkButton->setObjectName("CancelWorkButton");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(ProgressLabel);
    row->addWidget(ProgressBar, 1);
    row->addWidget(CancelWorkButton);
    connect(CancelWorkButton, &QPushButton::clicked, this, &WorkProgressPanel::cancelRequested);
    // Hidden explicitly, so showing the window does not bring it up.
    hide();
}

// Shows the bar and button one by one, since showCancelled may have hidden them. A cancelled job
// stops its timer, so it cannot move the bar of the next one.
void WorkProgressPanel::follow(BackgroundListing* job, std::string_view working) {
    ProgressLabel->setText(qs(working));
    ProgressBar->setValue(0);
    ProgressBar->show();
    CancelWorkButton->show();
    show();
    connect(job, &BackgroundListing::progressed, ProgressBar, &QProgressBar::setValue);
}

void WorkProgressPanel::showCancelled(std::string_view cancelledText) {
    ProgressLabel->setText(qs(cancelledText));
    ProgressBar->hide();
    CancelWorkButton->hide();
    show();
}

void WorkProgressPanel::finish() {
    hide();
}

// Call once per window, as Qt refuses a second layout.
void WorkProgressPanel::stackInto(QWidget& window, QWidget& buttons, QWidget& listing) {
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(&buttons);
    layout->addWidget(this);
    layout->addWidget(&listing, 1);
}
