// The macOS program's drag and selection hooks of the sound-group list.
#include "app/mainwindow1.h"

#if ZQE_FLAVOUR_MAC

#include "ui_mainwindow1.h"

#include <QDebug>
#include <QItemSelectionModel>
#include <QStatusBar>
#include <QStringList>

void MainWindow1::dragMoveItem(bool moving)
{
    // Only logs the flag; nothing else changes.
    qDebug() << "dragMoveItem:" << (moving ? "true" : "false");
}

void MainWindow1::handleSelectiongChanged()
{
}

// Puts the display text of each selected cell of the group tree in the status bar, joined by ", "
// after a fixed prefix.
void MainWindow1::processSelection()
{
    QItemSelectionModel* selection = ui->waveGroupTreeView->selectionModel();
    if (!selection)
        return;
    QStringList texts;
    const QModelIndexList indexes = selection->selectedIndexes();
    // An index without a model adds an empty entry, so there is one entry per selected cell.
    for (const QModelIndex& index : indexes)
        texts << (index.model() ? index.data(Qt::DisplayRole).toString() : QString());
    statusBar()->showMessage(QString::fromUtf8("\xE9\x80\x89\xE4\xB8\xAD\xEF\xBC\x9A") + texts.join(QStringLiteral(", ")));
}

#endif
