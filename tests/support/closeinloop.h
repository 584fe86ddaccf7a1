#pragma once
// Closes a window from inside the application's event loop, as a user's
// close does, and runs the loop until the close's quit ends it. A close
// that never ends the loop is cut off after `boundMs` (only so that a
// broken run fails instead of hanging; nothing is timed).
//
//   bool timedOut = false;
//   QCOMPARE(CloseInLoop::run(window, &timedOut), 0);
//   QVERIFY(!timedOut);
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace CloseInLoop {

// The loop's exit code (99 when cut off).
inline int run(QWidget* window, bool* timedOut, int boundMs = 10000)
{
    const QPointer<QWidget> target = window;
    QTimer::singleShot(0, window, [target]() {
        if (target)
            target->close();
    });
    *timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [timedOut]() {
        *timedOut = true;
        QCoreApplication::exit(99);
    });
    watchdog.start(boundMs);
    return QApplication::exec();
}

} // namespace CloseInLoop
