// The POSIX side of ChildSpawn (Linux and macOS): fork, the child's set-up,
// exec, and the wait for the child's end.
#include "platform/childspawn.h"

#ifndef Q_OS_WIN

#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif
#ifdef Q_OS_MACOS
#include <crt_externs.h>
#else
extern char** environ;
#endif

namespace {

#ifndef CLOSE_RANGE_CLOEXEC
#define CLOSE_RANGE_CLOEXEC (1U << 2)
#endif

// What the child reports to the parent before its exec: a group it could
// not make (the start goes on) or the step that failed (the child ends).
enum ReportStage : int { ReportGroup = 1, ReportRedirect = 2, ReportExec = 3 };
struct Report {
    int stage;
    int error;
};

// Time a killed child gets to end before it is left to be reaped later.
constexpr int KillReapMs = 1000;
// Without a process descriptor (macOS, kernels before 5.3) the end is
// looked for this often.
constexpr int EndPollMs = 5;
// At most this much of one pipe is read before the end is looked for again.
constexpr int DrainLimit = 1 << 20;

char** currentEnvironment()
{
#ifdef Q_OS_MACOS
    return *_NSGetEnviron();
#else
    return environ;
#endif
}

// A pipe whose ends are closed at exec.
bool makePipe(int ends[2])
{
#ifdef Q_OS_LINUX
    return ::pipe2(ends, O_CLOEXEC) == 0;
#else
    if (::pipe(ends) != 0)
        return false;
    ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(ends[1], F_SETFD, FD_CLOEXEC);
    return true;
#endif
}

// Moves a descriptor above the standard ones and the one handed over (an
// editor started with one of them closed gets its pipes there), so that the
// child's dup2 onto 0, 1, 2 and 3 never overwrites another of its pipes.
// Closed at exec.
bool raiseDescriptor(int& fd)
{
    if (fd > ChildSpawn::PassedNumber)
        return true;
    const int raised = ::fcntl(fd, F_DUPFD_CLOEXEC, ChildSpawn::PassedNumber + 1);
    if (raised < 0)
        return false;
    ::close(fd);
    fd = raised;
    return true;
}

void closeDescriptor(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The highest descriptor number a bounded close loop tries, plus one.
int descriptorBound()
{
    constexpr rlim_t most = rlim_t(1) << 20;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > most)
        return int(most);
    return int(limit.rlim_cur);
}

pid_t forkChild()
{
    // glibc's _Fork runs no fork handlers in the child: the child's first
    // instruction is its own.
#if defined(__GLIBC__) && defined(__GLIBC_PREREQ)
#if __GLIBC_PREREQ(2, 34)
    return ::_Fork();
#else
    return ::fork();
#endif
#else
    return ::fork();
#endif
}

// Everything the child needs, laid out before the fork.
struct ChildPlan {
    const char* program;
    char* const* argv;
    char* const* envp;
    pid_t parent;
    int in;       // child ends of the pipes
    int out;
    int err;
    int report;
    int passed;   // the descriptor to hand over as 3, or -1
    int closeBound;
    const sigset_t* mask;  // the signal mask to run the program with
};

// Only async-signal-safe calls from here to the exec.

void report(int fd, int stage, int error)
{
    const Report r{stage, error};
    ssize_t n;
    do {
        n = ::write(fd, &r, sizeof r);
    } while (n < 0 && errno == EINTR);
}

bool moveTo(int from, int to)
{
    int r;
    do {
        r = ::dup2(from, to);
    } while (r < 0 && (errno == EINTR || errno == EBUSY));
    return r >= 0;
}

// The editor's handlers (quit signals, Qt's SIGCHLD) are not the program's:
// every caught signal goes back to its default action, and SIGPIPE and
// SIGXFSZ too (the editor sets them aside for itself; an ignored action
// would outlive the exec). Another ignored signal stays ignored, as for any
// program started by the editor.
void defaultSignalActions()
{
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sig == SIGKILL || sig == SIGSTOP)
            continue;
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) != 0)
            continue;
        const bool caught = (old.sa_flags & SA_SIGINFO) != 0
                            || (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN);
        if (caught || sig == SIGPIPE || sig == SIGXFSZ) {
            struct sigaction dfl {};
            dfl.sa_handler = SIG_DFL;
            ::sigemptyset(&dfl.sa_mask);
            ::sigaction(sig, &dfl, nullptr);
        }
    }
}

