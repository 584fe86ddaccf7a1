/*
 * Carries out the entry into USB device mode. recvFilePath first checks the disk, then loads the
 * sounds, metronome sounds, global settings and kits into a staging copy of the document, moving a
 * progress dialog through fixed steps. Each failure ends the dialog, shows its messages and calls
 * setOffline(true), leaving the document unchanged. Only when every load succeeded is the copy
 * swapped in, the pages refreshed and entered emitted. The dialog is held through a QPointer and
 * deleted before each new one and in the destructor.
 */
#include "moduleentry.h"

#include "services/dialogservice.h"
#include "devicedetector.h"
#include "modulemessages.h"
#include "model/kitdocument.h"
#include "model/moduleload.h"
#include "sounds/metronomelist.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressDialog>

namespace {

QString mw(const char* text)
{
    // The "MainWindow1" context lets these strings share the window's translations.
    return QCoreApplication::translate("MainWindow1", text);
}

// One line per sound whose .wav or .prm has no partner.
QString unmatchedText(const QVector<int>& numbers)
{
    QStringList lines;
    for (int n : numbers)
        lines << mw("The sound of number ") + QString::number(n) + mw(" in the wave list is incorrect.");
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

ModuleEntryController::ModuleEntryController(KitDocument& document, ModuleEntryPages& pages,
                                             QWidget* dialogParent, QObject* parent)
    : QObject(parent), m_doc(document), m_pages(pages), m_parent(dialogParent)
{
}

ModuleEntryController::~ModuleEntryController()
{
    // The QPointer is null if the dialog was already deleted elsewhere, and deleting null does
    // nothing.
    delete m_progress.data();
}

QProgressDialog* ModuleEntryController::progressDialog() const
{
    return m_progress.data();
}

void ModuleEntryController::startProgress()
{
    // Any dialog left from an earlier entry is replaced.
    delete m_progress.data();
    m_progress = new QProgressDialog(m_parent);
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setWindowTitle(mw("Please wait..."));
    m_progress->setLabelText(mw("The files are loading..."));
    // Without a cancel button, the entry cannot be interrupted partway.
    m_progress->setCancelButton(nullptr);
    m_progress->setMinimumDuration(5);
    m_progress->setRange(0, 100);
    m_progress->setValue(1);
    m_progress->show();
    // processEvents lets the dialog paint before the blocking loads begin.
    QCoreApplication::processEvents();
}

void ModuleEntryController::setProgress(int value)
{
    if (m_progress)
        m_progress->setValue(value);
    // Events are processed even without a dialog, so the window stays responsive between load
    // steps.
    QCoreApplication::processEvents();
}

void ModuleEntryController::endProgress()
{
    if (m_progress) {
        // The dialog is hidden and closed but not deleted, so progressDialog() still returns it
        // after the entry.
        m_progress->hide();
        m_progress->close();
    }
}

void ModuleEntryController::fail(const QString& title, const QString& text)
{
    endProgress();
    DialogService::warning(m_parent, title, text, QMessageBox::Ok);
    // The window is switched offline only after the warning call returns.
    m_pages.setOffline(true);
}

void ModuleEntryController::showSoundProblem(QWidget* parent, const ModuleLoad::SoundLoad& load)
{
    switch (load.status) {
    case ModuleLoad::SoundStatus::Ok:
        // An Ok status shows nothing, not even "Import failed.".
        return;
    case ModuleLoad::SoundStatus::Unmatched:
        DialogService::warning(parent, mw("Error"), unmatchedText(load.unmatched), QMessageBox::Ok);
        break;
    case ModuleLoad::SoundStatus::CannotRead:
        // The parameter file that could not be read, as the second line.
        DialogService::warning(parent, mw("Warning"),
                               mw("Read wave prm file failed, import failed.") + QStringLiteral("\r\n")
                                   + QDir::toNativeSeparators(load.path),
                               QMessageBox::Ok);
        break;
    case ModuleLoad::SoundStatus::BadNumber:
        DialogService::warning(parent, mw("Error"), mw("The number of sound can not exceed 9999."),
                               QMessageBox::Ok);
        break;
    }
    // Each failure status is followed by this second box.
    DialogService::warning(parent, mw("Error"), mw("Import failed."), QMessageBox::Ok);
}

bool ModuleEntryController::recvFilePath(const QString& filePath)
{
    // The module is entered once per run; there is no way back to offline.
    if (m_online)
        return false;
    // The comparison uses the same translated text the window lists, so the default entry is
    // recognised in any language.
    if (filePath.isEmpty() || filePath == DeviceDetector::defaultEntryText()) {
        m_pages.setOffline(true);
        return false;
    }

    // The disk first: nothing of the document changes before it passed.
    ModuleLayout::ModulePaths paths;
    // checkDiskRoot runs before startProgress, so its failures show no progress dialog.
    ModuleLayout::ModuleCheck check = ModuleLayout::checkDiskRoot(filePath, &paths);
    if (check != ModuleLayout::ModuleCheck::Ok) {
        m_pages.setOffline(true);
        ModuleMessages::showFailure(m_parent, check);
        return false;
    }
    startProgress();
    check = ModuleLayout::resolveFolders(&paths);
    if (check == ModuleLayout::ModuleCheck::Ok)
        check = ModuleLayout::scanContents(&paths);
    setProgress(10);
    if (check != ModuleLayout::ModuleCheck::Ok) {
        endProgress();
        m_pages.setOffline(true);
        ModuleMessages::showFailure(m_parent, check);
        return false;
    }

    // What the kit page shows belongs to the document being left.
    m_pages.commitShownKit();
    // The copy is taken after commitShownKit, so it contains the edits shown on the kit page.
    KitDocumentData staging = m_doc.data();

    setProgress(18);
    const ModuleLoad::SoundLoad sounds = ModuleLoad::loadSounds(paths, staging);
    if (sounds.status != ModuleLoad::SoundStatus::Ok) {
        endProgress();
        showSoundProblem(m_parent, sounds);
        m_pages.setOffline(true);
        return false;
    }
    // A disk whose sound load succeeded with zero sounds is rejected as not the module.
    if (sounds.sounds == 0) {
        fail(mw("Error"), mw("The current disk is not the sampler pad."));
        return false;
    }

    // The metronome sounds from the module's CLICK folder.
    setProgress(40);
    staging.clickList.clear();
    staging.clickWaveList.clear();
    staging.clickSetList.clear();
    staging.loadClickFlag = false;
    // clickDeviceFlag starts as true and is cleared only once at least one metronome sound was
    // accepted.
    staging.clickDeviceFlag = true;
    const KitModel::MetronomeImport clicks = MetronomeList::importSounds(
        m_parent, MetronomeList::Source::ModuleFolder, paths.sysClickPath, staging.clickList, staging.clickSetList);
    staging.clickFlag = clicks.complete;
    if (clicks.accepted > 0)
        staging.clickDeviceFlag = false;

    const ModuleLoad::GlobalRead global = ModuleLoad::loadGlobal(paths, staging);
    if (global.status != ModuleLoad::GlobalStatus::Ok) {
        fail(mw("Warning"), mw("Fail to read file, import failed."));
        return false;
    }

    const ModuleLoad::KitLoad kits = ModuleLoad::loadKits(paths, staging);
    if (kits.status != ModuleLoad::KitStatus::Ok) {
        fail(mw("Warning"), mw("Fail to read kit file, import failed."));
        return false;
    }

    // Everything was read: the module becomes the document.
    setProgress(88);
    // After the swap, staging holds the old document, which is dropped when this method returns.
    m_doc.swap(staging);
    m_doc.notifyAllChanged();
    m_paths = paths;
    m_currentDirPath = filePath;
    m_online = true;
    m_pages.setOffline(false);

    m_pages.showSoundRows();
    m_pages.showMetronomeRows(m_doc.clickList.size());
    m_pages.showKits(1);
    m_pages.showGlobal(global.texts);
    m_pages.showKitChains();
    m_pages.refreshSoundNames();
    setProgress(100);
    endProgress();
    // entered comes last, after m_paths is set and the pages are shown, so listeners such as the
    // write-through read the new paths.
    emit entered();
    return true;
}
