// SIGTERM, SIGINT and SIGHUP quit the application's event loop as
// ApplicationQuit::quit() does, and the program then ends its own way
// (exit code 0), also when two of them come at once (a session's end sends
// SIGTERM and then SIGHUP) and when one comes twice (sent to the process and
// then to its group); the same signal again within two seconds is the same
// event, later it ends a stuck quit at once (the default action); another
// one does not; a signal ignored at start (nohup) stays ignored.
//
// Each run is a child process of this test executable:
//   --child-quit    installs the handlers, prints "SIGHUP ignored" when
//                   SIGHUP is still ignored, prints "ready", runs the event
//                   loop, prints "quit" and ends with exit code 0
//   --child-stuck   the same, but after the loop prints "stuck" and does
//                   not end: it prints "still here" after each signal
//                   whose handler runs

#include "platform/applicationquit.h"
#include "platform/quitsignals.h"
#include "tests/support/childprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <memory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace {

constexpr int CHILD_TIMEOUT_MS = 30000;

void say(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int child(bool stuck)
{
    QString reason;
    if (!QuitSignals::install(&reason)) {
        std::fprintf(stderr, "%s\n", qPrintable(reason));
        return 10;
    }
#ifdef Q_OS_UNIX
    struct sigaction hup;
    if (::sigaction(SIGHUP, nullptr, &hup) == 0 && hup.sa_handler == SIG_IGN)
        say("SIGHUP ignored");
#endif
    say("ready");
    const int code = QCoreApplication::exec();
    if (!QuitSignals::received() || !ApplicationQuit::instance())
        return 11;
    if (stuck) {
#ifdef Q_OS_UNIX
        // The signals wait until sigsuspend() takes them in, each after the
        // line before it has been said (the process has no other thread).
        sigset_t quitSignals;
        sigset_t before;
        sigemptyset(&quitSignals);
        for (const int s : {SIGTERM, SIGINT, SIGHUP})
            sigaddset(&quitSignals, s);
        ::sigprocmask(SIG_BLOCK, &quitSignals, &before);
        say("stuck");
        for (;;) {
            ::sigsuspend(&before);  // returns after a handler has run
            say("still here");
        }
#else
        say("stuck");
        QThread::sleep(60);
        return 12;
#endif
    }
    say("quit");
    return code;
}

QVector<int> signalList(std::initializer_list<int> signals_)
{
    return QVector<int>(signals_);
}

} // namespace

class TestQuitSignals : public QObject {
    Q_OBJECT

private slots:
    void signalQuits_data();
    void signalQuits();
    void repeatEndsAStuckQuit_data();
    void repeatEndsAStuckQuit();
    void anotherSignalLeavesAStuckQuit_data();
    void anotherSignalLeavesAStuckQuit();
    void ignoredAtStartStaysIgnored();

private:
    // Sends `signal` to the stuck child two seconds after its first (timed
    // by `since`, from right before that first was sent), and again after
    // each short wait while the child lives (its first may have been taken
    // in a little later), until the child ends: by that signal.
    static void endByRepeat(QProcess* p, int signal, const QElapsedTimer& since)
    {
        QElapsedTimer bound;
        bound.start();
        if (since.elapsed() < 2000)
            QTest::qWait(int(2000 - since.elapsed()));
        for (;;) {
            // It may have ended by the one before just now.
            const bool sent = ::kill(pid_t(p->processId()), signal) == 0;
            QVERIFY(sent || errno == ESRCH);
            if (p->waitForFinished(300))
                break;
            QVERIFY2(!bound.hasExpired(CHILD_TIMEOUT_MS), "the repeat did not end the stuck quit");
        }
        QCOMPARE(p->exitStatus(), QProcess::CrashExit);
        QCOMPARE(p->exitCode(), signal);
    }

    std::unique_ptr<QProcess> start(const char* mode, bool nohup = false)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString self = QCoreApplication::applicationFilePath();
        if (nohup)
            p->start(QStringLiteral("nohup"), {self, QString::fromLatin1(mode)});
        else
            p->start(self, {QString::fromLatin1(mode)});
        return p;
    }
};

void TestQuitSignals::signalQuits_data()
{
    QTest::addColumn<QVector<int>>("signals_");
#ifdef Q_OS_UNIX
    QTest::newRow("SIGTERM") << signalList({SIGTERM});
    QTest::newRow("SIGINT") << signalList({SIGINT});
    QTest::newRow("SIGHUP") << signalList({SIGHUP});
    // A session's end: both at once, before the first is taken in.
    QTest::newRow("SIGTERM then SIGHUP at once") << signalList({SIGTERM, SIGHUP});
    QTest::newRow("SIGHUP then SIGTERM at once") << signalList({SIGHUP, SIGTERM});
    QTest::newRow("all three at once") << signalList({SIGINT, SIGTERM, SIGHUP});
    // One event delivered twice (to the process, then to its group).
    QTest::newRow("SIGTERM twice at once") << signalList({SIGTERM, SIGTERM});
    QTest::newRow("SIGINT twice at once") << signalList({SIGINT, SIGINT});
#endif
}

