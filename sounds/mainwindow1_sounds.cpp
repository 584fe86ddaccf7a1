// The main window's sound-library methods: sound names and look-ups, the
// sound group file and the group tree, sound use in kits, the sound list,
// adding sounds, the groups panel and the preview player. Each forwards to
// the widget-free rules (model/soundnames, model/sounduse,
// model/soundlistrules), to the sound group file and panel models
// (sounds/soundfilexml, sounds/soundgroupmodel) or to the controllers
// (sounds/soundlistcontroller, sounds/soundgroupscontroller,
// sounds/previewcontroller).
#include "app/appearance.h"
#include "app/mainwindow1.h"
#include "app/mystyle.h"
#include "editor/hihatpagecontroller.h"
#include "editor/kitpagecontroller.h"
#include "model/fileplace.h"
#include "model/modulelayout.h"
#include "model/soundnames.h"
#include "model/sounduse.h"
#include "services/dialogservice.h"
#include "model/soundlistorder.h"
#include "sounds/conversionreport.h"
#include "sounds/conversionqueue.h"
#include "sounds/customdialog.h"
#include "sounds/metronomelist.h"
#include "sounds/soundexport.h"
#include "services/busyrun.h"
#include "sounds/soundorderfile.h"
#include "sounds/mediapreviewplayer.h"
#include "sounds/previewcontroller.h"
#include "sounds/previewsource.h"
#include "sounds/soundgroupautosave.h"
#include "sounds/soundgroupfilelock.h"
#include "sounds/soundgroupfilereport.h"
#include "sounds/soundgroupmodel.h"
#include "sounds/soundgroupscontroller.h"
#include "sounds/soundlistcontroller.h"
#include "sounds/soundmessages.h"
#include "sounds/soundrename.h"
#include "sounds/soundselection.h"
#include "sounds/totaltreeview.h"
#include "sounds/wavetreeview1.h"
#include "sounds/viewflags.h"
#include "ui_mainwindow1.h"

#include <QAction>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTreeView>
#include <QDir>
#include <QIcon>
#include <QItemSelectionModel>
#include <QStandardItemModel>

bool MainWindow1::checkDisplayName(QString name)
{
    return SoundNames::checkDisplayName(name);
}

// The names in use are gathered once, so the search is linear in the rows.
QString MainWindow1::getDisplayName(QString name, QStandardItemModel* ItemModel, QString defaultPrefix, quint8 len)
{
    return SoundNames::FallbackNamer::fromModel(ItemModel, 0).next(name, defaultPrefix, len);
}

QString MainWindow1::getDisplayName2(QString name, QStandardItemModel* ItemModel, QString defaultPrefix, quint8 len)
{
    return SoundNames::FallbackNamer::fromModel(ItemModel, 1).next(name, defaultPrefix, len);
}

bool MainWindow1::findItemFromModel(QString value, QStandardItemModel* ItemModel, quint8 col)
{
    return SoundNames::modelHasSound(ItemModel, value, col);
}

QString MainWindow1::getNameFromFile(QString fileName)
{
    return SoundNames::nameFromFile(fileName);
}

int MainWindow1::getGroupIndexFromModel(QString group, QStandardItemModel* ItemModel)
{
    return SoundNames::groupRow(ItemModel, group);
}

bool MainWindow1::isSoundFile(const QString& path)
{
    return SoundNames::isSoundFile(path);
}

void MainWindow1::initSoundGroupFile()
{
#if ZQE_FLAVOUR_MAC
    soundListFileName = soundfilexml::listFilePath(soundfilexml::Location::AppData);
#else
    soundListFileName = soundfilexml::listFilePath(soundfilexml::Location::WorkingFolder);
#endif
    // The one walk of the file's path: the lock, the reads and the writes
    // are all taken in the folder it ends in. A link it refuses (another
    // user's) leaves the groups unread and read-only.
    soundListPlace = FilePlace::walk(soundListFileName);
    // Taken before the file is read, and never waited for: an editor that
    // finds it held shows the groups read-only and says so once shown.
    soundListLock = std::make_unique<SoundGroupFileLock>(soundListPlace);
    soundListLock->setOnLost([this]() { soundListLockLost(); });
    if (soundListLock->state() == SoundGroupFileLock::State::Refused)
        SoundGroupFileReport::linkRefusedAfterShow(this, soundListFileName, soundListPlace->failure());
    else if (soundListLock->state() == SoundGroupFileLock::State::NotAFile)
        SoundGroupFileReport::notAFileAfterShow(this, soundListLock->path());
    else if (soundListLock->readOnly())
        SoundGroupFileReport::inUseAfterShow(
            this, soundListFileName, soundListLock->path(),
            SoundGroupFileReport::holderName(soundListLock->holderHost(), soundListLock->holder()),
            [this]() { takeOverSoundList(); });
    importSoundList(soundGroupList, soundListItemModel, soundListFileName);
}

