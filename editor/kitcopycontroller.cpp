/*
 * Copies the current kit onto a destination kit number when a copy dialog answers. Selection
 * changes are relayed as sourceChanged, so the dialogs track the current kit.
 */
#include "editor/kitcopycontroller.h"

#include "services/dialogservice.h"
#include "editor/kitpagecontroller.h"
#include "editor/kitselection.h"
#include "model/kitdocument.h"
#include "model/kitedits.h"

#include <QCoreApplication>

KitCopyController::KitCopyController(KitDocument& document, KitPageController& kitPage, QWidget* parentWidget,
    QObject* parent)
    : QObject(parent)
    , doc(document)
    , page(kitPage)
    , dialogParent(parentWidget)
{
    // The selection's changed signal is forwarded straight on as sourceChanged.
    connect(&page.selection(), &KitSelection::changed, this, &KitCopyController::sourceChanged);
}

int KitCopyController::source() const
{
    return page.selection().number();
}

bool KitCopyController::answer(int dst)
{
    // dst counts from 1, so dst 3 targets index 2; 0, a negative value, or a number beyond the
    // kits returns false before anything is committed.
    const int to = dst - 1;
    if (dst < 1 || to >= doc.kitAttrList.size())
        return false;
    // The source record holds what the kit settings view shows.
    page.commitShown();
    const int from = page.selection().index();
    // A failed copy returns false, with no notification and no message.
    if (!KitEdits::copyKit(doc, from, to))
        return false;
    doc.notifyKitChanged(to);
    DialogService::information(dialogParent, QCoreApplication::translate("MainWindow1", "Complete"),
        QCoreApplication::translate("MainWindow1", "Copy completed."));
    return true;
}
