/*
 * Keeps a one-group tree of kit numbers and names that mirrors doc.kitChainNameList, and shows the
 * steps of the chain chosen in the chain number box through KitChains. Document signals drive the
 * page: kitChanged refreshes one row and the steps, kitsReset rebuilds the list, and
 * kitChainsChanged reshows the steps. Name cells edited by the user arrive through itemChanged,
 * which renames through KitEdits and puts back refused names. The filling flag keeps the page's
 * own writes to cells from being taken as user edits. The chain buttons change doc.kitChainList
 * through KitChains and then notify the document. initialise must run first, because the list
 * model and its group item only exist after it.
 */
#include "editor/kitchainpagecontroller.h"

#include "services/dialogservice.h"
#include "model/kitdocument.h"
#include "model/kitnamerule.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

// Used for the group row and the number cells, so only name cells can be edited in the view.
QStandardItem* fixedItem(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

// The kit-number column keeps its 50 pixels unless its cells need more for
// their numbers, as the view's delegate measures them (in the view's font,
// with the indentation of the kits under their group row), or the header
// for its title, so that every number and the title show whole.
int numberColumnWidth(QTreeView* v)
{
    // Polishing first makes the style and font apply before anything is measured.
    v->ensurePolished();
    v->header()->ensurePolished();
    // The tree view's measure (through the base class, where it is public)
    // asks the delegate for each row and adds the row's indentation.
    const int cells = static_cast<QAbstractItemView*>(v)->sizeHintForColumn(0);
    // With cells measuring 62 and a header hint of 40 the width is 62; when both are under 50 it
    // stays 50.
    return qMax(50, qMax(cells, v->header()->sectionSizeHint(0)));
}

} // namespace

KitChainPageController::KitChainPageController(KitDocument& document, const KitChainWidgets& widgets, QObject* parent)
    : QObject(parent)
    , doc(document)
    , w(widgets)
{
    // The steps are reshown as well because step labels show kit names.
    connect(&doc, &KitDocument::kitChanged, this, [this](int k) {
        refreshRow(k);
        showSteps();
    });
    connect(&doc, &KitDocument::kitsReset, this, [this]() {
        rebuildList();
        showSteps();
    });
    connect(&doc, &KitDocument::kitChainsChanged, this, &KitChainPageController::showSteps);
}

KitChainPageController::~KitChainPageController() = default;

void KitChainPageController::initialise()
{
    // The page starts from the main page's names and freshly made chains, and any earlier chain
    // edits are dropped.
    doc.kitChainNameList = doc.kitNameList;
    doc.kitChainList = KitChains::makeChains();

    // The model is created only once; later calls reuse it and only refill the rows.
    if (!list) {
        list = new QStandardItemModel(w.kitList);
        list->setHorizontalHeaderLabels({QCoreApplication::translate("MainWindow1", "Kit No."),
            QCoreApplication::translate("MainWindow1", "Name")});
        auto* group = fixedItem(groupText());
        list->appendRow(group);
        connect(list, &QStandardItemModel::itemChanged, this, &KitChainPageController::itemChanged);
        if (QTreeView* v = w.kitList) {
            v->setModel(list);
            v->setDefaultDropAction(Qt::CopyAction);
            v->setDragEnabled(true);
            v->setDragDropMode(QAbstractItemView::DragOnly);
            v->setToolTipDuration(500);
            v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            v->setItemsExpandable(true);
            v->setFocusPolicy(Qt::StrongFocus);
            if (w.viewStyle)
                v->setStyle(w.viewStyle);
            // The group row has no other cells: its title takes the whole row.
            v->setFirstColumnSpanned(0, QModelIndex(), true);
        }
    }
    // The rows are filled before the tree is expanded and measured.
    rebuildList();
    if (w.kitList) {
        w.kitList->expandAll();
        // Measured once the kit rows are there (kit 100 is the widest).
        w.kitList->setColumnWidth(0, numberColumnWidth(w.kitList));
    }

    {
        // The box is set while its signals are blocked, so chainChosen does not run here;
        // showSteps below draws chain 1.
        const QSignalBlocker block(w.chainNo);
        w.chainNo->setValue(1);
    }
    w.off->setChecked(true);
    showSteps();
}

QStandardItem* KitChainPageController::groupItem() const
{
    // The group is row 0, column 0; before initialise there is no list, and this returns nullptr.
    return list ? list->item(0, 0) : nullptr;
}