void MainWindow1::takeOverSoundList()
{
    if (!soundListLock || !soundListLock->takeOver()) {
        DialogService::warning(this, SoundMessages::warning(),
                               SoundGroupFileReport::takeOverFailed(soundListLock ? soundListLock->path() : QString()));
        return;
    }
    // The other editor may have written the file since it was read here:
    // the groups are read again, so that the first write keeps its changes.
    soundListItemModel->removeRows(0, soundListItemModel->rowCount());
    soundGroupList.clear();
    leftGroupList.clear();
    leftSoundList.clear();
    soundListUnreadable = false;
    importSoundList(soundGroupList, soundListItemModel, soundListFileName);
    // A writing editor from now on.
    if (soundGroups) {
        soundGroups->addDefaultGroup();
        soundGroups->setReadOnly(false);
    }
    for (QToolButton* button : {ui->addWaveGroup, ui->addWaveFile, ui->delWaveGroup})
        button->setEnabled(true);
    startSoundListWrites();
}

void MainWindow1::soundListLockLost()
{
    if (soundListAutosave) {
        soundListAutosave->stop();
        soundListAutosave->deleteLater();
        soundListAutosave = nullptr;
    }
    if (soundGroups)
        soundGroups->setReadOnly(true);
    for (QToolButton* button : {ui->addWaveGroup, ui->addWaveFile, ui->delWaveGroup})
        button->setEnabled(false);
    DialogService::warning(this, SoundMessages::warning(),
                           SoundGroupFileReport::lockLost(soundListLock->path(), soundListLock->holderHost(),
                                                          soundListLock->holder()));
}

bool MainWindow1::soundListReadOnly() const
{
    return soundListLock && soundListLock->readOnly();
}

void MainWindow1::importSoundList(QVector<soundfilexml::strSoundGroup>& groupList, QStandardItemModel* ItemModel,
                                  QString file)
{
    // The group file is read in the folder the walk of its path ended in;
    // nothing is read through a link that walk refused (the lock's report
    // says so).
    const bool groupFile = file == soundListFileName && soundListPlace;
    if (groupFile && !soundListPlace->found() && soundListPlace->refused()) {
        soundListToItemModel(groupList, ItemModel);
        return;
    }
    const soundfilexml::ReadResult read = groupFile ? soundfilexml().readSoundFileList(*soundListPlace, groupList)
                                                    : soundfilexml().readSoundFileList(file, groupList);
    // The window starts without the groups of a file that is there but
    // cannot be read; the user is told once the window is shown, and the
    // file is kept aside when the window goes.
    if (!read.ok() && read.status != soundfilexml::ReadStatus::Missing && groupFile) {
        // An editor that does not hold the file leaves it as it is.
        const QString aside = soundListReadOnly() ? QString() : soundfilexml::asideFileName(*soundListPlace);
        qDebug().noquote() << "The sound group file" << file << "cannot be read:" << SoundGroupFileReport::reason(read)
                           << "- kept aside as" << (aside.isEmpty() ? QStringLiteral("(no free name)") : aside);
        soundListUnreadable = true;
        SoundGroupFileReport::afterShow(this, file, read, aside);
    }
    soundListToItemModel(groupList, ItemModel);
}

void MainWindow1::soundListToItemModel(QVector<soundfilexml::strSoundGroup> soundGroupList,
                                       QStandardItemModel* ItemModel)
{
#if ZQE_FLAVOUR_MAC
    const QIcon icon(Appearance::soundIcon(isDarkMode));
#else
    const QIcon icon(Appearance::soundIcon(false));
#endif
    // Names read from the file are no renames: the checks wait until the
    // groups are in.
    const bool watched =
        disconnect(ItemModel, &QStandardItemModel::itemChanged, this, &MainWindow1::soundListItemModelChanged);
    SoundGroupModel::fill(ItemModel, soundGroupList, icon);
    SoundGroupModel::appendPanelLists(soundGroupList, leftGroupList, leftSoundList);
    if (watched)
        connect(ItemModel, &QStandardItemModel::itemChanged, this, &MainWindow1::soundListItemModelChanged);
}

