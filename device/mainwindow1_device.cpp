// The window's side of the module connection: the File menu's entry to the
// Select Disk window, the forwarders of the entry into USB device mode and
// the two module loaders the entry is made of.
#include "app/mainwindow1.h"
#include "device/devicedetector.h"
#include "services/driveprovider.h"
#include "device/moduleentry.h"
#include "device/modulewritethrough.h"
#include "kitfiles/kitimport.h"
#include "model/kitfileload.h"
#include "model/kitnumber.h"
#include "model/moduleload.h"
#include "model/unsavededits.h"
#include "sounds/soundlistcontroller.h"
#include "ui_mainwindow1.h"

#include <QAction>
#include <QMenu>
#include <QStackedWidget>

namespace {

// USB device mode on or off. The module holds every edit made in that mode
// (each is written to it), so no edit counts as unsaved once the mode ends:
// a close after the module has gone does not ask for edits that live on the
// module. A cancelled or failed entry leaves the window offline as it was,
// with its edits; a successful one clears the mark once the module is the
// document (ModuleEntryController::entered).
void setWindowOffline(MainWindow1& w, bool offline)
{
    const bool leaving = offline && !w.isUDiskFlag;
    w.isUDiskFlag = offline;
    if (leaving && w.unsavedEdits)
        w.unsavedEdits->clear();
}

// The window's pages as the entry sees them: the import's pages (the same
// refresh after a swap) and the window's mode switch.
class WindowModulePages final : public ModuleEntryPages {
public:
    explicit WindowModulePages(MainWindow1& window) : w(window) {}

    void setOffline(bool offline) override { setWindowOffline(w, offline); }
    bool offline() const override { return w.isUDiskFlag; }
    void commitShownKit() override { pages().commitShownKit(); }
    void showSoundRows() override { pages().showSoundRows(); }
    void showMetronomeRows(int metronomeSounds) override { pages().showMetronomeRows(metronomeSounds); }
    void keepNameOrder() override { pages().keepNameOrder(); }
    void reapplyListOrder() override { pages().reapplyListOrder(); }
    void showKits(int kitNumber) override { pages().showKits(kitNumber); }
    void keepKitOrder() override { pages().keepKitOrder(); }
    void showGlobal(const GlobalLoad::Texts& texts) override { pages().showGlobal(texts); }
    void showKitChains() override { pages().showKitChains(); }
    void refreshSoundNames() override { pages().refreshSoundNames(); }

private:
    KitImportPages& pages() { return *w.kitImportPages; }
    MainWindow1& w;
};

// The window as the write-through sees it.
class WindowWritePages final : public ModuleWritePages {
public:
    explicit WindowWritePages(MainWindow1& window) : w(window) {}

    void setSoundPageEnabled(bool enabled) override { w.ui->right_stackedWidgetPage1->setEnabled(enabled); }
    void appendSoundRow(quint16 number, const QString& name, const QString& file) override
    {
        if (w.soundListPage)
            w.soundListPage->listModuleSound(number, name, file);
    }
    void removeSoundRows(const QSet<QString>& files) override
    {
        if (w.soundListPage)
            w.soundListPage->removeRowsOfFiles(files);
    }
    void soundRowsChanged() override { w.updateHHsoundList1(); }
    void kitsChanged(const QVector<int>& kits) override
    {
        Q_UNUSED(kits)
        if (w.currentKitNum != EMPTY_KIT_NUM)
            w.dispPadList(w.kitAttrList, w.currentKitNum);
    }
    QProgressDialog* deletionProgress() override
    {
        return w.soundListPage ? w.soundListPage->deletionProgress() : nullptr;
    }
    void setOffline(bool offline) override { setWindowOffline(w, offline); }
    void closeWindow() override
    {
        // The warning said the editor quits: no question follows it.
        if (w.unsavedEdits)
            w.unsavedEdits->clear();
        w.close();
    }
    void saveShownKit() override
    {
        // The kit settings view is committed first; the kit list view's kit
        // is written as it is, and so is the current kit while the kit
        // chain view is shown (edits made on the kit list view before it
        // was opened are in that kit).
        const int n = KitNumber::parse(w.ui->kitNumber->text());
        const int page = w.ui->left_stackedWidget->currentIndex();
        if (w.isUDiskFlag || n < 1)
            return;
        if (page == 2)
            w.on_btnSaveOneKitSet_clicked(quint8(n));
        emit w.sendUpdate(3, n);
    }

private:
    MainWindow1& w;
};

} // namespace

