/*
 * Installs a filter on a progress dialog. While BusyRun::active() is true, it swallows close
 * events and Cancel-key events; otherwise every event passes on unchanged.
 */
#include "sounds/progresshold.h"

#include "services/busyrun.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QProgressDialog>

namespace {

// Refuses the dialog's close and the Cancel keys while a run goes on.
class KeepShown final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!BusyRun::active())
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::Close:
            event->ignore();
            return true;
        // The key is refused both as a shortcut override and as a key press, so neither path
        // reaches the dialog's cancel.
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
                event->accept();
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void ProgressHold::hold(QProgressDialog* dialog)
{
    if (!dialog)
        return;
    dialog->setWindowModality(Qt::ApplicationModal);
    // The filter is parented to the dialog and is deleted with it.
    dialog->installEventFilter(new KeepShown(dialog));
}