SoundGroupAutosave::Writer MainWindow1::soundListWriter(std::shared_ptr<const FilePlace> place, bool keepAsideFirst,
                                                        SoundGroupFileLock* lock)
{
    // Only a lock held now is asked (an editor without a lock writes as before).
    if (lock && lock->state() != SoundGroupFileLock::State::Held)
        lock = nullptr;
    const QString file = place->path();
    // The flag lives in the writer, which one thread calls at a time.
    return [place, file, keepAside = keepAsideFirst, lock](const QByteArray& xml, QString* reason) mutable {
        if (lock && !lock->stillHeld()) {
            // Another editor's now: its groups stay as it wrote them.
            qDebug() << "The sound group file" << file << "is not written: its lock is no longer this editor's";
            return SoundGroupAutosave::Result::Refused;
        }
        if (xml.size() > soundfilexml::MAX_FILE_BYTES) {
            // The reader would refuse the file: the one there stays.
            if (reason)
                *reason = SoundGroupFileReport::tooLargeToWrite();
            return SoundGroupAutosave::Result::Failed;
        }
        if (keepAside) {
            // Keep the file that could not be read instead of overwriting it,
            // under a name no earlier kept copy has.
            QString aside;
            if (!soundfilexml::keepAside(*place, &aside)) {
                qDebug() << "The unreadable sound group file" << file << "could not be kept aside; it stays.";
                return SoundGroupAutosave::Result::Refused;
            }
            qDebug() << "The unreadable sound group file" << file << "is kept as" << aside;
            keepAside = false;
        }
        return soundfilexml::writeXml(place, xml, reason) ? SoundGroupAutosave::Result::Written
                                                           : SoundGroupAutosave::Result::Failed;
    };
}

void MainWindow1::startSoundListWrites()
{
    if (soundListAutosave || soundListReadOnly())
        return;
    // Each change of the groups is written shortly after it, off the
    // window's thread; a write that fails is reported once, until one
    // succeeds again.
    soundListAutosave = new SoundGroupAutosave(
        soundListItemModel, soundListWriter(soundListPlace, soundListUnreadable, soundListLock.get()),
        [this](const QString& reason) {
            DialogService::warning(this, SoundMessages::warning(),
                                   SoundGroupFileReport::writeFailure(soundListFileName, reason));
        },
        this);
}

void MainWindow1::finishSoundListWrites()
{
    if (!soundListAutosave)
        return;
    QString reason;
    SoundGroupAutosave::Result result = soundListAutosave->finish(&reason);
    while (result == SoundGroupAutosave::Result::Failed) {
        qWarning().noquote() << "The sound group file" << soundListFileName << "could not be written:" << reason;
        const int answer = DialogService::warning(this, SoundMessages::warning(),
                                                  SoundGroupFileReport::closeWriteFailure(soundListFileName, reason),
                                                  QMessageBox::Retry | QMessageBox::Discard, QMessageBox::Retry);
        // The lock's loss, found meanwhile, has ended the writes.
        if (answer != QMessageBox::Retry || !soundListAutosave)
            return;
        result = soundListAutosave->retryLast(&reason);
    }
    // Refused because the lock is no longer this editor's: said here, while
    // the window can still say it (once).
    if (result == SoundGroupAutosave::Result::Refused && soundListLock
        && soundListLock->state() == SoundGroupFileLock::State::Held)
        soundListLock->stillHeld();
}

void MainWindow1::updateSoundGroupList(QStandardItemModel* ItemModel,
                                       QVector<soundfilexml::strSoundGroup>& GroupList)
{
    GroupList = SoundGroupModel::collect(ItemModel);
}

bool MainWindow1::replaceNameToPadSetting(quint8 type, QString file0, QString name0)
{
    const int current = currentKitNum == EMPTY_KIT_NUM ? -1 : int(currentKitNum);
    return SoundRename::carry(*doc, current, type, file0, name0, totalListItemModel, hhSoundItemModel);
}

QVector<QString> MainWindow1::getSoundFileList()
{
    return SoundUse::soundFilesInUse(kitAttrList, waveLoadKitAttrList);
}

// ---- the sound panels and the preview

