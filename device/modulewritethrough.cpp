#include "modulewritethrough.h"

#include "services/busyrun.h"
#include "services/dialogservice.h"
#include "device/modulekitwrite.h"
#include "device/usbupdate.h"
#include "model/kitdocument.h"
#include "model/modulerecords.h"
#include "model/modulesoundqueue.h"
#include "model/modulesync.h"
#include "model/namecodec.h"
#include "model/regularfile.h"
#include "model/soundlistrules.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProgressDialog>

namespace {

QString mw(const char* text)
{
    return QCoreApplication::translate("MainWindow1", text);
}

const QString lineBreak = QStringLiteral("\r\n");

} // namespace

ModuleWriteThrough::ModuleWriteThrough(KitDocument& document, ModuleSoundQueue& queue, ModuleWritePages& pages,
                                       QWidget* dialogParent, const DriveProvider* drives, QObject* parent)
    : QObject(parent)
    , m_doc(document)
    , m_queue(queue)
    , m_pages(pages)
    , m_parent(dialogParent)
    , m_sync(new ModuleSyncService(drives, this))
{
    connect(m_sync, &ModuleSyncService::addProgress, this, &ModuleWriteThrough::onAddProgress);
    // The results change the document and the disconnect closes the window:
    // while a save or an export runs they wait until it is over, so that it
    // writes what it gathered and its window stays (services/busyrun.h).
    connect(m_sync, &ModuleSyncService::addFinished, this, [this](const ModuleSyncService::AddResult& result) {
        BusyRun::later(this, [this, result] { onAddFinished(result); });
    });
    connect(m_sync, &ModuleSyncService::deleteProgress, this, &ModuleWriteThrough::onDeleteProgress);
    connect(m_sync, &ModuleSyncService::deleteFinished, this, [this](const ModuleSyncService::DeleteResult& result) {
        BusyRun::later(this, [this, result] { onDeleteFinished(result); });
    });
    // Queued: the service reports from inside its own check.
    connect(m_sync, &ModuleSyncService::moduleDisconnected, this,
            [this] { BusyRun::later(this, [this] { moduleGone(); }); }, Qt::QueuedConnection);
}

ModuleWriteThrough::~ModuleWriteThrough()
{
    // The service stops its job and waits for its threads; nothing of it
    // reaches the window any more.
    disconnect(m_sync, nullptr, this, nullptr);
    delete m_sync;
    m_sync = nullptr;
    // A dialog without a parent window is ours to delete.
    if (m_dialog && !m_dialog->parent())
        delete m_dialog.data();
}

void ModuleWriteThrough::setModule(const ModuleLayout::ModulePaths& paths)
{
    m_paths = paths;
    m_hasModule = true;
    m_gone = false;
    m_sync->setModule(paths);
    UsbUpdate::removeStaleTemporaries(paths.sysPath);
}

QProgressDialog* ModuleWriteThrough::progressDialog() const
{
    return m_dialog.data();
}

void ModuleWriteThrough::setDriveProvider(const DriveProvider* drives)
{
    m_sync->setDriveProvider(drives);
}

QString ModuleWriteThrough::disconnectText()
{
    return QStringList{mw("The 415 device was disconnected. Tonvale Editor will quit."),
                       mw("If you want to enter the online mode of Tonvale Editor,"),
                       mw("please connect the USB-A cable,"),
                       mw("and the 415 device must be in USB device mode.")}
        .join(lineBreak);
}

// ---- the requests ------------------------------------------------------------------------

void ModuleWriteThrough::recvUpdate(int flag, int kitIndex)
{
    if (!m_hasModule || m_gone || m_queue.isUDiskFlag)
        return;
    if (!checkPresence())
        return;
    switch (flag) {
    case 0:
        deleteUsbWave();
        break;
    case 1:
        addUsbWave();
        break;
    case 2:
        writeGlobalToDevice();
        break;
    default:
        break;
    }
    if (kitIndex >= 1 && kitIndex <= KitModel::KIT_MAX_COUNT) {
        getKitIndexFromWaveList(kitIndex);
        // A kit that could not be written has been reported; the next
        // request runs as usual.
        if (!writeKitToDevice(kitIndex))
            qWarning() << "Kit" << kitIndex << "was not written to the module";
    }
}

