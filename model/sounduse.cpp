#include "sounduse.h"

#include <QDir>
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

} // namespace SoundUse
