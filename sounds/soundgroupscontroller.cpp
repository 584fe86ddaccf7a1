/*
 * Keeps the sound-group tree view, the kept-name lists in SoundPanelState (leftGroupList,
 * leftSoundList) and the state.soundGroupList snapshot in step while groups are created, deleted
 * and renamed and sound files are added. Kept entries are indexed from the bottom tree row through
 * entryOf, so a group inserted at row 0 is appended to the lists. Every change that can grow the
 * sound group file is first tried by fitsFile on a collected copy. Refused renames put back the
 * kept name or a fallback name. Pressing rows in the tree or the pick list shows a preview through
 * the optional PreviewController and starts one drag per sound row.
 */
#include "sounds/soundgroupscontroller.h"

#include "services/dialogservice.h"
#include "model/modulesoundqueue.h"
#include "model/soundaddress.h"
#include "model/soundlistrules.h"
#include "model/soundnames.h"
#include "model/systempath.h"
#include "sounds/previewcontroller.h"
#include "sounds/soundgroupfilereport.h"
#include "sounds/soundgroupmodel.h"
#include "sounds/soundmessages.h"
#include "sounds/soundpanelstate.h"
#include "sounds/viewflags.h"

#include <QFileInfo>
#include <QDir>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QSet>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>

namespace {

// A path as a message shows it: each character that the sound group file
// cannot keep (and that a message box would not show) as U+FFFD, and in
// the platform's separators.
QString visibleText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        QString one(text.at(i));
        // A surrogate pair is tested as one two-unit string, so a character outside the basic
        // plane is judged whole.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            one += text.at(i + 1);
        if (soundfilexml::keepsAsIs(one)) {
            out += one;
            // Advances past the low surrogate when a pair was kept. A lone high surrogate at the
            // end is tested on its own.
            i += one.size() - 1;
        } else {
            // When the unit or pair is not kept, only one unit is consumed, so the next unit is
            // tested on the following pass.
            out += QChar(QChar::ReplacementCharacter);
        }
    }
    return QDir::toNativeSeparators(out);
}

constexpr int NameColumn = 0;
constexpr int FileColumn = 1;

// The rows of the selected indexes (a row counts once, with all its
// columns), in the order of the selection.
QVector<QModelIndex> selectedRows(const QAbstractItemView* view)
{
    QVector<QModelIndex> rows;
    const QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
    if (!selection)
        return rows;
    // Keys are parent plus row number. A sound row and a group row with the same number stay
    // apart, and the name and file cells of one row collapse into one entry.
    QSet<QPair<QPersistentModelIndex, int>> seen;
    for (const QModelIndex& index : selection->selectedIndexes()) {
        const QModelIndex first = index.sibling(index.row(), 0);
        const QPair<QPersistentModelIndex, int> key(first.parent(), first.row());
        if (seen.contains(key))
            continue;
        seen.insert(key);
        rows.append(first);
    }
    return rows;
}

int selectedIndexCount(const QAbstractItemView* view)
{
    const QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
    // Counts cells, not rows, so one full sound row counts 2. pressed and addFromDialog compare
    // against this cell count.
    return selection ? selection->selectedIndexes().size() : 0;
}

QString cellText(const QModelIndex& row, int col)
{
    return row.sibling(row.row(), col).data(Qt::DisplayRole).toString();
}

} // namespace

SoundGroupsController::SoundGroupsController(SoundPanelState& panel, QStandardItemModel* groups,
                                             const ModuleSoundQueue& queue, const SoundGroupsWidgets& widgets,
                                             QObject* parent)
    : QObject(parent)
    , state(panel)
    , model(groups)
    , module(queue)
    , w(widgets)
    , m_drag(&SoundDrag::runQDrag)
    , m_soundIcon(QStringLiteral(":/images/song16x16_2.png"))
{
}

SoundGroupsController::~SoundGroupsController() = default;

void SoundGroupsController::setPreview(PreviewController* preview)
{
    m_preview = preview;
}

// ---- kept names ---------------------------------------------------------------------

