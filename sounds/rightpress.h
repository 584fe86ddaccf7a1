#pragma once
// What a right-button press does to the selection of a sound view before
// its context menu opens, so that the menu acts on the row pointed at.

#include <QAbstractItemView>
#include <QItemSelectionModel>

// A press on a row that is not selected makes it the current row and the
// only selected one; a press on a selected row, or beside the rows, leaves
// the selection as it is. The current index is set before the selection so
// that the selection's handlers read the row pressed.
inline void selectRightPressedRow(QAbstractItemView* view, const QModelIndex& index)
{
    QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
    if (!selection || !index.isValid() || selection->isSelected(index))
        return;
    selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    selection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
