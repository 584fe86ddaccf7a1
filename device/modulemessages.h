#pragma once
// The messages of a module disk that fails its checks, as the main window
// shows them when it enters online mode: the check's own warning (if it has
// one), then "The current disk is not the sampler pad.".

#include "modulelayout.h"

#include <QString>
#include <QVector>

class QWidget;

namespace ModuleMessages {

struct Box {
    QString title;
    QString text;
};

// The boxes of a failed check, in the order they are shown; none for Ok.
QVector<Box> failureBoxes(ModuleLayout::ModuleCheck check);

// Shows them as warnings with one Ok button, through DialogService.
void showFailure(QWidget* parent, ModuleLayout::ModuleCheck check);

} // namespace ModuleMessages