// Every descriptor from `first` on is closed at the exec; the report pipe
// (above `first`), closed at the exec already, stays open until then.
void closeOthersAtExec(int first, int reportFd, int bound)
{
#if defined(Q_OS_LINUX) && defined(SYS_close_range)
    if (::syscall(SYS_close_range, unsigned(first), ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    if (errno == EINVAL) {
        // A kernel without the flag (before 5.11): closed now, but the report.
        bool closed = true;
        if (reportFd > first)
            closed = ::syscall(SYS_close_range, unsigned(first), unsigned(reportFd - 1), 0U) == 0;
        if (closed && ::syscall(SYS_close_range, unsigned(reportFd + 1), ~0U, 0U) == 0)
            return;
    }
#endif
    for (int fd = first; fd < bound; ++fd) {
        if (fd != reportFd)
            ::close(fd);
    }
}

[[noreturn]] void runChild(const ChildPlan& plan)
{
#ifdef Q_OS_LINUX
    // SIGKILL at the death of the thread that forked, whatever ends it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    // The editor died before that request: nothing to run for.
    if (::getppid() != plan.parent)
        ::_exit(127);
    if (::setpgid(0, 0) != 0)
        report(plan.report, ReportGroup, errno);
    defaultSignalActions();
    if (!moveTo(plan.in, 0) || !moveTo(plan.out, 1) || !moveTo(plan.err, 2)
        || (plan.passed >= 0 && !moveTo(plan.passed, ChildSpawn::PassedNumber))) {
        report(plan.report, ReportRedirect, errno);
        ::_exit(127);
    }
    closeOthersAtExec(plan.passed >= 0 ? ChildSpawn::PassedNumber + 1 : 3, plan.report, plan.closeBound);
    ::sigprocmask(SIG_SETMASK, plan.mask, nullptr);
    ::execve(plan.program, plan.argv, plan.envp);
    report(plan.report, ReportExec, errno);
    ::_exit(127);
}

} // namespace

ChildSpawn::~ChildSpawn()
{
    if (m_pid > 0) {
        killGroup();
        QElapsedTimer t;
        t.start();
        while (m_pid > 0) {
            int status = 0;
            const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
            if (r == m_pid)
                reap(status);
            else if (r < 0 && errno != EINTR)
                m_pid = 0;  // reaped elsewhere
            else if (t.hasExpired(KillReapMs))
                break;      // left to the system: it has been killed
            else
                ::usleep(1000);
        }
    }
    closeAll();
}

void ChildSpawn::closeAll()
{
    closeDescriptor(m_pidFd);
    closeDescriptor(m_out);
    closeDescriptor(m_err);
    closeDescriptor(m_report);
}

bool ChildSpawn::start(const QByteArray& program, const QList<QByteArray>& arguments)
{
    m_groupError = 0;
    m_exited = false;
    m_exitCode = 0;
    m_exitSignal = 0;
    m_failedStage = Stage::None;
    m_error = 0;
    if (m_pid > 0) {
        m_failedStage = Stage::Fork;
        m_error = EBUSY;
        return false;
    }
    closeAll();

    // The program, its arguments and the environment, each a string of its
    // own (data() gives each its own terminated copy), then the arrays.
    char** const environment = currentEnvironment();
    int environmentSize = 0;
    while (environment && environment[environmentSize])
        ++environmentSize;
    m_strings.clear();
    m_strings.reserve(size_t(1 + arguments.size() + environmentSize));
    m_strings.push_back(program);
    for (const QByteArray& a : arguments)
        m_strings.push_back(a);
    for (int i = 0; i < environmentSize; ++i)
        m_strings.emplace_back(environment[i]);
    m_argv.clear();
    m_envp.clear();
    for (size_t i = 0; i < m_strings.size(); ++i) {
        (i <= size_t(arguments.size()) ? m_argv : m_envp).push_back(m_strings[i].data());
    }
    m_argv.push_back(nullptr);
    m_envp.push_back(nullptr);

    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    int rep[2] = {-1, -1};
    auto closePipes = [&] {
        for (int* p : {in, out, err, rep}) {
            closeDescriptor(p[0]);
            closeDescriptor(p[1]);
        }
    };
    // The descriptor handed over, as a copy above the numbers the child
    // moves its descriptors to (closed at exec; dup2 onto 3 keeps it).
    int passed = -1;
    bool made = m_passed < 0 || (passed = ::fcntl(m_passed, F_DUPFD_CLOEXEC, PassedNumber + 1)) >= 0;
    made = made && makePipe(in) && makePipe(out) && makePipe(err) && makePipe(rep);
    for (int* p : {in, out, err, rep}) {
        made = made && raiseDescriptor(p[0]) && raiseDescriptor(p[1]);
    }
    if (!made) {
        m_error = errno;
        m_failedStage = Stage::Pipe;
        closePipes();
        closeDescriptor(passed);
        return false;
    }
    for (int fd : {out[0], err[0], rep[0]})
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);

    // No handler of the editor's runs in the child before its own set-up:
    // every signal is held from the fork to the exec (SIGKILL cannot be).
    sigset_t all;
    sigset_t old;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    const ChildPlan plan{m_argv.front(), m_argv.data(), m_envp.data(), ::getpid(), in[0], out[1], err[1], rep[1],
                         passed, descriptorBound(), &old};
    const pid_t pid = forkChild();
    if (pid == 0)
        runChild(plan);
    const int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);

    // The child's ends, and the writing end of its input: it reads an
    // empty input.
    closeDescriptor(in[0]);
    closeDescriptor(in[1]);
    closeDescriptor(out[1]);
    closeDescriptor(err[1]);
    closeDescriptor(rep[1]);
    closeDescriptor(passed);
    if (pid < 0) {
        m_error = forkError;
        m_failedStage = Stage::Fork;
        closePipes();
        return false;
    }
    m_pid = pid;
    m_out = out[0];
    m_err = err[0];
    m_report = rep[0];
