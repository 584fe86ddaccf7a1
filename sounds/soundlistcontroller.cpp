/*
 * Keeps the sound list's model, the document's records (waveLoadKitAttrList) and its row names
 * (soundList) in step. showRows builds a whole model offscreen, and setModel puts it on the view
 * and rebuilds soundList, so that entry r always names child row r of the top item. Edits of a
 * name cell come back through itemChanged into totalListItemModelChanged, which checks the rules
 * and the module and then calls applyName or restoreName. Adding and deleting change the records,
 * and then change either the rows (offline) or the module queue (online). Each ends with
 * notifySoundsChanged when something changed.
 */
#include "sounds/soundlistcontroller.h"

#include "services/dialogservice.h"
#include "model/kitdocument.h"
#include "model/modulesoundqueue.h"
#include "model/soundlistrules.h"
#include "model/soundnames.h"
#include "model/systempath.h"
#include "model/sounduse.h"
#include "sounds/soundmessages.h"
#include "sounds/soundrename.h"

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSet>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>
#include <optional>

namespace {

// Columns of each sound row under the top item. The file column is hidden by setModel, but its
// text is the key that identifies a sound.
constexpr int NumberColumn = 0;
constexpr int NameColumn = 1;
constexpr int FileColumn = 2;

// Looks the text up in the MainWindow1 translation context, so the headers share that window's
// translations.
QString mw(const char* text)
{
    return QCoreApplication::translate("MainWindow1", text);
}

// A cell that never has children. The editable flag, which a new QStandardItem has by default, is
// removed unless editable is asked for.
QStandardItem* leaf(const QString& text, bool editable)
{
    auto* item = new QStandardItem(text);
    Qt::ItemFlags flags = item->flags() | Qt::ItemNeverHasChildren;
    if (!editable)
        flags &= ~Qt::ItemIsEditable;
    item->setFlags(flags);
    return item;
}

// The text of the cell at row/col under top. When top or the cell is missing it is an empty
// string, so callers need no null checks.
QString childText(const QStandardItem* top, int row, int col)
{
    const QStandardItem* item = top ? top->child(row, col) : nullptr;
    return item ? item->text() : QString();
}

} // namespace

// The lock icon from the resources holds until setLockIcon replaces it. No model exists until
// initTotalItemModel or showRows runs.
SoundListController::SoundListController(KitDocument& document, ModuleSoundQueue& queue,
                                         const SoundListWidgets& widgets, QObject* parent)
    : QObject(parent)
    , doc(document)
    , module(queue)
    , w(widgets)
    , m_lockIcon(QStringLiteral(":/images/lock.png"))
{
}

SoundListController::~SoundListController() = default;

// ---- the list ------------------------------------------------------------------

QList<QStandardItem*> SoundListController::makeRow(const QString& number, const QString& name,
                                                   const QString& file, bool locked) const
{
    // Only the name cell is editable, which is what totalListItemModelChanged relies on to tell
    // renames from other changes.
    QStandardItem* numberItem = leaf(number, false);
    if (locked)
        numberItem->setIcon(m_lockIcon);
    return {numberItem, leaf(name, true), leaf(file, false)};
}

void SoundListController::initTotalItemModel()
{
    // Even with no rows, a model with its top item is made, so m_top is set from here on.
    showRows({});
}

void SoundListController::showRows(const QVector<KitModel::SoundRow>& rows)
{
    // With a view, the model is parented to it and goes with it; without one, it belongs to the
    // controller.
    QObject* owner = w.view ? static_cast<QObject*>(w.view) : static_cast<QObject*>(this);
    auto* fresh = new QStandardItemModel(owner);
    fresh->setHorizontalHeaderLabels({mw("Item"), mw("Name"), mw("File")});
    // The rows are made while the top item belongs to no model, so that
    // thousands of sounds raise no signal each.
    auto* top = new QStandardItem(groupText());
    top->setEditable(false);
    top->setColumnCount(3);
    // Sizing the top item first lets setChild fill fixed slots rather than growing the item row by
    // row.
    top->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const KitModel::SoundRow& row = rows.at(r);
        const QList<QStandardItem*> cells = makeRow(row.number, row.name, row.file, row.locked);
        for (int c = 0; c < cells.size(); ++c)
            top->setChild(r, c, cells.at(c));
    }
    // The finished tree enters the model in one insertion.
    fresh->appendRow(top);
    setModel(fresh, top);
}

