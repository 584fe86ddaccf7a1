/*
 * Answers three questions about processes and files: whether a process id is in use, a start mark
 * that tells one process from a later one with the same id, and whether a path belongs to this
 * user. Each function is built from the calls of the system being compiled for, and these
 * functions share no state.
 */
#include "platform/processinfo.h"

#include <QCoreApplication>
#include <QFile>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <cerrno>
#include <climits>
#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#if defined(Q_OS_MACOS)
#include <sys/sysctl.h>
#endif
#endif

namespace ProcessInfo {

qint64 currentId()
{
    return QCoreApplication::applicationPid();
}

#if defined(Q_OS_WIN)

bool exists(qint64 pid)
{
    if (pid <= 0)
        return false;
    const HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!h)
        return GetLastError() == ERROR_ACCESS_DENIED;  // it exists, not ours to look at
    DWORD code = 0;
    // When the exit code cannot be read, the process still counts as running, so a doubtful answer
    // is yes.
    const bool running = !GetExitCodeProcess(h, &code) || code == STILL_ACTIVE;
    CloseHandle(h);
    return running;
}

QString startMark(qint64 pid)
{
    const HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!h)
        return QString();
    FILETIME created, ended, kernel, user;
    QString mark;
    if (GetProcessTimes(h, &created, &ended, &kernel, &user))
        mark = QString::number((quint64(created.dwHighDateTime) << 32) | created.dwLowDateTime);
    CloseHandle(h);
    return mark;
}

bool ownedByCurrentUser(const QString&)
{
    return true;
}

#else

bool exists(qint64 pid)
{
    // A pid of 0 or below would address a process group rather than one process, and one above
    // INT_MAX would not survive the cast to pid_t; signal 0 only checks, and sends nothing.
    if (pid <= 0 || pid > qint64(INT_MAX))
        return false;
    // EPERM: it exists and belongs to someone else.
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

QString startMark(qint64 pid)
{
    if (pid <= 0 || pid > qint64(INT_MAX))
        return QString();
#if defined(Q_OS_LINUX)
    // Field 22 of /proc/<pid>/stat: the start time in clock ticks after the
    // boot. The fields are counted after the command name, which ends with
    // the last ')' and may hold spaces or ')' itself.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray line = stat.read(4096);
    const int close = line.lastIndexOf(')');
    if (close < 0)
        return QString();
    // After the cut at the last ')', fields[0] is field 3 (the state), so field 22 sits at index
    // 19.
    const QList<QByteArray> fields = line.mid(close + 1).simplified().split(' ');
    // After the name: state (3), ppid (4), ... starttime (22).
    constexpr int START_TIME = 22 - 3;
    if (fields.size() <= START_TIME)
        return QString();
    bool ok = false;
    const qulonglong ticks = fields.at(START_TIME).toULongLong(&ok);
    return ok ? QString::number(ticks) : QString();
#elif defined(Q_OS_MACOS)
    int mib[4] = {CTL_KERN, KERN_PROC, KERN_PROC_PID, int(pid)};
    struct kinfo_proc info {};
    size_t size = sizeof info;
    if (::sysctl(mib, 4, &info, &size, nullptr, 0) != 0 || size == 0)
        return QString();
    const struct timeval& t = info.kp_proc.p_starttime;
    // Seconds and microseconds joined into one count: 5 s and 20 µs give "5000020".
    return QString::number(quint64(t.tv_sec) * 1000000u + quint64(t.tv_usec));
#else
    return QString();
#endif
}

bool ownedByCurrentUser(const QString& path)
{
    struct stat st {};
    // lstat reads the entry itself, not a link's target, and its owner is compared with the real
    // user id from getuid().
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && st.st_uid == ::getuid();
}

#endif

} // namespace ProcessInfo
