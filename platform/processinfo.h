#pragma once
// What the system says of a process: whether one with a given id runs, and a
// mark of its start that tells it from a later process given the same id.
// The calls differ per system (processinfo.cpp): /proc on Linux, sysctl on
// macOS, the process calls on Windows.

#include <QString>
#include <QtGlobal>

namespace ProcessInfo {

// This process's id.
qint64 currentId();

// Whether a process with this id exists (also one of another user).
// A doubtful answer is yes.
bool exists(qint64 pid);

// A mark of the start of process `pid` (decimal digits), the same for as
// long as the process lives and different for a later one with the same
// id; empty when the system cannot tell (the process is gone, or the
// system keeps no such record).
QString startMark(qint64 pid);

// Whether `path` (not followed when it is a link) belongs to the user this
// process runs as. Always true where files carry no such owner.
bool ownedByCurrentUser(const QString& path);

} // namespace ProcessInfo