int SoundGroupsController::entryOf(int groupRow) const
{
    // Maps a group row to its entry, counting from the bottom. With 4 rows, row 0 is entry 3 and
    // row 3 is entry 0. With no model it is -1, and a row past the last gives a negative entry.
    return model ? model->rowCount() - 1 - groupRow : -1;
}

QVector<QString>* SoundGroupsController::keptSounds(int groupRow)
{
    const int entry = entryOf(groupRow);
    if (entry < 0)
        return nullptr;
    // The list grows to reach the entry. The returned pointer aims into state.leftSoundList and
    // becomes invalid on any later resize of it.
    if (state.leftSoundList.size() <= entry)
        state.leftSoundList.resize(entry + 1);
    return &state.leftSoundList[entry];
}

void SoundGroupsController::updateSoundGroupList()
{
    state.soundGroupList = SoundGroupModel::collect(model);
}

bool SoundGroupsController::refuseUnkeptName(const QString& name, bool renamed)
{
    // Returns true when it refused and showed a message, so callers stop on true.
    if (soundfilexml::keepsAsIs(name))
        return false;
    const QString text =
        tr("The name holds a character that the sound group file cannot keep (such as a control character): the "
           "change is not made.");
    // As the other refusals of a new or a renamed group.
    if (renamed)
        DialogService::question(w.dialogParent, SoundMessages::warning(), text, QMessageBox::Ok);
    else
        DialogService::information(w.dialogParent, SoundMessages::error(), text);
    return true;
}

bool SoundGroupsController::fitsFile(const std::function<void(QVector<soundfilexml::strSoundGroup>&)>& change)
{
    // The change runs only on a copy collected from the tree, and nothing in the model or state is
    // touched, so callers make the real change only after true. An empty function checks the tree
    // as it stands, which renames rely on because the item already holds the new text.
    QVector<soundfilexml::strSoundGroup> groups = SoundGroupModel::collect(model);
    if (change)
        change(groups);
    const soundfilexml::ReadStatus limit = soundfilexml::limitPassed(groups);
    if (limit == soundfilexml::ReadStatus::Ok)
        return true;
    DialogService::warning(w.dialogParent, SoundMessages::warning(), SoundGroupFileReport::limitRefusal(limit));
    return false;
}

void SoundGroupsController::addDefaultGroup()
{
    // Only an empty tree gets the default group, so a filled tree never gets a second one.
    if (!model || model->rowCount() > 0)
        return;
    auto* group = new QStandardItem(defaultGroup());
    group->setEditable(false);
    model->appendRow(group);
    state.leftGroupList.append(defaultGroup());
    // Keeps leftSoundList at least as long as leftGroupList, so each kept group has a sound entry.
    if (state.leftSoundList.size() < state.leftGroupList.size())
        state.leftSoundList.resize(state.leftGroupList.size());
    updateSoundGroupList();
}

void SoundGroupsController::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    if (!w.view)
        return;
    if (readOnly) {
        // The triggers are saved so that leaving read-only mode restores them. The early return on
        // an unchanged flag stops a second setReadOnly(true) from saving NoEditTriggers over them.
        m_editTriggers = int(w.view->editTriggers());
        w.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    } else {
        w.view->setEditTriggers(QAbstractItemView::EditTriggers(m_editTriggers));
    }
}

// ---- creating, deleting and adding -----------------------------------------------------

