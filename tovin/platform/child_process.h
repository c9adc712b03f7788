#pragma once
// Programs the IDE starts never outlive what started them: each starts in a process group of
// its own, so that ending it also ends what it started in turn, and it is killed when the IDE
// dies, however the IDE ends.

class QProcess;

namespace tovin {

/// Sets process up, before its start, to run in a new process group and to be killed when the
/// IDE's process ends.
void startInOwnGroup(QProcess& process);

/// Kills a process started with startInOwnGroup and every process of its group.
void killProcessGroup(QProcess& process);

}  // namespace tovin
