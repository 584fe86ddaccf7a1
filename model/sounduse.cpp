#include "sounduse.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QSet>

namespace SoundUse {

namespace {

struct HiHatLayer {
    QString KitModel::PEDAL_SETTING::*file;
    QString KitModel::PEDAL_SETTING::*name;
};

const HiHatLayer hiHatLayers[KitModel::HH_NUM_MAX] = {
    {&KitModel::PEDAL_SETTING::hh_wave1_file, &KitModel::PEDAL_SETTING::hh_wave1_name},
    {&KitModel::PEDAL_SETTING::hh_wave2_file, &KitModel::PEDAL_SETTING::hh_wave2_name},
    {&KitModel::PEDAL_SETTING::hh_wave3_file, &KitModel::PEDAL_SETTING::hh_wave3_name},
    {&KitModel::PEDAL_SETTING::hh_wave4_file, &KitModel::PEDAL_SETTING::hh_wave4_name},
    {&KitModel::PEDAL_SETTING::hh_wave5_file, &KitModel::PEDAL_SETTING::hh_wave5_name},
};

} // namespace

QString comparableFile(const QString& file)
{
    return QDir::toNativeSeparators(file.trimmed());
}

KitRename renameInKits(QVector<KitModel::soundKit>& kits, int currentKit, const QString& file, const QString& name,
                       bool withHiHat)
{
    KitRename result;
    const QString key = comparableFile(file);
    if (key.isEmpty())
        return result;
    const QString newName = name.trimmed();
    for (int k = 0; k < kits.size(); ++k) {
        KitModel::soundKit& kit = kits[k];
        bool kitChanged = false;
        for (KitModel::KIT_PAD_SETTING& pad : kit.kpadChunk) {
            if (pad.soundFile0 == key) {
                pad.soundName0 = newName;
                kitChanged = true;
            }
            if (pad.soundFile1 == key) {
                pad.soundName1 = newName;
                kitChanged = true;
            }
        }
        if (kitChanged && k == currentKit)
            result.currentKitPads = true;
        if (withHiHat) {
            for (const HiHatLayer& layer : hiHatLayers) {
                if (kit.pedalChunk.*layer.file == key) {
                    kit.pedalChunk.*layer.name = newName;
                    kitChanged = true;
                    result.hiHatLayers = true;
                }
            }
        }
        if (kitChanged)
            result.changedKits.append(k);
    }
    return result;
}

QVector<QString> soundFilesInUse(const QVector<KitModel::soundKit>& kits,
                                 const QVector<KitModel::SOUND_INDEX>& sounds)
{
    QSet<QString> onPads;
    QSet<QString> onHiHat;
    for (const KitModel::soundKit& kit : kits) {
        for (const KitModel::KIT_PAD_SETTING& pad : kit.kpadChunk) {
            onPads.insert(pad.soundFile0);
            onPads.insert(pad.soundFile1);
        }
        for (const HiHatLayer& layer : hiHatLayers)
            onHiHat.insert(kit.pedalChunk.*layer.file);
    }

    QVector<QString> result;
    QSet<QString> listed;
    auto pass = [&](const QSet<QString>& used) {
        for (const KitModel::SOUND_INDEX& sound : sounds) {
            const QString& file = sound.file;
            if (file.isEmpty() || !used.contains(file) || listed.contains(file))
                continue;
            listed.insert(file);
            result.append(file);
        }
    };
    pass(onPads);
    pass(onHiHat);
    return result;
}

QVector<int> kitsUsingFile(const QVector<KitModel::soundKit>& kits, const QString& file)
{
    QVector<int> numbers;
    QVector<bool> taken(kits.size(), false);
    for (int k = 0; k < kits.size(); ++k) {
        for (const KitModel::KIT_PAD_SETTING& pad : kits.at(k).kpadChunk) {
            if (pad.soundFile0 == file || pad.soundFile1 == file) {
                numbers.append(k + 1);
                taken[k] = true;
                break;
            }
        }
    }
    for (int k = 0; k < kits.size(); ++k) {
        if (taken.at(k))
            continue;
        const KitModel::PEDAL_SETTING& pedal = kits.at(k).pedalChunk;
        for (const HiHatLayer& layer : hiHatLayers) {
            if (pedal.*layer.file == file) {
                numbers.append(k + 1);
                break;
            }
        }
    }
    return numbers;
}

QString missingSoundText(const QString& file, const QVector<int>& kitNumbers)
{
    QStringList numbers;
    for (int n : kitNumbers)
        numbers.append(QString::number(n));
    const QString lineEnd = QStringLiteral("\r\n");
    return QFileInfo(QDir::fromNativeSeparators(file)).fileName()
           + QCoreApplication::translate("MainWindow1", "sound exists in Kit ")
           + numbers.join(QStringLiteral("、")) + lineEnd
           + QCoreApplication::translate("MainWindow1",
                                         "If you want to delete a sound, please find it in the right list and press "
                                         "'OK' to confirm.")
           + lineEnd + QCoreApplication::translate("MainWindow1", "File not found:") + file;
}

} // namespace SoundUse
