/*
 * Runs the pad map's context menu and the kit-wide clear. A right press finds the pressed label's
 * pad and layer, enables Pad Copy and Clear Assignments to suit, highlights a label that has a
 * sound and remembers the pad for the action chosen next; a left press drops every highlight. Each
 * of the three edits first commits the shown kit through commitShown when it is set, changes the
 * document through KitEdits, notifies the kit change and redraws the current kit's labels. setMenu
 * must have been called, or a right press shows nothing.
 */
#include "editor/padmenucontroller.h"

#include "services/dialogservice.h"
#include "editor/kitselection.h"
#include "editor/padmapcontroller.h"
#include "model/kitdocument.h"
#include "model/kitedits.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QWidget>

PadMenuController::PadMenuController(KitDocument& document, const KitSelection& kits, PadMapController& padMap,
    const PadMenuWidgets& widgets, QObject* parent)
    : QObject(parent)
    , doc(document)
    , selection(kits)
    , map(padMap)
    , w(widgets)
{
}

void PadMenuController::setMenu(QMenu* padMenu, QAction* padCopy, QAction* padClear)
{
    menu = padMenu;
    copyAction = padCopy;
    clearAction = padClear;
}

QString PadMenuController::highlightStyle()
{
    return QStringLiteral(
        "PadLabel:hover{background-color: rgba(119, 201, 255, 50%);}PadLabel{background-color: rgba(255,255,255, "
        "0%);}");
}

QString PadMenuController::plainStyle()
{
    return QStringLiteral("PadLabel{background-color: rgba(255,255,255, 0%);}");
}

QLabel* PadMenuController::label(int pad, int layer) const
{
    if (pad < 0 || pad >= KitModel::PAD_NUM_MAX)
        return nullptr;
    // Layer 0 gives the A label; any other layer gives the B label, and only for inputs below
    // EXTEND_INPUT_NUM, otherwise null.
    return layer == 0 ? w.labelA[pad] : (pad < KitModel::EXTEND_INPUT_NUM ? w.labelB[pad] : nullptr);
}

// Fails without a menu, without a selected kit in the document, or when the name matches no label.
// A match on pad 5, layer 1 with a sound sets curPad 5 and curLayer 1; without a sound only curPad
// changes.
bool PadMenuController::prepare(const QString& labelName)
{
    const int k = selection.index();
    if (!menu || k < 0 || k >= doc.kitAttrList.size())
        return false;
    int pad = -1;
    int layer = 0;
    for (int p = 0; p < KitModel::PAD_NUM_MAX && pad < 0; ++p) {
        for (int l = 0; l < 2; ++l) {
            const QLabel* candidate = label(p, l);
            if (candidate && candidate->objectName() == labelName) {
                pad = p;
                layer = l;
                break;
            }
        }
    }
    if (pad < 0)
        return false;

    if (copyAction)
        copyAction->setEnabled(KitEdits::canCopyPad(pad));
    const bool sound = KitEdits::hasSound(doc.kitAttrList.at(k), pad, layer);
    if (clearAction)
        clearAction->setEnabled(sound);
    if (sound) {
        label(pad, layer)->setStyleSheet(highlightStyle());
        curLayer = layer;
    }
    // Without a sound "Clear Assignments" is off, so the layer is not needed.
    curPad = pad;
    return true;
}

void PadMenuController::rightPress(const QString& labelName, const QPoint& globalPos)
{
    if (prepare(labelName))
        menu->popup(globalPos);
}

void PadMenuController::leftPress()
{
    for (int p = 0; p < KitModel::PAD_NUM_MAX; ++p) {
        for (int l = 0; l < 2; ++l) {
            if (QLabel* l2 = label(p, l))
                l2->setStyleSheet(plainStyle());
        }
    }
}

void PadMenuController::clearLayer()
{
    const int k = selection.index();
    // The shown kit is committed first, so the clear works on a document that already holds the
    // panel's unsaved edits.
    if (commitShown)
        commitShown();
    if (!KitEdits::clearPadLayer(doc, k, curPad, curLayer))
        return;
    if (QLabel* l = label(curPad, curLayer))
        l->setStyleSheet(plainStyle());
    doc.notifyKitChanged(k);
    showCurrentKit();
}

void PadMenuController::openPadCopy()
{
    const int k = selection.index();
    if (k < 0 || k >= doc.kitAttrList.size() || !KitEdits::canCopyPad(curPad))
        return;
    emit padCopyRequested(k + 1, curPad + 1);
    if (copyDialog) {
        copyDialog->show();
        copyDialog->raise();
        copyDialog->activateWindow();
    }
}

// The dialog answers with 1-based numbers; all three zero is taken as no copy, and the rest are
// turned 0-based before the edit.
void PadMenuController::padCopyAnswered(int kit, int srcPad, int dstPad)
{
    if (kit == 0 && srcPad == 0 && dstPad == 0)
        return;
    const int k = kit - 1;
    if (k < 0 || k >= doc.kitAttrList.size())
        return;
    if (commitShown)
        commitShown();
    if (!KitEdits::copyPad(doc, k, srcPad - 1, dstPad - 1))
        return;
    doc.notifyKitChanged(k);
    // The pad map keeps showing the current kit; the copy may have gone to
    // the kit the dialog was opened for.
    showCurrentKit();
    DialogService::information(w.dialogParent, QCoreApplication::translate("MainWindow1", "Complete"),
        QCoreApplication::translate("MainWindow1", "Copy completed."));
}

void PadMenuController::clearKit()
{
    const int k = selection.index();
    if (commitShown)
        commitShown();
    if (!KitEdits::clearKitSounds(doc, k))
        return;
    doc.notifyKitChanged(k);
    showCurrentKit();
}

// Redraws only the input labels through showPad; the kit-name field and the settings label are
// left as they are.
void PadMenuController::showCurrentKit()
{
    const int k = selection.index();
    if (k < 0 || k >= doc.kitAttrList.size())
        return;
    for (int p = 0; p < KitModel::PAD_NUM_MAX; ++p)
        map.showPad(doc.kitAttrList.at(k), p);
}
