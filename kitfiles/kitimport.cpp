/*
 * Imports kit data from BIN or INI files into the document. run asks for confirmation, refuses
 * while a module is still connected in USB device mode, lets the preview stop, and then lets the
 * user choose files: a lone BIN goes to importBin, and a global INI or any kit INI goes to
 * importInis. Both load into a staging copy of the document data and swap it in only after loading
 * succeeds, then notify the document and refresh the pages in a fixed order. m_kitMax and
 * m_soundMax hold the kit and sound numbers that the last import renamed. reloadBin and
 * reloadKitInis enter the same load paths without the confirmation and the file dialogs.
 */
#include "kitfiles/kitimport.h"

#include "services/dialogservice.h"
#include "services/driveprovider.h"
#include "model/kitdocument.h"
#include "model/namerules.h"
#include "model/saverules.h"
#include "sounds/previewcontroller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

using KitFileLoad::FileType;
using KitFileLoad::LoadStatus;

QString mw(const char* text)
{
    // Texts are looked up under the MainWindow1 translation context.
    return QCoreApplication::translate("MainWindow1", text);
}

// Line break used between the parts of message texts.
const QString LineBreak = QStringLiteral("\r\n");

} // namespace

KitImportController::KitImportController(KitDocument& document, KitImportPages& pages, QWidget* dialogParent,
                                         QObject* parent)
    : QObject(parent)
    , m_doc(document)
    , m_pages(pages)
    , m_parent(dialogParent)
    , m_systemDrives(std::make_unique<SystemDriveProvider>())
{
    // The owned system provider is used until setDriveProvider installs another.
    m_drives = m_systemDrives.get();
}

KitImportController::~KitImportController() = default;

void KitImportController::setDriveProvider(DriveProvider* drives)
{
    // A null argument restores the owned system provider; any other provider is not owned and must
    // outlive its use here.
    m_drives = drives ? drives : m_systemDrives.get();
}

void KitImportController::importFiles()
{
    // The INI and BIN dialog, starting in a SAVE folder when one is found.
    run(false);
}

void KitImportController::importSoundLibrary()
{
    // A dialog for one BIN file only.
    run(true);
}

