/*
 * Gives the sound-group list a right-button context menu with the shared Delete Sound action, and
 * makes a press on a group or on empty space replace the selection first. The macOS build also
 * keeps the global click flags current and, for multi-item drags, emits leftbuttonSignal while
 * leftbuttonflag is set.
 */
#include "sounds/wavetreeview1.h"

#include "sounds/classactions.h"
#include "sounds/rightpress.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>

QAction* WaveTreeView1::del_sound()
{
    // Not translated: the entry has always read the same in both languages.
    return ClassActions::get("WaveTreeView1::del_sound",
                             QString::fromLatin1(QT_TRANSLATE_NOOP("WaveTreeView1", "Delete Sound")));
}

WaveTreeView1::WaveTreeView1(QWidget* parent)
    : QTreeView(parent)
{
    menu = new QMenu(this);
    menu->setFixedWidth(200);
    menu->addAction(del_sound());
}

WaveTreeView1::~WaveTreeView1() = default;

void WaveTreeView1::mousePressEvent(QMouseEvent* event)
{
    // buttons() is compared as a whole, so a right press while another button is held takes the
    // left-button path.
    if (event->buttons() == Qt::RightButton) {
        isLeftWave = true;
        selectRightPressedRow(this, indexAt(event->pos()));
        menu->exec(event->globalPos());
        QTreeView::mousePressEvent(event);
        return;
    }
    isLeftWave = false;
    const QModelIndex index = indexAt(event->pos());
    // Empty space gives an invalid index whose parent is also invalid, so the selection is only
    // cleared; sound rows keep the ordinary selection.
    if (!index.parent().isValid()) {
        if (QItemSelectionModel* selection = selectionModel()) {
            selection->clearSelection();
            if (index.isValid())
                selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    QTreeView::mousePressEvent(event);
}

#if ZQE_FLAVOUR_MAC
void WaveTreeView1::mouseReleaseEvent(QMouseEvent* event)
{
    leftbuttonflag = false;
    QTreeView::mouseReleaseEvent(event);
}

void WaveTreeView1::mouseDoubleClickEvent(QMouseEvent* event)
{
    isDoubleClick = event && event->type() == QEvent::MouseButtonDblClick;
    QTreeView::mouseDoubleClickEvent(event);
}

void WaveTreeView1::startDrag(Qt::DropActions supportedActions)
{
    if (selectedIndexes().size() < 2) {
        QTreeView::startDrag(supportedActions);
        leftbuttonflag = false;
        return;
    }
    leftbuttonflag = true;
    emit leftbuttonSignal(currentIndex());
    QTreeView::startDrag(supportedActions);
    leftbuttonflag = false;
}
#endif