void SoundGroupsController::createGroup()
{
    if (!model || m_readOnly)
        return;
    // A cancelled dialog gives an empty name.
    const QString name = DialogService::getText(w.dialogParent, SoundMessages::newCategoryTitle(),
                                                SoundMessages::newCategoryLabel())
                             .simplified();
    // simplified turns an all-blank entry into an empty string, so blank input and a cancel both
    // land here.
    if (name.isEmpty()) {
        DialogService::information(w.dialogParent, SoundMessages::error(), SoundMessages::newCategoryBlank());
        return;
    }
    for (int r = 0; r < model->rowCount(); ++r) {
        // Both sides are simplified, so "Drums  Kit" clashes with an existing "Drums Kit". Case
        // still counts.
        if (model->item(r)->text().simplified() == name) {
            DialogService::information(w.dialogParent, SoundMessages::tip(), SoundMessages::newCategoryTaken());
            return;
        }
    }
    if (refuseUnkeptName(name, false))
        return;
    if (!fitsFile([&name](QVector<soundfilexml::strSoundGroup>& groups) {
            soundfilexml::strSoundGroup group;
            group.name = name;
            // Prepending mirrors insertRow(0) below, so the checked copy has the same group order
            // as the tree will.
            groups.prepend(group);
        }))
        return;
    // The new group is the top row, which is counted last.
    state.leftGroupList.append(name);
    if (state.leftSoundList.size() < state.leftGroupList.size())
        state.leftSoundList.resize(state.leftGroupList.size());
    // Cleared because a longer leftSoundList may still hold names at that entry.
    state.leftSoundList[state.leftGroupList.size() - 1].clear();
    auto* group = new QStandardItem(name);
    model->insertRow(0, group);
    if (w.view)
        w.view->setCurrentIndex(group->index());
    soundfilexml::strSoundGroup snapshot;
    snapshot.name = name;
    // The snapshot gets the new top row by hand instead of being collected again.
    state.soundGroupList.insert(0, snapshot);
}

