#include "app/startup.h"

#include "app/windowplacement.h"
#include "platform/applicationquit.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QGuiApplication>
#include <QItemSelection>
#include <QList>
#include <QMetaType>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QWidget>

namespace Startup {

void registerSignalTypes()
{
    qRegisterMetaType<QVector<QString>>("QVector<QString>");
    qRegisterMetaType<QVector<int>>("QVector<int>");
    qRegisterMetaType<QList<QPersistentModelIndex>>("QList<QPersistentModelIndex>");
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>("QAbstractItemModel::LayoutChangeHint");
    qRegisterMetaType<QItemSelection>();
}

void placeWindow(QWidget* window)
{
    WindowPlacement::Screen screen;
    if (!WindowPlacement::primaryScreen(&screen)) {
        window->setGeometry(0, 0, WindowPlacement::DefaultWidth, WindowPlacement::DefaultHeight);
        return;
    }
    const QRect r = WindowPlacement::windowRect(screen);
    window->setGeometry(r.x(), r.y(), r.width(), r.height());

    // The frame is known only once the window is on screen.
    const int top = screen.available.top();
    QPointer<QWidget> guard(window);
    QTimer::singleShot(0, window, [guard, top]() {
        if (!guard)
            return;
        const QRect frame = guard->frameGeometry();
        if (frame.top() < top)
            guard->move(frame.left(), top);
    });
}

int runWindow(QWidget* window, const std::function<void()>& atQuit)
{
    QPointer<QWidget> guard(window);
    // A quit that came while the window was made (a signal taken in during
    // a message box's loop) has quit that loop only.
    const int code = ApplicationQuit::asked() ? 0 : QApplication::exec();
    // A window closed by its own close handler is gone by now (deleted on
    // close, after the loop).
    if (guard && atQuit)
        atQuit();
    delete guard.data();
    return code;
}

} // namespace Startup
