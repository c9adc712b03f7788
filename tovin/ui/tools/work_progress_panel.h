#pragma once
// The line a text tool's window shows while it works on a large file: what it does, how far
// it is, and a Cancel button; after Cancel, a short line that says nothing new was shown.

#include <QFrame>
#include <string_view>

class BackgroundListing;
class QLabel;
class QProgressBar;
class QPushButton;

class WorkProgressPanel : public QFrame {
    Q_OBJECT
public:
    explicit WorkProgressPanel(QWidget* parent);

    QLabel* ProgressLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* CancelWorkButton = nullptr;

    /// Shows the panel with working as its text and follows job until it ends.
    void follow(BackgroundListing* job, std::string_view working);
    /// Shows the text said after a Cancel, without the bar and the button.
    void showCancelled(std::string_view cancelledText);
    /// Hides the panel once a listing is shown or has failed.
    void finish();

    /// Lays out window as a text tool shows a listing: buttons on top, this panel below them
    /// (hidden but while a job runs), and the listing taking the rest.
    void stackInto(QWidget& window, QWidget& buttons, QWidget& listing);

signals:
    /// Cancel was pressed.
    void cancelRequested();
};
