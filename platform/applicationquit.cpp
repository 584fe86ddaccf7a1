#include "platform/applicationquit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace {

QPointer<ApplicationQuit>& current()
{
    static QPointer<ApplicationQuit> object;
    return object;
}

} // namespace

// The filter is in place before anything can send the application a quit.
static void watchTheApplication()
{
    ApplicationQuit::instance();
}
Q_COREAPP_STARTUP_FUNCTION(watchTheApplication)

ApplicationQuit::ApplicationQuit(QObject* application) : QObject(application)
{
    application->installEventFilter(this);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &ApplicationQuit::loopReturned);
}

ApplicationQuit* ApplicationQuit::instance()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!current() && app)
        current() = new ApplicationQuit(app);
    return current();
}

void ApplicationQuit::quit()
{
    if (ApplicationQuit* q = instance())
        q->note();
    QCoreApplication::quit();
}

bool ApplicationQuit::asked()
{
    const ApplicationQuit* q = current();
    return q && q->m_asked;
}

bool ApplicationQuit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance())
        return false;
    // The application handles it here, so that its answer is known: a
    // QApplication closes its windows first and ignores the event when one
    // of them stays (its close refused). Accepted, it has quit the loop.
    watched->event(event);
    if (event->isAccepted())
        note();
    return true;
}

void ApplicationQuit::note()
{
    if (m_asked)
        return;
    m_asked = true;
    emit quitAsked();
}

void ApplicationQuit::loopReturned()
{
    m_asked = false;
}