void SoundListController::setModel(QStandardItemModel* fresh, QStandardItem* top)
{
    QStandardItemModel* old = m_model;
    m_model = fresh;
    m_top = top;
    // Each new model is connected here, so renames in any replacement list reach the rule check.
    connect(m_model, &QStandardItemModel::itemChanged, this, &SoundListController::totalListItemModelChanged);
    if (QTreeView* v = w.view) {
        QItemSelectionModel* oldSelection = v->selectionModel();
        v->setModel(m_model);
        // The view does not delete the selection model of its old model.
        if (oldSelection && oldSelection != v->selectionModel())
            oldSelection->deleteLater();
        v->setDragEnabled(true);
        v->setDragDropMode(QAbstractItemView::DragOnly);
        v->setDefaultDropAction(Qt::CopyAction);
        v->setToolTipDuration(500);
        v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        v->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        v->setColumnWidth(NumberColumn, 78);
        v->setColumnWidth(NameColumn, w.mac ? 190 : 180);
        v->header()->setStretchLastSection(!w.mac);
        v->verticalScrollBar()->setStyleSheet(
            QStringLiteral("QScrollBar::vertical{width:10px; border:2px; border-radius:2px;}"));
        v->horizontalScrollBar()->setStyleSheet(
            QStringLiteral("QScrollBar::horizontal{height:10px; border:2px; border-radius:2px;}"));
        v->setAnimated(true);
        // Hidden, yet still read by every lookup, deletion and rename.
        v->setColumnHidden(FileColumn, true);
        v->setItemsExpandable(true);
        // Expanding shows the sound rows, which are all children of the single top row.
        v->expandAll();
        // The top row has no other cells: its title takes the whole row
        // rather than the narrow number column.
        v->setFirstColumnSpanned(0, QModelIndex(), true);
        v->setFocusPolicy(Qt::StrongFocus);
        if (w.viewStyle)
            v->setStyle(w.viewStyle);
    }
    // Later: the old model may be the one whose signal led here.
    if (old) {
        disconnect(old, nullptr, this, nullptr);
        old->deleteLater();
    }
    // soundList is rebuilt from the new rows before listeners hear of the new model.
    getRightSoundList();
    emit modelReplaced(m_model);
}

void SoundListController::reportMissingSound(const QString& file)
{
    DialogService::information(w.dialogParent, QCoreApplication::translate("MainWindow1", "Error"),
                               SoundUse::missingSoundText(file, SoundUse::kitsUsingFile(doc.kitAttrList, file)));
    if (!w.view)
        return;
    QModelIndex current;
    // Matches the file column exactly, with no trimming or separator change. With no match,
    // current stays invalid, and setting it clears the current index.
    for (int r = 0; m_top && r < m_top->rowCount(); ++r) {
        const QStandardItem* cell = m_top->child(r, 2);
        if (cell && cell->text() == file && m_top->child(r, 0)) {
            current = m_top->child(r, 0)->index();
            break;
        }
    }
    // Made current, not selected: a selection would run the list's
    // selection reaction, which names the missing file a second time.
    if (QItemSelectionModel* selection = w.view->selectionModel())
        selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    if (current.isValid())
        w.view->scrollTo(current);
}

void SoundListController::getRightSoundList()
{
    // soundList is cleared and refilled in row order. A missing name cell gives an empty name, so
    // its size always equals the row count.
    QVector<QString>& names = doc.soundList;
    names.clear();
    if (!m_top)
        return;
    const int rows = m_top->rowCount();
    names.reserve(rows);
    for (int r = 0; r < rows; ++r)
        names.append(childText(m_top, r, NameColumn));
}