void KitChainPageController::rebuildList()
{
    QStandardItem* group = groupItem();
    if (!group)
        return;
    // While filling is set, itemChanged ignores the changes these writes raise.
    filling = true;
    const QVector<QString>& names = doc.kitChainNameList;
    // Surplus rows are cut from the end: with 100 rows and 98 names, rows 98 and 99 go.
    if (group->rowCount() > names.size())
        group->removeRows(names.size(), group->rowCount() - names.size());
    for (int i = 0; i < names.size(); ++i) {
        if (i >= group->rowCount()) {
            // Row i is numbered i + 1, so row 0 shows kit 1.
            group->appendRow({fixedItem(QString::number(i + 1)), new QStandardItem(names.at(i))});
            continue;
        }
        if (QStandardItem* number = group->child(i, 0)) {
            if (number->text() != QString::number(i + 1))
                number->setText(QString::number(i + 1));
        }
        setNameCell(i, names.at(i));
    }
    filling = false;
}

void KitChainPageController::setNameCell(int row, const QString& name)
{
    QStandardItem* group = groupItem();
    if (!group || row < 0 || row >= group->rowCount())
        return;
    // The earlier flag is restored rather than cleared, so a call from inside rebuildList leaves
    // filling set.
    const bool wasFilling = filling;
    filling = true;
    QStandardItem* cell = group->child(row, 1);
    if (!cell)
        group->setChild(row, 1, new QStandardItem(name));
    else if (cell->text() != name)
        cell->setText(name);
    filling = wasFilling;
}

void KitChainPageController::refreshRow(int kitIndex)
{
    if (kitIndex >= 0 && kitIndex < doc.kitChainNameList.size())
        setNameCell(kitIndex, doc.kitChainNameList.at(kitIndex));
}

int KitChainPageController::shownChain() const
{
    // Without a chain number box the shown chain is 0.
    return w.chainNo ? w.chainNo->value() : 0;
}

bool KitChainPageController::onSelected() const
{
    return w.on && w.on->isChecked();
}

void KitChainPageController::showStep(int step)
{
    if (step < 0 || step >= KitChains::STEP_COUNT || !w.stepLabel[step])
        return;
    // The text comes from the chain records and the page's names for the chain now shown.
    const QString text = KitChains::stepName(doc.kitChainList, doc.kitChainNameList, shownChain(), step);
    if (w.stepLabel[step]->text() != text)
        w.stepLabel[step]->setText(text);
}

void KitChainPageController::showSteps()
{
    for (int s = 0; s < KitChains::STEP_COUNT; ++s)
        showStep(s);
}

void KitChainPageController::chainChosen(int chain)
{
    // Choosing a chain enables the ON and OFF buttons.
    w.on->setEnabled(true);
    w.off->setEnabled(true);
    KitChains::showChain(doc.kitChainList, chain, onSelected());
    // Chain 0 only empties what a file left in row 0; the page goes on
    // showing the chain its number names.
    showSteps();
    doc.notifyKitChainsChanged();
}

void KitChainPageController::onClicked()
{
    // The click changes the chains only when ON ends up checked.
    if (!onSelected())
        return;
    KitChains::switchOn(doc.kitChainList, shownChain());
    doc.notifyKitChainsChanged();
}

void KitChainPageController::offClicked()
{
    // The click changes the chains only when OFF ends up checked.
    if (!w.off->isChecked())
        return;
    KitChains::switchOff(doc.kitChainList);
    doc.notifyKitChainsChanged();
}

void KitChainPageController::confirm()
{
    KitChains::confirm(doc.kitChainList, shownChain(), onSelected());
    doc.notifyKitChainsChanged();
    // The document's own chain list is passed back, so takeBack skips the chains and only pushes
    // the names on to the kits.
    takeBack(doc.kitChainList, doc.kitChainNameList);
}

void KitChainPageController::clearSteps()
{
    // When clearChain reports nothing cleared, the steps are not redrawn and nothing is notified.
    if (!KitChains::clearChain(doc.kitChainList, shownChain()))
        return;
    showSteps();
    doc.notifyKitChainsChanged();
}