void SoundGroupsController::deleteSelected()
{
    if (!model || m_readOnly)
        return;
    const QVector<QModelIndex> rows = selectedRows(w.view);
    if (rows.isEmpty())
        return;

    QVector<int> groupsWithSounds;       // group rows, in order of first appearance
    QHash<int, QVector<int>> soundsOf;   // group row -> selected sound rows
    QSet<int> groupsToDelete;
    for (const QModelIndex& row : rows) {
        if (row.parent().isValid()) {
            const QString file = cellText(row, FileColumn);
            // A sound whose file text holds ":U" or ":I" stops the whole deletion before any
            // confirmation.
            if (file.contains(QLatin1String(":U")) || file.contains(QLatin1String(":I"))) {
                DialogService::information(w.dialogParent, SoundMessages::tip(), SoundMessages::deleteKitFileSound());
                return;
            }
            const int group = row.parent().row();
            if (!soundsOf.contains(group))
                groupsWithSounds.append(group);
            soundsOf[group].append(row.row());
            continue;
        }
        if (cellText(row, NameColumn) == defaultGroup()) {
            DialogService::warning(w.dialogParent, SoundMessages::warning(), SoundMessages::deleteDefaultGroup());
            // A selected Default group is warned about. As the only selection it ends the action;
            // otherwise it is skipped and the rest goes on.
            if (rows.size() == 1)
                return;
            continue;
        }
        groupsToDelete.insert(row.row());
    }

    // Nothing has changed before this point, so answering No leaves the tree and state as they
    // were.
    if (DialogService::warning(w.dialogParent, SoundMessages::deleteTitle(), SoundMessages::deleteConfirm(),
                               QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;

    for (int group : groupsWithSounds) {
        if (groupsToDelete.contains(group))
            continue;
        QStandardItem* groupItem = model->item(group);
        if (!groupItem)
            continue;
        QVector<int> sounds = soundsOf.value(group);
        // Selecting as many sounds as the group holds marks the group for deletion as well, after
        // its sounds are removed.
        if (sounds.size() >= groupItem->rowCount())
            groupsToDelete.insert(group);
        // Sounds are removed from the highest row down so that lower row numbers stay valid. Kept
        // names are removed at the same indexes, keeping them aligned with the child rows.
        std::sort(sounds.begin(), sounds.end(), std::greater<int>());
        QVector<QString>* kept = keptSounds(group);
        for (int sound : sounds) {
            if (kept && sound < kept->size())
                kept->remove(sound);
            groupItem->removeRow(sound);
        }
    }

    QVector<int> groups;
    for (int group : qAsConst(groupsToDelete)) {
        const QStandardItem* item = model->item(group);
        // The Default check is repeated because the emptied groups above were marked without it,
        // so Default loses its sounds but stays.
        if (item && item->text() != defaultGroup())
            groups.append(group);
    }
    // Highest rows first, so the row numbers still pending stay valid.
    std::sort(groups.begin(), groups.end(), std::greater<int>());
    for (int group : groups) {
        // Entries are counted from the bottom row: removing one moves those
        // above it one place down, as the rows do.
        const int entry = entryOf(group);
        if (entry >= 0 && entry < state.leftSoundList.size())
            state.leftSoundList.remove(entry);
        if (entry >= 0 && entry < state.leftGroupList.size())
            state.leftGroupList.remove(entry);
        model->removeRow(group);
    }

    // The snapshot is rebuilt from the tree rather than patched.
    updateSoundGroupList();
    if (w.view)
        w.view->viewport()->update();
}

void SoundGroupsController::addFromDialog()
{
    if (!model || !w.view || m_readOnly)
        return;
    const int selected = selectedIndexCount(w.view);
    // Fewer than two selected cells is refused, because addFromDialog needs a target row.
    if (selected < 2) {
        DialogService::information(w.dialogParent, SoundMessages::categoryNotValidTitle(),
                                   SoundMessages::categoryNotValid());
        return;
    }
    QString group;
    const QModelIndex current = w.view->currentIndex();
    // Picks the target group. Exactly two cells with no current index gives Default. A current
    // sound row gives its parent's name. Otherwise the current row's own name is used, which is
    // the group when a group row is current.
    if (selected == 2 && !current.isValid())
        group = defaultGroup();
    else if (current.parent().isValid() && !current.parent().data(Qt::DisplayRole).toString().isEmpty())
        group = current.parent().data(Qt::DisplayRole).toString();
    else
        group = cellText(current, NameColumn);

    const QStringList chosen = DialogService::getOpenFileNames(w.dialogParent, SoundMessages::addFileCaption(),
                                                               QString(), SoundMessages::addFileFilter());
    if (chosen.isEmpty()) {
        // When w.mac is set an empty choice returns silently. Elsewhere a warning is shown first.
        if (!w.mac)
            DialogService::warning(w.dialogParent, SoundMessages::warning(), SoundMessages::noFileChosen(),
                                   QMessageBox::Yes);
        return;
    }

    QSet<QString> inPanel;
    for (int g = 0; g < model->rowCount(); ++g) {
        const QStandardItem* groupItem = model->item(g);
        for (int r = 0; r < groupItem->rowCount(); ++r) {
            // Duplicates are found by exact text: stored paths are trimmed, and chosen paths are
            // converted to native separators but not trimmed.
            if (const QStandardItem* file = groupItem->child(r, FileColumn))
                inPanel.insert(file->text().trimmed());
        }
    }
    QStringList files;
    QStringList duplicates;
    for (const QString& path : chosen) {
        const QString file = QDir::toNativeSeparators(path);
        files.append(file);
        if (inPanel.contains(file))
            duplicates.append(file);
    }
    // Ok keeps the duplicates. Only No drops them, removing every copy from the list.
    if (!duplicates.isEmpty()
        && DialogService::question(w.dialogParent, SoundMessages::information(), SoundMessages::duplicatesInGroups(),
                                   QMessageBox::Ok | QMessageBox::No)
            == QMessageBox::No) {
        for (const QString& d : qAsConst(duplicates))
            files.removeAll(d);
    }
    // Kit files are no sounds of the panel.
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const QString& f) {
                                   // The extension is the text after the last dot, compared
                                   // case-sensitively, so "x.RVKD" stays in the list. With no dot,
                                   // lastIndexOf gives -1 and the whole name is compared.
                                   return f.mid(f.lastIndexOf(QLatin1Char('.')) + 1).trimmed()
                                       == QLatin1String("rvkd");
                               }),
                files.end());
    if (!files.isEmpty())
        addFiles(group, files);
}