// ---- renaming ----------------------------------------------------------------------

void SoundListController::totalListItemModelChanged(QStandardItem* item)
{
    // Only name cells of sound rows go on. The top item has no parent, and the number and file
    // cells are not editable.
    if (!item || !item->isEditable() || item->hasChildren() || item->column() != NameColumn || !item->parent())
        return;
    const int row = item->row();
    const QString text = item->text();
    // A row past soundList has no accepted name yet, so any text it holds is checked.
    const bool known = row < doc.soundList.size();
    // An icon, or the cell set back to the name it had: nothing to check.
    if (known && text == doc.soundList.at(row))
        return;

    // A rule fault is reported with the list's rule line, and the cell goes back to its earlier
    // name.
    const SoundListRules::NameFault fault = SoundListRules::checkName(text);
    if (fault != SoundListRules::NameFault::None) {
        DialogService::information(w.dialogParent, SoundMessages::error(),
                                   SoundMessages::nameFault(fault, SoundMessages::RuleLine::List, w.mac));
        restoreName(item, row, text);
        return;
    }

    if (module.online()) {
        // The module keeps the sound's name too: the rename reaches it, or
        // it is undone.
        const QString file = childText(item->parent(), row, FileColumn);
        const auto& records = doc.waveLoadKitAttrList;
        // The record looked up is the first whose file equals the row's hidden file text.
        const auto record = std::find_if(records.cbegin(), records.cend(),
                                         [&file](const KitModel::SOUND_INDEX& r) { return r.file == file; });
        // Without a module rename callback the rename is refused outright with the USB-mode
        // warning.
        if (!module.renameOnModule) {
            DialogService::warning(w.dialogParent, SoundMessages::warning(), SoundMessages::renameInUsbMode());
            restoreName(item, row, text);
            return;
        }
        if (record == records.cend() || !module.renameOnModule(*record, text)) {
            DialogService::warning(w.dialogParent, SoundMessages::error(), SoundMessages::renameOnModuleFailed());
            restoreName(item, row, text);
            return;
        }
    }
    // Reached offline after the rule check, or online once the module has accepted the name.
    applyName(item, row, text);
}

void SoundListController::restoreName(QStandardItem* item, int row, const QString& refused)
{
    // The last accepted name comes from soundList. A row past it instead gets a name from a
    // FallbackNamer seeded from the model's name column, given the refused text, the base "SOUND"
    // and MaxNameLength.
    QString previous;
    if (row < doc.soundList.size()) {
        previous = doc.soundList.at(row);
    } else {
        SoundNames::FallbackNamer namer = SoundNames::FallbackNamer::fromModel(m_model, NameColumn);
        previous = namer.next(refused, QStringLiteral("SOUND"), SoundListRules::MaxNameLength);
    }
    // Raises itemChanged once more; the name it had passes and is kept.
    item->setText(previous);
}

void SoundListController::applyName(QStandardItem* item, int row, const QString& name)
{
    const QString file = childText(item->parent(), row, FileColumn);
    // soundList grows to reach the row. For example, row 5 in a list of 3 names resizes it to 6,
    // leaving empty names at 3 and 4.
    if (doc.soundList.size() <= row)
        doc.soundList.resize(row + 1);
    doc.soundList[row] = name;
    // A row with no file text changes only soundList, because pads and records are keyed by file.
    if (file.isEmpty())
        return;
    const int current = m_currentKit ? m_currentKit() : -1;
    // The pick list of the moment is preferred over the stored one. SoundRename::carry also gets
    // the current kit (-1 when no source is set) and reports whether pads changed.
    QStandardItemModel* pickList = m_pickSource ? m_pickSource() : m_pickList.data();
    if (SoundRename::carry(doc, current, SoundRename::FromSoundList, file, name, m_model, pickList))
        emit padsRenamed();
    bool renamed = false;
    // Every record of the file takes the new name. Only wave_name is copied from the freshly built
    // record, so its number and other fields stay.
    for (KitModel::SOUND_INDEX& r : doc.waveLoadKitAttrList) {
        if (r.file != file)
            continue;
        const KitModel::SOUND_INDEX named = SoundListRules::newRecord(name, file, r.wave_No);
        std::copy(std::begin(named.wave_name), std::end(named.wave_name), std::begin(r.wave_name));
        renamed = true;
    }
    if (renamed)
        doc.notifySoundsChanged();
}

