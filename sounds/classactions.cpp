/*
 * Keeps one parentless QAction per key, made on the first get() once the application object exists
 * and shared by later calls; releaseAll(), also run as the application object is destroyed,
 * deletes them all.
 */
#include "sounds/classactions.h"

#include <QAction>
#include <QByteArray>
#include <QCoreApplication>
#include <QMap>
#include <QPointer>
#include <QtGlobal>

namespace {

QMap<QByteArray, QPointer<QAction>>& registry()
{
    static QMap<QByteArray, QPointer<QAction>> actions;
    return actions;
}

bool cleanupRegistered = false;

void releaseAtExit()
{
    ClassActions::releaseAll();
    // Lets a later application object register the routine again.
    cleanupRegistered = false;
}

} // namespace

QAction* ClassActions::get(const char* key, const QString& text)
{
    auto& actions = registry();
    const QByteArray k(key);
    // operator[] inserts an empty slot for a new key; a slot whose action was deleted elsewhere
    // reads null, so a new action is made.
    QPointer<QAction>& slot = actions[k];
    if (slot)
        return slot;
    if (!QCoreApplication::instance()) {
        qWarning("ClassActions: action \"%s\" requested before the application object exists", key);
        // Drops the empty slot operator[] just inserted.
        actions.remove(k);
        return nullptr;
    }
    if (!cleanupRegistered) {
        // Runs while the application object is destroyed, before the Qt
        // libraries' own globals go away.
        qAddPostRoutine(releaseAtExit);
        cleanupRegistered = true;
    }
    slot = new QAction(text, nullptr);
    slot->setObjectName(QString::fromLatin1(key));
    return slot;
}

void ClassActions::releaseAll()
{
    auto& actions = registry();
    const auto all = actions.values();
    // Cleared before the deletes, so no entry names an action being destroyed.
    actions.clear();
    for (const QPointer<QAction>& a : all)
        delete a.data();
}
