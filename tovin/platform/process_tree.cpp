/*
 * Walks /proc from one process down through its children with a work list taken from its end, so a
 * parent stands before its descendants in the result.
 */
#include "process_tree.h"

#include <QDirIterator>
#include <QFile>

namespace tovin {

std::vector<qint64> processTreeOf(qint64 root) {
    std::vector<qint64> tree;
    std::vector<qint64> queue{root};
    while (!queue.empty()) {
        const qint64 pid = queue.back();
        queue.pop_back();
        // Drops numbers that failed to parse (toLongLong gives 0) and processes that ended after
        // their parent's list was read.
        if (pid <= 0 || !QFile::exists(QString("/proc/%1").arg(pid)))
            continue;
        tree.push_back(pid);
        // A child belongs to the thread that started it: every thread's list counts.
        QDirIterator tasks(QString("/proc/%1/task").arg(pid), QDir::Dirs | QDir::NoDotAndDotDot);
        while (tasks.hasNext()) {
            QFile children(tasks.next() + "/children");
            if (children.open(QIODevice::ReadOnly))
                for (const QByteArray& child : children.readAll().split(' '))
                    if (!child.trimmed().isEmpty())
                        queue.push_back(child.trimmed().toLongLong());
        }
    }
    return tree;
}

}  // namespace tovin