void TestQuitSignals::signalQuits()
{
#ifndef Q_OS_UNIX
    QSKIP("POSIX signals");
#else
    QFETCH(QVector<int>, signals_);
    std::unique_ptr<QProcess> p = start("--child-quit");
    const ChildProcess::KillAtEnd end{p.get(), CHILD_TIMEOUT_MS};
    QVERIFY(p->waitForStarted(CHILD_TIMEOUT_MS));
    QVERIFY(ChildProcess::waitForLine(p.get(), "ready", CHILD_TIMEOUT_MS));
    for (const int signal : signals_)
        QCOMPARE(::kill(pid_t(p->processId()), signal), 0);
    QVERIFY2(ChildProcess::waitForLine(p.get(), "quit", CHILD_TIMEOUT_MS), "the event loop did not end through the quit");
    QVERIFY(p->waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
#endif
}

// The same signal again within two seconds is the same event: the stuck
// quit goes on. Again later (a second Ctrl+C), it ends the stuck quit.
void TestQuitSignals::repeatEndsAStuckQuit_data()
{
    QTest::addColumn<int>("first");
#ifdef Q_OS_UNIX
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
#endif
}

void TestQuitSignals::repeatEndsAStuckQuit()
{
#ifndef Q_OS_UNIX
    QSKIP("POSIX signals");
#else
    QFETCH(int, first);
    std::unique_ptr<QProcess> p = start("--child-stuck");
    const ChildProcess::KillAtEnd end{p.get(), CHILD_TIMEOUT_MS};
    QVERIFY(p->waitForStarted(CHILD_TIMEOUT_MS));
    QVERIFY(ChildProcess::waitForLine(p.get(), "ready", CHILD_TIMEOUT_MS));
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    QCOMPARE(::kill(pid_t(p->processId()), first), 0);
    QVERIFY(ChildProcess::waitForLine(p.get(), "stuck", CHILD_TIMEOUT_MS));
    // Right after it: the same event.
    QCOMPARE(::kill(pid_t(p->processId()), first), 0);
    QVERIFY2(ChildProcess::waitForLine(p.get(), "still here", CHILD_TIMEOUT_MS), "a repeat at once ended the quit");
    QCOMPARE(p->state(), QProcess::Running);
    endByRepeat(p.get(), first, sinceFirst);
#endif
}

// Another signal after the first is taken in by the handler (the quit
// under way is left as it is); the first's own repeat, or the other's,
// two seconds after that signal's first, then ends it.
void TestQuitSignals::anotherSignalLeavesAStuckQuit_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("last");
#ifdef Q_OS_UNIX
    QTest::newRow("SIGTERM, SIGHUP, SIGTERM") << int(SIGTERM) << int(SIGHUP) << int(SIGTERM);
    QTest::newRow("SIGHUP, SIGTERM, SIGTERM") << int(SIGHUP) << int(SIGTERM) << int(SIGTERM);
    QTest::newRow("SIGTERM, SIGINT, SIGINT") << int(SIGTERM) << int(SIGINT) << int(SIGINT);
    QTest::newRow("SIGINT, SIGHUP, SIGINT") << int(SIGINT) << int(SIGHUP) << int(SIGINT);
#endif
}

void TestQuitSignals::anotherSignalLeavesAStuckQuit()
{
#ifndef Q_OS_UNIX
    QSKIP("POSIX signals");
#else
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, last);
    std::unique_ptr<QProcess> p = start("--child-stuck");
    const ChildProcess::KillAtEnd end{p.get(), CHILD_TIMEOUT_MS};
    QVERIFY(p->waitForStarted(CHILD_TIMEOUT_MS));
    QVERIFY(ChildProcess::waitForLine(p.get(), "ready", CHILD_TIMEOUT_MS));
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    QCOMPARE(::kill(pid_t(p->processId()), first), 0);
    QVERIFY(ChildProcess::waitForLine(p.get(), "stuck", CHILD_TIMEOUT_MS));
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    QCOMPARE(::kill(pid_t(p->processId()), second), 0);
    QVERIFY2(ChildProcess::waitForLine(p.get(), "still here", CHILD_TIMEOUT_MS), "another signal ended the program");
    QCOMPARE(p->state(), QProcess::Running);
    endByRepeat(p.get(), last, last == first ? sinceFirst : sinceSecond);
#endif
}

// Started under nohup: SIGHUP keeps being ignored; SIGTERM still quits.
void TestQuitSignals::ignoredAtStartStaysIgnored()
{
#ifndef Q_OS_UNIX
    QSKIP("POSIX signals");
#else
    std::unique_ptr<QProcess> p = start("--child-quit", true);
    const ChildProcess::KillAtEnd end{p.get(), CHILD_TIMEOUT_MS};
    QVERIFY2(p->waitForStarted(CHILD_TIMEOUT_MS), "nohup could not be started");
    QStringList said;
    QVERIFY(ChildProcess::waitForLine(p.get(), "ready", CHILD_TIMEOUT_MS, &said));
    QCOMPARE(said, QStringList{"SIGHUP ignored"});
    QCOMPARE(::kill(pid_t(p->processId()), SIGTERM), 0);
    QVERIFY(ChildProcess::waitForLine(p.get(), "quit", CHILD_TIMEOUT_MS));
    QVERIFY(p->waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
#endif
}

int main(int argc, char** argv)
{
    if (argc > 1 && (std::strcmp(argv[1], "--child-quit") == 0 || std::strcmp(argv[1], "--child-stuck") == 0)) {
        QCoreApplication app(argc, argv);
        return child(std::strcmp(argv[1], "--child-stuck") == 0);
    }
    QCoreApplication app(argc, argv);
    TestQuitSignals test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quitsignals.moc"