void MainWindow1::initSoundPanels()
{
    auto currentKit = [this]() { return currentKitNum == EMPTY_KIT_NUM ? -1 : int(currentKitNum); };

    SoundListWidgets list;
    list.view = ui->totalWaveTreeView;
    list.dialogParent = this;
    list.viewStyle = myStyle;
    list.mac = ZQE_FLAVOUR_MAC;
    soundListPage = new SoundListController(*doc, moduleQueue, list, this);
    soundListPage->setCurrentKit(currentKit);
    // The pick list is the kit editor's (hhSoundItemModel follows its
    // rebuilds); a rename in the list reaches its rows.
    soundListPage->setPickListSource([this]() { return hhSoundItemModel; });
    soundListPage->setLockIcon(QIcon(Appearance::lockIcon(isDarkMode)));
    connect(soundListPage, &SoundListController::modelReplaced, this, &MainWindow1::soundListReplaced);
    connect(soundListPage, &SoundListController::moduleUpdate, this, &MainWindow1::sendUpdate);
    connect(soundListPage, &SoundListController::padsRenamed, this, &MainWindow1::redrawCurrentKit);

    SoundSelectionWidgets sel;
    sel.soundList = ui->totalWaveTreeView;
    sel.groups = ui->waveGroupTreeView;
    sel.pickList = ui->soundListTreeView;
    sel.waveInfo = ui->waveInfoShow;
    sel.kitNumber = ui->kitNumber;
    sel.kitName = ui->kitNameLineEdit;
    sel.exportAction = TotalTreeView::right_export_sound();
    sel.deleteAction = TotalTreeView::right_del_sound();
    TotalTreeView* listView = ui->totalWaveTreeView;
    sel.rightPress = [listView]() { return listView->isRight; };
#if ZQE_FLAVOUR_MAC
    sel.takeDoubleClick = []() {
        const bool doubleClick = isRightDoubleClick;
        isRightDoubleClick = false;
        return doubleClick;
    };
#endif
    sel.dialogParent = this;
    sel.mac = ZQE_FLAVOUR_MAC;
    soundSelection = new SoundSelectionController(*doc, moduleQueue, soundPanel, sel, this);
    soundSelection->setModuleSoundTest([this](const QString& file) {
        return previewSource && (previewSource->setModuleSoundFolder(moduleSoundFolder()), true)
               && previewSource->isModuleSound(file);
    });
    connect(listView, &TotalTreeView::sendSelectItem, this, &MainWindow1::recvSelectItem);
    if (QAction* exp = TotalTreeView::right_export_sound())
        connect(exp, &QAction::triggered, this, &MainWindow1::exportWave);
    initTotalItemModel();
    // Sounds dropped onto the list's page pass the window's event filter.
    ui->right_stackedWidgetPage1->setAcceptDrops(true);
    ui->right_stackedWidgetPage1->installEventFilter(this);

    SoundGroupsWidgets groups;
    groups.view = ui->waveGroupTreeView;
    WaveTreeView1* groupView = ui->waveGroupTreeView;
    groups.rightPress = [groupView]() { return groupView->isLeftWave; };
    groups.soundListView = ui->totalWaveTreeView;
    groups.kitNumber = ui->kitNumber;
    groups.kitName = ui->kitNameLineEdit;
    groups.pickView = ui->soundListTreeView;
    groups.pickFocus = {ui->kitNumber, ui->kitNameLineEdit, ui->hhLayer1SpinBox, ui->hhLayer2SpinBox,
        ui->hhLayer3SpinBox, ui->hhLayer4SpinBox, ui->hhLayer5SpinBox, ui->midiChannelComboBox, ui->velocity,
        ui->waveAVolumeSpinBox, ui->waveBVolumeSpinBox, ui->waveAPitch, ui->waveBPitch, ui->kitVolumeSpinBox,
        ui->kitTempoSpinBox, ui->effect1_ctrl1, ui->effect1_ctrl2, ui->effect1_ctrl3, ui->effect2_ctrl1,
        ui->effect2_ctrl2, ui->effect2_ctrl3, ui->effect3_ctrl1, ui->effect3_ctrl2, ui->effect3_ctrl3,
        ui->effect4_ctrl1, ui->effect4_ctrl2, ui->effect4_ctrl3};
    groups.dialogParent = this;
    groups.mac = ZQE_FLAVOUR_MAC;
    soundGroups = new SoundGroupsController(soundPanel, soundListItemModel, moduleQueue, groups, this);
    soundGroups->setSoundIcon(QIcon(Appearance::soundIcon(isDarkMode)));
    connect(soundGroups, &SoundGroupsController::soundRenamed, this, [this](const QString& file, const QString& name) {
        if (replaceNameToPadSetting(0, file, name))
            redrawCurrentKit();
    });

    // The context menus' actions are shared by every view of their class.
    if (QAction* del = TotalTreeView::right_del_sound())
        connect(del, &QAction::triggered, this, &MainWindow1::deleteWaveFromList1);
    if (QAction* del = WaveTreeView1::del_sound())
        connect(del, &QAction::triggered, this, &MainWindow1::deleteWaveFromList);
}

namespace {

MainWindow1::PreviewPlayerFactory& playerFactory()
{
    static MainWindow1::PreviewPlayerFactory factory;
    return factory;
}

} // namespace

void MainWindow1::setPreviewPlayerFactory(PreviewPlayerFactory factory)
{
    playerFactory() = std::move(factory);
}

