// The window's kit-file methods: opening kit files (forwarded to the
// import controller, with the window's pages as its KitImportPages), the
// chunk builders, the sound order and the in-place write of a module kit.
// The builders forward to the pure builds of model/kitsave and
// model/kitbuilder with the document and the values the pages keep as
// texts, then apply openly what a save changes in the document on purpose.
#include "app/mainwindow1.h"

#include "kitfiles/kitsavecontroller.h"
#include "kitfiles/selectkitno.h"
#include "editor/globalpagecontroller.h"
#include "editor/kitpagecontroller.h"
#include "kitfiles/kitimport.h"
#include "model/kitsave.h"
#include "model/soundlistorder.h"
#include "model/unsavededits.h"
#include "sounds/previewcontroller.h"
#include "platform/memorymapfile.h"
#include "services/busyrun.h"
#include "services/dialogservice.h"
#include "sounds/soundlistcontroller.h"
#include "ui_mainwindow1.h"

#include <QAction>
#include <QDebug>
#include <QDir>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTimer>

#include <cstring>

namespace {

// The global page's value texts, as the global chunk builder reads them.
KitModel::GlobalPageTexts globalPageTexts(const Ui_MainWindow1& ui)
{
    KitModel::GlobalPageTexts page;
    page.clickInterval = ui.clickInterval->text();
    page.clickPan = ui.clickPan->text();
    page.clickVolume = ui.clickVolume->text();
    page.clickOutput = ui.clickOutput->text();
    page.audioVolume = ui.audioVolume->text();
    page.btAudioVolume = ui.btAudioVolume->text();
    page.systanGain = ui.systanGain->text();
    page.audioOutput = ui.audioOutput->text();
    page.globalCH = ui.globalCH->text();
    page.midiExtCtrl = ui.midiExtCtrl->text();
    page.midiSync = ui.midiSync->text();
    page.softThru = ui.softThru->text();
    page.pcSw = ui.pcSwLabel->text();
    page.ccSw = ui.ccSwLabel->text();
    page.fxCtrl1CC = ui.fxCtrl1CCLabel->text();
    page.fxCtrl2CC = ui.fxCtrl2CCLabel->text();
    page.lcdContrast = ui.lcdContrast->text();
    page.tempoIndicate = ui.tempoIndicateLabel->text();
    page.ledType = ui.ledTypeComboBox->currentText();
    page.ledLogoIndex = ui.ledLogoComboBox->currentIndex();
    return page;
}

// The pages of the window as the import sees them. The parts whose pages are
// not in the window yet are the marked hooks; each is the one place where
// its page is told about a load.
class WindowImportPages final : public KitImportPages {
public:
    explicit WindowImportPages(MainWindow1& window) : w(window) {}

    bool offline() const override { return w.isUDiskFlag; }
    void checkConnection() override { emit w.sendUpdate(3, 0); }
    void uncheckLoadButton() override { w.ui->btnLoadFile->setChecked(false); }
    bool kitOrderShown() const override { return w.ui->kitRbtn->isChecked(); }
    void showDefaultOrder() override
    {
        w.ui->defaultRbtn->setChecked(true);
        w.showSoundOrder(int(KitModel::SoundOrderMode::Default));
    }
    void commitShownKit() override
    {
        if (w.kitPage)
            w.kitPage->commitShown();
    }