bool ModuleWriteThrough::checkPresence()
{
    if (m_sync->isModulePresent())
        return true;
    moduleGone();
    return false;
}

void ModuleWriteThrough::moduleGone()
{
    if (m_gone || !m_hasModule)
        return;
    m_gone = true;
    m_sync->abort();
    // At a quit no one answers a box (a session's end kills the program
    // soon after): a line on the error output instead.
    if (m_quitting)
        qWarning().noquote() << QStringLiteral("The quit found the 415 device gone.");
    else
        DialogService::warning(m_parent, mw("Error"), disconnectText(), QMessageBox::Ok);
    m_pages.setOffline(true);
    // Nothing is lost: the workers finish the sound at hand and end.
    waitForWorkers();
    if (!m_closing)
        m_pages.closeWindow();
}

void ModuleWriteThrough::waitForWorkers()
{
    m_sync->waitForWorkers();
}

QProgressDialog* ModuleWriteThrough::prepareDialog(const QString& label, int maximum)
{
    if (!m_dialog)
        m_dialog = new QProgressDialog(m_parent);
    QProgressDialog* d = m_dialog.data();
    d->setWindowModality(Qt::WindowModal);
    d->setWindowTitle(mw("Please wait..."));
    d->setCancelButton(nullptr);
    d->setMinimumDuration(5);
    d->setLabelText(label);
    d->setRange(0, maximum);
    d->show();
    d->setValue(0);
    return d;
}

void ModuleWriteThrough::endDialog()
{
    if (!m_dialog)
        return;
    m_dialog->hide();
    m_dialog->close();
}

// ---- adding ----------------------------------------------------------------------------------

void ModuleWriteThrough::addUsbWave()
{
    const QStringList batch = m_queue.addUsbWaveList;
    if (batch.isEmpty())
        return;
    QVector<KitModel::SOUND_INDEX>& table = m_doc.waveLoadKitAttrList;

    // The batch's records are the latest records of the queued files.
    QHash<QString, int> recordOf;
    recordOf.reserve(table.size());
    for (int i = 0; i < table.size(); ++i)
        recordOf.insert(table.at(i).file, i);
    QVector<int> batchRecords(batch.size(), -1);
    QSet<int> inBatch;
    for (int j = 0; j < batch.size(); ++j) {
        const int i = recordOf.value(batch.at(j), -1);
        if (i >= 0 && !inBatch.contains(i)) {
            batchRecords[j] = i;
            inBatch.insert(i);
        }
    }
    // The numbers given while queueing are the last ones of the session's list.
    QVector<quint16>& sessionNumbers = m_queue.addUsbWaveNumList;
    const int tail = sessionNumbers.size() >= batch.size() ? sessionNumbers.size() - batch.size() : -1;

    // Numbered anew: above every number in use or being deleted.
    QVector<KitModel::SOUND_INDEX> before;
    before.reserve(table.size());
    for (int i = 0; i < table.size(); ++i) {
        if (!inBatch.contains(i))
            before.append(table.at(i));
    }
    QVector<quint16> numbers;
    if (!ModuleSync::allocateNumbers(inBatch.size(), before, m_sync->pendingDeleteNumbers(), &numbers)) {
        SoundListRules::removeRecords(table, inBatch.values().toVector());
        if (tail >= 0)
            sessionNumbers.resize(tail);
        m_queue.addUsbWaveList.clear();
        m_doc.notifySoundsChanged();
        if (!inBatch.isEmpty())
            DialogService::warning(m_parent, mw("Warning"), mw("The number of sound can not exceed 9999."),
                                   QMessageBox::Ok);
        return;
    }

    QVector<ModuleSyncService::AddItem> items;
    items.reserve(numbers.size());
    QVector<int> unmatched;
    for (int j = 0; j < batch.size(); ++j) {
        const int i = batchRecords.at(j);
        if (i < 0) {
            if (tail >= 0)
                unmatched.append(tail + j);
            continue;
        }
        const quint16 n = numbers.at(items.size());
        table[i].wave_No = n;
        if (tail >= 0)
            sessionNumbers[tail + j] = n;
        items.append({n, batch.at(j), SoundListRules::recordName(table.at(i))});
    }
    for (int k = unmatched.size() - 1; k >= 0; --k)
        sessionNumbers.remove(unmatched.at(k));

    m_pages.setSoundPageEnabled(false);
    prepareDialog(mw("Importing sound file..."), items.size());
    // An empty batch ends at once, through onAddFinished.
    m_sync->startAdd(items);
}

