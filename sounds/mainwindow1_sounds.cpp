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
#include "model/soundnames.h"
#include "model/sounduse.h"
#include "sounds/conversionreport.h"
#include "sounds/mediapreviewplayer.h"
#include "sounds/previewcontroller.h"
#include "sounds/previewsource.h"
#include "sounds/soundgroupmodel.h"
#include "sounds/soundgroupscontroller.h"
#include "sounds/soundlistcontroller.h"
#include "sounds/soundrename.h"
#include "sounds/totaltreeview.h"
#include "sounds/wavetreeview1.h"
#include "ui_mainwindow1.h"

#include <QAction>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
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
    importSoundList(soundGroupList, soundListItemModel, soundListFileName);
}

void MainWindow1::importSoundList(QVector<soundfilexml::strSoundGroup>& groupList, QStandardItemModel* ItemModel,
                                  QString file)
{
    const bool read = soundfilexml().readSoundFileListXml(file, groupList);
    if (!read && file == soundListFileName && QFileInfo(file).isFile()) {
        qDebug() << "The sound group file" << file << "cannot be read; it is kept aside when the editor closes.";
        soundListUnreadable = true;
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

void MainWindow1::saveSoundList(QString outFile, QStandardItemModel* ItemModel)
{
    if (outFile.isEmpty() || !ItemModel)
        return;
    if (soundListUnreadable && outFile == soundListFileName) {
        // Keep the file that could not be read instead of overwriting it.
        const QString aside = outFile + QStringLiteral(".bak");
        QFile::remove(aside);
        if (!QFile::rename(outFile, aside)) {
            qDebug() << "The unreadable sound group file" << outFile << "could not be kept aside; it stays.";
            return;
        }
        soundListUnreadable = false;
    }
    if (!soundfilexml().writeSoundFileListXml(outFile, SoundGroupModel::collect(ItemModel)))
        qDebug() << "The sound group file" << outFile << "could not be written.";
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

void MainWindow1::initSoundPlay()
{
    auto* player = new MediaPreviewPlayer(this);
    player2 = player;
    previewSource = std::make_unique<SoundPreviewSource>();
    previewSource->setConverter(ConversionReport::previewConverter(this));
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

    // The local sound groups; "Default" when the file gives none.
    initSoundGroupFile();
    if (soundGroups)
        soundGroups->addDefaultGroup();
    // Renames in place are checked once the groups are in.
    connect(soundListItemModel, &QStandardItemModel::itemChanged, this, &MainWindow1::soundListItemModelChanged);
}

void MainWindow1::soundListReplaced(QStandardItemModel* model)
{
    totalListItemModel = model;
    totalGroup = soundListPage ? soundListPage->topItem() : nullptr;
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
    if (preview)
        preview->on_playBtn2_clicked();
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
