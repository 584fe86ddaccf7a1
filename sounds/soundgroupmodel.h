#pragma once
// The item models of the sound panels and the sound group file's list:
// building the group tree from the groups read from soundlist.xml,
// collecting the groups back from the tree, and carrying a sound's new name
// into the rows of the sound list and of the pick list.
//
// Group tree: top-level rows are groups (column 0 the name), their child
// rows sounds (column 0 the name, column 1 the file). Sound list: one top
// item whose children are sounds (number 0, name 1, file 2). Pick list: one
// top item whose children mirror the sound list row for row (name 0, file 1).

#include "sounds/soundfilexml.h"

#include <QString>
#include <QVector>

class QAbstractItemModel;
class QIcon;
class QStandardItem;
class QStandardItemModel;

namespace SoundGroupModel {

// Sets the header labels "Name" and "File" and appends one top-level row per
// group: its name, read-only for the group named exactly "Default"; its
// sounds as child rows with the name (icon soundIcon, editable) and the file
// (read-only), neither accepting drops nor having children.
void fill(QStandardItemModel* model, const QVector<soundfilexml::strSoundGroup>& groups, const QIcon& soundIcon);

// Appends a sound row to a group of the tree: the name (icon soundIcon,
// editable) and the file (read-only), neither accepting drops nor having
// children.
void appendSound(QStandardItem* group, const QString& name, const QString& file, const QIcon& soundIcon);

// The groups of the tree, in row order: a group's name with its outer
// blanks removed and inner runs of blanks made one blank; a sound's name
// and file as they stand.
QVector<soundfilexml::strSoundGroup> collect(const QAbstractItemModel* model);
// The group in top-level row `row` alone, as collect() has it.
soundfilexml::strSoundGroup collectGroup(const QAbstractItemModel* model, int row);

// Appends the groups from the last to the first: each name to groupNames,
// its sound names to the soundNames entry of the same position (the list
// grows as needed; there is no fixed number of groups).
void appendPanelLists(const QVector<soundfilexml::strSoundGroup>& groups, QVector<QString>& groupNames,
                      QVector<QVector<QString>>& soundNames);

// Every sound-list row whose file (column 2) equals file gets name in
// column 1, and the pick-list row at the same position gets it in column 0.
// True when a row was changed. Either model may be null.
bool renameInSoundList(QStandardItemModel* soundList, QStandardItemModel* pickList, const QString& file,
                       const QString& name);

// Every pick-list row whose file (column 1) equals file gets name in
// column 0. True when a row was changed.
bool renameInPickList(QStandardItemModel* pickList, const QString& file, const QString& name);

} // namespace SoundGroupModel
