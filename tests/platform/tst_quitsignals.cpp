// SIGTERM, SIGINT and SIGHUP quit the application's event loop as
// QCoreApplication::quit() does, and the program then ends its own way
// (exit code 0); a second signal while the quit is stuck ends the program
// at once (the default action).
//
// Each run is a child process of this test executable:
//   --child-quit    installs the handlers, prints "ready", runs the event
//                   loop, prints "quit" and ends with exit code 0
//   --child-stuck   the same, but after the loop prints "stuck" and does
//                   not end for a minute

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
#include <csignal>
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
    say("ready");
    const int code = QCoreApplication::exec();
    if (!QuitSignals::received())
        return 11;
    if (stuck) {
        say("stuck");
        QThread::sleep(60);
        return 12;
    }
    say("quit");
    return code;
}

} // namespace

class TestQuitSignals : public QObject {
    Q_OBJECT

private slots:
    void signalQuits_data();
    void signalQuits();
    void secondSignalEndsAStuckQuit_data();
    void secondSignalEndsAStuckQuit();

private:
    std::unique_ptr<QProcess> start(const char* mode)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
        return p;
    }
};

void TestQuitSignals::signalQuits_data()
{
    QTest::addColumn<int>("signal");
#ifdef Q_OS_UNIX
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
#endif
}

void TestQuitSignals::signalQuits()
{
#ifndef Q_OS_UNIX
    QSKIP("POSIX signals");
#else
    QFETCH(int, signal);
    std::unique_ptr<QProcess> p = start("--child-quit");
    const ChildProcess::KillAtEnd end{p.get(), CHILD_TIMEOUT_MS};
    QVERIFY(p->waitForStarted(CHILD_TIMEOUT_MS));
    QVERIFY(ChildProcess::waitForLine(p.get(), "ready", CHILD_TIMEOUT_MS));
    QCOMPARE(::kill(pid_t(p->processId()), signal), 0);
    QVERIFY2(ChildProcess::waitForLine(p.get(), "quit", CHILD_TIMEOUT_MS), "the event loop did not end through the quit");
    QVERIFY(p->waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
#endif
}

void TestQuitSignals::secondSignalEndsAStuckQuit_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
#ifdef Q_OS_UNIX
    QTest::newRow("SIGTERM, SIGTERM") << int(SIGTERM) << int(SIGTERM);
    QTest::newRow("SIGTERM, SIGINT") << int(SIGTERM) << int(SIGINT);
    QTest::newRow("SIGINT, SIGHUP") << int(SIGINT) << int(SIGHUP);
#endif
}

void TestQuitSignals::secondSignalEndsAStuckQuit()
{
#ifndef Q_OS_UNIX
    QSKIP("POSIX signals");
#else
    QFETCH(int, first);
    QFETCH(int, second);
    std::unique_ptr<QProcess> p = start("--child-stuck");
    const ChildProcess::KillAtEnd end{p.get(), CHILD_TIMEOUT_MS};
    QVERIFY(p->waitForStarted(CHILD_TIMEOUT_MS));
    QVERIFY(ChildProcess::waitForLine(p.get(), "ready", CHILD_TIMEOUT_MS));
    QCOMPARE(::kill(pid_t(p->processId()), first), 0);
    QVERIFY(ChildProcess::waitForLine(p.get(), "stuck", CHILD_TIMEOUT_MS));
    QCOMPARE(::kill(pid_t(p->processId()), second), 0);
    // Ended by the signal, long before the minute is over.
    QVERIFY(p->waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(p->exitStatus(), QProcess::CrashExit);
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
