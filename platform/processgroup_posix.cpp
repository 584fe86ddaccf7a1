// The POSIX side of GroupProcess (Linux and macOS): process groups, and on
// Linux the kernel's signal at the death of the starting thread.
#include "platform/processgroup.h"

#ifndef Q_OS_WIN

#include <QtGlobal>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace {

// A pipe whose ends are closed at exec, the reading end non-blocking.
bool openReportPipe(int ends[2])
{
#ifdef Q_OS_LINUX
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
#else
    if (::pipe(ends) != 0)
        return false;
    ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(ends[1], F_SETFD, FD_CLOEXEC);
#endif
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    return true;
}

} // namespace

GroupProcess::GroupProcess(QObject* parent) : QProcess(parent)
{
    // Both are delivered at once on this object's thread: Starting before
    // the fork, started() once the program has been executed.
    connect(this, &QProcess::stateChanged, this, [this](QProcess::ProcessState state) {
        if (state == QProcess::Starting)
            prepareStart();
    });
    connect(this, &QProcess::started, this, &GroupProcess::readGroupReport);
}

GroupProcess::~GroupProcess()
{
    closeGroupReport();
}

void GroupProcess::prepareStart()
{
    closeGroupReport();
    m_inOwnGroup = false;
    m_parentPid = ::getpid();
    if (!openReportPipe(m_groupReport))
        m_groupReport[0] = m_groupReport[1] = -1;
}

void GroupProcess::setupChildProcess()
{
    // Runs in the child between fork and exec: only async-signal-safe calls.
#ifdef Q_OS_LINUX
    // SIGKILL when the thread that forked dies: with the editor, however it
    // ends. An editor that died before this request was made is no longer
    // the parent: the child ends without running the program.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != pid_t(m_parentPid))
        ::_exit(127);
#endif
    if (::setpgid(0, 0) != 0) {
        const int error = errno;
        if (m_groupReport[1] >= 0) {
            const ssize_t written = ::write(m_groupReport[1], &error, sizeof error);
            (void)written;
        }
    }
}

void GroupProcess::readGroupReport()
{
    // The child wrote its report, if any, before the program was executed,
    // so before started() was emitted.
    int error = 0;
    bool failed = false;
    if (m_groupReport[0] >= 0) {
        ssize_t n;
        do {
            n = ::read(m_groupReport[0], &error, sizeof error);
        } while (n < 0 && errno == EINTR);
        failed = n == ssize_t(sizeof error);
    } else {
        // No pipe: ask the system instead (a program that has ended already
        // no longer tells).
        const pid_t pid = pid_t(processId());
        const pid_t group = ::getpgid(pid);
        failed = group >= 0 && group != pid;
        error = 0;
    }
    closeGroupReport();
    m_inOwnGroup = !failed;
    if (failed) {
        qWarning("GroupProcess: %s runs in the editor's process group (setpgid: %s); a stop ends it alone",
                 qPrintable(program()), error ? qPrintable(qt_error_string(error)) : "reason unknown");
    }
}

void GroupProcess::closeGroupReport()
{
    for (int& end : m_groupReport) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void GroupProcess::killGroup()
{
    const qint64 pid = processId();
    // The group keeps the leader's number while any member lives, also
    // after the leader has ended, and no other process is given that number
    // meanwhile; a group that is gone already answers ESRCH. A program that
    // stayed in the editor's group is not signalled through a group.
    if (pid > 0 && m_inOwnGroup)
        ::kill(-pid_t(pid), SIGKILL);
    // The program itself, also when it could not make a group of its own.
    kill();
}

#endif
