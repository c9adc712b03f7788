/*
 * Lists a folder's Java files in a dock, reading the directory on a worker thread of its own for
 * each listing. A new folder and a change reported by the watcher both go through
 * listInBackground, whose answer comes back to the pane's thread as a queued call to showListed.
 * The worker has copies of the folder and the generation number; the widgets, counters and marks
 * are touched on the pane's thread, so they need no lock.
 */
#include "folder_classes.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QThread>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "accessibility.h"
#include "program_classes.h"

namespace {

/// Where an item keeps its file's name as the bytes the file system spells it with.
constexpr int kNameBytesRole = Qt::UserRole + 1;

}  // namespace

FolderClassesPane::FolderClassesPane(QWidget* parent) : QDockWidget(tr("Classes"), parent) {
    setObjectName("ClassesPane");
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    list_ = new QListWidget(body);
    list_->setObjectName("classList");
    tovin::nameForReaders(*list_, tr("Classes of this folder"));
    tovin::drawFocusFrame(*list_);
    list_->setToolTip(tr("The Java files of this program's folder. Click one to open it."));
    note_ = new QLabel(body);
    note_->setObjectName("classListNote");
    note_->setWordWrap(true);
    note_->hide();
    layout->addWidget(list_);
    layout->addWidget(note_);
    setWidget(body);
    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { listInBackground(); });
    const auto choose = [this](QListWidgetItem* item) {
        if (item != nullptr && !folder_.empty())
            emit openRequested(QByteArray::fromStdString(folder_) + '/' +
                               item->data(kNameBytesRole).toByteArray());
    };
    // A click and Return come as different signals, and one gesture can raise both, so
    // openRequested may be emitted twice for one file.
    connect(list_, &QListWidget::itemClicked, this, choose);
    connect(list_, &QListWidget::itemActivated, this, choose);
}

void FolderClassesPane::markFiles(const std::string& folder, const std::set<std::string>& names,
                                  const QString& mark) {
    markedFolder_ = folder;
    marked_ = names;
    markText_ = mark;
    showMarks();
}

// Builds each text afresh from the stored name bytes, so repeated calls never pile up marks and a
// file no longer in marked_ loses its own.
void FolderClassesPane::showMarks() {
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        const QByteArray name = item->data(kNameBytesRole).toByteArray();
        const bool marked = folder_ == markedFolder_ && marked_.contains(name.toStdString());
        item->setText(QString::fromStdString(name.toStdString()) +
                      (marked ? markText_ : QString()));
    }
}

FolderClassesPane::~FolderClassesPane() {
    // A listing still reading the folder hands its answer to this pane: it ends first.
    for (QThread* worker : workers_)
        worker->wait();
}

// Hiding the pane with setVisible(false) sends no close event, so its owner can hide it without
// that passing for the student's choice.
void FolderClassesPane::closeEvent(QCloseEvent* event) {
    QDockWidget::closeEvent(event);
    emit closedByStudent();
}

void FolderClassesPane::showFolder(const std::string& folder) {
    if (folder == folder_)
        return;
    // A folder left behind must not start listings any more. Qt warns when removePaths gets an
    // empty list, hence the check.
    if (!watcher_->directories().isEmpty())
        watcher_->removePaths(watcher_->directories());
    folder_ = folder;
    // Qt names a folder by a QString, which cannot hold every byte: a folder whose name is not
    // UTF-8 is listed, but not followed.
    const QString watched = QFile::decodeName(QByteArray::fromStdString(folder_));
    // A name with the lone byte FF decodes to a replacement character, which encodes to other
    // bytes, so the comparison fails and no wrong path is watched.
    if (!folder_.empty() && QFile::encodeName(watched).toStdString() == folder_)
        watcher_->addPath(watched);
    listInBackground();
}

// Every request takes a new number, even one for no folder, so whatever is still being read
// becomes out of date.
void FolderClassesPane::listInBackground() {
    const unsigned generation = ++generation_;
    if (folder_.empty()) {
        showListed(generation, {}, 0);
        return;
    }
    ++running_;
    const std::string folder = folder_;
    QPointer<FolderClassesPane> pane(this);
    QThread* worker = QThread::create([pane, folder, generation] {
        std::vector<std::string> names;
        std::error_code error;
        // The error code keeps the iterator from throwing: an unreadable folder gives no names.
        // notFile is separate, so one entry that cannot be examined is skipped without ending the
        // loop.
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error))
            if (std::error_code notFile; entry->is_regular_file(notFile))
                names.push_back(entry->path().filename().string());
        tovin::FolderClassList listed = tovin::folderClassList(std::move(names), kMostListed);
        // The pane waits for this thread before it goes, so it is still there to be told.
        QMetaObject::invokeMethod(
            pane.data(),
            [pane, generation, listed = std::move(listed)] {
                if (pane)
                    pane->showListed(generation, listed.fileNames, listed.leftOut);
            },
            Qt::QueuedConnection);
    });
    workers_.push_back(worker);
    // Runs on the pane's thread, after the answer queued before it, so listing() turns false only
    // once that answer has been handled.
    connect(worker, &QThread::finished, this, [this, worker] {
        --running_;
        std::erase(workers_, worker);
        worker->deleteLater();
    });
    worker->start(QThread::LowPriority);
}

void FolderClassesPane::showListed(unsigned generation, const std::vector<std::string>& names,
                                   std::size_t leftOut) {
    // If folder A was asked for as 5 and B as 6, A's late answer carries 5 and is dropped.
    if (generation != generation_)
        return;
    // Found again by its file's name: the text may carry a mark.
    const QByteArray selected = list_->currentItem()
                                    ? list_->currentItem()->data(kNameBytesRole).toByteArray()
                                    : QByteArray();
    list_->clear();
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), list_);
        item->setData(kNameBytesRole, QByteArray::fromStdString(name));
        if (!selected.isEmpty() && item->data(kNameBytesRole).toByteArray() == selected)
            list_->setCurrentItem(item);
    }
    showMarks();
    note_->setVisible(leftOut > 0);
    note_->setText(leftOut == 1 ? tr("1 more file is not listed.")
                                : tr("%1 more files are not listed.").arg(leftOut));
    // Counts the files left out too: 2000 listed and 1 left out report 2001.
    emit listed(names.size() + leftOut);
}
