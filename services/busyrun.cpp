#include "services/busyrun.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressDialog>

#include <utility>
#include <vector>

namespace {

int runs = 0;               // runs going on
bool stopAsked = false;     // stop() during the runs
bool quitAsked = false;     // a wait of the runs saw the application's quit
QEventLoop* innermost = nullptr;  // the wait going on, if any

struct Held {
    QPointer<QObject> context;
    std::function<void()> work;
};
std::vector<Held>& held()
{
    static std::vector<Held> list;
    return list;
}

// Keeps a run's progress window shown: Escape and a close of the window
// (its close button, the window manager) do nothing while a run goes on.
class KeepShown final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!BusyRun::active())
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

BusyRun::BusyRun()
{
    ++runs;
}

BusyRun::~BusyRun()
{
    if (--runs > 0)
        return;
    stopAsked = false;
    quitAsked = false;  // a wait of a later run sees the quit again
    std::vector<Held> list;
    list.swap(held());
    for (Held& h : list) {
        if (h.context)
            QMetaObject::invokeMethod(h.context.data(), std::move(h.work), Qt::QueuedConnection);
    }
}

bool BusyRun::active()
{
    return runs > 0;
}

bool BusyRun::stopped()
{
    return runs > 0 && (stopAsked || quitAsked);
}

bool BusyRun::quitSeen()
{
    return quitAsked;
}

void BusyRun::stop()
{
    if (runs == 0)
        return;
    stopAsked = true;
    if (innermost)
        innermost->exit(1);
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

void BusyRun::holdOpen(QProgressDialog* dialog)
{
    if (!dialog)
        return;
    // No other window takes input while the run goes on, also while the
    // dialog itself handles events (a modal progress window does so on
    // every new value).
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->installEventFilter(new KeepShown(dialog));
}

void BusyRun::processEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool BusyRun::waitIn(QEventLoop& loop, const std::function<bool()>& done)
{
    QEventLoop* outer = innermost;
    innermost = &loop;
    bool ok = true;
    while (!done()) {
        if (stopped()) {
            ok = false;
            break;
        }
        // Once the application's quit has been asked every event loop
        // returns at once (-1): the wait ends instead of going round.
        if (loop.exec(QEventLoop::ExcludeUserInputEvents) < 0) {
            if (runs > 0)
                quitAsked = true;
            ok = false;
            break;
        }
    }
    innermost = outer;
    return ok;
}
