#pragma once
// What the shell's tests and benchmark see of a process tree from /proc: every process below a
// process, found through the children of each of its threads (a JVM starts its children from
// threads other than its first).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <set>
#include <vector>

namespace tovin::testing {

inline std::set<qint64> processesBelow(qint64 pid) {
    std::set<qint64> found;
    std::vector<qint64> queue{pid};
    while (!queue.empty()) {
        const qint64 next = queue.back();
        queue.pop_back();
        QDirIterator tasks(QString("/proc/%1/task").arg(next), QDir::Dirs | QDir::NoDotAndDotDot);
        while (tasks.hasNext()) {
            QFile children(tasks.next() + "/children");
            if (!children.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& child : children.readAll().split(' '))
                if (!child.trimmed().isEmpty() && found.insert(child.trimmed().toLongLong()).second)
                    queue.push_back(child.trimmed().toLongLong());
        }
    }
    return found;
}

}  // namespace tovin::testing
