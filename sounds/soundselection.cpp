/*
 * Reacts to picks in the sound list, the groups panel and the pick list. Each handler clears the
 * focus of the kit fields, stops a running preview, reads the selection as cells and reduces it to
 * rows. It then checks that the sound's file is present, names the sound on the preview and makes
 * it the preview's file. The sound list and the groups panel clear each other's selection, with
 * m_clearingOther stopping the cleared view's handler. The sound-list path also drives the menu
 * actions, the format label, the drag flags in SoundPanelState and the drag itself.
 */
#include "sounds/soundselection.h"

#include "services/dialogservice.h"
#include "model/kitdocument.h"
#include "model/kitsoundinfo.h"
#include "model/modulesoundqueue.h"
#include "model/soundaddress.h"
#include "model/waveformat.h"
#include "sounds/previewcontroller.h"
#include "sounds/previewsource.h"
#include "sounds/soundmessages.h"
#include "sounds/soundpanelstate.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTreeView>

namespace {

QString mw(const char* text)
{
    return QCoreApplication::translate("MainWindow1", text);
}

const QString crlf = QStringLiteral("\r\n");

// A missing view or selection model gives an empty list, which the handlers treat as nothing
// picked.
QModelIndexList selectedIndexes(const QTreeView* view)
{
    if (!view || !view->selectionModel())
        return {};
    return view->selectionModel()->selectedIndexes();
}

// The distinct rows of a selection, in the order they first appear, as
// their column 0 index.
QVector<QModelIndex> selectedRows(const QModelIndexList& indexes)
{
    // Several cells of one row collapse to a single column-0 index, kept in order of first
    // appearance, so value(0) is the first row selected.
    QVector<QModelIndex> rows;
    for (const QModelIndex& i : indexes) {
        const QModelIndex first = i.sibling(i.row(), 0);
        if (!rows.contains(first))
            rows.append(first);
    }
    return rows;
}

QString cell(const QModelIndex& row, int column)
{
    // Reads the display text of another column of the same row; an invalid row gives an empty
    // string.
    return row.sibling(row.row(), column).data().toString();
}

} // namespace

// m_drag starts as SoundDrag::runQDrag; setDragRunner can replace it.
SoundSelectionController::SoundSelectionController(const KitDocument& document, const ModuleSoundQueue& queue,
                                                   SoundPanelState& panelState, const SoundSelectionWidgets& widgets,
                                                   QObject* parent)
    : QObject(parent)
    , doc(document)
    , module(queue)
    , state(panelState)
    , w(widgets)
    , m_drag(&SoundDrag::runQDrag)
{
}

void SoundSelectionController::stopRunningPreview()
{
    if (m_preview)
        m_preview->stopForSelection();
}

void SoundSelectionController::refuseMissing(const QString& name, const QString& path)
{
    if (m_preview)
        m_preview->refusePicked();
    DialogService::warning(w.dialogParent, SoundMessages::error(), SoundMessages::soundMissing(name, path));
}

bool SoundSelectionController::isLocked(const QString& file) const
{
    // A record with the same file and wave_lock equal to 0 counts as locked. The file is compared
    // as given, case-sensitively.
    for (const KitModel::SOUND_INDEX& s : doc.waveLoadKitAttrList) {
        if (s.file == file && s.wave_lock == 0)
            return true;
    }
    return false;
}

QString SoundSelectionController::notWaveText(bool pressed) const
{
    // The two texts differ only in the final full stop; the press handler and the macOS program
    // use the one that has it.
    if (pressed || w.mac)
        return mw("This sound is not in wave format.");
    return mw("This sound is not in wave format");
}

void SoundSelectionController::clearOther(QTreeView* view)
{
    if (!view)
        return;
    // The flag is restored when this function returns. A selection change emitted during
    // clearSelection therefore reaches the cleared view's handler with the flag set, and that
    // handler returns early.
    const QScopedValueRollback<bool> clearing(m_clearingOther, true);
    view->clearSelection();
}

void SoundSelectionController::selectItemChanged(const QModelIndex& index)
{
    if (m_clearingOther)
        return;  // the groups panel's pick clears this list
    soundListPicked(index, Handler::Selection);
}

void SoundSelectionController::soundListPressed(const QModelIndex& index)
{
    soundListPicked(index, Handler::Press);
}

