/*
 * Finishes edits in the kit-name field. The current kit is renamed through KitEdits; a refused
 * name brings back the stored one and the rule's message, and an accepted one is copied to the
 * settings label. modelHolds searches a model's child rows for a value. store writes a name
 * straight into a kit record and both name lists.
 */
#include "editor/kitnamecontroller.h"

#include "services/dialogservice.h"
#include "editor/kitselection.h"
#include "model/kitdocument.h"
#include "model/kitedits.h"

#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>

QString KitNameController::finishedStyle()
{
    return QStringLiteral("border:0px;");
}

// Each top-level item's children are searched in the given column, comparing trimmed text, so "
// Kick " matches "Kick". A top item with too few columns is skipped.
bool KitNameController::modelHolds(const QString& value, const QStandardItemModel* model, int column)
{
    if (!model || column < 0)
        return false;
    const QString wanted = value.trimmed();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QStandardItem* top = model->item(r, 0);
        if (!top || column >= top->columnCount())
            continue;
        for (int c = 0; c < top->rowCount(); ++c) {
            const QStandardItem* cell = top->child(c, column);
            if (cell && cell->text().trimmed() == wanted)
                return true;
        }
    }
    return false;
}

KitNameController::KitNameController(
    KitDocument& document, const KitSelection& kits, const KitNameWidgets& widgets, QObject* parent)
    : QObject(parent)
    , doc(document)
    , selection(kits)
    , w(widgets)
{
}

void KitNameController::editingFinished()
{
    // Giving up the focus below may finish the edit a second time.
    if (busy)
        return;
    // busy is set before the field gives up focus, so a second finish raised by clearFocus returns
    // at once.
    busy = true;
    w.field->clearFocus();
    const int k = selection.index();
    // Every early return clears busy again, or later edits would be ignored.
    if (k < 0 || k >= doc.kitAttrList.size()) {
        busy = false;
        return;
    }
    const QString name = w.field->text();
    bool changed = false;
    const KitNameRule::Verdict verdict = KitEdits::renameKit(doc, k, name, &changed);
    // The finished style applies whether the name was accepted or refused.
    w.field->setStyleSheet(finishedStyle());
    if (verdict != KitNameRule::Verdict::Ok) {
        w.field->setText(doc.kitAttrList.at(k).kit_name);
        // The stored name shows before the box opens.
        w.field->repaint();
        const QString title = KitNameRule::messageTitle();
        const QString text = KitNameRule::message(verdict);
        // A blank name warns; any other refusal only informs.
        if (verdict == KitNameRule::Verdict::Blank)
            DialogService::warning(w.dialogParent, title, text);
        else
            DialogService::information(w.dialogParent, title, text);
        busy = false;
        return;
    }
    if (w.settingsLabel && w.settingsLabel->text() != name)
        w.settingsLabel->setText(name);
    // Leaving the field with the kit's own name in it is no rename.
    if (changed)
        doc.notifyKitChanged(k);
    busy = false;
}

void KitNameController::renameRequested()
{
    w.field->setFocus(Qt::OtherFocusReason);
}

bool KitNameController::store(int kitIndex, const QString& name)
{
    if (kitIndex < 0 || kitIndex >= doc.kitAttrList.size())
        return false;
    KitModel::soundKit& kit = doc.kitAttrList[kitIndex];
    kit.kit_name = name;
    kit.kit_no = quint8(kitIndex);
    if (kitIndex < doc.kitNameList.size())
        doc.kitNameList[kitIndex] = name;
    if (kitIndex < doc.kitChainNameList.size())
        doc.kitChainNameList[kitIndex] = name;
    doc.notifyKitChanged(kitIndex);
    return true;
}
