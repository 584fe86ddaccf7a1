/*
 * Records in a global flag whether the event was a double click, then lets QTreeView handle it.
 */
#include "platform/macos/kittreeview.h"

#include <QMouseEvent>

bool isKitDoubleClick = false;

KitTreeView::KitTreeView(QWidget* parent)
    : QTreeView(parent)
{
}

void KitTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    isKitDoubleClick = event && event->type() == QEvent::MouseButtonDblClick;
    QTreeView::mouseDoubleClickEvent(event);
}