void ModuleWriteThrough::showProgress(QProgressDialog* dialog, int value)
{
    // A modal progress dialog processes events in setValue, where the next
    // worker report arrives: that report only leaves its value here, and
    // the outer call shows the latest value, so the calls never nest.
    m_progressValue = value;
    if (!dialog || m_inProgress)
        return;
    m_inProgress = true;
    const QPointer<QProgressDialog> d(dialog);
    int shown = -1;
    while (d && shown != m_progressValue) {
        shown = m_progressValue;
        d->setValue(shown);
    }
    m_inProgress = false;
}

void ModuleWriteThrough::onAddProgress(int done, int total)
{
    Q_UNUSED(total)
    showProgress(m_dialog.data(), done);
}

void ModuleWriteThrough::onAddFinished(const ModuleSyncService::AddResult& result)
{
    QVector<KitModel::SOUND_INDEX>& table = m_doc.waveLoadKitAttrList;
    QHash<QString, int> recordOf;
    recordOf.reserve(table.size());
    for (int i = 0; i < table.size(); ++i)
        recordOf.insert(table.at(i).file, i);

    // Every sound on the module: its record, its row, and every use of its
    // source in every kit (pads A and B, hi-hat layers) points at it.
    QHash<QString, ModuleSync::Repoint> bySource;
    bySource.reserve(result.added.size());
    for (const ModuleSyncService::AddedSound& s : result.added) {
        const QString file = QDir::toNativeSeparators(s.wavPath);
        const KitModel::SOUND_INDEX record = SoundListRules::newRecord(s.name, file, s.number);
        const int i = recordOf.value(s.source, -1);
        if (i >= 0)
            table[i] = record;
        else
            table.append(record);
        bySource.insert(s.source, {file, s.number, s.byteLength});
        m_pages.appendSoundRow(s.number, s.name, QDir::fromNativeSeparators(s.wavPath));
    }

    // A sound that did not reach the module leaves the list and the change list.
    QVector<int> gone;
    for (const ModuleSyncService::NotAdded& n : result.notAdded) {
        const int i = recordOf.value(n.source, -1);
        if (i >= 0 && table.at(i).file == n.source)
            gone.append(i);
        const int at = m_queue.addUsbWaveNumList.lastIndexOf(n.number);
        if (at >= 0)
            m_queue.addUsbWaveNumList.remove(at);
    }
    SoundListRules::removeRecords(table, gone);

    const QVector<int> kits = ModuleSync::repointSounds(m_doc.kitAttrList, bySource);
    if (!kits.isEmpty() && !m_gone && !result.disconnected) {
        // Their module files hold the old references: written again.
        const QVector<ModuleSync::SoundRow> rows = ModuleSync::rowsFromTable(table);
        for (int k : kits) {
            ModuleKitWrite::Outcome outcome;
            if (!ModuleKitWrite::refreshAndWriteKit(m_paths.kitPath, k + 1, m_doc.kitAttrList[k], rows, nullptr,
                                                    &outcome))
                reportKitWrite(outcome);
        }
    }
    for (int k : kits)
        m_doc.notifyKitChanged(k);
    m_doc.notifySoundsChanged();
    m_pages.soundRowsChanged();
    if (!kits.isEmpty())
        m_pages.kitsChanged(kits);

    endDialog();
    m_pages.setSoundPageEnabled(true);
    // After the application's quit the program is ending: no box.
    if (!result.ok() && !result.disconnected && !result.stopped && !m_gone && !m_quitting) {
        // Each sound with why; a long list goes behind the details.
        DialogService::Message m;
        m.parent = m_parent;
        m.icon = DialogService::Icon::Warning;
        m.title = mw("Error");
        m.text = ModuleSyncService::notAddedText(result);
        m.detailedText = ModuleSyncService::notAddedDetails(result);
        m.buttons = QMessageBox::Ok;
        DialogService::show(m);
    }
}

// ---- deleting --------------------------------------------------------------------------------

