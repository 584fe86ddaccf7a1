#include "app/rowroom.h"

#include <QLayout>
#include <QWidget>

namespace RowRoom {

int minimumHeightFor(QWidget* w)
{
    QLayout* layout = w ? w->layout() : nullptr;
    if (!layout || w->minimumHeight() <= 0)
        return w ? w->minimumHeight() : 0;
    // The rows are measured in the fonts their style sheets (and the
    // window's start-up) give them now, not in what the layouts kept of
    // earlier fonts.
    w->ensurePolished();
    const QList<QWidget*> inside = w->findChildren<QWidget*>();
    for (QWidget* c : inside) {
        c->ensurePolished();
        c->updateGeometry();
    }
    layout->invalidate();
    const int need = qMin(layout->minimumSize().height(), w->maximumHeight());
    return qMax(w->minimumHeight(), need);
}

void makeRoom(QWidget* w)
{
    const int need = minimumHeightFor(w);
    if (w && need > w->minimumHeight())
        w->setMinimumHeight(need);
}

} // namespace RowRoom
