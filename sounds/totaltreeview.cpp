#include "sounds/totaltreeview.h"

#include "sounds/classactions.h"
#include "sounds/rightpress.h"

#include <QAction>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

// The entries are not translated: they have always read the same in both
// languages.
QAction* TotalTreeView::right_export_sound()
{
    return ClassActions::get("TotalTreeView::right_export_sound",
                             QString::fromLatin1(QT_TRANSLATE_NOOP("TotalTreeView", "Export Sound")));
}

QAction* TotalTreeView::right_del_sound()
{
    return ClassActions::get("TotalTreeView::right_del_sound",
                             QString::fromLatin1(QT_TRANSLATE_NOOP("TotalTreeView", "Delete Sound")));
}

QString TotalTreeView::menuStyleSheet()
{
#if ZQE_FLAVOUR_MAC
    return QStringLiteral("QMenu::item:disabled{color:grey;}");
#else
    return QStringLiteral("QMenu::item:disabled{color: grey;}");
#endif
}

TotalTreeView::TotalTreeView(QWidget* parent)
    : QTreeView(parent)
{
    menu = new QMenu(this);
    menu->setFixedWidth(200);
    menu->setStyleSheet(menuStyleSheet());
    menu->addAction(right_export_sound());
    menu->addSeparator();
    menu->addAction(right_del_sound());
    dclFlag = false;
}

TotalTreeView::~TotalTreeView() = default;

void TotalTreeView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const bool pressedRow = m_pressedRow.isValid() && index.isValid() && index.parent() == m_pressedRow.parent()
                            && index.row() == m_pressedRow.row();
    if (!m_pressing && !pressedRow) {
        QTreeView::scrollTo(index, hint);
        return;
    }
    // A press brings its row into view, then or once the double-click time
    // has passed, never a column out of it.
    const int across = horizontalScrollBar()->value();
    QTreeView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(across);
}

void TotalTreeView::mousePressEvent(QMouseEvent* event)
{
    const QScopedValueRollback<bool> pressing(m_pressing, true);
    m_pressedRow = indexAt(event->pos());
    if (event->button() == Qt::RightButton) {
        isRight = true;
        selectRightPressedRow(this, indexAt(event->pos()));
        menu->exec(event->globalPos());
        QTreeView::mousePressEvent(event);
        return;
    }
    isRight = false;
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid() && index.parent().isValid()) {
        QItemSelectionModel* selection = selectionModel();
        if (event->modifiers() == Qt::NoModifier && selection && selection->isRowSelected(index.row(), index.parent())) {
            selection->clearSelection();
            selection->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            emit sendSelectItem(true);
            return;
        }
        dclFlag = false;
        emit sendDoubleClickItem(false);
        emit sendSelectItem(false);
    }
    const int across = horizontalScrollBar()->value();
    QTreeView::mousePressEvent(event);
    // A drag out of the list runs from the press (the sound selection's
    // pressed handler) and takes the button's release with it: the list goes
    // back to where it stood across, and stops selecting and scrolling as
    // though the button were still down.
    if (!(QGuiApplication::mouseButtons() & event->button())) {
        stopAutoScroll();
        setState(NoState);
        horizontalScrollBar()->setValue(across);
    }
}

void TotalTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    dclFlag = true;
#if ZQE_FLAVOUR_MAC
    isRightDoubleClick = event->type() == QEvent::MouseButtonDblClick;
#endif
    emit sendDoubleClickItem(true);
    QTreeView::mouseDoubleClickEvent(event);
}

void TotalTreeView::keyPressEvent(QKeyEvent* event)
{
    m_pressedRow = QModelIndex();  // the keys scroll as ever
    dclFlag = false;
    emit sendDoubleClickItem(false);
#if !ZQE_FLAVOUR_MAC
    // Space belongs to the preview's play button.
    if (event->key() == Qt::Key_Space)
        event->ignore();
#endif
    QTreeView::keyPressEvent(event);
}