void SoundSelectionController::soundListPicked(const QModelIndex& index, Handler handler)
{
    const bool press = handler == Handler::Press;
    clearOther(w.groups);
    // On macOS a press keeps the kit name's frame; every other pick clears it.
    if (w.kitName && !(press && w.mac))
        w.kitName->setStyleSheet(QStringLiteral("border:0px;"));
    stopRunningPreview();
    const QModelIndexList selected = selectedIndexes(w.soundList);
    if (w.kitNumber)
        w.kitNumber->clearFocus();
    if (w.kitName)
        w.kitName->clearFocus();

    // A top-level index is a group row: the file column is hidden and nothing else happens.
    if (!index.parent().isValid()) {
        if (w.soundList)
            w.soundList->setColumnHidden(2, true);
        return;
    }
    // This counts cells, not rows. With three columns, one sound selects 3 cells and two sounds
    // select 6, so 6 or more takes the several-sounds path and 3 to 5 the single-sound path.
    const int count = selected.size();
    if (count <= 2)
        return;
    // Delete: offline only from the keyboard's selection; a press always.
    const bool deleteAllowed = press || !module.online();
    auto enableActions = [&](bool exportOn, bool deleteOn) {
        if (w.exportAction)
            w.exportAction->setEnabled(exportOn);
        if (w.deleteAction)
            w.deleteAction->setEnabled(deleteOn);
    };
    // For several sounds, Export stays on, no file is checked and the drag may only land on the
    // sound list.
    if (count > 5) {
        state.dropToPadOrRight = true;
        enableActions(true, deleteAllowed);
        return;
    }
    state.dropToPadOrRight = false;
    // Only the first selected row is checked and shown.
    const QModelIndex row = selectedRows(selected).value(0);
    const QString name = cell(row, 1);
    QString file = cell(row, 2);
    // A locked sound turns off both Export and Delete.
    if (isLocked(file))
        enableActions(false, false);
    else
        enableActions(true, deleteAllowed);

    const QString path = SoundAddress::presencePath(file);
    // The label is cleared before the refusal so it does not keep the previous sound's format.
    if (name.isEmpty() || file.isEmpty() || !QFileInfo::exists(path)) {
        if (w.waveInfo)
            w.waveInfo->clear();
        refuseMissing(name, path);
        return;
    }
    if (m_preview)
        m_preview->showPicked(name);
    // Only the selection path converts separators; the text, converted or not, is what the format
    // check, the drag and the preview receive.
    if (!press)
        file = QDir::toNativeSeparators(file);
    if (!showWaveInfo(name, file, press))
        return;

    if (press) {
        // takeDoubleClick is called before rightPress is read, so the double-click flag is
        // consumed on every press that gets here.
        const bool doubleClick = w.takeDoubleClick && w.takeDoubleClick();
        const bool rightPress = w.rightPress && w.rightPress();
        if (!rightPress && !doubleClick) {
            // The flag is set before the drag runs, and only while the module is online, so the
            // drop handling can read it.
            if (module.online())
                state.dragLeftOrRight = 1;
            if (m_drag)
                m_drag(w.dialogParent, SoundDrag::mimeData(name, file));
        }
    }
    if (m_preview)
        m_preview->setPlayFileNameNew2(file);
}

bool SoundSelectionController::showWaveInfo(const QString& name, const QString& file, bool pressed)
{
    auto showText = [this](const QString& text) {
        if (w.waveInfo)
            w.waveInfo->setText(text);
    };

    // Sounds inside an opened kit file are described from doc.rvkdFile rather than read from disk.
    // When the description names no kit file, the sound's presence path is shown instead, with
    // forward slashes.
    if (SoundPreviewSource::isKitSoundReference(file)) {
        const KitModel::KitSoundInfo info = KitModel::describeKitSound(doc.rvkdFile, file);
        const QString kitFile =
            info.kitFile.isEmpty() ? QDir::fromNativeSeparators(SoundAddress::presencePath(file)) : info.kitFile;
        switch (info.status) {
        case KitModel::KitSoundInfo::Ok:
            showText(KitModel::waveFormatText(info.format));
            return true;
        case KitModel::KitSoundInfo::FileNotOpen:
        case KitModel::KitSoundInfo::NotAnAddress:
            DialogService::information(w.dialogParent, SoundMessages::error(), mw("File error!"));
            return false;
        case KitModel::KitSoundInfo::FileChanged:
            DialogService::warning(w.dialogParent, SoundMessages::error(),
                                   mw("The file has been modified. The target sound was not found.") + crlf
                                       + mw("Please check path:") + kitFile);
            return false;
        case KitModel::KitSoundInfo::OpenFailed:
            DialogService::warning(w.dialogParent, SoundMessages::error(), mw("Open file error."));
            return false;
        case KitModel::KitSoundInfo::SoundMissing:
            DialogService::warning(w.dialogParent, SoundMessages::error(), SoundMessages::soundMissing(name, kitFile));
            return false;
        case KitModel::KitSoundInfo::NotRiff:
        case KitModel::KitSoundInfo::NoFormat:
            // Unlike a plain file, a kit-file sound that is not WAV returns false, so the caller
            // starts no drag and does not give the preview the file.
            showText(notWaveText(pressed));
            return false;
        }
        // Reached only for a status outside the listed cases.
        return false;
    }

    // Tested after kit-file references, so the injected test never sees them; without a test,
    // every other file goes to the WAV header reader.
    if (m_isModuleSound && m_isModuleSound(file)) {
        // The module keeps its sounds in the stored format.
        showText(QStringLiteral("16bit/48000Hz/Stereo"));
        return true;
    }

    const KitModel::WaveFormat format = KitModel::readWaveFormat(file);
    switch (format.status) {
    case KitModel::WaveFormat::Ok:
        showText(KitModel::waveFormatText(format));
        return true;
    case KitModel::WaveFormat::OpenFailed:
        DialogService::warning(w.dialogParent, SoundMessages::error(), mw("Open sound file error."));
        return false;
    case KitModel::WaveFormat::NotRiff:
    case KitModel::WaveFormat::NoFormat:
        // Any audio file can still be previewed (it is converted first).
        showText(notWaveText(pressed));
        return true;
    }
    return true;
}