void SoundGroupsController::addFiles(const QString& group, const QStringList& files)
{
    if (!model || files.isEmpty() || group.trimmed().isEmpty())
        return;
    // addFilesToRow does nothing for a row below zero or one without an item.
    addFilesToRow(SoundNames::groupRow(model, group), files);
}

void SoundGroupsController::addFilesToRow(int row, const QStringList& files)
{
    // Read-only mode blocks this path as well, not only the callers that check it.
    QStandardItem* groupItem = model && row >= 0 && !m_readOnly ? model->item(row) : nullptr;
    if (!groupItem || files.isEmpty())
        return;
    QVector<soundfilexml::strSoundItem> sounds;
    QStringList unkept;
    QStringList unreadable;
    for (const QString& file : files) {
        if (file.trimmed().isEmpty())
            continue;
        soundfilexml::strSoundItem sound;
        sound.name = SoundNames::nameFromFile(file);
        sound.file = file;
        sounds.append(sound);
        // Its name is part of its path.
        if (!soundfilexml::keepsAsIs(file))
            unkept.append(visibleText(file));
        else if (!SystemPath::namesItself(file))
            unreadable.append(file);  // after a restart the group would name no file
    }
    // A path the file would not give back, or that names no file as the
    // program reads it: all of them or none, as below.
    if (!unkept.isEmpty()) {
        DialogService::warning(w.dialogParent, SoundMessages::warning(),
                               tr("The sound group file cannot keep the paths of these files (they hold a character "
                                  "such as a control character): the change is not made.")
                                   + QStringLiteral("\r\n") + unkept.join(QStringLiteral("\r\n")));
        return;
    }
    if (!unreadable.isEmpty()) {
        DialogService::warning(w.dialogParent, SoundMessages::warning(), SoundMessages::namesNotReadable(unreadable));
        return;
    }
    // All of them or none.
    if (sounds.isEmpty() || !fitsFile([row, &sounds](QVector<soundfilexml::strSoundGroup>& groups) {
            if (row < groups.size())
                groups[row].soundList += sounds;
        }))
        return;
    // Kept names are appended in the same order as the rows, so kept index i stays child row i.
    QVector<QString>* kept = keptSounds(row);
    for (const soundfilexml::strSoundItem& sound : qAsConst(sounds)) {
        if (kept)
            kept->append(sound.name);
        SoundGroupModel::appendSound(groupItem, sound.name, sound.file, m_soundIcon);
    }
    updateSoundGroupList();
}

// ---- renaming ------------------------------------------------------------------------------

void SoundGroupsController::itemChanged(QStandardItem* item)
{
    // Non-editable items are ignored, which covers file cells and the Default group. A top item is
    // a group; otherwise only the name column counts.
    if (!item || !item->isEditable())
        return;
    if (!item->parent())
        groupNameChanged(item);
    else if (item->column() == NameColumn)
        soundNameChanged(item);
}

void SoundGroupsController::groupNameChanged(QStandardItem* item)
{
    const int row = item->row();
    const int entry = entryOf(row);
    // The previous name comes from the kept list, because by now the item already holds the new
    // text.
    const QString previous = entry >= 0 && entry < state.leftGroupList.size() ? state.leftGroupList.at(entry)
                                                                              : QString();
    const QString name = item->text().simplified();
    // Nothing to do when the simplified text equals the kept name and had no extra blanks. This
    // also ends the second itemChanged raised by setText below.
    if (name == previous && item->text() == name)
        return;
    if (name.isEmpty()) {
        DialogService::question(w.dialogParent, SoundMessages::warning(), SoundMessages::groupNameBlank(),
                                QMessageBox::Ok);
        // Reverting raises itemChanged again, which the check above ends when the kept name is
        // already simplified.
        item->setText(previous);
        return;
    }
    for (int r = 0; r < model->rowCount(); ++r) {
        // Checked against every other row after simplifying, as createGroup does.
        if (r != row && model->item(r)->text().simplified() == name) {
            DialogService::question(w.dialogParent, SoundMessages::warning(), SoundMessages::groupNameTaken(),
                                    QMessageBox::Ok);
            item->setText(previous);
            return;
        }
    }
    if (refuseUnkeptName(name, true)) {
        item->setText(previous);
        return;
    }
    // A longer name may pass the file's size.
    if (!fitsFile({})) {
        item->setText(previous);
        return;
    }
    // Without an entry the tree keeps the new name, but no kept name changes.
    if (entry >= 0) {
        if (state.leftGroupList.size() <= entry)
            state.leftGroupList.resize(entry + 1);
        state.leftGroupList[entry] = name;
    }
    // Raises the change once more, with the name just kept.
    if (item->text() != name)
        item->setText(name);
}

