#pragma once
// The processes below one of ours, read from /proc: for finding a helper's JVM under its
// supervisor, and for the figures of what Tovin runs.

#include <QtGlobal>
#include <vector>

namespace tovin {

/// root and all its descendants that still run, root first; empty when root does not run.
std::vector<qint64> processTreeOf(qint64 root);

}  // namespace tovin
