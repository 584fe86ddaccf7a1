/*
 * Keeps the hi-hat page of the current kit in step with the document. showKit seeds the threshold
 * check from the kit's three pedal layers; layerEdited asks that check to accept a spin box's
 * value or put back the value it returns; clear empties the kit's hi-hat sounds through KitEdits
 * and reshows the five name labels. The pick list is never edited in place except for single row
 * removals. Each rebuild makes a fresh model whose one group item holds rows copied from the given
 * sound list model or from the document's wave records. setModel then swaps that model onto the
 * tree view, retires the old model and emits pickListReplaced, so model and group always refer to
 * the newest list.
 */
#include "editor/hihatpagecontroller.h"

#include "editor/kitselection.h"
#include "model/kitdocument.h"
#include "model/kitedits.h"
#include "model/namecodec.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

// Maps slot 0 to 4 onto the matching hh_waveN_name field, so slot 2 gives hh_wave3_name; any other
// slot gives nullptr, which callers treat as nothing to show.
const QString* slotNames(const KitModel::PEDAL_SETTING& p, int slot)
{
    const QString* names[KitModel::HH_NUM_MAX] = {
        &p.hh_wave1_name, &p.hh_wave2_name, &p.hh_wave3_name, &p.hh_wave4_name, &p.hh_wave5_name};
    return slot >= 0 && slot < KitModel::HH_NUM_MAX ? names[slot] : nullptr;
}

// The group item comes back through group without being appended, so the caller can fill its
// children before it joins the model; the model is a QObject child of parent.
QStandardItemModel* emptyPickList(QObject* parent, QStandardItem** group)
{
    auto* model = new QStandardItemModel(parent);
    model->setHorizontalHeaderLabels({QCoreApplication::translate("MainWindow1", "Name"),
        QCoreApplication::translate("MainWindow1", "File")});
    *group = new QStandardItem(HiHatPageController::groupText());
    return model;
}

} // namespace

HiHatPageController::HiHatPageController(
    KitDocument& document, const KitSelection& kits, const HiHatWidgets& widgets, QObject* parent)
    : QObject(parent)
    , doc(document)
    , selection(kits)
    , w(widgets)
{
    // Any change to the document's sounds rebuilds the whole pick list.
    connect(&doc, &KitDocument::soundsChanged, this, &HiHatPageController::rebuildPickList);
}

HiHatPageController::~HiHatPageController() = default;

void HiHatPageController::showKit(int kitIndex)
{
    // An index outside the document's kits leaves the check holding whichever kit it saw last.
    if (kitIndex < 0 || kitIndex >= doc.kitAttrList.size())
        return;
    const KitModel::PEDAL_SETTING& p = doc.kitAttrList.at(kitIndex).pedalChunk;
    check.showKit(p.hh_layer1, p.hh_layer2, p.hh_layer3);
}

void HiHatPageController::layerEdited(int layer)
{
    // Only the editable boxes 0 to 2 are handled, and only when the edited box exists; all three
    // boxes' current values go to the check, not just the edited one.
    if (layer < 0 || layer >= HiHatThresholds::EDITABLE || !w.layer[layer])
        return;
    const HiHatThresholds::Check::Result r =
        check.edited(layer, w.layer[0]->value(), w.layer[1]->value(), w.layer[2]->value());
    if (r.accepted) {
        // The band comes from the check; one outside the upper-end labels, or without a label,
        // updates nothing.
        if (r.band >= 0 && r.band < HiHatThresholds::BANDS && w.upperEnd[r.band])
            w.upperEnd[r.band]->setText(r.label);
        return;
    }
    // The refused entry is replaced while the box's signals are blocked, so putting the value back
    // raises no signal from the box.
    const QSignalBlocker block(w.layer[layer]);
    w.layer[layer]->setValue(r.value);
}

void HiHatPageController::clear()
{
    const int k = selection.index();
    // The kit is read only after KitEdits reports success, so a failed clear changes no label and
    // notifies nothing.
    if (!KitEdits::clearHiHatSounds(doc, k))
        return;
    const KitModel::soundKit& kit = doc.kitAttrList.at(k);
    for (int slot = 0; slot < KitModel::HH_NUM_MAX; ++slot)
        showSlot(kit, k, slot);
    // The document hears of the change only after all five labels show the emptied names.
    doc.notifyKitChanged(k);
}

void HiHatPageController::showSlot(const KitModel::soundKit& kit, int kitIndex, int hhNum)
{
    // kitIndex is only bounds-checked; the names shown are read from kit itself.
    if (doc.kitAttrList.isEmpty() || kitIndex < 0 || kitIndex >= doc.kitAttrList.size())
        return;
    const QString* name = slotNames(kit.pedalChunk, hhNum);
    if (!name || !w.name[hhNum])
        return;
    // The label is written only when its text differs, so an unchanged slot causes no update.
    if (w.name[hhNum]->text() != *name)
        w.name[hhNum]->setText(*name);
}