    void showSoundRows() override
    {
        // The right-hand list's rows from waveLoadKitAttrList in record
        // order; the pick list follows the list's new model.
        w.showSoundOrder(int(KitModel::SoundOrderMode::Default));
    }
    void showMetronomeRows(int metronomeSounds) override
    {
        if (metronomeSounds > 0)
            w.ui->clickSoundNoSpinBox->setRange(1, metronomeSounds);
        w.showClickRows();
    }
    void keepNameOrder() override
    {
        if (w.ui->upRbtn->isChecked())
            w.showSoundOrder(int(KitModel::SoundOrderMode::Ascending));
        else if (w.ui->DownRbtn->isChecked())
            w.showSoundOrder(int(KitModel::SoundOrderMode::Descending));
    }
    void reapplyListOrder() override
    {
        // The checked order again; the kit order waits for the kits
        // (keepKitOrder), an order file's order stays.
        if (w.ui->customRbtn->isChecked())
            return;
        if (w.ui->upRbtn->isChecked() || w.ui->DownRbtn->isChecked())
            keepNameOrder();
        else
            w.showSoundOrder(int(KitModel::SoundOrderMode::Default));
    }
    void showKits(int kitNumber) override
    {
        for (int k = 0; k < KIT_MAX_COUNT && k < w.kitAttrList.size(); ++k)
            w.curKitAttr[k] = w.kitAttrList.at(k);
        // The hi-hat slots of the 100 kits.
        for (int k = 0; k < KIT_MAX_COUNT && k < w.kitAttrList.size(); ++k) {
            for (quint8 h = 0; h < 5; ++h)
                w.disHHList(&w.kitAttrList[k], quint8(k), h);
        }
        if (!w.kitPage)
            return;
        // The page shows the loaded kit; what it showed before was committed
        // before the load and is not written into the new kits. This is the
        // loader's own typed kit number: in USB device mode every number the
        // user types afterwards sends the kit it leaves to the module.
        w.kitPage->showLoaded(kitNumber);
    }
    void keepKitOrder() override
    {
        if (w.ui->kitRbtn->isChecked())
            w.showSoundOrder(int(KitModel::SoundOrderMode::Kit));
    }
    void showGlobal(const GlobalLoad::Texts& texts) override
    {
        if (w.globalPage)
            w.globalPage->showLoaded(texts);
    }
    void showKitChains() override
    {
        emit w.sendKitChainMeg(w.kitChainList);
    }
    void refreshSoundNames() override
    {
        w.getRightSoundList();
    }

private:
    MainWindow1& w;
};

} // namespace

// ---- opening kit files

void MainWindow1::initKitImport()
{
    kitImportPages = std::make_unique<WindowImportPages>(*this);
    kitImport = new KitImportController(*doc, *kitImportPages, this, this);
    // The Windows program checks the module connection and refuses the
    // import in USB device mode; the macOS program imports in either mode.
    kitImport->setUsbModeRefused(!ZQE_FLAVOUR_MAC);
    // A playing preview is stopped (and the import refused) first.
    kitImport->setPreview(preview);
    connect(this, &MainWindow1::sendLoadSave, this, &MainWindow1::recvLoadSave);
    // Every change of the document is an edit until a load or a save of
    // the whole document (a BIN).
    unsavedEdits = new UnsavedEdits(doc, this);
    connect(kitImport, &KitImportController::binLoaded, unsavedEdits, &UnsavedEdits::clear);
}

void MainWindow1::on_btnLoadFile_clicked()
{
    kitImport->importFiles();
}

void MainWindow1::on_actionImport_All_triggered()
{
    kitImport->importSoundLibrary();
}

void MainWindow1::recvLoadSave(bool flag)
{
    // The import after two seconds, without holding up the window meanwhile
    // (after a save or an export that runs then).
    if (flag)
        QTimer::singleShot(2000, this, [this] { BusyRun::later(this, [this] { on_btnLoadFile_clicked(); }); });
}

void MainWindow1::setGlobalFileChunk()
{
    KitSave::DocumentChanges changes;
    changes.global = KitSave::fillGlobalChunk(*doc, globalPageTexts(*ui), ui->clickSoundNoSpinBox->value(),
                                              cf.new_globalChunk);
    // The save keeps the page's values in the global records and gives the
    // metronome sound spin box the range of the five metronome sounds.
    ui->clickSoundNoSpinBox->setRange(1, KitModel::CLICK_WAVE_COUNT);
    KitSave::applyChanges(*doc, changes);
}

KitModel::KitChunkReport MainWindow1::setAllFileChunk()
{
    const quint16 versionWord = KitModel::GlobalText::versionWord(ui->version->text());
    const KitSave::KitsFill fill = KitSave::fillBinKits(*doc, versionWord, backFlag, kitOrderList, cf, *fileImage);
    // The layers keep the wave numbers of the saved table, the document the
    // version, the sound sources the file names they were read from.
    KitSave::applyChanges(*doc, fill.changes);
    return fill.report;
}

KitModel::KitChunkReport MainWindow1::setKitIniFileChunk(int kitIndex)
{
    const KitSave::KitsFill fill = KitSave::fillKitIniKit(*doc, kitIndex, cf, *fileImage);
    KitSave::applyChanges(*doc, fill.changes);
    return fill.report;
}

void MainWindow1::waveKitOrder()
{
    KitSave::DocumentChanges changes;
    changes.order = KitModel::computeKitOrder(kitAttrList, waveLoadKitAttrList);
    KitSave::applyChanges(*doc, changes);
}