// ---- deleting and the lock ------------------------------------------------------------

QVector<SoundListController::PickedRow> SoundListController::selectedRows() const
{
    QVector<PickedRow> rows;
    QItemSelectionModel* selection = w.view ? w.view->selectionModel() : nullptr;
    if (!selection || !m_model || !m_top)
        return rows;
    // A selected row contributes one index per column; each row counts once,
    // in the order of the selection.
    QSet<int> seen;
    const QModelIndex topIndex = m_top->index();
    for (const QModelIndex& index : selection->selectedIndexes()) {
        const bool isSound = index.parent() == topIndex;
        // Sound rows key on their row and other rows on -1-row. So top-level row 0 (key -1) never
        // collides with sound row 0.
        const int key = isSound ? index.row() : -1 - index.row();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // An index that is not a sound keeps row -1, which callers read as the top item being
        // selected.
        PickedRow picked;
        if (isSound) {
            picked.row = index.row();
            picked.number = childText(m_top, picked.row, NumberColumn);
            picked.name = childText(m_top, picked.row, NameColumn);
            picked.file = childText(m_top, picked.row, FileColumn);
        }
        rows.append(picked);
    }
    return rows;
}

void SoundListController::deleteSelected()
{
    const QVector<PickedRow> picked = selectedRows();
    if (picked.isEmpty())
        return;

    // One locked sound stops the whole deletion before anything changes.
    const QSet<QString> locked = SoundListRules::lockedFiles(doc.waveLoadKitAttrList);
    for (const PickedRow& p : picked) {
        if (p.row >= 0 && locked.contains(p.file)) {
            DialogService::warning(w.dialogParent, SoundMessages::warning(), SoundMessages::deleteLocked());
            return;
        }
    }

    // The progress counter restarts, and a progress window left from an earlier deletion is closed
    // first.
    module.delProgressValue = 0;
    if (m_delDialog) {
        m_delDialog->close();
        m_delDialog->deleteLater();
        m_delDialog = nullptr;
    }
    if (module.online()) {
        auto* d = new QProgressDialog(w.dialogParent);
        d->setWindowModality(Qt::WindowModal);
        d->setLabelText(SoundMessages::deletingProgress());
        d->setCancelButton(nullptr);
        d->setMinimumDuration(5);
        // The range is twice the sound count, and this method advances it once per sound. For
        // example, 3 sounds give a range of 0..6 and a value of 3 after the loop below.
        d->setRange(0, 2 * picked.size());
        d->show();
        m_delDialog = d;
    }
    module.delUsbWaveList.clear();

    const SoundListRules::KitUseIndex use(doc.kitAttrList);
    // All refusals happen before any change: a selected top item or a sound used by a kit stops
    // the deletion with a message. The scan runs from the last selected entry.
    for (int i = picked.size() - 1; i >= 0; --i) {
        const PickedRow& p = picked.at(i);
        if (p.row < 0) {
            if (m_delDialog)
                m_delDialog->close();
            DialogService::information(w.dialogParent, SoundMessages::tip(), SoundMessages::deleteGroup());
            return;
        }
        if (use.inUse(p.file)) {
            if (m_delDialog)
                m_delDialog->close();
            DialogService::warning(w.dialogParent, SoundMessages::warning(),
                                   SoundMessages::soundInUse(p.name, use.kitNumbers(p.file)));
            return;
        }
    }

    // From the highest row to the lowest, so that each step removes the
    // sound that was selected.
    QVector<PickedRow> byRow = picked;
    std::sort(byRow.begin(), byRow.end(), [](const PickedRow& a, const PickedRow& b) { return a.row > b.row; });
    // Looked up by file in native separators. A negative result means no record is left for that
    // file, so nothing is queued or removed for it.
    SoundListRules::RecordIndex records(doc.waveLoadKitAttrList);
    QVector<int> goneRecords;
    QVector<int> goneRows;
    for (const PickedRow& p : byRow) {
        const QString file = QDir::toNativeSeparators(p.file);
        const int record = records.take(file);
        if (record >= 0) {
            if (module.online()) {
                module.delUsbWaveList.append(file);
                module.delUsbWaveNumList.append(quint16(p.number.toInt()));
            }
            goneRecords.append(record);
        }
        if (module.online()) {
            // The row stays until the module has deleted the file.
            ++module.delProgressValue;
            if (m_delDialog)
                m_delDialog->setValue(module.delProgressValue);
        } else {
            goneRows.append(p.row);
        }
    }
    // The collected records are removed together, after the loop.
    SoundListRules::removeRecords(doc.waveLoadKitAttrList, goneRecords);

    if (!goneRows.isEmpty()) {
        QItemSelectionModel* selection = w.view ? w.view->selectionModel() : nullptr;
        if (selection)
            selection->clearSelection();
        // Runs of neighbouring rows go in one step, the highest run first.
        for (int i = 0; i < goneRows.size();) {
            // goneRows is in descending order. For example, with 7, 6, 5, 2 the first run removes
            // 3 rows from row 5, then row 2 alone; soundList loses the same entries, so it stays
            // row-aligned.
            int j = i + 1;
            while (j < goneRows.size() && goneRows.at(j) == goneRows.at(j - 1) - 1)
                ++j;
            const int first = goneRows.at(j - 1);
            m_top->removeRows(first, j - i);
            if (first < doc.soundList.size())
                doc.soundList.remove(first, qMin(j - i, doc.soundList.size() - first));
            i = j;
        }
        if (w.view) {
            const int rows = m_top->rowCount();
            // The last remaining row becomes current, or the top item when the list is now empty.
            w.view->setCurrentIndex(rows > 0 ? m_top->child(rows - 1, 0)->index() : m_top->index());
            w.view->viewport()->update();
        }
    }
    if (!goneRecords.isEmpty() || !goneRows.isEmpty())
        doc.notifySoundsChanged();
    // Flag 0 asks the module code to delete the queued files, whose rows it then takes away.
    if (module.online())
        emit moduleUpdate(0, 0);
}