void HiHatPageController::newPickList()
{
    QStandardItem* fresh = nullptr;
    QStandardItemModel* m = emptyPickList(w.pickView, &fresh);
    m->appendRow(fresh);
    group = fresh;
    setModel(m);
}

void HiHatPageController::setSoundList(QStandardItemModel* list)
{
    // soundList is a QPointer, so once that model is destroyed it reads as null and rebuilds fall
    // back to the document's records.
    soundList = list;
    rebuildPickList();
}

void HiHatPageController::rebuildPickList()
{
    // The rows are made while the group item belongs to no model, so that
    // thousands of sounds raise no signal each.
    QStandardItem* fresh = nullptr;
    QStandardItemModel* m = emptyPickList(w.pickView, &fresh);
    // The group is sized to two columns and to its row count before filling, so every setChild
    // lands in an existing cell.
    fresh->setColumnCount(2);
    if (soundList) {
        // The right-hand list: name in column 1, file in column 2.
        const QStandardItem* top = soundList->item(0, 0);
        // Without a top item the list is empty. With three child rows, row i takes its name from
        // child(i, 1) and its file from child(i, 2); the number in column 0 is not copied.
        const int rows = top ? top->rowCount() : 0;
        fresh->setRowCount(rows);
        for (int i = 0; i < rows; ++i) {
            const QStandardItem* name = top->child(i, 1);
            const QStandardItem* file = top->child(i, 2);
            fresh->setChild(i, 0, new QStandardItem(name ? name->text() : QString()));
            fresh->setChild(i, 1, new QStandardItem(file ? file->text() : QString()));
        }
    } else {
        // Record names are decoded from the fixed-length wave_name field, bounded by
        // SOUND_NAME_LENGTH_MAX.
        const QVector<KitModel::SOUND_INDEX>& sounds = doc.waveLoadKitAttrList;
        fresh->setRowCount(sounds.size());
        for (int i = 0; i < sounds.size(); ++i) {
            const KitModel::SOUND_INDEX& s = sounds.at(i);
            fresh->setChild(
                i, 0, new QStandardItem(NameCodec::fromField(s.wave_name, KitModel::SOUND_NAME_LENGTH_MAX)));
            fresh->setChild(i, 1, new QStandardItem(s.file));
        }
    }
    m->appendRow(fresh);
    // group is updated before setModel, so pickGroup already matches the model sent with
    // pickListReplaced.
    group = fresh;
    setModel(m);
}

void HiHatPageController::removePickListRow(int row)
{
    // Before any list is built group is null, and nothing is removed.
    if (!group || row < 0 || row >= group->rowCount())
        return;
    group->removeRow(row);
    if (w.pickView)
        w.pickView->viewport()->update();
}

void HiHatPageController::setModel(QStandardItemModel* fresh)
{
    QStandardItemModel* old = model;
    model = fresh;
    // The new model's itemChanged is forwarded straight on as this object's pickListItemChanged.
    connect(model, &QStandardItemModel::itemChanged, this, &HiHatPageController::pickListItemChanged);
    if (QTreeView* v = w.pickView) {
        QItemSelectionModel* oldSelection = v->selectionModel();
        v->setModel(model);
        // The view does not delete the selection model of its old model.
        if (oldSelection && oldSelection != v->selectionModel())
            oldSelection->deleteLater();
        v->setColumnWidth(0, 165);
        v->setDragEnabled(true);
        v->setDragDropMode(QAbstractItemView::DragOnly);
        v->setDefaultDropAction(Qt::CopyAction);
        v->setToolTipDuration(500);
        v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        v->verticalScrollBar()->setStyleSheet(
            QStringLiteral("QScrollBar::vertical{width:10px; border:2px; border-radius:2px;}"));
        v->horizontalScrollBar()->setStyleSheet(
            QStringLiteral("QScrollBar::horizontal{height:10px; border:2px; border-radius:2px;}"));
        v->header()->setStretchLastSection(false);
        v->setAnimated(true);
        // Column 1 holds each sound's file but stays hidden; expandAll then shows the group's
        // rows.
        v->setColumnHidden(1, true);
        v->setItemsExpandable(true);
        v->expandAll();
        v->setFocusPolicy(Qt::StrongFocus);
        if (w.viewStyle)
            v->setStyle(w.viewStyle);
    }
    // Later: the old list may be the one whose signal led here (a rename in
    // the list that changed the sound list).
    if (old) {
        // Every connection from the old model to this controller is dropped before its deferred
        // deletion, so it can no longer reach pickListItemChanged.
        disconnect(old, nullptr, this, nullptr);
        old->deleteLater();
    }
    // Sent after the view holds the new model, so receivers can reach its new selection model.
    emit pickListReplaced(model);
}
