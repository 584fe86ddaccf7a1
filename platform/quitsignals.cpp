#include "platform/quitsignals.h"

#ifdef Q_OS_WIN

namespace QuitSignals {

bool install(QString*)
{
    return true;
}

bool received()
{
    return false;
}

void setFileSizeSignalAside() {}

} // namespace QuitSignals

#else

#include "platform/applicationquit.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

namespace {

const int handled[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int HANDLED_COUNT = sizeof handled / sizeof handled[0];
// The signals given the handler; one ignored when the program started
// (nohup) stays ignored.
bool installed[HANDLED_COUNT] = {};

// Read end [0] on the GUI thread, write end [1] for the handler.
int pipeEnds[2] = {-1, -1};
// A second copy of a signal this soon after its first is the same event
// (a signal sent to a process and then to its group, as `timeout` does).
constexpr long long SameEventNs = 2000000000LL;
// When each signal was first taken in by the handler (CLOCK_MONOTONIC, in
// nanoseconds; 0: not yet). Written and read by the handler alone, which
// may run on two threads at once: lock-free atomics.
std::atomic<long long> firstAt[HANDLED_COUNT] = {};
static_assert(std::atomic<long long>::is_always_lock_free, "the handler may use no lock");
// Puts back the signals already given the handler when a later one fails,
// and a signal's default action for a stuck quit (made before any handler
// is installed).
struct sigaction defaultAction;
bool seen = false;

// Now on the monotonic clock, in nanoseconds (never 0).
long long monotonicNs()
{
    struct timespec now;
    if (::clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return 1;
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    return ns > 0 ? ns : 1;
}

// Runs in whatever thread the signal interrupts: async-signal-safe calls
// only (clock_gettime, write, sigaction, raise), no lock, no allocation,
// errno kept as it was. The first of a signal quits (a byte into the pipe);
// the same signal again within two seconds is that event once more and
// changes nothing; later, it ends the program at once by its default
// action (a stuck quit). The other signals keep their own first time.
extern "C" void onQuitSignal(int signal)
{
    const int savedErrno = errno;
    int index = 0;
    while (index < HANDLED_COUNT && handled[index] != signal)
        ++index;
    const long long now = monotonicNs();
    long long first = 0;
    if (index < HANDLED_COUNT && !firstAt[index].compare_exchange_strong(first, now)) {
        if (now - first >= SameEventNs) {
            // Delivered when the handler returns (the signal is held while
            // it runs), with its default action.
            ::sigaction(signal, &defaultAction, nullptr);
            ::raise(signal);
        }
        errno = savedErrno;
        return;
    }
    const unsigned char byte = static_cast<unsigned char>(signal);
    ssize_t written;
    do {
        written = ::write(pipeEnds[1], &byte, 1);
    } while (written < 0 && errno == EINTR);
    errno = savedErrno;
}

// On the GUI thread, when the pipe holds a byte.
void takeIn()
{
    unsigned char bytes[16];
    int signal = 0;
    ssize_t got;
    while ((got = ::read(pipeEnds[0], bytes, sizeof bytes)) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0)
            signal = bytes[0];
    }
    if (signal == 0 || seen)
        return;
    seen = true;
    qInfo().noquote() << QStringLiteral("Signal %1 (%2): the editor quits.")
                             .arg(signal)
                             .arg(QString::fromLocal8Bit(::strsignal(signal)));
    ApplicationQuit::quit();
}

bool setFlags(int fd)
{
    const int fdFlags = ::fcntl(fd, F_GETFD);
    const int statusFlags = ::fcntl(fd, F_GETFL);
    return fdFlags >= 0 && statusFlags >= 0 && ::fcntl(fd, F_SETFD, fdFlags | FD_CLOEXEC) == 0
        && ::fcntl(fd, F_SETFL, statusFlags | O_NONBLOCK) == 0;
}

QString systemReason(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), qt_error_string(errno));
}

} // namespace

namespace QuitSignals {

bool install(QString* reason)
{
    if (pipeEnds[0] >= 0)
        return true;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        if (reason)
            *reason = QStringLiteral("no application object");
        return false;
    }
    int ends[2];
    if (::pipe(ends) != 0) {
        if (reason)
            *reason = systemReason("pipe");
        return false;
    }
    if (!setFlags(ends[0]) || !setFlags(ends[1])) {
        if (reason)
            *reason = systemReason("fcntl");
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    pipeEnds[0] = ends[0];
    pipeEnds[1] = ends[1];

    std::memset(&defaultAction, 0, sizeof defaultAction);
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);

    // The notifier goes with the application object; the pipe stays open
    // to the end of the process (a late signal still finds it).
    auto* notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] { takeIn(); });

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onQuitSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int s : handled)
        sigaddset(&action.sa_mask, s);
    for (int i = 0; i < HANDLED_COUNT; ++i) {
        struct sigaction previous;
        if (::sigaction(handled[i], nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        if (::sigaction(handled[i], &action, nullptr) != 0) {
            if (reason)
                *reason = systemReason("sigaction");
            for (int j = 0; j < i; ++j) {
                if (installed[j])
                    ::sigaction(handled[j], &defaultAction, nullptr);
                installed[j] = false;
            }
            return false;
        }
        installed[i] = true;
    }
    return true;
}

bool received()
{
    return seen;
}

void setFileSizeSignalAside()
{
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (::sigaction(SIGXFSZ, &ignore, nullptr) != 0)
        qWarning().noquote() << "SIGXFSZ keeps its default action:" << systemReason("sigaction");
}

} // namespace QuitSignals

#endif