void MainWindow1::initSoundPlay()
{
    player2 = playerFactory() ? playerFactory()(this) : nullptr;
    if (!player2)
        player2 = new MediaPreviewPlayer(this);
    previewSource = std::make_unique<SoundPreviewSource>();
    previewSource->setConverter(ConversionReport::previewConverter(this));
    // Kit-file sounds are copied out of the opened kit files (the list is
    // the document's and lives as long as the window).
    previewSource->setOpenedKitFiles(&rvkdFile);
    previewSource->setMissingSoundReport([this](const QString& file) {
        if (soundListPage)
            soundListPage->reportMissingSound(file);
    });
    PreviewWidgets pw;
    pw.playBtn2 = ui->playBtn2;
    pw.stopBtn2 = ui->stopBtn2;
    pw.loopBtn2 = ui->loopBtn2;
    pw.waveHorizontalSlider2 = ui->waveHorizontalSlider2;
    pw.volumeProgTime_2 = ui->volumeProgTime_2;
    pw.volumeTotalTime_2 = ui->volumeTotalTime_2;
    pw.volumeHorizontalSlider2 = ui->volumeHorizontalSlider2;
    pw.songLabel2 = ui->songLabel2;
    pw.waveGroupTreeView = ui->waveGroupTreeView;
    pw.totalWaveTreeView = ui->totalWaveTreeView;
    pw.soundListTreeView = ui->soundListTreeView;
    pw.window = this;
    preview = new PreviewController(player2, previewSource.get(), pw, this);
    preview->initSoundPlay();
    if (soundGroups)
        soundGroups->setPreview(preview);
    if (soundSelection)
        soundSelection->setPreview(preview);

    // The local sound groups; "Default" when the file gives none.
    initSoundGroupFile();
    if (soundGroups)
        soundGroups->addDefaultGroup();
    // Renames in place are checked once the groups are in.
    connect(soundListItemModel, &QStandardItemModel::itemChanged, this, &MainWindow1::soundListItemModelChanged);
    if (soundListReadOnly()) {
        // Another editor holds the group file: nothing here changes or
        // writes the groups.
        if (soundGroups)
            soundGroups->setReadOnly(true);
        for (QToolButton* button : {ui->addWaveGroup, ui->addWaveFile, ui->delWaveGroup})
            button->setEnabled(false);
    } else {
        startSoundListWrites();
    }
    // The groups panel's selection names the sound to preview.
    connect(ui->waveGroupTreeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this]() { leftSelectItemChanged(ui->waveGroupTreeView->currentIndex()); });

    // The metronome list with the program's five default sounds.
    initClickItemModel();
}

void MainWindow1::soundListReplaced(QStandardItemModel* model)
{
    totalListItemModel = model;
    totalGroup = soundListPage ? soundListPage->topItem() : nullptr;
    attachSoundListSelection();
    // The pick list mirrors the list row for row.
    updateHHsoundList1();
}

void MainWindow1::connectPickList()
{
    // Names changed in the pick list are checked as sound names; the pick
    // list a rename in the sound list reaches is hhSoundItemModel, which
    // follows the kit editor's rebuilds.
    if (!kitPage)
        return;
    connect(&kitPage->hiHat(), &HiHatPageController::pickListItemChanged, this,
            &MainWindow1::hhListItemModelChanged);
    // Each new pick list model gets the selection handling.
    connect(&kitPage->hiHat(), &HiHatPageController::pickListReplaced, this, &MainWindow1::attachPickListSelection);
    // The list's model was made before the kit editor.
    updateHHsoundList1();
}

void MainWindow1::redrawCurrentKit()
{
    dispPadList(kitAttrList, currentKitNum);
}

void MainWindow1::initTotalItemModel()
{
    if (soundListPage)
        soundListPage->initTotalItemModel();
}

void MainWindow1::getRightSoundList()
{
    if (soundListPage)
        soundListPage->getRightSoundList();
}

void MainWindow1::lockSound()
{
    if (soundListPage)
        soundListPage->lockSelected(true);
}

void MainWindow1::unlockSound()
{
    if (soundListPage)
        soundListPage->lockSelected(false);
}

void MainWindow1::addFileToGroupList(quint8 sound, strSoundGroup* group, QStandardItemModel* ItemModel, quint8 type)
{
    Q_UNUSED(sound);
    Q_UNUSED(ItemModel);
    if (!group || !group->itemList || group->itemList->isEmpty() || group->name.trimmed().isEmpty())
        return;
    QStringList files;
    files.reserve(group->itemList->size());
    for (const strSoundItem& item : qAsConst(*group->itemList))
        files.append(item.file);
    if (type == 3 && soundGroups)
        soundGroups->addFiles(group->name, files);
    else if (type == 4 && soundListPage)
        soundListPage->addFiles(files);
}

void MainWindow1::on_addWaveGroup_clicked()
{
    if (soundGroups)
        soundGroups->createGroup();
}

void MainWindow1::on_delWaveGroup_clicked()
{
    if (soundGroups)
        soundGroups->deleteSelected();
}

void MainWindow1::deleteWaveFromList()
{
    on_delWaveGroup_clicked();
}

void MainWindow1::on_addWaveFile_clicked()
{
    if (soundGroups)
        soundGroups->addFromDialog();
}