void ModuleWriteThrough::deleteUsbWave()
{
    const QVector<QString> paths = m_queue.delUsbWaveList.toVector();
    const QVector<quint16>& all = m_queue.delUsbWaveNumList;
    const QVector<quint16> numbers = all.size() >= paths.size() ? all.mid(all.size() - paths.size())
                                                                 : QVector<quint16>();
    // Completion counts the paths queued: one step each on top of one step
    // each for queueing them.
    m_deleteBase = paths.size();
    if (QProgressDialog* d = m_pages.deletionProgress()) {
        d->setRange(0, 2 * paths.size());
        d->setValue(m_deleteBase);
    }
    m_sync->startDelete(paths, numbers);
}

void ModuleWriteThrough::onDeleteProgress(int done, int total)
{
    Q_UNUSED(total)
    showProgress(m_pages.deletionProgress(), m_deleteBase + done);
}

void ModuleWriteThrough::onDeleteFinished(const ModuleSyncService::DeleteResult& result)
{
    QSet<QString> files;
    files.reserve(result.paths.size());
    for (const QString& p : result.paths)
        files.insert(QDir::toNativeSeparators(p));
    m_pages.removeSoundRows(files);
    m_pages.soundRowsChanged();
    if (QProgressDialog* d = m_pages.deletionProgress()) {
        d->hide();
        d->close();
    }
    m_queue.delProgressValue = 0;
    m_deleteBase = 0;
    if (!result.failed.isEmpty() && !result.disconnected && !m_gone && !m_quitting) {
        DialogService::warning(m_parent, mw("Error"),
                               mw("Failed to delete the file. File location:") + lineBreak
                                   + result.failed.join(lineBreak),
                               QMessageBox::Ok);
    }
}

// ---- global.ini and the kit files ------------------------------------------------------------

bool ModuleWriteThrough::writeGlobalToDevice()
{
    if (!m_hasModule)
        return false;
    QString reason;
    if (ModuleSync::writeKitChains(m_paths, m_doc.kitChainList, &reason) == ModuleSync::FileWrite::Ok)
        return true;
    QString text = mw("File location:") + ModuleSync::globalIniPath(m_paths);
    if (!reason.isEmpty())
        text += lineBreak + reason;
    DialogService::warning(m_parent, mw("Open Error"), text, QMessageBox::Ok);
    return false;
}

bool ModuleWriteThrough::getKitIndexFromWaveList(int kitNumber)
{
    if (kitNumber < 1 || kitNumber > m_doc.kitAttrList.size())
        return true;
    m_doc.waveList = ModuleSync::refreshKitSoundNumbers(m_doc.kitAttrList[kitNumber - 1],
                                                         ModuleSync::rowsFromTable(m_doc.waveLoadKitAttrList));
    return true;
}

bool ModuleWriteThrough::writeKitToDevice(int kitNumber)
{
    if (!m_hasModule || m_queue.isUDiskFlag || kitNumber < 1 || kitNumber > m_doc.kitAttrList.size())
        return false;
    ModuleKitWrite::Outcome outcome;
    if (ModuleKitWrite::writeKit(m_paths.kitPath, kitNumber, m_doc.kitAttrList.at(kitNumber - 1), &outcome))
        return true;
    reportKitWrite(outcome);
    return false;
}

void ModuleWriteThrough::reportKitWrite(const ModuleKitWrite::Outcome& outcome)
{
    if (outcome.ok() || outcome.status == ModuleKitWrite::Outcome::OutOfRange)
        return;
    // The kit file that could not be written, and why.
    if (m_quitting) {
        QString line = QStringLiteral("The quit could not write %1.").arg(QDir::toNativeSeparators(outcome.path));
        if (!outcome.reason.isEmpty())
            line += QLatin1Char(' ') + outcome.reason;
        qWarning().noquote() << line;
        return;
    }
    QString text = mw("File location:") + QDir::toNativeSeparators(outcome.path);
    if (!outcome.reason.isEmpty())
        text += lineBreak + outcome.reason;
    DialogService::warning(m_parent, mw("Open Error"), text, QMessageBox::Ok);
}

