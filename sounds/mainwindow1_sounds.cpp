// The main window's sound-library methods: sound names and look-ups, the
// sound group file and the group tree, sound use in kits. Each forwards to
// the widget-free rules (model/soundnames, model/sounduse) or to the sound
// group file and panel models (sounds/soundfilexml, sounds/soundgroupmodel).
#include "app/appearance.h"
#include "app/mainwindow1.h"
#include "model/soundnames.h"
#include "model/sounduse.h"
#include "sounds/soundgroupmodel.h"
#include "ui_mainwindow1.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QStandardItemModel>

namespace {

std::function<bool(const QString&)> takenIn(QStandardItemModel* model, int col)
{
    return [model, col](const QString& candidate) { return SoundNames::modelHasSound(model, candidate, col); };
}

} // namespace

bool MainWindow1::checkDisplayName(QString name)
{
    return SoundNames::checkDisplayName(name);
}

QString MainWindow1::getDisplayName(QString name, QStandardItemModel* ItemModel, QString defaultPrefix, quint8 len)
{
    return SoundNames::fallbackName(name, defaultPrefix, len, takenIn(ItemModel, 0));
}

QString MainWindow1::getDisplayName2(QString name, QStandardItemModel* ItemModel, QString defaultPrefix, quint8 len)
{
    return SoundNames::fallbackName(name, defaultPrefix, len, takenIn(ItemModel, 1));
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
    SoundGroupModel::fill(ItemModel, soundGroupList, icon);
    SoundGroupModel::appendPanelLists(soundGroupList, leftGroupList, leftSoundList);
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
    const QString file = SoundUse::comparableFile(file0);
    const QString name = name0.trimmed();
    const int current = currentKitNum == EMPTY_KIT_NUM ? -1 : int(currentKitNum);
    const SoundUse::KitRename kits = SoundUse::renameInKits(kitAttrList, current, file, name, type == 0 || type == 1);
    for (int k : kits.changedKits)
        doc->notifyKitChanged(k);
    bool changed = kits.changed();
    if (type == 0 && SoundGroupModel::renameInSoundList(totalListItemModel, hhSoundItemModel, file, name)) {
        changed = true;
        ui->totalWaveTreeView->viewport()->update();
        ui->soundListTreeView->viewport()->update();
    } else if (type == 1 && SoundGroupModel::renameInPickList(hhSoundItemModel, file, name)) {
        changed = true;
        ui->soundListTreeView->viewport()->update();
    }
    return changed;
}

QVector<QString> MainWindow1::getSoundFileList()
{
    return SoundUse::soundFilesInUse(kitAttrList, waveLoadKitAttrList);
}
