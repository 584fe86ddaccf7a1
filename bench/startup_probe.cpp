// Start-up probe of the start-up benchmark, loaded into the program under
// test with LD_PRELOAD so that every program is measured the same way and
// none carries code of its own for it.
//
// When the application object is made, the probe watches for the first paint
// of a widget of a main window. Once that paint pass is over (the first turn
// of the event loop after it), it writes one marker line to the standard
// output and ends the process at once, skipping the program's teardown.
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

class ShownProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!fired && event->type() == QEvent::Paint && watched->isWidgetType()
            && qobject_cast<QMainWindow*>(static_cast<QWidget*>(watched)->window())) {
            fired = true;
            QTimer::singleShot(0, this, []() {
                std::fputs("ZQE-WINDOW-SHOWN\n", stdout);
                std::fflush(stdout);
                ::_exit(0);
            });
        }
        return false;
    }

private:
    bool fired = false;
};

void installProbe()
{
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new ShownProbe(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