void SoundListController::lockSelected(bool lock)
{
    if (module.online()) {
        DialogService::warning(w.dialogParent, SoundMessages::warning(), SoundMessages::lockInUsbMode(lock));
        return;
    }
    const QVector<PickedRow> picked = selectedRows();
    if (picked.isEmpty())
        return;
    // A record is found by the number shown in the row, taking the first record with that number.
    // Rows whose number has no record are skipped.
    const SoundListRules::NumberIndex numbers(doc.waveLoadKitAttrList);
    bool changed = false;
    for (const PickedRow& p : picked) {
        if (p.row < 0)
            continue;
        const int record = numbers.first(quint16(p.number.toUInt()));
        if (record < 0)
            continue;
        doc.waveLoadKitAttrList[record].wave_lock = lock ? 0 : 1;
        if (QStandardItem* cell = m_top->child(p.row, NumberColumn))
            cell->setIcon(lock ? m_lockIcon : QIcon());
        changed = true;
    }
    if (changed)
        doc.notifySoundsChanged();
}

// ---- adding ----------------------------------------------------------------------------

void SoundListController::addFromDialog()
{
    // Checked before the dialog opens, against the count of records. addFiles later checks again
    // against the largest number.
    if (doc.waveLoadKitAttrList.size() >= SoundListRules::MaxSounds) {
        DialogService::warning(w.dialogParent, SoundMessages::warning(), SoundMessages::soundLimit());
        return;
    }
    const QStringList chosen = DialogService::getOpenFileNames(w.dialogParent, SoundMessages::addFileCaption(),
                                                               QString(), SoundMessages::addFileFilter());
    if (chosen.isEmpty())
        return;

    // The set holds the listed file texts, trimmed. Chosen paths are compared in native
    // separators.
    QSet<QString> listed;
    if (m_top) {
        listed.reserve(m_top->rowCount());
        for (int r = 0; r < m_top->rowCount(); ++r)
            listed.insert(childText(m_top, r, FileColumn).trimmed());
    }
    QStringList files;
    bool duplicates = false;
    for (const QString& path : chosen) {
        const QString file = QDir::toNativeSeparators(path);
        if (listed.contains(file)) {
            duplicates = true;
            continue;
        }
        // The same file twice in one request is added once.
        listed.insert(file);
        files.append(file);
    }
    // A single question box covers all duplicates, and the remaining files are still added.
    if (duplicates) {
        DialogService::Message m;
        m.parent = w.dialogParent;
        m.icon = DialogService::Icon::Question;
        m.title = SoundMessages::information();
        m.text = SoundMessages::duplicatesInList();
        m.buttons = QMessageBox::Ok;
        DialogService::show(m);
    }
    // files may be empty when every choice was already listed; addFiles then returns at once.
    addFiles(files);
}

