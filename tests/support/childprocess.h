#pragma once
// A test's side of a child process that reports its steps as lines on its
// standard output ("ready", "quit", ...).
//
//   std::unique_ptr<QProcess> p = start(...);
//   const ChildProcess::KillAtEnd end{p.get()};
//   QVERIFY(ChildProcess::waitForLine(p.get(), "ready"));

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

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

} // namespace ChildProcess
