// The POSIX side of GroupProcess (Linux and macOS): process groups.
#include "platform/processgroup.h"

#ifndef Q_OS_WIN

#include <csignal>

#include <sys/types.h>
#include <unistd.h>

GroupProcess::GroupProcess(QObject* parent) : QProcess(parent) {}

GroupProcess::~GroupProcess() = default;

void GroupProcess::setupChildProcess()
{
    // Runs in the child between fork and exec: only async-signal-safe calls.
    ::setpgid(0, 0);
}

void GroupProcess::killGroup()
{
    const qint64 pid = processId();
    // The group keeps the leader's number while any member lives, also
    // after the leader has ended, and no other process is given that number
    // meanwhile; a group that is gone already answers ESRCH.
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    // The program itself, also when it could not make a group of its own.
    kill();
}

#endif