bool KitChainPageController::moveKit(KitEdits::Direction direction)
{
    if (!w.kitList)
        return false;
    const QModelIndex current = w.kitList->currentIndex();
    // Only a kit row qualifies, one whose parent is the group; the group row has no valid parent.
    if (!current.isValid() || !current.parent().isValid())
        return false;
    const int from = current.row();
    const int to = KitEdits::moveKit(doc, from, direction);
    // A negative target means the kit is at an end, and nothing changes.
    if (to < 0)
        return false;
    // Both rows are refreshed because the two kits trade places.
    refreshRow(from);
    refreshRow(to);
    // The current index follows the moved kit to its name cell in the new row.
    if (QStandardItem* group = groupItem()) {
        if (QStandardItem* cell = group->child(to, 1))
            w.kitList->setCurrentIndex(cell->index());
    }
    w.kitList->viewport()->update();
    showSteps();
    doc.notifyKitChanged(from);
    doc.notifyKitChanged(to);
    // kitsReset also reaches this page's own handler, which rebuilds the list and reshows the
    // steps.
    doc.notifyKitsReset();
    doc.notifyKitChainsChanged();
    emit kitMoved(from, to);
    return true;
}

void KitChainPageController::takeLoadedChains(const QVector<KitChains::KIT_CHAIN>& chains)
{
    KitChains::takeChains(doc.kitChainList, chains);
    // Only a chain in the range FIRST_EDITED to LAST_EDITED is shown; any other result counts as
    // no chain ON.
    const int on = KitChains::chainOn(doc.kitChainList);
    if (on >= KitChains::FIRST_EDITED && on <= KitChains::LAST_EDITED) {
        {
            // The box is set with its signals blocked, so chainChosen runs once, explicitly,
            // below.
            const QSignalBlocker block(w.chainNo);
            w.chainNo->setValue(on);
        }
        w.on->setChecked(true);
        chainChosen(on);
        return;
    }
    // No chain is ON: OFF says so, and row 0 keeps nothing of the file.
    w.off->setChecked(true);
    chainChosen(0);
}

void KitChainPageController::takeBack(const QVector<KitChains::KIT_CHAIN>& chains, const QVector<QString>& names)
{
    // Chains handed back as they are (the page only shown, then left) are
    // no change.
    if (&chains != &doc.kitChainList && KitChains::takeChains(doc.kitChainList, chains))
        doc.notifyKitChainsChanged();
    const QVector<QString> given = names;  // names may be the document's own list
    // Only indices present in both the given names and the kit records are visited.
    for (int k = 0; k < given.size() && k < doc.kitAttrList.size(); ++k) {
        const QString& name = given.at(k);
        // A kit is skipped only when its record, the page list and the main list all hold the name
        // already; one stale list is enough to rename.
        if (doc.kitAttrList.at(k).kit_name == name && doc.kitChainNameList.value(k) == name
            && doc.kitNameList.value(k) == name)
            continue;
        // A name the kit-name rule refuses never reaches a kit.
        if (KitEdits::renameKit(doc, k, name) == KitNameRule::Verdict::Ok) {
            doc.notifyKitChanged(k);
            emit kitRenamed(k);
        }
    }
}

QMimeData* KitChainPageController::dragData(const QModelIndex& index) const
{
    QStandardItem* group = groupItem();
    // The index must come from this list and lie directly under the group row.
    if (!group || !index.isValid() || index.model() != list || index.parent() != group->index())
        return nullptr;
    const int row = index.row();
    const QStandardItem* number = group->child(row, 0);
    const QStandardItem* name = group->child(row, 1);
    if (!number || !name)
        return nullptr;
    const QString n = number->text().trimmed();
    const QString text = name->text().trimmed();
    // A blank number or name gives no drag.
    if (n.isEmpty() || text.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    // Row 4 named "Rock" gives "5*Rock", encoded as UTF-8.
    data->setData(mimeFormat(), QString(n + QLatin1Char('*') + text).toUtf8());
    data->setText(text);
    return data;
}

void KitChainPageController::itemChanged(QStandardItem* item)
{
    QStandardItem* group = groupItem();
    // Writes by the page itself, items outside the group, and columns other than the name column
    // are all ignored.
    if (filling || !item || item->parent() != group || item->column() != 1)
        return;
    const int k = item->row();
    if (k < 0 || k >= doc.kitChainNameList.size() || k >= doc.kitAttrList.size())
        return;
    const QString name = item->text();
    // Text equal to both the page name and the record name is no rename.
    if (name == doc.kitChainNameList.at(k) && name == doc.kitAttrList.at(k).kit_name)
        return;
    const KitNameRule::Verdict verdict = KitEdits::renameKit(doc, k, name);
    if (verdict != KitNameRule::Verdict::Ok) {
        // The refused name is replaced through setNameCell, so that write raises no second check.
        setNameCell(k, doc.kitChainNameList.at(k));
        DialogService::information(w.dialogParent, KitNameRule::messageTitle(), KitNameRule::message(verdict));
        return;
    }
    doc.notifyKitChanged(k);
    emit kitRenamed(k);
}