void MainWindow1::soundListItemModelChanged(QStandardItem* item)
{
    if (soundGroups)
        soundGroups->itemChanged(item);
}

void MainWindow1::hhListItemModelChanged(QStandardItem* item)
{
    if (soundGroups)
        soundGroups->pickListItemChanged(item);
}

void MainWindow1::on_waveGroupTreeView_pressed(const QModelIndex& index)
{
    if (soundGroups)
        soundGroups->pressed(index);
}

void MainWindow1::on_soundListTreeView_pressed(const QModelIndex& index)
{
    if (soundGroups)
        soundGroups->pickListPressed(index);
}

void MainWindow1::on_tbtAddWave_clicked()
{
    if (soundListPage)
        soundListPage->addFromDialog();
}

void MainWindow1::on_tbtDel_clicked()
{
    if (soundListPage)
        soundListPage->deleteSelected();
}

void MainWindow1::deleteWaveFromList1()
{
    on_tbtDel_clicked();
}

void MainWindow1::totalListItemModelChanged(QStandardItem* item)
{
    if (soundListPage)
        soundListPage->totalListItemModelChanged(item);
}

void MainWindow1::on_playBtn2_clicked()
{
    if (previewSource)
        previewSource->setModuleSoundFolder(moduleSoundFolder());
    if (preview)
        preview->on_playBtn2_clicked();
}

void MainWindow1::stopPreviewConversion()
{
    if (preview)
        preview->stopConverting();
}

void MainWindow1::on_stopBtn2_clicked()
{
    if (preview)
        preview->on_stopBtn2_clicked();
}

void MainWindow1::on_loopBtn2_clicked()
{
    if (preview)
        preview->on_loopBtn2_clicked();
}

void MainWindow1::on_waveHorizontalSlider2_sliderMoved(int position)
{
    if (preview)
        preview->on_waveHorizontalSlider2_sliderMoved(position);
}

void MainWindow1::on_volumeHorizontalSlider2_valueChanged(int value)
{
    if (preview)
        preview->on_volumeHorizontalSlider2_valueChanged(value);
}

// ---- sound information on selection

QString MainWindow1::moduleSoundFolder() const
{
    // Offline there is no module sound: every path is an ordinary file.
    if (isUDiskFlag || currentDirPath.isEmpty())
        return QString();
    ModuleLayout::ModulePaths paths;
    if (ModuleLayout::checkDiskRoot(currentDirPath, &paths) != ModuleLayout::ModuleCheck::Ok)
        return QString();
    ModuleLayout::resolveFolders(&paths);
    return paths.dataPath;
}

void MainWindow1::attachSoundListSelection()
{
    QItemSelectionModel* selection = ui->totalWaveTreeView->selectionModel();
    if (!selection)
        return;
    // Once per model: a selection model that was attached before is not
    // attached again.
    disconnect(selection, &QItemSelectionModel::selectionChanged, this, nullptr);
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            [this]() { selectItemChanged(ui->totalWaveTreeView->currentIndex()); });
}

void MainWindow1::attachPickListSelection()
{
    QItemSelectionModel* selection = ui->soundListTreeView->selectionModel();
    if (!selection)
        return;
    disconnect(selection, &QItemSelectionModel::selectionChanged, this, nullptr);
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            [this]() { leftHHSelectItemChanged(ui->soundListTreeView->currentIndex()); });
}

bool MainWindow1::showWaveInfo(QString name, QString file)
{
    return soundSelection && soundSelection->showWaveInfo(name, file, true);
}

void MainWindow1::selectItemChanged(const QModelIndex& index)
{
    if (soundSelection)
        soundSelection->selectItemChanged(index);
}

void MainWindow1::on_totalWaveTreeView_pressed(const QModelIndex& index)
{
    if (soundSelection)
        soundSelection->soundListPressed(index);
}

void MainWindow1::recvSelectItem(bool flag)
{
    if (flag)
        on_totalWaveTreeView_pressed(ui->totalWaveTreeView->currentIndex());
}

void MainWindow1::leftSelectItemChanged(const QModelIndex& index)
{
    if (soundSelection)
        soundSelection->leftSelectItemChanged(index);
}

void MainWindow1::leftHHSelectItemChanged(const QModelIndex& index)
{
    if (soundSelection)
        soundSelection->leftHHSelectItemChanged(index);
}

qint64 MainWindow1::getBinOrIniWaveFileSize(const QString& waveFileName, const QString& outFileName)
{
    if (!SoundPreviewSource::isKitSoundReference(waveFileName))
        return 0;
    SoundPreviewSource source;
    source.setOpenedKitFiles(&rvkdFile);
    return source.prepare(waveFileName, outFileName);
}

// ---- sound order and the order file