bool MainWindow1::getClickAndWave(int clicknum, int waveNum)
{
    Q_UNUSED(clicknum)  // a BIN always carries all five metronome sounds
    const KitSave::TableFill table = KitSave::fillBinSoundTable(*doc, waveNum, kitOrderList, cf);
    KitSave::DocumentChanges changes;
    changes.cutSoundSources = table.cutSoundSources;
    KitSave::applyChanges(*doc, changes);
    return table.built;
}

bool MainWindow1::getWaveFromFile(int num)
{
    return KitSave::fillKitIniSoundTable(*doc, num, cf);
}

// The in-place write of one kit into its file on the module: the file holds
// one packed kit record at offset 0 and is rewritten through a memory
// mapping, leaving every byte after the record as it was.
bool MainWindow1::memoryMapExample(const QString& path, int kitNum)
{
    if (kitNum < 1 || kitNum > KIT_MAX_COUNT || kitNum > kitAttrList.size()) {
        qDebug() << "No kit" << kitNum << "to write";
        return false;
    }
    MemoryMapFile map(path);
    if (!map.mapFile(false)) {
        qDebug() << "Mapping failed";
        return false;
    }
    // The record must fit into the file as it is: the file is never extended.
    if (map.size() < quint64(percussionpadfile::KIT_RECORD_SIZE)) {
        qDebug() << "Module kit file shorter than one kit record:" << path;
        return false;
    }
    const bool written = updateKit(map.data(), kitNum);
    const bool flushed = written && map.flush();
    const bool closed = map.close();
    return written && flushed && closed;
}

bool MainWindow1::memoryMapExample(const char* path, int kitNum)
{
    if (!path)
        return false;
    return memoryMapExample(QString::fromUtf8(path), kitNum);
}

bool MainWindow1::updateKit(char* pBuf, int kitNum)
{
    if (!pBuf || kitNum < 1 || kitNum > KIT_MAX_COUNT || kitNum > kitAttrList.size())
        return false;
    const QByteArray record = KitModel::moduleKitRecord(kitAttrList.at(kitNum - 1), kitNum);
    if (record.size() != percussionpadfile::KIT_RECORD_SIZE)
        return false;
    std::memcpy(pBuf, record.constData(), size_t(record.size()));
    return true;
}

// ---- saving kit files ----------------------------------------------------------------------

void MainWindow1::initKitSave()
{
    skn = new SelectKitNo(this);
    connect(this, &MainWindow1::sendKitNameList, skn, &SelectKitNo::recvKitNameList);
    connect(this, &MainWindow1::sendKitIndexList, skn, &SelectKitNo::recvKitIndexList);
    connect(skn, &SelectKitNo::sendIsClose, this, &MainWindow1::recvIsClose);
    connect(skn, &SelectKitNo::sendKitIndexState, this, &MainWindow1::recvKitIndexState);

    kitSave = new KitSaveController(doc, this, this);
    kitSave->setPrivateGatherFolder(&tmpDir);
    kitSave->setOpenedKitFiles(&doc->rvkdFile);
    KitSaveController::Hooks& h = kitSave->hooks();
    h.setControlsEnabled = [this](bool enabled) {
        ui->topWidget->setEnabled(enabled);
        for (QAction* a : {ui->actionGlobal_Setting, ui->actionKit_Setiing, ui->actionImport_All, ui->actionExport_All,
                           ui->actionBack_to_main_interface})
            a->setEnabled(enabled);
    };
    h.checkConnection = [this] {
        if (isUDiskFlag)
            return true;
        emit sendUpdate(3, 0);
        return !isUDiskFlag;
    };
    h.commitPages = [this] { commitShownPages(); };
    h.chooseKits = [this](QVector<int>& flags) {
        QVector<QString> names;
        for (const soundKit& kit : qAsConst(kitAttrList))
            names.append(kit.kit_name);
        emit sendKitNameList(names);
        skn->initKitIndex();
        emit sendKitIndexList(flags);
        skn->exec();
        flags = kitIndexList;
        return isSaveClose;
    };
    // The right-hand list: its records (waveLoadKitAttrList) are its rows,
    // in the same order.
    // A playing preview, or loop mode, is ended first and the save refused.
    h.stopPreview = [this] {
        if (!preview)
            return false;
        if (preview->stopForFileWork())
            return true;
        if (!preview->singleLoop())
            return false;
        preview->on_stopBtn2_clicked();
        return true;
    };
    // The rows of the metronome list's group; the list behind them must
    // hold as many sounds (the save reads both).
    h.metronomeRows = [this] {
        QStandardItem* group = clickListItemModel ? clickListItemModel->item(0) : nullptr;
        return group ? qMin(group->rowCount(), clickList.size()) : 0;
    };
    h.soundRows = [this] {
        QVector<SOUND_LIST_INFO> rows;
        rows.reserve(waveLoadKitAttrList.size());
        for (const SOUND_INDEX& s : qAsConst(waveLoadKitAttrList)) {
            SOUND_LIST_INFO row;
            row.name = KitModel::charArray2String(s.wave_name, sizeof s.wave_name);
            row.file = s.file;
            rows.append(row);
        }
        return rows;
    };
    h.missingSound = [this](const QString& file) {
        if (soundListPage)
            soundListPage->reportMissingSound(file);
    };
    h.page = [this] {
        KitSave::SavePage page;
        page.versionText = ui->version->text();
        page.backup = backFlag;
        page.global = globalPageTexts(*ui);
        page.clickSoundNumber = ui->clickSoundNoSpinBox->value();
        return page;
    };
    h.showOriginalOrder = [this] {
        if (!ui->defaultRbtn->isChecked())
            ui->defaultRbtn->click();
    };
    h.loadedBin = [this] { return loadedBinPath(); };
    h.loadedKitInis = [this] { return loadedKitIniPaths(); };
    h.reloadBin = [this](const QString& path) { reloadSavedBin(path); };
    h.reloadKitInis = [this](const QStringList& paths) { reloadSavedKitInis(paths); };
    h.documentSaved = [this] {
        if (unsavedEdits)
            unsavedEdits->clear();
    };
    h.globalSaved = [this](const QString& path) {
        if (path.isEmpty()) {
            ui->globalLineEdit->clear();
        } else {
            ui->globalLineEdit->setText(path);
            ui->clickSoundNoSpinBox->setRange(1, KitModel::CLICK_WAVE_COUNT);
        }
    };
}

