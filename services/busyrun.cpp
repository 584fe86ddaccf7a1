#include "services/busyrun.h"

#include "platform/applicationquit.h"

#include <QCoreApplication>
#include <QPointer>

#include <utility>
#include <vector>

namespace {

int runs = 0;           // runs going on
// A wait found that no event loop runs any more: a quit that did not pass
// through ApplicationQuit (QCoreApplication::exit() called elsewhere).
bool quitSeen = false;

struct Held {
    QPointer<QObject> context;
    std::function<void()> work;
};
std::vector<Held>& held()
{
    static std::vector<Held> list;
    return list;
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
    quitSeen = false;  // a later run's wait finds such a quit again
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
    return quitSeen || ApplicationQuit::asked();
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
    // The quit ends the loop (it ends every event loop of the thread, and
    // its notice comes here too).
    if (ApplicationQuit* quit = ApplicationQuit::instance())
        QObject::connect(quit, &ApplicationQuit::quitAsked, &loop, &QEventLoop::quit);
    while (!done()) {
        if (ApplicationQuit::asked())
            return Quit;
        // An event loop that cannot run (-1) tells of a quit that did not
        // pass through ApplicationQuit: the wait ends instead of going round.
        if (loop.exec(QEventLoop::ExcludeUserInputEvents) < 0) {
            if (runs > 0)
                quitSeen = true;
            return Quit;
        }
    }
    return Done;
}