void MainWindow1::showSoundOrder(int mode)
{
    if (!soundListPage)
        return;
    // The list gets a new model with the rows (the old one goes); the pick
    // list follows it (soundListReplaced).
    soundListPage->showRows(
        KitModel::soundRows(KitModel::SoundOrderMode(mode), waveLoadKitAttrList, kitAttrList));
}

void MainWindow1::on_defaultRbtn_clicked()
{
    showSoundOrder(int(KitModel::SoundOrderMode::Default));
}

void MainWindow1::on_kitRbtn_clicked()
{
    showSoundOrder(int(KitModel::SoundOrderMode::Kit));
}

void MainWindow1::on_upRbtn_clicked()
{
    showSoundOrder(int(KitModel::SoundOrderMode::Ascending));
}

void MainWindow1::on_DownRbtn_clicked()
{
    showSoundOrder(int(KitModel::SoundOrderMode::Descending));
}

void MainWindow1::on_customRbtn_clicked()
{
    // The order of an order file is shown by its import only.
}

void MainWindow1::on_btnImportRightWave_clicked()
{
    const int shown = totalGroup ? totalGroup->rowCount() : 0;
    QVector<KitModel::SoundRow> rows;
    if (!SoundOrderFile::importOrder(this, shown, waveLoadKitAttrList, &rows) || !soundListPage)
        return;
    soundListPage->showRows(rows);
    ui->customRbtn->setChecked(true);
}

