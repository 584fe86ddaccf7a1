#include "kitfiles/kitsavecontroller.h"

#include "services/dialogservice.h"
#include "model/saverules.h"
#include "services/audioconverter.h"
#include "services/busyrun.h"
#include "services/privatetemp.h"
#include "sounds/conversionqueue.h"
#include "sounds/conversionreport.h"
#include "sounds/progresshold.h"
#include "model/fileidentity.h"
#include "model/regularfile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QStandardPaths>

#include <memory>

namespace {

constexpr int KIT_COUNT = KitModel::KIT_MAX_COUNT;
constexpr int CHOSEN = 0;  // kitIndexList value of a kit chosen for saving
// The least time between two event passes while a file is written: a quit
// is seen within it, and the passes cost nothing measurable at that rate.
constexpr qint64 WRITE_EVENT_PASS_MS = 5;


QString savedText(const QString& location)
{
    return QCoreApplication::translate("MainWindow1", "The file has been generated:") + QStringLiteral("\r\n") + QCoreApplication::translate("MainWindow1", "File location:") + QStringLiteral("\r\n")
           + location;
}

} // namespace

KitSaveController::KitSaveController(KitDocument* doc, QWidget* window, QObject* parent)
    : QObject(parent), m_doc(doc), m_window(window)
{
}

KitSaveController::~KitSaveController()
{
    delete m_progress.data();
}

// ---- the answers of the kit selection dialog ------------------------------------------

void KitSaveController::recvIsClose(bool confirmed)
{
    m_isSaveClose = confirmed;
    if (!confirmed)
        enableControls(true);
}

void KitSaveController::recvKitIndexState(const QVector<int>& flags)
{
    m_doc->kitIndexList = flags;
}

// ---- SAVE -------------------------------------------------------------------------------------

