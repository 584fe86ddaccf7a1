// The window's side of the module connection: the File menu's entry to the
// Select Disk window, the forwarders of the entry into USB device mode and
// the two module loaders the entry is made of.
#include "app/mainwindow1.h"
#include "device/devicedetector.h"
#include "device/moduleentry.h"
#include "kitfiles/kitimport.h"
#include "model/kitfileload.h"
#include "model/moduleload.h"
#include "ui_mainwindow1.h"

#include <QAction>
#include <QMenu>

namespace {

// The window's pages as the entry sees them: the import's pages (the same
// refresh after a swap) and the window's mode switch.
class WindowModulePages final : public ModuleEntryPages {
public:
    explicit WindowModulePages(MainWindow1& window) : w(window) {}

    void setOffline(bool offline) override { w.isUDiskFlag = offline; }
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

} // namespace

void MainWindow1::initModuleEntry()
{
    moduleEntryPages = std::make_unique<WindowModulePages>(*this);
    moduleEntry = new ModuleEntryController(*doc, *moduleEntryPages, this, this);
    // A window of its own; the parent only ties its life to the window.
    myDetector = new DeviceDetector(this);
    connect(myDetector, &DeviceDetector::sendCurFilePath, this, &MainWindow1::recvFilePath);

    actionSelectDisk = new QAction(tr("Select Disk..."), this);
    actionSelectDisk->setObjectName(QStringLiteral("actionSelectDisk"));
    ui->menuFile->addAction(actionSelectDisk);
    connect(actionSelectDisk, &QAction::triggered, this, &MainWindow1::showSelectDisk);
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