void KitImportController::run(bool fromMenu)
{
    // A. Confirmation.
    const QString note = mw("*Note*") + LineBreak + mw("Importing a new file will delete the corresponding loaded file.")
                         + LineBreak + mw("Are you sure to continue?");
    // Any answer but Yes stops before anything changes.
    if (DialogService::warning(m_parent, mw("Warning"), note, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;

    // B. USB device mode: the connection is checked; a module still there
    // keeps the import out.
    if (m_refuseInUsbMode && !m_pages.offline()) {
        // The import stops here either way; when the check finds the module gone, only the warning
        // is left out and the user starts again.
        m_pages.checkConnection();
        if (!m_pages.offline()) {
            m_pages.uncheckLoadButton();
            DialogService::warning(m_parent, mw("Warning"), mw("In USB device mode, import files are not supported."));
        }
        return;
    }

    // C. Preparation.
    m_kitMax.clear();
    // An emptied rename list first, so a cancelled import leaves no old kit numbers in m_kitMax; a
    // kit order being shown is replaced by the default order.
    if (m_pages.kitOrderShown())
        m_pages.showDefaultOrder();
    // A true result from the preview stops the import with a warning.
    if (m_preview && m_preview->stopForFileWork()) {
        DialogService::warning(m_parent, mw("Warning"),
                               mw("Please stop playing the music before importing or saving the file."));
        return;
    }

    // D. The files.
    if (fromMenu) {
        const QString bin = DialogService::getOpenFileName(m_parent, mw("Select file."), QStringLiteral(" "),
                                                           mw("Bin file(*.BIN)"));
        // A cancelled dialog gives an empty name, which skips the brand check; importBin then
        // warns that nothing was selected.
        if (!bin.isEmpty() && !checkBrand(bin, FileType::Bin))
            return;
        importBin(bin);
        return;
    }

    const QString start = startFolder();
    Choice choice;
    // The dialog is shown again until openFilePath accepts the selection; a cancelled dialog is
    // accepted with an empty choice, so nothing is imported.
    while (!openFilePath(start, choice)) {
    }
    if (!choice.bin.isEmpty() && !checkBrand(choice.bin, FileType::Bin))
        return;
    // choice.bin is set only when a single BIN was chosen alone, so it and the INIs never come
    // together.
    if (!choice.global.isEmpty() || !choice.kitInis.isEmpty())
        importInis(choice);
    else if (!choice.bin.isEmpty())
        importBin(choice.bin);
}

QString KitImportController::startFolder()
{
    // The first removable drive whose SAVE folder has no subfolders wins; a SAVE folder with
    // subfolders warns and the search goes on. An empty string when none is found.
    for (const DriveProvider::Drive& drive : m_drives->removableDrives()) {
        const QString save = QDir(drive.rootPath).filePath(QStringLiteral("SAVE"));
        if (!QFileInfo(save).isDir())
            continue;
        if (judgeIsAllFile(save))
            return save;
    }
    return QString();
}

bool KitImportController::judgeIsAllFile(const QString& path)
{
    // Hidden and system folders count too: any subfolder makes the folder unfit.
    const QStringList folders = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (folders.isEmpty())
        return true;
    DialogService::warning(m_parent, mw("Warning"), mw("The format of forder is error."));
    return false;
}

bool KitImportController::openFilePath(const QString& path, Choice& choice)
{
    choice = Choice();
    QString title = mw("Select one or more files to open, please note only one binary file can be selected.");
    QString filter = QStringLiteral("Text files(*.INI);; Bin file(*.BIN)");
    // With a module connected, only a BIN file can be chosen.
    if (!m_pages.offline()) {
        title = mw("Select a sound library file to open.");
        filter = QStringLiteral("Bin file(*.BIN)");
    }
    choice.names = DialogService::getOpenFileNames(m_parent, title, path, filter);
    if (choice.names.isEmpty())
        return true;

    // The document's record is copied so that updates stay in the choice until importInis stages
    // them.
    choice.record.files = m_doc.recordKitFileList;
    choice.record.kitNumbers = m_doc.recordKitIndexList;
    int binFiles = 0;
    for (const QString& name : choice.names) {
        switch (KitFileLoad::fileType(name)) {
        // One unreadable or unknown file refuses the whole selection and the dialog reopens.
        case FileType::Unreadable:
        case FileType::Unknown:
            choice = Choice();
            return false;
        case FileType::Bin:
            // A single BIN accepts at once; a BIN among other files is only counted.
            if (choice.names.size() == 1 && name.contains(QLatin1String(".BIN"), Qt::CaseInsensitive)) {
                choice.bin = name;
                return true;
            }
            ++binFiles;
            break;
        case FileType::GlobalIni:
            // A file of the global type is used only when its name contains Global.ini; when
            // several are chosen, the last one counts.
            if (name.contains(QLatin1String("Global.ini"), Qt::CaseInsensitive))
                choice.global = name;
            break;
        case FileType::KitIni: {
            choice.kitInis.append(name);
            const int stored = KitFileLoad::storedKitNumber(name);
            if (stored == KitFileLoad::OUTDATED_KIT_NUMBER) {
                DialogService::warning(m_parent, mw("Tip"),
                    mw("The imported kit file version is outdated. Please import new version file."));
                choice = Choice();
                return false;
            }
            // A number that names no kit slot is refused before the load.
            const int kit = KitFileLoad::kitNumberOf(stored);
            // Such a file stays in kitInis without a record update; importInis refuses it with a
            // data error.
            if (kit < 1)
                break;
            // updateRecord can list files that are gone from the disk in vanished; importInis
            // removes their sounds.
            if (KitFileLoad::updateRecord(choice.record, name, kit, &choice.vanished)
                == KitFileLoad::RecordUpdate::Outdated) {
                DialogService::warning(m_parent, mw("Tip"),
                    mw("The imported kit file version is outdated. Please import new version file."));
                choice = Choice();
                return false;
            }
            break;
        }
        }
    }
    // Example: two BIN files among the chosen ones refuse the selection; a single BIN mixed with
    // INIs is accepted but left out of the import.
    if (binFiles >= 2) {
        DialogService::warning(m_parent, mw("Warning"), mw("Only one binary file can be selected."));
        choice = Choice();
        return false;
    }
    return true;
}

bool KitImportController::checkBrand(const QString& path, FileType type)
{
    // Only a file recognised as foreign is refused; every other result passes.
    if (KitFileLoad::brand(path, type) != KitFileLoad::Brand::Foreign)
        return true;
    DialogService::warning(m_parent, mw("Error"), mw("Please import file which is generated by Zeltor QMX Editor."));
    return false;
}

void KitImportController::showLoadProblem(LoadStatus status, const QString& path, KitFileLoad::SoundProblem sound,
                                          bool binFile)
{
    // binFile changes only the title of the open failure; DataError offers only a Yes button.
    switch (status) {
    case LoadStatus::Ok:
        break;
    case LoadStatus::CannotOpen:
        DialogService::warning(m_parent, binFile ? mw("Warning") : mw("Error"),
                               mw("Fail to read file, import failed."));
        break;
    case LoadStatus::DataError:
        DialogService::warning(m_parent, mw("Error"), path + QStringLiteral(":") + mw("File data error!"),
                               QMessageBox::Yes);
        break;
    case LoadStatus::TooManySounds:
        DialogService::warning(m_parent, mw("Warning"), mw("The number of sound can not exceed 9999."));
        break;
    case LoadStatus::SoundProblem:
        if (sound.kind == KitFileLoad::SoundProblem::CannotOpen)
            DialogService::warning(m_parent, mw("Error"), mw("Open sound file error."));
        else
            DialogService::warning(m_parent, mw("Error"),
                                   mw("Sound data format error, import failed.") + LineBreak + mw("File location: ")
                                       + path);
        break;
    }
}

void KitImportController::showRenameReports(const QVector<int>& sounds, const QVector<int>& kits)
{
    if (!sounds.isEmpty())
        DialogService::warning(m_parent, mw("Warning"), NameRules::soundRenameReport(sounds));
    if (!kits.isEmpty())
        DialogService::warning(m_parent, mw("Warning"), NameRules::kitRenameReport(kits));
}

void KitImportController::reloadBin(const QString& path)
{
    importBin(path);
}

// No global INI and no vanished files; the per-file checks of openFilePath are not run, but
// importInis still checks size, brand and kit number.
void KitImportController::reloadKitInis(const QStringList& paths)
{
    Choice choice;
    for (const QString& path : paths) {
        choice.kitInis.append(path);
        choice.names.append(path);
    }
    choice.record.files = m_doc.recordKitFileList;
    choice.record.kitNumbers = m_doc.recordKitIndexList;
    importInis(choice);
}

void KitImportController::importBin(const QString& path)
{
    // F1, F2: nothing has changed yet.
    if (path.isEmpty()) {
        // Both checks run before anything is committed or staged.
        DialogService::warning(m_parent, mw("Warning"), mw("No file data is selected!"), QMessageBox::Yes);
        return;
    }
    // A negative size from fileSize is taken as 0.
    if (!KitSave::withinSizeLimit(quint64(std::max<qint64>(KitFileLoad::fileSize(path), 0)))) {
        DialogService::warning(m_parent, mw("Error"), mw("The file size exceeds 4GB, import failed."));
        return;
    }

    // The panel's edits are committed first, so they are part of the copy that the load builds on.
    m_pages.commitShownKit();
    // The load works on a copy; on failure the document is untouched.
    KitDocumentData staging = m_doc.data();
    const KitFileLoad::BinLoad load = KitFileLoad::loadBin(path, staging);
    if (load.status != LoadStatus::Ok) {
        showLoadProblem(load.status, path, load.sound, true);
        return;
    }
    // BIN sound renames are reported below and not kept; m_soundMax is emptied.
    m_kitMax = load.renamedKits;
    m_soundMax.clear();

    // Swapped before the pages refresh, so every page reads the new data.
    m_doc.swap(staging);
    m_doc.notifyAllChanged();

    m_pages.showSoundRows();
    m_pages.showMetronomeRows(load.metronomeSounds);
    if (!load.renamedSounds.isEmpty())
        DialogService::warning(m_parent, mw("Warning"), NameRules::soundRenameReport(load.renamedSounds));
    // Each order is kept only after its rename report.
    m_pages.keepNameOrder();
    m_pages.showKits(1);
    if (!load.renamedKits.isEmpty())
        DialogService::warning(m_parent, mw("Warning"), NameRules::kitRenameReport(load.renamedKits));
    m_pages.keepKitOrder();
    m_pages.showGlobal(load.global);
    m_pages.showKitChains();
    m_pages.refreshSoundNames();
    // binLoaded comes before the general loaded signal.
    emit binLoaded();
    emit loaded();
}

void KitImportController::importInis(const Choice& choice)
{
    m_pages.commitShownKit();

    // G. The global INI. The global settings do not depend on the kits: once
    // read, they are applied even when a kit INI of this pass is refused
    // (withGlobal is the live document with the global settings only).
    KitDocumentData withGlobal = m_doc.data();
    // Whether a global INI was read; only then do refuseKits and the end of the import apply and
    // show global settings.
    bool global = false;
    GlobalLoad::Texts globalTexts;
    if (!choice.global.isEmpty()) {
        const KitFileLoad::GlobalIniLoad load = KitFileLoad::loadGlobalIni(choice.global, withGlobal);
        // A global INI that cannot be opened stops the whole import before anything changes.
        if (load.status == LoadStatus::CannotOpen) {
            DialogService::warning(m_parent, mw("Error"), mw("Open file error."));
            return;
        }
        if (load.status != LoadStatus::Ok) {
            showLoadProblem(load.status, choice.global, {}, false);
            return;
        }
        global = true;
        globalTexts = load.global;
    }
    // A refusal of the kit INIs keeps the kits as they were and applies the
    // global settings read above.
    auto refuseKits = [&]() {
        // Without a global INI, a refusal leaves the document exactly as it was.
        if (!global)
            return;
        m_doc.swap(withGlobal);
        m_doc.notifyAllChanged();
        m_pages.showGlobal(globalTexts);
        m_pages.showKitChains();
        emit loaded();
    };

    // The kits are staged on top of the copy that already holds the global settings.
    KitDocumentData staging = withGlobal;
    // The record as this pass left it; files gone from the disk let go of
    // their sounds.
    for (const QString& gone : choice.vanished)
        KitFileLoad::removeSoundFile(staging, gone);
    // The record of this pass is staged with the kits, so it reaches the document only when the
    // import succeeds.
    staging.recordKitFileList = choice.record.files;
    staging.recordKitIndexList = choice.record.kitNumbers;

    // Without kit INIs, only the global settings and vanished files change.
    if (choice.kitInis.isEmpty()) {
        m_doc.swap(staging);
        m_doc.notifyAllChanged();
        if (!choice.vanished.isEmpty())
            m_pages.showSoundRows();
        if (global) {
            m_pages.showGlobal(globalTexts);
            m_pages.showKitChains();
        }
        emit loaded();
        return;
    }

    // H1, H2: checks before anything is loaded.
    if (staging.waveLoadKitAttrList.size() >= KitFileLoad::SOUND_LIMIT) {
        // Refused before loading when the staged sounds already reach the limit.
        DialogService::warning(m_parent, mw("Warning"), mw("The number of sound can not exceed 9999."));
        refuseKits();
        return;
    }
    // Every file is checked before any load, so one bad file refuses all of them.
    for (const QString& file : choice.kitInis) {
        const qint64 size = KitFileLoad::fileSize(file);
        if (!KitSave::withinSizeLimit(quint64(std::max<qint64>(size, 0)))) {
            DialogService::warning(m_parent, mw("Error"), mw("The file size exceeds 4GB, import failed. "));
            refuseKits();
            return;
        }
        if (!checkBrand(file, FileType::KitIni)) {
            refuseKits();
            return;
        }
        // A kit number outside 1 to 100 names no kit slot.
        if (KitFileLoad::kitNumberOf(KitFileLoad::storedKitNumber(file)) < 1) {
            showLoadProblem(LoadStatus::DataError, file, {}, false);
            refuseKits();
            return;
        }
    }

    // H3, H4: by ascending kit number; only the files chosen this time.
    const KitFileLoad::RecordOrder order = KitFileLoad::orderRecord(choice.record);
    // An outdated record refuses every kit file of this pass.
    if (order.outdated) {
        DialogService::warning(m_parent, mw("Tip"),
                               mw("The imported kit file version is outdated. Please import new version file."));
        refuseKits();
        return;
    }
    staging.waveAttrList.clear();
    m_soundMax.clear();
    QVector<int> renamedKits;

    // H5.
    bool replaced = false;
    // The record's order may name files chosen in earlier passes; only this pass's files are
    // loaded.
    for (const QString& file : order.files) {
        if (!choice.kitInis.contains(file))
            continue;
        const KitFileLoad::KitIniLoad load = KitFileLoad::loadKitIni(file, staging, m_soundMax, renamedKits);
        replaced = replaced || load.replacedFile;
        switch (load.status) {
        case LoadStatus::Ok:
            break;
        case LoadStatus::CannotOpen:
        case LoadStatus::SoundProblem:
            // This file is skipped; the next one is loaded.
            showLoadProblem(load.status, file, load.sound, false);
            // A file that cannot be opened, or whose sound cannot be read, is reported and
            // skipped; the files after it are still loaded.
            break;
        case LoadStatus::DataError:
        case LoadStatus::TooManySounds:
            showLoadProblem(load.status, file, load.sound, false);
            // Refusal discards the staging copy, so kits already loaded from earlier files of this
            // pass are lost too.
            refuseKits();
            return;
        }
    }
    m_kitMax = renamedKits;

    m_doc.swap(staging);
    m_doc.notifyAllChanged();

    // H6 to H10, I.
    m_pages.showSoundRows();
    showRenameReports(m_soundMax, m_kitMax);
    // Runs only when a loaded file took the place of one loaded before.
    if (replaced)
        m_pages.reapplyListOrder();
    // The first kit number of 1 or more in the record's order is shown. Example: kit numbers 0, 7,
    // 12 show kit 7; with none, kit 1.
    int first = 1;
    for (int k : order.kitNumbers) {
        if (k >= 1) {
            first = k;
            break;
        }
    }
    m_pages.showKits(first);
    if (global) {
        m_pages.showGlobal(globalTexts);
        m_pages.showKitChains();
    }
    m_pages.refreshSoundNames();
    emit loaded();
}