bool ModuleWriteThrough::renameOnModule(const KitModel::SOUND_INDEX& sound, const QString& newName)
{
    if (!m_hasModule || m_gone || !m_sync->isModulePresent())
        return false;
    const QByteArray bytes = NameCodec::encode(newName);
    if (bytes.isEmpty() || bytes.size() > ModuleRecords::PRM_NAME_SIZE)
        return false;
    const QString prm =
        ModuleLayout::resolveCaseInsensitive(m_paths.prmPath, ModuleLayout::soundPrmRelativePath(sound.wave_No));
    if (prm.isEmpty())
        return false;
    // Only a regular file: a FIFO would hold the read below for ever.
    QFile f(prm);
    if (!RegularFile::isRegular(prm) || !f.open(QIODevice::ReadWrite))
        return false;
    ModuleRecords::PrmRecord record;
    if (ModuleRecords::parsePrmRecord(f.read(ModuleRecords::PRM_RECORD_SIZE), &record) != ModuleRecords::PrmCheck::Ok
        || record.number != sound.wave_No)
        return false;
    // Only the name field changes: one write of its 20 bytes.
    QByteArray field(ModuleRecords::PRM_NAME_SIZE, '\0');
    field.replace(0, bytes.size(), bytes);
    if (!f.seek(ModuleRecords::PRM_NAME) || f.write(field) != field.size() || !f.flush())
        return false;
    f.close();
    return f.error() == QFileDevice::NoError;
}

// ---- leaving ---------------------------------------------------------------------------------

bool ModuleWriteThrough::generateOrderFile(Leave how)
{
    if (!m_hasModule || m_gone)
        return false;
    m_closing = true;
    const bool atQuit = how == Leave::AtQuit;
    // At the quit nothing stops before the lists: every failure (the kit
    // file, a module that has gone) is a line on the error output, and
    // the lists are tried all the same (a file that cannot be written is
    // one more line).
    m_quitting = atQuit;
    // The sounds on their way first; their dialogs show how far they are.
    // At the quit they end as at a quit during the close's wait: after the
    // sound at hand, with what reached the module followed up.
    if (atQuit)
        m_sync->stopForQuit();
    else
        waitForWorkers();
    if (m_gone)
        return false;  // the disconnect was reported while waiting
    if (!m_sync->isModulePresent()) {
        if (atQuit) {
            moduleGone();
        } else {
            DialogService::warning(m_parent, mw("Error"),
                                   QStringList{mw("The 415 device was disconnected."), mw("Failed to save file."),
                                               mw("Tonvale Editor will quit.")}
                                       .join(lineBreak),
                                   QMessageBox::Ok);
            m_gone = true;
            m_pages.setOffline(true);
            return false;
        }
    }
    // The advice waits for an answer: at the quit (a session's end may
    // take the screen away) nothing comes before the lists.
    if (!atQuit) {
        DialogService::information(m_parent, mw("Confirm"),
                                   QStringList{mw("Disconnect the 415 device."),
                                               mw("When using the online mode of Tonvale Editor again,"),
                                               mw("reconnect the USB cable.")}
                                       .join(lineBreak));
    }

    QProgressDialog* d = prepareDialog(mw("Saving file..."), 4);
    m_pages.saveShownKit();
    if (m_gone && !atQuit) {
        endDialog();
        return false;
    }

    const ModuleSync::OrderFileInput input =
        ModuleSync::orderInput(m_doc.data(), m_queue.addUsbWaveNumList, m_queue.delUsbWaveNumList);
    m_doc.kitOrderList = input.kitOrder;
    d->setValue(1);
    const ModuleSync::OrderFileResult written = ModuleSync::writeOrderFiles(m_paths.sysPath, input);
    m_queue.delUsbWaveNumList = written.prunedDeleted;
    d->setValue(3);
    // One box per file not written; the system's reason (a full disk) is
    // said once, in the first. At a quit there is no one to answer a box:
    // one line on the error output per file instead.
    for (int i = 0; i < written.failed.size(); ++i) {
        if (atQuit) {
            QString line = QStringLiteral("The quit could not write %1.").arg(QDir::toNativeSeparators(written.failed.at(i)));
            if (i == 0 && !written.reason.isEmpty())
                line += QLatin1Char(' ') + written.reason;
            qWarning().noquote() << line;
            continue;
        }
        QString text = mw("Open error.");
        if (i == 0 && !written.reason.isEmpty())
            text += lineBreak + written.reason;
        DialogService::warning(m_parent, mw("Error"), text, QMessageBox::Ok);
    }
    if (m_dialog)
        m_dialog->setValue(4);
    endDialog();
    return !m_gone;
}