void SoundGroupsController::soundNameChanged(QStandardItem* item)
{
    const int row = item->row();
    QVector<QString>* kept = keptSounds(item->parent()->row());
    const QString text = item->text();
    // known is false when the kept list is shorter than the group's rows. Such a rename skips the
    // comparison.
    const bool known = kept && row < kept->size();
    // Unchanged text returns here, which also ends the itemChanged raised by the revert below.
    if (known && kept->at(row) == text)
        return;
    const SoundListRules::NameFault fault = SoundListRules::checkName(text);
    const bool refused = fault != SoundListRules::NameFault::None;
    if (refused)
        DialogService::information(w.dialogParent, SoundMessages::error(),
                                   SoundMessages::nameFault(fault, SoundMessages::RuleLine::Panel, w.mac));
    // fitsFile runs only for a name that passed, since || stops at refused.
    if (refused || !fitsFile({})) {
        // Reverts to the kept name. Without one, a fallback name is built from the tree's name
        // column with "SOUND" as base and MaxNameLength as limit.
        item->setText(known ? kept->at(row)
                            : SoundNames::FallbackNamer::fromModel(model, NameColumn)
                                  .next(text, QStringLiteral("SOUND"), SoundListRules::MaxNameLength));
        return;
    }
    if (kept) {
        if (kept->size() <= row)
            kept->resize(row + 1);
        (*kept)[row] = text;
    }
    const QStandardItem* fileItem = item->parent()->child(row, FileColumn);
    const QString file = fileItem ? fileItem->text() : QString();
    // The signal identifies the sound by its file text, not by row. It is not sent when the row
    // has no file text.
    if (!file.isEmpty())
        emit soundRenamed(file, text);
}

void SoundGroupsController::pickListItemChanged(QStandardItem* item)
{
    // Only name cells under the pick list's top item are checked. A valid name stays as typed and
    // nothing else is updated here.
    if (!item || !item->isEditable() || !item->parent() || item->column() != NameColumn)
        return;
    const QString text = item->text();
    const SoundListRules::NameFault fault = SoundListRules::checkName(text);
    if (fault == SoundListRules::NameFault::None)
        return;
    DialogService::information(w.dialogParent, SoundMessages::error(),
                               SoundMessages::nameFault(fault, SoundMessages::RuleLine::Panel, w.mac));
    // An invalid name is replaced with a fallback built from the pick list's own name column, not
    // reverted to an earlier name.
    item->setText(SoundNames::FallbackNamer::fromModel(item->model(), NameColumn)
                      .next(text, QStringLiteral("SOUND"), SoundListRules::MaxNameLength));
}

// ---- pressing ----------------------------------------------------------------------------

void SoundGroupsController::runDrag(QWidget* source, const QString& name, const QString& file)
{
    // Nothing is dragged while m_drag is empty.
    if (m_drag)
        m_drag(source, SoundDrag::mimeData(name, file));
}

