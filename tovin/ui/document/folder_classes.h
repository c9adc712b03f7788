#pragma once
// The side list of the current program's folder: its ".java" files, kept current as files
// appear or go, listed away from the window's thread so that a folder of thousands of files
// never stalls the window. A click or Return on a file asks for it to be opened.

#include <QDockWidget>
#include <QString>
#include <set>
#include <string>
#include <vector>

class QCloseEvent;
class QFileSystemWatcher;
class QLabel;
class QListWidget;
class QThread;

class FolderClassesPane : public QDockWidget {
    Q_OBJECT
public:
    /// At most this many files are listed; a note says how many more the folder holds.
    static constexpr std::size_t kMostListed = 2000;

    explicit FolderClassesPane(QWidget* parent);
    ~FolderClassesPane() override;

    /// Lists folder (nothing for ""), and follows it from now on; the same folder again changes
    /// nothing. The folder is named by its bytes, as the file system spells it, UTF-8 or not.
    void showFolder(const std::string& folder);
    const std::string& folder() const { return folder_; }
    /// The list and its note, for the window and its tests.
    QListWidget* list() const { return list_; }
    QLabel* note() const { return note_; }
    /// Whether a listing is still going on (for tests that wait for it).
    bool listing() const { return running_ > 0; }
    /// Shows mark after the names of the files of folder among names (file names, as listed),
    /// now and at every listing of that folder; the other files lose theirs.
    void markFiles(const std::string& folder, const std::set<std::string>& names,
                   const QString& mark);

signals:
    /// The student chose the file at path (its bytes).
    void openRequested(const QByteArray& path);
    /// The folder was listed: it holds count Java files.
    void listed(std::size_t count);
    /// The student closed the list with its own close button.
    void closedByStudent();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void listInBackground();
    void showListed(unsigned generation, const std::vector<std::string>& names,
                    std::size_t leftOut);

    QListWidget* list_ = nullptr;
    QLabel* note_ = nullptr;
    QFileSystemWatcher* watcher_ = nullptr;
    std::string folder_;
    /// The files shown with markText_ after their names, and the folder they are of.
    std::string markedFolder_;
    std::set<std::string> marked_;
    QString markText_;
    void showMarks();
    /// Counts listings asked for, so that a late answer for a folder left since is dropped.
    unsigned generation_ = 0;
    int running_ = 0;
    std::vector<QThread*> workers_;
};