void MainWindow1::initModuleEntry()
{
    moduleEntryPages = std::make_unique<WindowModulePages>(*this);
    moduleEntry = new ModuleEntryController(*doc, *moduleEntryPages, this, this);
    // The module's contents replaced the document: nothing is unsaved.
    if (unsavedEdits)
        connect(moduleEntry, &ModuleEntryController::entered, unsavedEdits, &UnsavedEdits::clear);
    // A window of its own; the parent only ties its life to the window.
    myDetector = new DeviceDetector(this);
    connect(myDetector, &DeviceDetector::sendCurFilePath, this, &MainWindow1::recvFilePath);

    actionSelectDisk = new QAction(tr("Select Disk..."), this);
    actionSelectDisk->setObjectName(QStringLiteral("actionSelectDisk"));
    ui->menuFile->addAction(actionSelectDisk);
    connect(actionSelectDisk, &QAction::triggered, this, &MainWindow1::showSelectDisk);
    initModuleWrite();
}

void MainWindow1::initModuleWrite()
{
    moduleDrives = std::make_unique<SystemDriveProvider>();
    moduleWritePages = std::make_unique<WindowWritePages>(*this);
    moduleWrite = new ModuleWriteThrough(*doc, moduleQueue, *moduleWritePages, this, moduleDrives.get(), this);
    connect(moduleEntry, &ModuleEntryController::entered, this,
            [this]() { moduleWrite->setModule(moduleEntry->paths()); });
    // Names on the module change with the sound list's names.
    moduleQueue.renameOnModule = [this](const SOUND_INDEX& sound, const QString& name) {
        return moduleWrite && moduleWrite->renameOnModule(sound, name);
    };
    // Both programs write every edit through (a request runs at once).
    connect(this, &MainWindow1::sendUpdate, this, &MainWindow1::recvUpdate);
}

void MainWindow1::setModuleDriveProvider(const DriveProvider* drives)
{
    moduleWrite->setDriveProvider(drives ? drives : moduleDrives.get());
}

void MainWindow1::recvUpdate(int addOrDelFlag, int kitIndex)
{
    moduleWrite->recvUpdate(addOrDelFlag, kitIndex);
}

void MainWindow1::addUsbWave()
{
    moduleWrite->addUsbWave();
}

void MainWindow1::deleteUsbWave()
{
    moduleWrite->deleteUsbWave();
}

bool MainWindow1::writeGlobalToDevice()
{
    return moduleWrite->writeGlobalToDevice();
}

void MainWindow1::writeKitToDevice(QString outDir, int kitNum)
{
    // The module's own KIT folder; outDir names it for callers of old.
    Q_UNUSED(outDir)
    moduleWrite->writeKitToDevice(kitNum);
}

bool MainWindow1::getKitIndexFromWaveList(int kitNum)
{
    return moduleWrite->getKitIndexFromWaveList(kitNum);
}

bool MainWindow1::generateOrderFile()
{
    return moduleWrite && moduleWrite->generateOrderFile();
}

bool MainWindow1::leaveDeviceMode(bool atQuit)
{
    if (isUDiskFlag || deviceModeLeft || !moduleWrite)
        return false;
    deviceModeLeft = true;
    return moduleWrite->generateOrderFile(atQuit ? ModuleWriteThrough::Leave::AtQuit
                                                 : ModuleWriteThrough::Leave::Close);
}

void MainWindow1::endAtQuit()
{
    leaveDeviceMode(true);
}

void MainWindow1::showSelectDisk()
{
    // USB device mode lasts for the rest of the run.
    if (!isUDiskFlag)
        return;
    myDetector->getDevicePath();
    myDetector->show();
    myDetector->raise();
    myDetector->activateWindow();
}

void MainWindow1::recvFilePath(QString filePath)
{
    if (moduleEntry->recvFilePath(filePath)) {
        currentDirPath = moduleEntry->currentDirPath();
        usbDialog = moduleEntry->progressDialog();
    }
}

int MainWindow1::showSoundToInterface()
{
    if (isUDiskFlag || !moduleEntry->online())
        return 0;
    KitDocumentData staging = doc->data();
    const ModuleLoad::SoundLoad load = ModuleLoad::loadSounds(moduleEntry->paths(), staging);
    if (load.status != ModuleLoad::SoundStatus::Ok) {
        ModuleEntryController::showSoundProblem(this, load);
        return 0;
    }
    doc->swap(staging);
    doc->notifySoundsChanged();
    kitImportPages->showSoundRows();
    return 1;
}

void MainWindow1::showKitToInterface(percussionpadfile* file, int kitIndex)
{
    if (!file)
        return;
    QVector<int> renamed;
    if (!KitFileLoad::takeModuleKit(file->kitChunk, kitIndex, *doc, renamed))
        return;
    curKitAttr[kitIndex] = kitAttrList.at(kitIndex);
    doc->notifyKitChanged(kitIndex);
    emit sendKitNameChanged(kitAttrList.at(kitIndex).kit_name, kitIndex);
}