void SoundListController::addFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    // A name the program reads otherwise than the system has it (bytes not
    // valid in its encoding) names no file: none of them is added.
    QStringList unreadable;
    for (const QString& file : files) {
        if (!SystemPath::namesItself(file))
            unreadable.append(file);
    }
    if (!unreadable.isEmpty()) {
        DialogService::warning(w.dialogParent, SoundMessages::warning(), SoundMessages::namesNotReadable(unreadable));
        return;
    }
    // Online, the queue holds only this request's sounds when moduleUpdate is sent.
    if (module.online())
        module.addUsbWaveList.clear();

    // Numbering continues past the largest number in use and fills no gaps. With numbers 1, 2 and
    // 7, the next file gets 8.
    int largest = SoundListRules::largestNumber(doc.waveLoadKitAttrList);
    // Made on the first refused name, then kept up to date: the fallback
    // names of one request never collide, also while nothing is listed yet
    // (USB device mode).
    std::optional<SoundNames::FallbackNamer> namer;
    auto fallback = [&](const QString& wanted) {
        if (!namer)
            namer = SoundNames::FallbackNamer::fromModel(m_model, NameColumn);
        return namer->next(wanted, QStringLiteral("SOUND"), SoundListRules::MaxNameLength);
    };
    // Tells the user and replaces the name in place, so the following check sees the fallback.
    auto refuse = [&](SoundListRules::NameFault fault, QString& name) {
        DialogService::information(w.dialogParent, SoundMessages::error(),
                                   SoundMessages::nameFault(fault, SoundMessages::RuleLine::Add, w.mac));
        name = fallback(name);
    };

    bool added = false;
    for (const QString& file : files) {
        QString name = SoundNames::nameFromFile(file);
        // Each check looks at the result of the one before.
        if (name.isEmpty())
            refuse(SoundListRules::NameFault::Blank, name);
        if (!SoundNames::checkDisplayName(name))
            refuse(SoundListRules::NameFault::BadCharacters, name);
        if (name.size() > SoundListRules::MaxNameLength)
            refuse(SoundListRules::NameFault::TooLong, name);

        // Online, a file already in the module's sound folder is refused after its name checks. It
        // gets no number.
        if (module.online() && module.inSoundFolder(file)) {
            DialogService::warning(w.dialogParent, SoundMessages::error(),
                                   SoundMessages::moduleSoundRefused(file, w.mac));
            continue;
        }
        // Checked against the running largest number. With largest 9,998 and three files, one is
        // added as 9,999 and the loop stops.
        if (largest >= SoundListRules::MaxSounds) {
            // The sounds added so far stay, and are sent to the module.
            DialogService::warning(w.dialogParent, SoundMessages::warning(), SoundMessages::soundLimit());
            break;
        }
        ++largest;
        addSound(name, file, quint16(largest));
        // Once the namer exists, each added name is recorded in it, so later fallbacks avoid it.
        if (namer)
            namer->take(name);
        added = true;
    }

    // Flag 1 asks the module code to write the queued sounds.
    if (module.online() && !module.addUsbWaveList.isEmpty())
        emit moduleUpdate(1, 0);
    // soundList is rebuilt from the rows. Online, the names addSound appended therefore drop out
    // until the module code lists the sounds.
    getRightSoundList();
    if (added)
        doc.notifySoundsChanged();
}

