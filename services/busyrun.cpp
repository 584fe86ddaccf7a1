#include "services/busyrun.h"

#include <QCoreApplication>
#include <QPointer>

#include <private/qobject_p.h>
#include <private/qthread_p.h>

#include <utility>
#include <vector>

namespace {

int runs = 0;           // runs going on
bool quitSeen = false;  // the application's quit came while they went on

struct Held {
    QPointer<QObject> context;
    std::function<void()> work;
};
std::vector<Held>& held()
{
    static std::vector<Held> list;
    return list;
}

// Whether the application's quit has been asked: from then on every event
// loop of the GUI thread returns at once, until the application's own loop
// has returned. Qt keeps this in the thread's data; nothing public reads it.
bool quitAsked()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    const QThreadData* data = QObjectPrivate::get(app)->threadData.loadRelaxed();
    return data && data->quitNow;
}

} // namespace

BusyRun::BusyRun()
{
    ++runs;
}

BusyRun::~BusyRun()
{
    if (--runs > 0)
        return;
    quitSeen = false;  // a later run sees the quit again
    std::vector<Held> list;
    list.swap(held());
    for (Held& h : list) {
        if (!h.context)
            continue;
        // Checked again on delivery: inside a new run it is held again.
        QObject* context = h.context.data();
        QMetaObject::invokeMethod(
            context, [context, work = std::move(h.work)]() mutable { later(context, std::move(work)); },
            Qt::QueuedConnection);
    }
}

bool BusyRun::active()
{
    return runs > 0;
}

bool BusyRun::stopped()
{
    if (runs == 0)
        return false;
    if (!quitSeen && quitAsked())
        quitSeen = true;
    return quitSeen;
}

void BusyRun::later(QObject* context, std::function<void()> work)
{
    if (!context || !work)
        return;
    if (runs == 0) {
        work();
        return;
    }
    held().push_back({QPointer<QObject>(context), std::move(work)});
}

void BusyRun::processEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BusyRun::WaitEnd BusyRun::waitIn(QEventLoop& loop, const std::function<bool()>& done)
{
    if (stopped())
        return Stopped;
    while (!done()) {
        // Once the application's quit has been asked every event loop
        // returns at once (-1): the wait ends instead of going round.
        if (loop.exec(QEventLoop::ExcludeUserInputEvents) < 0) {
            if (runs > 0)
                quitSeen = true;
            return Quit;
        }
    }
    return Done;
}
