/*
 * Turns a failed module check into the boxes the user sees. failureBoxes builds the list of title
 * and text pairs, translated in the MainWindow1 context, and showFailure opens one warning per
 * entry in list order through DialogService.
 */
#include "modulemessages.h"

#include "services/dialogservice.h"

#include <QCoreApplication>

namespace ModuleMessages {

QVector<Box> failureBoxes(ModuleLayout::ModuleCheck check)
{
    using ModuleLayout::ModuleCheck;
    QVector<Box> boxes;
    // Ok gives an empty list. FoldersMissing, NoClick and BadPrmFolder first add a warning of
    // their own. RootHoldsFile and NoModuleFolder add nothing, so every failed check ends with the
    // single closing error box.
    switch (check) {
    case ModuleCheck::Ok:
        return boxes;
    case ModuleCheck::FoldersMissing:
        boxes.append({QCoreApplication::translate("MainWindow1", "Warning"),
                      QCoreApplication::translate("MainWindow1", "The target file was not found.")});
        break;
    case ModuleCheck::NoClick:
        boxes.append({QCoreApplication::translate("MainWindow1", "Warning"),
                      QCoreApplication::translate("MainWindow1", "Metronome sounds were not found.")});
        break;
    case ModuleCheck::BadPrmFolder:
        boxes.append({QCoreApplication::translate("MainWindow1", "Warning"),
                      QCoreApplication::translate("MainWindow1", "Wave prm file is error.")});
        break;
    case ModuleCheck::RootHoldsFile:
    case ModuleCheck::NoModuleFolder:
        break;
    }
    boxes.append({QCoreApplication::translate("MainWindow1", "Error"),
                  QCoreApplication::translate("MainWindow1", "The current disk is not the sampler pad.")});
    return boxes;
}

void showFailure(QWidget* parent, ModuleLayout::ModuleCheck check)
{
    for (const Box& b : failureBoxes(check))
        DialogService::warning(parent, b.title, b.text, QMessageBox::Ok);
}

} // namespace ModuleMessages
