/*
 * Moves sound groups between soundfilexml's group structs and Qt item models. fill and appendSound
 * build the group tree, with groups as top rows and sounds as two-cell child rows, and collect and
 * collectGroup read that tree back in row order. appendPanelLists flattens groups into parallel
 * name lists, last group first. The two rename functions walk the single top item of the sound
 * list and of the pick list and rewrite the name cell of each row whose file matches.
 * renameInSoundList updates the pick-list row at the same index, so the two lists have to stay
 * row-aligned.
 */
#include "soundgroupmodel.h"

#include <QCoreApplication>
#include <QIcon>
#include <QStandardItemModel>

namespace SoundGroupModel {

namespace {

// Builds one cell of a sound row. It takes no drops and is flagged as never having children. fill
// and appendSound pass editable false for the file cell, so only the name can be edited in place.
QStandardItem* leafItem(const QString& text, bool editable)
{
    auto* item = new QStandardItem(text);
    Qt::ItemFlags flags = item->flags();
    flags &= ~Qt::ItemIsDropEnabled;
    flags |= Qt::ItemNeverHasChildren;
    if (!editable)
        flags &= ~Qt::ItemIsEditable;
    item->setFlags(flags);
    return item;
}

QString cell(const QAbstractItemModel* model, int row, int col, const QModelIndex& parent)
{
    // A column past the parent's column count reads as an empty string instead of querying an
    // invalid index. For example, a sound row without a file cell gives an empty file.
    if (col >= model->columnCount(parent))
        return QString();
    return model->data(model->index(row, col, parent), Qt::DisplayRole).toString();
}

// The children of the list's one top item, null when there is none.
QStandardItem* topItem(QStandardItemModel* model)
{
    return model ? model->item(0, 0) : nullptr;
}

bool setChildText(QStandardItem* parent, int row, int col, const QString& text)
{
    if (!parent)
        return false;
    QStandardItem* item = parent->child(row, col);
    if (item) {
        // The item keeps its flags and icon; only its text is new.
        item->setText(text);
    } else {
        // A missing cell is created with default flags, so the row grows to hold column col.
        parent->setChild(row, col, new QStandardItem(text));
    }
    return true;
}

} // namespace

void fill(QStandardItemModel* model, const QVector<soundfilexml::strSoundGroup>& groups, const QIcon& soundIcon)
{
    if (!model)
        return;
    model->setHorizontalHeaderLabels({QCoreApplication::translate("MainWindow1", "Name"),
                                      QCoreApplication::translate("MainWindow1", "File")});
    for (const soundfilexml::strSoundGroup& group : groups) {
        auto* groupItem = new QStandardItem(group.name);
        // Only the exact text "Default" is protected. " Default" or "default" stays editable.
        if (group.name == QLatin1String("Default"))
            groupItem->setEditable(false);
        model->appendRow(groupItem);
        for (int n = 0; n < group.soundList.size(); ++n) {
            const soundfilexml::strSoundItem& sound = group.soundList.at(n);
            QStandardItem* name = leafItem(sound.name, true);
            name->setIcon(soundIcon);
            // Children are placed at index n, not appended, so child row n matches soundList[n].
            groupItem->setChild(n, 0, name);
            groupItem->setChild(n, 1, leafItem(sound.file, false));
        }
    }
}

void appendSound(QStandardItem* group, const QString& name, const QString& file, const QIcon& soundIcon)
{
    if (!group)
        return;
    QStandardItem* nameItem = leafItem(name, true);
    nameItem->setIcon(soundIcon);
    // Both cells go in as one row, so the new sound becomes the group's last child.
    group->appendRow({nameItem, leafItem(file, false)});
}

QVector<soundfilexml::strSoundGroup> collect(const QAbstractItemModel* model)
{
    QVector<soundfilexml::strSoundGroup> groups;
    if (!model)
        return groups;
    const int groupCount = model->rowCount();
    groups.reserve(groupCount);
    for (int g = 0; g < groupCount; ++g)
        groups.append(collectGroup(model, g));
    return groups;
}

soundfilexml::strSoundGroup collectGroup(const QAbstractItemModel* model, int row)
{
    soundfilexml::strSoundGroup group;
    // A null model or an out-of-range row gives a group with no name and no sounds.
    if (!model || row < 0 || row >= model->rowCount())
        return group;
    // Only the group name is simplified: "  Drums   Kit " becomes "Drums Kit".
    group.name = cell(model, row, 0, QModelIndex()).simplified();
    const QModelIndex parent = model->index(row, 0);
    const int rows = model->rowCount(parent);
    group.soundList.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        soundfilexml::strSoundItem sound;
        sound.name = cell(model, r, 0, parent);
        sound.file = cell(model, r, 1, parent);
        group.soundList.append(sound);
    }
    return group;
}

void appendPanelLists(const QVector<soundfilexml::strSoundGroup>& groups, QVector<QString>& groupNames,
                      QVector<QVector<QString>>& soundNames)
{
    // Walks backwards, so appending groups [A,B,C] to empty lists gives groupNames [C,B,A]. This
    // is the order of entries counted from the bottom row.
    for (int g = groups.size() - 1; g >= 0; --g) {
        const soundfilexml::strSoundGroup& group = groups.at(g);
        const int k = groupNames.size();
        groupNames.append(group.name);
        // soundNames only grows, never shrinks. If it already holds an entry at k, the sound names
        // are appended after whatever is there.
        if (soundNames.size() <= k)
            soundNames.resize(k + 1);
        for (const soundfilexml::strSoundItem& sound : group.soundList)
            soundNames[k].append(sound.name);
    }
}

bool renameInSoundList(QStandardItemModel* soundList, QStandardItemModel* pickList, const QString& file,
                       const QString& name)
{
    QStandardItem* sounds = topItem(soundList);
    if (!sounds)
        return false;
    QStandardItem* picks = topItem(pickList);
    bool changed = false;
    for (int r = 0; r < sounds->rowCount(); ++r) {
        const QStandardItem* fileItem = sounds->child(r, 2);
        if (!fileItem || fileItem->text() != file)
            continue;
        setChildText(sounds, r, 1, name);
        // The pick-list row is chosen by position, not by its own file cell. It is written only
        // when the pick list has more than r rows.
        if (picks && r < picks->rowCount())
            setChildText(picks, r, 0, name);
        changed = true;
    }
    // Every matching row is renamed, not just the first, and the result is true if any row
    // matched.
    return changed;
}

bool renameInPickList(QStandardItemModel* pickList, const QString& file, const QString& name)
{
    QStandardItem* picks = topItem(pickList);
    if (!picks)
        return false;
    bool changed = false;
    for (int r = 0; r < picks->rowCount(); ++r) {
        const QStandardItem* fileItem = picks->child(r, 1);
        // The pick list keeps the file in column 1, one column left of the sound list.
        if (!fileItem || fileItem->text() != file)
            continue;
        setChildText(picks, r, 0, name);
        changed = true;
    }
    return changed;
}

} // namespace SoundGroupModel