void SoundSelectionController::leftSelectItemChanged(const QModelIndex& index)
{
    if (m_clearingOther)
        return;  // the sound list's pick clears this panel
    clearOther(w.soundList);
    if (w.kitName)
        w.kitName->setStyleSheet(QStringLiteral("border:0px;"));
    stopRunningPreview();
    const QModelIndexList selected = selectedIndexes(w.groups);
    if (w.kitNumber)
        w.kitNumber->clearFocus();
    if (w.kitName)
        w.kitName->clearFocus();
    // A group row or a single cell ends here; the groups panel reads the name and file from
    // columns 0 and 1.
    if (!index.parent().isValid() || selected.size() <= 1)
        return;
    // With two columns, two sounds select 4 cells, which sets the several-sounds flag.
    state.dropToPadOrRight = selected.size() >= 4;

    const QVector<QModelIndex> rows = selectedRows(selected);
    const bool single = rows.size() == 1;
    // Every selected sound row is checked and handed to the preview in turn, so the last valid row
    // becomes its file. The first missing file or unnamed sound stops the loop.
    for (const QModelIndex& row : rows) {
        if (!row.parent().isValid())
            continue; // a group row among the sounds
        const QString name = cell(row, 0);
        const QString file = cell(row, 1);
        if (file.isEmpty())
            continue;
        if (!QFileInfo::exists(SoundAddress::presencePath(file))) {
            DialogService::warning(w.dialogParent, SoundMessages::error(), SoundMessages::soundMissing(name, file));
            return;
        }
        if (name.isEmpty()) {
            if (m_preview)
                m_preview->refusePicked();
            return;
        }
        if (m_preview) {
            m_preview->showPicked(name, single);
            m_preview->setPlayFileNameNew2(file);
        }
        if (module.online())
            state.dragLeftOrRight = 0;
    }
}

void SoundSelectionController::leftHHSelectItemChanged(const QModelIndex& index)
{
    if (w.kitName)
        w.kitName->setStyleSheet(QStringLiteral("border:0px;"));
    stopRunningPreview();
    const QModelIndexList selected = selectedIndexes(w.pickList);
    for (QWidget* field : qAsConst(w.pickFocus)) {
        if (field)
            field->clearFocus();
    }
    // A top-level index is a group row: the file column is hidden.
    if (!index.parent().isValid()) {
        if (w.pickList)
            w.pickList->setColumnHidden(1, true);
        return;
    }
    // Only the sounds of the first group; one cell alone names no sound.
    if (index.parent().row() != 0 || selected.size() <= 1)
        return;
    const QModelIndex row = selectedRows(selected).value(0);
    // Unlike the sound list, both the name and the file are trimmed before the presence check and
    // the preview.
    const QString name = cell(row, 0).trimmed();
    const QString file = cell(row, 1).trimmed();
    const QString path = SoundAddress::presencePath(file);
    if (name.isEmpty() || file.isEmpty() || !QFileInfo::exists(path)) {
        refuseMissing(name, path);
        return;
    }
    if (m_preview) {
        m_preview->showPicked(name);
        m_preview->setPlayFileNameNew2(file);
    }
}
