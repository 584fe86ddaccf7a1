#pragma once
// A test's side of a child process that reports its steps as lines on its
// standard output ("ready", "quit", ...).
//
//   std::unique_ptr<QProcess> p = start(...);
//   const ChildProcess::KillAtEnd end{p.get()};
//   QVERIFY(ChildProcess::waitForLine(p.get(), "ready"));

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace ChildProcess {

// Reads lines until `line` (surrounding blanks ignored); false when the
// child says nothing for `timeoutMs` or ends first. The lines read before
// it go to *before.
inline bool waitForLine(QProcess* p, const QByteArray& line, int timeoutMs, QStringList* before = nullptr)
{
    while (true) {
        while (!p->canReadLine()) {
            if (!p->waitForReadyRead(timeoutMs))
                return false;
        }
        const QByteArray got = p->readLine().trimmed();
        if (got == line)
            return true;
        if (before)
            *before << QString::fromUtf8(got);
    }
}

// Ends a child that is still running when the test ends, however it ends.
struct KillAtEnd {
    QProcess* p;
    int timeoutMs = 30000;
    ~KillAtEnd()
    {
        if (p && p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(timeoutMs);
        }
    }
};

#ifdef Q_OS_UNIX
// The processes whose environment holds `entry` (NAME=VALUE), ended ones
// waiting to be reaped aside: the processes a test started with that mark
// and whatever they started or forked. Other users' processes are not
// readable and are not looked at.
inline QList<qint64> processesMarked(const QByteArray& entry)
{
    QList<qint64> found;
    const QByteArray wanted = QByteArray(1, '\0') + entry + QByteArray(1, '\0');
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number || pid == ::getpid())
            continue;
        QFile env(QStringLiteral("/proc/%1/environ").arg(name));
        if (!env.open(QIODevice::ReadOnly) || !QByteArray(QByteArray(1, '\0') + env.readAll()).contains(wanted))
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(name));
        const QByteArray line = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
        const int close = line.lastIndexOf(')');
        if (close >= 0 && line.mid(close + 2, 1) == "Z")
            continue;
        found << pid;
    }
    return found;
}

// The marked processes still there after up to `ms` of waiting for them
// to end.
inline QList<qint64> processesMarkedAfter(const QByteArray& entry, int ms)
{
    QList<qint64> left;
    QElapsedTimer t;
    t.start();
    do {
        left = processesMarked(entry);
        if (left.isEmpty())
            break;
        QThread::msleep(20);
    } while (!t.hasExpired(ms));
    return left;
}

// Each process and its program, for a failure's message.
inline QString describeProcesses(const QList<qint64>& pids)
{
    QStringList out;
    for (qint64 pid : pids) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        out << (stat.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(stat.readAll().trimmed()) : QString::number(pid));
    }
    return out.join(QLatin1Char('\n'));
}
#endif

} // namespace ChildProcess