void KitSaveController::save(bool allKits)
{
    if (BusyRun::active())
        return;  // a save or an export runs: this one cannot start inside it
    if (m_hooks.checkConnection && !m_hooks.checkConnection())
        return;  // the module has gone; the window has said so
    enableControls(false);
    if (m_hooks.commitPages)
        m_hooks.commitPages();

    const QString start = m_startFolder.isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                              : m_startFolder;
    const QString binStart = start + QDir::separator() + QStringLiteral("KIT_ALL");
    auto askBinTarget = [&] {
        return DialogService::getSaveFileName(m_window, QCoreApplication::translate("MainWindow1", "Output"), binStart, QCoreApplication::translate("MainWindow1", "bin files(*.bin)"));
    };

    if (allKits) {
        saveBin(askBinTarget());
        return;
    }

    QVector<int> flags = m_doc->kitIndexList;
    m_isSaveClose = m_hooks.chooseKits && m_hooks.chooseKits(flags);
    if (!m_isSaveClose) {
        enableControls(true);
        DialogService::information(m_window, QCoreApplication::translate("MainWindow1", "Tip"), QCoreApplication::translate("MainWindow1", "Failed to generate file."));
        return;
    }
    recvKitIndexState(flags);
    QVector<int> kits;
    for (int k = 0; k < flags.size() && k < KIT_COUNT; ++k) {
        if (flags.at(k) == CHOSEN)
            kits.append(k + 1);
    }
    if (kits.size() == KIT_COUNT) {
        saveBin(askBinTarget());
        return;
    }
    const QString folder = DialogService::getExistingDirectory(m_window, QCoreApplication::translate("MainWindow1", "Output to specified directory"),
                                                               QStringLiteral("/"),
                                                               QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    saveKitInis(kits, folder);
}

void KitSaveController::saveBin(const QString& target)
{
    if (refusePlaying())
        return;
    const int metronome = m_hooks.metronomeRows ? m_hooks.metronomeRows() : m_doc->clickList.size();
    if (metronome != KitModel::CLICK_WAVE_COUNT) {
        DialogService::warning(m_window, QCoreApplication::translate("MainWindow1", "Error"),
                               QCoreApplication::translate("MainWindow1", "Please switch to the global configuration interface and import 5 metronome sounds."));
        enableControls(true);
        return;
    }
    if (target.isEmpty()) {
        DialogService::information(m_window, QCoreApplication::translate("MainWindow1", "Error"), QCoreApplication::translate("MainWindow1", "The output file is not set."));
        enableControls(true);
        return;
    }

    // The file is written under a hidden temporary name beside the target
    // and replaces an existing file only once it is complete.
    const bool replacing = QFileInfo::exists(target);

    // Until the save returns the window is held as if the save blocked it
    // (services/busyrun.h). Whatever its end, the save's own end comes
    // first, while the run still holds the window.
    const BusyRun run;
    const auto finished = qScopeGuard([this] { endSave(); });
    openProgress(QCoreApplication::translate("MainWindow1", "The file is being generated..."), 1);
    setProgress(5);
    if (refuseTarget(target))
        return;
    ConversionQueue queue(m_converterSetup);
    m_tempCheck = TempCheck::NotYet;
    prepareGatherFolder();
    KitFileSave::Sources src = sources(&queue);
    src.progress = [this](int value) { setProgress(value); };
    src.expectedSize = &ConversionQueue::leastRawSize;
    KitFileSave::Failure f = KitFileSave::gatherBin(*m_doc, src);
    queue.stop();  // nothing more is wanted of it
    if (stoppedRun(queue, {target}))
        return;
    if (tempRefused()) {
        // Said once, before anything was converted.
        hideProgress();
        enableControls(true);
        return;
    }
    if (!f.ok()) {
        endFailedSave(f, QCoreApplication::translate("MainWindow1", "Error in obtaining sound, the saving is failed."));
        return;
    }

    KitSave::DocumentChanges changes;
    f = KitFileSave::writeBin(*m_doc, m_hooks.page ? m_hooks.page() : KitSave::SavePage(), target, QString(), &changes,
                              writeStop());
    if (f.kind == KitFileSave::Failure::Stopped) {
        endStoppedSave({target});
        return;
    }
    if (!f.ok()) {
        endFailedSave(f);
        return;
    }
    noteReplaced(loadedAt(target));
    KitSave::applyChanges(*m_doc, changes);
    if (m_hooks.documentSaved)
        m_hooks.documentSaved();

    setProgress(100);
    hideProgress();
    const QString saved = QDir::fromNativeSeparators(target);
    DialogService::information(m_window, QCoreApplication::translate("MainWindow1", "successfully saved."), savedText(replacing ? saved : target));
    enableControls(true);
}

void KitSaveController::saveKitInis(const QVector<int>& kits, const QString& folder)
{
    if (refusePlaying())
        return;
    if (m_hooks.showOriginalOrder)
        m_hooks.showOriginalOrder();
    if (folder.isEmpty()) {
        DialogService::information(m_window, QCoreApplication::translate("MainWindow1", "Error"), QCoreApplication::translate("MainWindow1", "The output file is not set."));
        enableControls(true);
        return;
    }

    QVector<QString> names;
    for (const KitModel::soundKit& kit : qAsConst(m_doc->kitAttrList))
        names.append(kit.kit_name);
    // Kit names need not be unique: two kits never share one file.
    const QVector<KitSave::KitIniTarget> plan = KitSave::planKitIniFiles(kits, names, folder);

    struct Planned {
        KitSave::KitIniTarget target;
        bool replacing = false;  // an existing file is replaced (once the new one is complete)
    };
    QVector<Planned> files;
    for (const KitSave::KitIniTarget& t : plan) {
        Planned p{t, false};
        if (QFileInfo::exists(t.path)) {
            // A file the save refuses (another user's link in a shared
            // folder) is refused now, never asked about first.
            KitFileSave::Failure f = KitFileSave::checkTarget(t.path, true);
            if (!f.ok()) {
                f.kitIni = true;
                endFailedSave(f);
                return;
            }
            const int answer = DialogService::warning(
                m_window, QCoreApplication::translate("MainWindow1", "Warning"),
                QCoreApplication::translate("MainWindow1", "The file already exists. Do you confirm to overwrite it?") + QStringLiteral("\r\n")
                    + QCoreApplication::translate("MainWindow1", "File location: ") + QStringLiteral("\r\n") + QDir::toNativeSeparators(t.path),
                QMessageBox::Yes | QMessageBox::No);
            if (answer != QMessageBox::Yes)
                continue;
            p.replacing = true;
        }
        files.append(p);
    }

    // Until the save returns the window is held as if the save blocked it
    // (services/busyrun.h). Whatever its end, the save's own end comes
    // first, while the run still holds the window.
    const BusyRun run;
    const auto finished = qScopeGuard([this] { endSave(); });
    openProgress(QCoreApplication::translate("MainWindow1", "File is being generated..."), -1);
    const double step = 100.0 / qMax(1, kits.size());
    int progress = 0;
    // Every file's folder takes it, before anything is converted.
    for (const Planned& p : qAsConst(files)) {
        if (refuseTarget(p.target.path, true))
            return;
    }
    ConversionQueue queue(m_converterSetup);
    m_tempCheck = TempCheck::NotYet;
    prepareGatherFolder();
    for (int i = 0; i < files.size(); ++i) {
        const Planned& p = files.at(i);
        const int kitIndex = p.target.kit - 1;
        KitFileSave::Failure f = KitFileSave::gatherKitIni(*m_doc, kitIndex, sources(&queue));
        queue.stop();  // nothing more is wanted of it
        QStringList unwritten;
        for (int j = i; j < files.size(); ++j)
            unwritten.append(files.at(j).target.path);
        if (stoppedRun(queue, unwritten))
            return;
        if (tempRefused()) {
            hideProgress();
            enableControls(true);
            return;
        }
        if (!f.ok()) {
            endFailedSave(f, QCoreApplication::translate("MainWindow1", "Obtain sound file error."));
            return;
        }
        KitSave::DocumentChanges changes;
        f = KitFileSave::writeKitIni(*m_doc, kitIndex, p.target.path, QString(), &changes, writeStop());
        if (f.kind == KitFileSave::Failure::Stopped) {
            endStoppedSave(unwritten);
            return;
        }
        if (!f.ok()) {
            endFailedSave(f);
            return;
        }
        noteReplaced(loadedAt(p.target.path));
        KitSave::applyChanges(*m_doc, changes);
        progress += int(step);
        setProgress(progress);
    }
    if (progress <= 99)
        setProgress(100);
    hideProgress();
    enableControls(true);
    DialogService::information(m_window, QCoreApplication::translate("MainWindow1", "successfully saved."), savedText(folder));
}

// ---- global INI -------------------------------------------------------------------------------

void KitSaveController::saveGlobal()
{
    if (BusyRun::active())
        return;
    if (m_hooks.globalSaved)
        m_hooks.globalSaved(QString());
    const QString start = m_startFolder.isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                              : m_startFolder;
    m_globalPath = DialogService::getSaveFileName(m_window, QCoreApplication::translate("MainWindow1", "Output"), start + QDir::separator() + QStringLiteral("Global"),
                                                  QCoreApplication::translate("MainWindow1", "ini files(*.ini)"));
    if (m_globalPath.isEmpty())
        return;
    // Held as the other saves: work for the document as it was waits, and
    // the re-read of a replaced loaded file comes after it.
    const BusyRun run;
    const auto finished = qScopeGuard([this] { endSave(); });
    KitSave::DocumentChanges changes;
    const KitFileSave::Failure f =
        KitFileSave::writeGlobalIni(*m_doc, m_hooks.page ? m_hooks.page() : KitSave::SavePage(), m_globalPath, &changes);
    if (!f.ok()) {
        showFailure(f);
        return;
    }
    noteReplaced(loadedAt(m_globalPath));
    KitSave::applyChanges(*m_doc, changes);
    if (m_hooks.globalSaved)
        m_hooks.globalSaved(m_globalPath);
    DialogService::information(m_window, QCoreApplication::translate("MainWindow1", "successfully saved."), savedText(m_globalPath));
}

// ---- helpers ----------------------------------------------------------------------------------

KitFileSave::Sources KitSaveController::sources(ConversionQueue* queue) const
{
    KitFileSave::Sources s;
    s.rows = m_hooks.soundRows ? m_hooks.soundRows() : QVector<KitModel::SOUND_LIST_INFO>();
    s.openedFiles = m_opened;
    s.gatherFolder = m_gatherFolder;
    // The reports of the conversions show above the progress window.
    const KitSaveController* self = this;
    KitFileSave::Converter convert = m_hooks.convert;
    // The converter keeps its samples in the temporary folder: a save that
    // converts refuses, once and before the first conversion, where that
    // folder is missing or cannot be written, with the reason the window
    // gives at its start.
    // Before every conversion after that, the gathering folder must still
    // be the one made: nothing is written through what took its place.
    const auto tempUsable = [self]() {
        QString message;
        if (self->m_tempCheck == TempCheck::NotYet)
            self->m_tempCheck = PrivateTemp::usable(&message) && self->gatherFolderIntact(&message)
                                    ? TempCheck::Usable
                                    : TempCheck::Refused;
        else if (self->m_tempCheck == TempCheck::Usable && !self->gatherFolderIntact(&message))
            self->m_tempCheck = TempCheck::Refused;
        if (!message.isEmpty())
            DialogService::information(self->messageParent(), QCoreApplication::translate("MainWindow1", "Error"),
                                       message);
        return self->m_tempCheck == TempCheck::Usable;
    };
    if (!convert && m_parallel && queue) {
        // Also right before each converted sound is written, after its wait.
        queue->setTargetCheck([self](QString* reason) { return self->gatherFolderIntact(reason); });
        // The gathering says what it will convert; the conversions run
        // ahead, several at once, and the gathering takes them in its own
        // order, so it writes, judges and reports exactly as one at a time.
        s.plan = [queue, tempUsable](const QVector<Conversion::Job>& jobs) {
            if (tempUsable())
                queue->start(jobs);
        };
        convert = [self, queue, tempUsable](const QString& source, const QString& target) -> quint32 {
            if (!tempUsable())
                return 0;
            QString mesg;
            QString writeError;
            const Conversion::Judgement j = queue->take(source, target, &mesg, &writeError);
            if (queue->wasStopped())
                return 0;  // the application's quit: the gathering ends, no box is shown
            if (!j.ok())
                queue->stop();  // the gathering ends at its first failure
            return ConversionReport::show(self->messageParent(), Conversion::Caller::RawFile, j, source, mesg,
                                          writeError)
                       ? j.size
                       : 0;
        };
    } else if (!convert) {
        const ConversionReport::Setup setup = m_converterSetup;
        convert = [self, setup, tempUsable](const QString& source, const QString& target) -> quint32 {
            if (!tempUsable())
                return 0;
            audioconverter conv;
            ConversionReport::apply(conv, setup);
            return ConversionReport::convertToStored(self->messageParent(), Conversion::Caller::RawFile, conv, source, target);
        };
    }
    // A sound whose file is gone is reported as such, not as a conversion
    // failure.
    const std::function<void(const QString&)> missing = m_hooks.missingSound;
    QSet<QString>* converted = &m_converted;
    s.convert = [convert, missing, converted](const QString& source, const QString& target) -> quint32 {
        converted->insert(target);  // removed when the save ends
        if (missing && !RegularFile::isRegular(source)) {
            missing(source);
            return 0;
        }
        return convert(source, target);
    };
    return s;
}

void KitSaveController::setPrivateGatherFolder(PrivateFolder* folder)
{
    m_privateGather = folder;
    m_gatherFolder = folder ? folder->path() : QString();
}

void KitSaveController::prepareGatherFolder()
{
    m_gatherMessage.clear();
    if (m_privateGather && m_privateGather->ensure(&m_gatherMessage))
        m_gatherFolder = m_privateGather->path();
}

bool KitSaveController::gatherFolderIntact(QString* message) const
{
    if (!m_privateGather || (m_privateGather->intact() && m_privateGather->path() == m_gatherFolder))
        return true;
    if (message)
        *message = !m_gatherMessage.isEmpty() ? m_gatherMessage
                                              : PrivateTemp::failureText(PrivateFolder::replacedText());
    return false;
}

bool KitSaveController::refuseTarget(const QString& target, bool kitIni)
{
    KitFileSave::Failure f = KitFileSave::checkTarget(target);
    if (f.ok())
        return false;
    f.kitIni = kitIni;
    endFailedSave(f);
    return true;
}

void KitSaveController::enableControls(bool enabled)
{
    m_enabled = enabled;
    if (m_hooks.setControlsEnabled)
        m_hooks.setControlsEnabled(enabled);
}

bool KitSaveController::refusePlaying()
{
    if (!m_hooks.stopPreview || !m_hooks.stopPreview())
        return false;
    DialogService::warning(m_window, QCoreApplication::translate("MainWindow1", "Warning"), QCoreApplication::translate("MainWindow1", "Please stop playing the music before importing or saving the file."));
    enableControls(true);
    return true;
}

bool KitSaveController::stoppedRun(const ConversionQueue& queue, const QStringList& unwritten)
{
    if (!queue.wasStopped() && !BusyRun::stopped())
        return false;
    endStoppedSave(unwritten);
    return true;
}

KitFileWriter::Stop KitSaveController::writeStop()
{
    auto sinceEvents = std::make_shared<QElapsedTimer>();
    sinceEvents->start();
    return [this, sinceEvents] {
        if (m_hooks.writeStep)
            m_hooks.writeStep();
        if (sinceEvents->elapsed() >= WRITE_EVENT_PASS_MS) {
            BusyRun::processEvents();
            sinceEvents->restart();
        }
        return BusyRun::stopped();
    };
}

void KitSaveController::endStoppedSave(const QStringList& unwritten)
{
    // The files that were there stay as they were; what the gathering had
    // converted goes when the save returns, and so does a file half-written.
    // No message box: the program is ending.
    QStringList names;
    for (const QString& path : unwritten)
        names.append(QDir::toNativeSeparators(path));
    qWarning().noquote() << QStringLiteral("The quit stopped the save: %1 was not written.")
                                .arg(names.join(QStringLiteral(", ")));
    hideProgress();
    enableControls(true);
}

QWidget* KitSaveController::messageParent() const
{
    if (m_progress && m_progress->isVisible())
        return m_progress.data();
    return m_window;
}

void KitSaveController::openProgress(const QString& label, int value)
{
    delete m_progress.data();
    m_progress = new QProgressDialog(m_window);
    ProgressHold::hold(m_progress);
    m_progress->setWindowTitle(QCoreApplication::translate("MainWindow1", "Please wait..."));
    m_progress->setLabelText(label);
    m_progress->setCancelButton(nullptr);
    m_progress->setMinimumDuration(5);
    m_progress->setRange(0, 100);
    m_progress->setMaximumHeight(150);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    if (value >= 0)
        m_progress->setValue(value);
    m_progress->show();
    BusyRun::processEvents();
}

void KitSaveController::setProgress(int value)
{
    if (!m_progress)
        return;
    m_progress->setValue(value);
    BusyRun::processEvents();
}

void KitSaveController::hideProgress()
{
    if (m_progress)
        m_progress->hide();
    BusyRun::processEvents();
}

KitSaveController::Loaded KitSaveController::loadedAt(const QString& target) const
{
    Loaded loaded;
    const FileIdentity id = FileIdentity::of(target);
    if (!id.isValid())
        return loaded;  // a new file: nothing loaded is replaced
    const QString bin = m_hooks.loadedBin ? m_hooks.loadedBin() : QString();
    if (!bin.isEmpty() && FileIdentity::of(bin) == id)
        loaded.bin = bin;
    const QStringList inis = m_hooks.loadedKitInis ? m_hooks.loadedKitInis() : QStringList();
    for (const QString& ini : inis) {
        if (!ini.isEmpty() && FileIdentity::of(ini) == id)
            loaded.kitInis.append(ini);
    }
    return loaded;
}

void KitSaveController::noteReplaced(const Loaded& loaded)
{
    if (!loaded.bin.isEmpty())
        m_replaced.bin = loaded.bin;
    for (const QString& ini : loaded.kitInis) {
        if (!m_replaced.kitInis.contains(ini))
            m_replaced.kitInis.append(ini);
    }
}

void KitSaveController::endSave()
{
    removeConverted();
    const Loaded replaced = m_replaced;
    m_replaced = Loaded();
    if (replaced.isEmpty())
        return;
    // The work held for the run goes first (it is for the document as it
    // was); the re-read is held behind it, in order.
    BusyRun::later(this, [this, replaced] {
        if (!replaced.bin.isEmpty() && m_hooks.reloadBin)
            m_hooks.reloadBin(replaced.bin);
        if (!replaced.kitInis.isEmpty() && m_hooks.reloadKitInis)
            m_hooks.reloadKitInis(replaced.kitInis);
    });
}

void KitSaveController::removeConverted()
{
    // Only what this save's conversions wrote, and only inside the
    // gathering folder: never a user's file.
    const QSet<QString> converted = m_converted;
    m_converted.clear();
    if (m_gatherFolder.isEmpty())
        return;
    if (!gatherFolderIntact(nullptr)) {
        // Nothing is removed through what lies in its place now.
        if (!converted.isEmpty())
            qWarning() << "The converted sounds are left: the gathering folder" << m_gatherFolder
                       << "is not the one made";
        return;
    }
    const QString folder = QFileInfo(m_gatherFolder).absoluteFilePath();
    for (const QString& file : converted) {
        const QFileInfo info(file);
        if (info.absolutePath() != folder || info.isSymLink() || !info.isFile())
            continue;
        if (!QFile::remove(file))
            qWarning() << "The converted sound" << file << "could not be removed";
    }
}

bool KitSaveController::showFailure(const KitFileSave::Failure& failure)
{
    if (!failure.detail.isEmpty())
        qWarning() << "Saving" << failure.path << "failed:" << failure.detail;
    const KitFileSave::Message m = KitFileSave::message(failure);
    const QMessageBox::StandardButtons buttons = m.yesButton ? QMessageBox::Yes : QMessageBox::Ok;
    switch (m.box) {
    case KitFileSave::Message::NoBox:
        return false;
    case KitFileSave::Message::Information:
        DialogService::information(m_window, m.title, m.text, buttons);
        return true;
    case KitFileSave::Message::Warning:
        DialogService::warning(m_window, m.title, m.text, buttons);
        return true;
    }
    return false;
}

void KitSaveController::showGatherFailure(const KitFileSave::Failure& failure, const QString& roadMessage)
{
    // The gathering's own report, then the save's; the size limit has one
    // message of its own.
    showFailure(failure);
    if (failure.kind != KitFileSave::Failure::SizeLimit)
        DialogService::warning(m_window, QCoreApplication::translate("MainWindow1", "Error"), roadMessage);
}

void KitSaveController::endFailedSave(const KitFileSave::Failure& failure, const QString& gatherMessage)
{
    hideProgress();
    if (gatherMessage.isEmpty())
        showFailure(failure);
    else
        showGatherFailure(failure, gatherMessage);
    enableControls(true);
}