void MainWindow1::commitShownPages()
{
    // A kit name still being typed into the kit-name field is finished
    // first, as leaving the field finishes it.
    if (ui->kitNameLineEdit->hasFocus())
        on_kitNameLineEdit_editingFinished();
    if (ui->left_stackedWidget->currentIndex() == 2) {
        on_savePadSetBtn_clicked(ui->padNoComboBox->currentIndex());
        on_btnSaveOneKitSet_clicked(quint8(ui->kitNumber->text().toInt()));
    }
}

void MainWindow1::on_btnSave_clicked()
{
    if (kitSave)
        kitSave->save(projectFlag);
    else if (!tempFolderFailure.isEmpty())
        // No temporary folders at the start (Export All stays enabled): said
        // as the start said it.
        DialogService::information(this, tr("Error"), tempFolderFailure);
}

void MainWindow1::on_btnKitChainSave_clicked()
{
    on_btnSave_clicked();
}

void MainWindow1::on_actionExport_All_triggered()
{
    projectFlag = true;
    on_btnSave_clicked();
    projectFlag = false;
}

void MainWindow1::on_btnExportAllFile_clicked()
{
    on_btnSave_clicked();
}

void MainWindow1::on_btnGlobal_clicked()
{
    if (kitSave)
        kitSave->saveGlobal();
}

void MainWindow1::on_rbtBack_clicked()
{
    backFlag = ui->rbtBack->isChecked();
}

void MainWindow1::recvIsClose(bool confirmed)
{
    isSaveClose = confirmed;
    if (kitSave)
        kitSave->recvIsClose(confirmed);
}

void MainWindow1::recvKitIndexState(QVector<int> flags)
{
    if (kitSave)
        kitSave->recvKitIndexState(flags);
    else
        kitIndexList = flags;
}

QString MainWindow1::loadedBinPath() const
{
    return QDir::fromNativeSeparators(doc->binFilePath);
}

QStringList MainWindow1::loadedKitIniPaths() const
{
    QStringList paths;
    for (const QString& path : qAsConst(doc->recordKitFileList))
        paths.append(QDir::fromNativeSeparators(path));
    return paths;
}

void MainWindow1::reloadSavedBin(const QString& path)
{
    if (kitImport)
        kitImport->reloadBin(path);
}

void MainWindow1::reloadSavedKitInis(const QStringList& paths)
{
    if (kitImport)
        kitImport->reloadKitInis(paths);
}