void MainWindow1::on_btnExportRightWave_clicked()
{
#if ZQE_FLAVOUR_MAC
    if (ui->kitRbtn->isChecked()) {
        DialogService::warning(this, tr("Warning"),
                               tr("If the kit order is checked, export sound list is not supported."));
        return;
    }
#endif
    QStringList names;
    for (int r = 0; totalGroup && r < totalGroup->rowCount(); ++r)
        names.append(totalGroup->child(r, 1) ? totalGroup->child(r, 1)->text() : QString());
    SoundOrderFile::exportOrder(this, names, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

void MainWindow1::on_actionRenumber_triggered()
{
    if (waveLoadKitAttrList.isEmpty())
        return;
    KitModel::renumberSounds(waveLoadKitAttrList);
    showSoundOrder(int(KitModel::SoundOrderMode::Default));
}

// ---- metronome sounds

void MainWindow1::initClickItemModel()
{
    QTreeView* view = ui->clickWaveTreeView;
    QStandardItemModel* old = clickListItemModel;
    clickListItemModel = new QStandardItemModel(view);
    clickListItemModel->setHorizontalHeaderLabels(
        {ZQE_FLAVOUR_MAC ? tr("Item") : tr("Index"), tr("Name"), tr("File")});
    view->setModel(clickListItemModel);
    delete old;
    view->setDefaultDropAction(Qt::CopyAction);
    view->setDragEnabled(true);
    view->setDragDropMode(QAbstractItemView::DragOnly);
    view->setToolTipDuration(500);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->header()->resizeSection(0, 100);
    view->header()->setStretchLastSection(true);
    view->setColumnHidden(2, true);
    if (userFlag)
        on_btnImportClickWave_clicked();
}

void MainWindow1::showClickRows()
{
    if (!clickListItemModel)
        initClickItemModel();
    MetronomeList::showRows(clickListItemModel, clickList);
    ui->clickWaveTreeView->expandAll();
    // The group row has no other cells: its title takes the whole row.
    if (clickListItemModel->rowCount() > 0)
        ui->clickWaveTreeView->setFirstColumnSpanned(0, QModelIndex(), true);
}

void MainWindow1::on_btnImportClickWave_clicked()
{
    MetronomeList::Source source = MetronomeList::Source::FileDialog;
    QString folder;
    if (clickDeviceFlag) {
        source = MetronomeList::Source::ModuleFolder;
        ModuleLayout::ModulePaths paths;
        if (ModuleLayout::checkDiskRoot(currentDirPath, &paths) == ModuleLayout::ModuleCheck::Ok) {
            ModuleLayout::resolveFolders(&paths);
            folder = ModuleLayout::findEntry(paths.sysPath, QString::fromLatin1(ModuleLayout::CLICK_DIR_NAME),
                                             QDir::Dirs);
        }
    } else if (userFlag) {
        source = MetronomeList::Source::DefaultFolder;
        folder = MetronomeList::defaultFolder();
        userFlag = false;
    }
    const KitModel::MetronomeImport result =
        MetronomeList::importSounds(this, source, folder, clickList, clickSetList);
    if (source == MetronomeList::Source::ModuleFolder && result.accepted > 0)
        clickDeviceFlag = false;
    if (result.count != KitModel::MetronomeCount::Exact)
        return;
    showClickRows();
    if (result.complete)
        clickFlag = true;
    ui->clickSoundNoSpinBox->setRange(1, qMax(1, result.listed));
}

void MainWindow1::on_btnDelClick_clicked()
{
    const KitModel::MetronomeDelete result =
        MetronomeList::deleteCurrent(this, ui->clickWaveTreeView, clickListItemModel, clickList, clickSetList);
    if (result.removed == 0 && result.records == 0)
        return;
    // The set is no longer complete, and the sound number cannot point
    // beyond the list.
    clickFlag = result.complete;
    ui->clickSoundNoSpinBox->setRange(1, qMax(1, result.listed));
}

void MainWindow1::on_clickWaveTreeView_pressed(const QModelIndex& index)
{
    QItemSelectionModel* selection = ui->clickWaveTreeView->selectionModel();
    if (!index.parent().isValid() || !selection || !selection->hasSelection())
        return;
    const QModelIndex row = selection->selectedIndexes().first();
    const QString number = row.sibling(row.row(), 0).data().toString().trimmed();
    const QString name = row.sibling(row.row(), 1).data().toString().trimmed();
    ui->clickSoundNoSpinBox->setValue(number.toInt());
    ui->clickNameLab->setText(name);
}

void MainWindow1::on_clickSoundNoSpinBox_valueChanged(int value)
{
    const int k = value - 1;
    if (k < 0 || k >= clickList.size() || !clickListItemModel)
        return;
    ui->clickNameLab->setText(clickList.at(k).name);
    QStandardItem* group = clickListItemModel->item(0);
    if (group && group->child(k))
        ui->clickWaveTreeView->setCurrentIndex(group->child(k)->index());
}

// ---- sound export

void MainWindow1::exportWave()
{
    if (BusyRun::active())
        return;  // a save or an export runs: this one cannot start inside it
    QItemSelectionModel* selection = ui->totalWaveTreeView->selectionModel();
    const QVector<SoundExporter::Row> rows =
        SoundExporter::rowsFromSelection(selection ? selection->selectedIndexes() : QModelIndexList());
    if (rows.isEmpty())
        return;
    SoundExporter exporter(this);
    exporter.setOpenedKitFiles(&rvkdFile);
    // Besides the sound list's sources (waveLoadKitAttrList, below), no
    // export writes over the list's files as its rows show them, a
    // metronome sound's source or an opened kit file.
    QStringList spared;
    if (QStandardItem* group = totalListItemModel ? totalListItemModel->item(0) : nullptr) {
        for (int r = 0; r < group->rowCount(); ++r) {
            if (const QStandardItem* file = group->child(r, 2))
                spared << file->text().trimmed();
        }
    }
    for (const QVector<KitModel::SOUND_LIST_INFO>* list : {&clickList, &clickWaveList, &waveList}) {
        for (const KitModel::SOUND_LIST_INFO& s : *list)
            spared << s.file;
    }
    for (const KitModel::SOUND_INDEX& s : clickSetList)
        spared << s.file;
    for (const KitModel::READ_RVKD_FILE& f : rvkdFile)
        spared << f.file;
    exporter.setSparedFiles(spared);
    // Nor over a file a sound of the user's groups points at (the group
    // tree: groups, then their sounds' files in column 1).
    QStringList groupFiles;
    if (soundListItemModel) {
        for (int g = 0; g < soundListItemModel->rowCount(); ++g) {
            const QStandardItem* group = soundListItemModel->item(g);
            for (int r = 0; group && r < group->rowCount(); ++r) {
                if (const QStandardItem* file = group->child(r, 1))
                    groupFiles << file->text();
            }
        }
    }
    exporter.setGroupFiles(groupFiles);
    exporter.setMissingSoundReport([this](const QString& file) {
        if (soundListPage)
            soundListPage->reportMissingSound(file);
    });
    // The conversions run ahead, several at once; what the export does not
    // take (it ended early) is stopped when the queue goes.
    ConversionQueue queue;
    exporter.setPlan([&queue](const QVector<Conversion::Job>& jobs) { queue.start(jobs); });
    exporter.setConverter(ConversionReport::exportConverter(queue));
    const SoundExporter::Result result = exporter.run(rows, waveLoadKitAttrList);
    if (result.names.isEmpty() || result.stopped)
        return;  // nothing written, or the application is quitting
    custom = new CustomDialog(nullptr);
    custom->setAttribute(Qt::WA_DeleteOnClose);
    connect(custom, &CustomDialog::sendOK, this, &MainWindow1::recvOK);
    connect(custom, &QObject::destroyed, this, [this](QObject* gone) {
        if (custom == gone)
            custom = nullptr;
    });
    connect(this, &MainWindow1::sendAllNameList, custom, &CustomDialog::recvSoundExportList);
    emit sendAllNameList(result.names, result.folder);
    custom->show();
}