void SoundGroupsController::pressed(const QModelIndex& index)
{
    if (w.soundListView)
        w.soundListView->clearSelection();
    if (w.kitName && !w.mac)
        w.kitName->setStyleSheet(QStringLiteral("border:0px;"));
    if (m_preview)
        m_preview->stopForSelection();
    const int selected = selectedIndexCount(w.view);
    const QVector<QModelIndex> rows = selectedRows(w.view);
    if (w.kitNumber)
        w.kitNumber->clearFocus();
    if (w.kitName)
        w.kitName->clearFocus();
    // rightPress is optional. Without it every press counts as a non-right press.
    const bool rightPress = w.rightPress && w.rightPress();
    // macOS: a press that belongs to a double click drags nothing; the flag
    // is used up by the first press other than a right-button press.
    bool noDrag = false;
    if (w.mac && !rightPress && isDoubleClick) {
        isDoubleClick = false;
        noDrag = true;
    }
    // Group rows and presses with at most one selected cell stop here, after the clearing above
    // has already run.
    if (!index.parent().isValid() || selected <= 1)
        return;
    // Each full sound row is two cells, so two rows give four and set dropToPadOrRight.
    state.dropToPadOrRight = selected > 3;

    const bool single = rows.size() == 1;
    // macOS: several rows are dragged only when the view's own drag start
    // passed the press on (leftbuttonflag), which is cleared once the rows
    // are done.
    const bool multiDrag = w.mac && !single;
    if (multiDrag && !leftbuttonflag)
        noDrag = true;
    // The guard clears leftbuttonflag on every way out of the loop, early returns included, but
    // only when several rows were pressed with w.mac set.
    struct ClearMultiDrag {
        bool on;
        ~ClearMultiDrag()
        {
            if (on)
                leftbuttonflag = false;
        }
    } clearMultiDrag{multiDrag};
    for (const QModelIndex& row : rows) {
        const QString name = cellText(row, NameColumn);
        const QString file = cellText(row, FileColumn);
        // A row without file text ends the loop. Rows before it have already been previewed and
        // dragged.
        if (file.isEmpty())
            return;
        // Presence is checked on SoundAddress::presencePath of the file text. A missing file ends
        // the loop with an error.
        if (!QFileInfo::exists(SoundAddress::presencePath(file))) {
            DialogService::warning(w.dialogParent, SoundMessages::error(), SoundMessages::soundMissing(name, file));
            return;
        }
        if (name.isEmpty()) {
            if (m_preview)
                m_preview->refusePicked();
            return;
        }
        if (m_preview)
            m_preview->showPicked(name, single);
        if (!rightPress && !noDrag) {
            // dragLeftOrRight is reset only while the module is online.
            if (module.online())
                state.dragLeftOrRight = 0;
            // One drag per sound; the drop side takes them one by one.
            runDrag(w.view, name, file);
        }
        if (m_preview)
            m_preview->setPlayFileNameNew2(file);
    }
}

void SoundGroupsController::pickListPressed(const QModelIndex& index)
{
    if (m_preview)
        m_preview->stopForSelection();
    const int selected = selectedIndexCount(w.pickView);
    const QVector<QModelIndex> rows = selectedRows(w.pickView);
    for (QWidget* field : qAsConst(w.pickFocus)) {
        if (field)
            field->clearFocus();
    }
    if (!index.parent().isValid()) {
        // Pressing the top item only hides the pick list's file column.
        if (w.pickView)
            w.pickView->setColumnHidden(FileColumn, true);
        return;
    }
    // Only children of the first top row with more than one selected cell go on, and only the
    // first selected row is used.
    if (index.parent().row() != 0 || selected <= 1 || rows.isEmpty())
        return;
    const QModelIndex row = rows.first();
    const QString name = cellText(row, NameColumn).trimmed();
    const QString file = cellText(row, FileColumn).trimmed();
    const QString path = SoundAddress::presencePath(file);
    // Name and file are trimmed here. An empty one or a missing file refuses the pick, and the
    // message shows the presence path instead of the file text.
    if (name.isEmpty() || file.isEmpty() || !QFileInfo::exists(path)) {
        if (m_preview)
            m_preview->refusePicked();
        DialogService::warning(w.dialogParent, SoundMessages::error(), SoundMessages::soundMissing(name, path));
        return;
    }
    if (m_preview)
        m_preview->showPicked(name);
    // Unlike pressed, this drag takes no account of right presses or the macOS drag flags.
    runDrag(w.pickView, name, file);
    if (m_preview)
        m_preview->setPlayFileNameNew2(file);
}