void SoundListController::addSound(const QString& name, const QString& file, quint16 number)
{
    // The record is always appended; the row only offline.
    doc.waveLoadKitAttrList.append(SoundListRules::newRecord(name, file, number));
    doc.soundList.append(name);
    if (module.online()) {
        // The module code lists the sound once it is on the module.
        module.addUsbWaveList.append(file);
        module.addUsbWaveNumList.append(number);
    } else if (m_top) {
        m_top->appendRow(makeRow(QString::number(number), name, file, false));
    }
}

SoundListController::Append SoundListController::appendSound(const QString& name, const QString& file)
{
    if (m_top) {
        for (int r = 0; r < m_top->rowCount(); ++r) {
            // The file is compared with the trimmed file texts as given, with no separator
            // conversion.
            if (childText(m_top, r, FileColumn).trimmed() == file)
                return Append::Listed;
        }
    }
    const int largest = SoundListRules::largestNumber(doc.waveLoadKitAttrList);
    if (largest >= SoundListRules::MaxSounds)
        return Append::Full;
    if (module.online())
        module.addUsbWaveList.clear();
    // The next number after the largest in use, as in addFiles.
    addSound(name, file, quint16(largest + 1));
    if (module.online())
        emit moduleUpdate(1, 0);
    else
        getRightSoundList();
    doc.notifySoundsChanged();
    return Append::Added;
}

// ---- USB device mode ---------------------------------------------------------------------

void SoundListController::listModuleSound(quint16 number, const QString& name, const QString& file)
{
    if (!m_top)
        return;
    // The row and its name are appended together, so soundList stays row-aligned without a
    // rebuild.
    m_top->appendRow(makeRow(QString::number(number), name, file, false));
    doc.soundList.append(name);
}

int SoundListController::removeRowsOfFiles(const QSet<QString>& files)
{
    if (!m_top || files.isEmpty())
        return 0;
    QVector<int> gone;
    for (int r = 0; r < m_top->rowCount(); ++r) {
        // File texts are turned into native separators before the lookup, so the set must hold
        // paths in that form.
        if (files.contains(QDir::toNativeSeparators(childText(m_top, r, FileColumn))))
            gone.append(r);
    }
    if (gone.isEmpty())
        return 0;
    if (QItemSelectionModel* selection = w.view ? w.view->selectionModel() : nullptr)
        selection->clearSelection();
    // Runs of neighbouring rows in one step, the highest run first.
    for (int i = gone.size() - 1; i >= 0;) {
        // gone is ascending. For example, with 2, 5, 6, 7, j walks back from 7 to the start of the
        // run 5..7, removing 3 rows from row 5, then row 2. Removing higher rows first keeps the
        // lower positions valid.
        int j = i - 1;
        while (j >= 0 && gone.at(j) == gone.at(j + 1) - 1)
            --j;
        const int first = gone.at(j + 1);
        m_top->removeRows(first, i - j);
        i = j;
    }
    getRightSoundList();
    if (w.view)
        w.view->viewport()->update();
    // The count of rows removed. soundList has already been rebuilt to match.
    return gone.size();
}