#if defined(Q_OS_LINUX) && defined(SYS_pidfd_open)
    // Readable once the child ends (Linux 5.3). The child is not reaped
    // before this, so its number is still its own.
    m_pidFd = int(::syscall(SYS_pidfd_open, pid, 0U));
    if (m_pidFd < 0)
        m_pidFd = -1;
#endif
    return true;
}

void ChildSpawn::readReport(bool* ended)
{
    *ended = false;
    while (m_report >= 0) {
        Report r{};
        const ssize_t n = ::read(m_report, &r, sizeof r);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return;  // nothing more yet
        if (n == 0) {
            closeDescriptor(m_report);
            *ended = true;
            return;
        }
        if (n != ssize_t(sizeof r))
            continue;  // a pipe delivers a record this small whole
        if (r.stage == ReportGroup) {
            m_groupError = r.error;
        } else if (r.stage == ReportRedirect || r.stage == ReportExec) {
            m_failedStage = r.stage == ReportExec ? Stage::Exec : Stage::Redirect;
            m_error = r.error;
        }
    }
    *ended = true;
}

ChildSpawn::Exec ChildSpawn::waitForExec(int ms)
{
    if (m_report < 0)
        return m_failedStage == Stage::None ? Exec::Done : Exec::Failed;
    QElapsedTimer t;
    t.start();
    bool ended = false;
    while (true) {
        readReport(&ended);
        if (ended)
            break;
        const int remaining = ms < 0 ? -1 : int(qMax<qint64>(0, ms - t.elapsed()));
        pollfd p{m_report, POLLIN, 0};
        const int r = ::poll(&p, 1, remaining);
        if (r == 0 && ms >= 0 && t.hasExpired(ms))
            return Exec::Pending;
    }
    if (m_failedStage == Stage::None)
        return Exec::Done;
    // The child ends right after its report: reaped now.
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(m_pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r == m_pid)
        reap(status);
    else
        m_pid = 0;
    closeAll();
    return Exec::Failed;
}

bool ChildSpawn::drain(int& fd, QByteArray* to)
{
    bool any = false;
    char buffer[65536];
    int taken = 0;
    while (fd >= 0 && taken < DrainLimit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;  // nothing more yet
        if (n == 0) {
            closeDescriptor(fd);  // every writer has closed it
            break;
        }
        if (to)
            to->append(buffer, int(n));
        taken += int(n);
        any = true;
    }
    return any;
}

void ChildSpawn::reap(int status)
{
    m_pid = 0;
    if (WIFEXITED(status)) {
        m_exited = true;
        m_exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        m_exitSignal = WTERMSIG(status);
    }
    closeDescriptor(m_pidFd);
}

ChildSpawn::End ChildSpawn::collectEnd(QByteArray* out, QByteArray* err)
{
    // The end is looked at without reaping the child, so that its group's
    // number is still its own when the rest of the group is killed.
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    if (::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        if (errno == EINTR)
            return End::Running;
        // Reaped by someone else (SIGCHLD ignored): its end is unknown.
        m_pid = 0;
        m_exitSignal = 0;
        m_exited = false;
        closeAll();
        return End::Unknown;
    }
    if (info.si_pid != m_pid)
        return End::Running;
    // Nothing the program started outlives its run.
    ::kill(-m_pid, SIGKILL);
    int status = 0;
    pid_t r = 0;
    do {
        r = ::waitpid(m_pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    // What it wrote before its end; a process it started may have held the
    // pipes on, so this takes only what is there now.
    drain(m_out, out);
    drain(m_err, err);
    if (r == m_pid) {
        reap(status);
    } else {
        m_pid = 0;
        m_exitSignal = 0;
        m_exited = false;
    }
    closeAll();
    return End::Ended;
}

bool ChildSpawn::waitForEnd(int ms, QByteArray* out, QByteArray* err)
{
    if (m_pid <= 0)
        return true;
    QElapsedTimer t;
    t.start();
    while (true) {
        if (collectEnd(out, err) != End::Running)
            return true;
        int remaining = ms < 0 ? -1 : int(qMax<qint64>(0, ms - t.elapsed()));
        if (m_pidFd < 0)
            remaining = remaining < 0 ? EndPollMs : qMin(remaining, EndPollMs);
        pollfd p[3];
        nfds_t count = 0;
        for (int fd : {m_out, m_err, m_pidFd}) {
            if (fd >= 0)
                p[count++] = pollfd{fd, POLLIN, 0};
        }
        ::poll(p, count, remaining);
        drain(m_out, out);
        drain(m_err, err);
        if (ms >= 0 && t.hasExpired(ms)) {
            // One last look, so that an end right at the limit counts.
            return collectEnd(out, err) != End::Running;
        }
    }
}

void ChildSpawn::killGroup()
{
    if (m_pid <= 0)
        return;
    // While the child is not reaped no other process or group can have its
    // number: a group of that number is the child's (or none, answering
    // ESRCH, when it could not make one).
    ::kill(-m_pid, SIGKILL);
    ::kill(m_pid, SIGKILL);
}

#endif
