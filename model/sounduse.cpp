/*
 * Kits refer to a sound by its file text. These functions walk every kit's slots through the
 * KitModel slot visitors: one carries a new name to the slots that match, others list the table's
 * files the kits use or the kits that use one file, and the last builds the missing-file report.
 * renameInKits matches against the text after comparableFile, while soundFilesInUse and
 * kitsUsingFile compare the texts exactly as they are passed in.
 */
#include "sounduse.h"

#include "kitsoundslots.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QSet>

namespace SoundUse {

QString comparableFile(const QString& file)
{
    // Trims first, then converts the separators: on Windows " C:/s/kick.wav " becomes
    // "C:\s\kick.wav"; on other platforms only the trim changes it.
    return QDir::toNativeSeparators(file.trimmed());
}

KitRename renameInKits(QVector<KitModel::soundKit>& kits, int currentKit, const QString& file, const QString& name,
                       bool withHiHat)
{
    KitRename result;
    const QString key = comparableFile(file);
    // A blank file returns an empty result at once, so slots whose file text is empty are never
    // renamed.
    if (key.isEmpty())
        return result;
    const QString newName = name.trimmed();
    for (int k = 0; k < kits.size(); ++k) {
        KitModel::soundKit& kit = kits[k];
        bool kitChanged = false;
        KitModel::forEachPadSlot(kit, [&](const KitModel::SoundSlot& l) {
            // Slot texts are compared as stored; only the searched file is normalized.
            if (*l.file == key) {
                *l.name = newName;
                kitChanged = true;
            }
        });
        // Checked before the hi-hat pass, so a change that is only on a hi-hat layer of the
        // current kit leaves currentKitPads false and shows up through hiHatLayers.
        if (kitChanged && k == currentKit)
            result.currentKitPads = true;
        if (withHiHat) {
            KitModel::forEachHiHatSlot(kit, [&](const KitModel::SoundSlot& l) {
                if (*l.file == key) {
                    *l.name = newName;
                    kitChanged = true;
                    // Set for a hi-hat match in any kit, not only the current one.
                    result.hiHatLayers = true;
                }
            });
        }
        // At most one entry per kit, and k rises, so changedKits stays ascending.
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
        // A file used both on pads and on a hi-hat layer lands in both sets; the listed set in
        // pass keeps it from being reported twice.
        KitModel::forEachSoundSlot(kit, KitModel::SlotOrder::PadsFirst, [&](const KitModel::ConstSoundSlot& l) {
            (l.kind == KitModel::LayerKind::HiHat ? onHiHat : onPads).insert(*l.file);
        });
    }

    QVector<QString> result;
    QSet<QString> listed;
    auto pass = [&](const QSet<QString>& used) {
        for (const KitModel::SOUND_INDEX& sound : sounds) {
            const QString& file = sound.file;
            // Skips empty files, files no kit uses, and files already reported (a file that
            // appears twice in the table is reported only once).
            if (file.isEmpty() || !used.contains(file) || listed.contains(file))
                continue;
            listed.insert(file);
            result.append(file);
        }
    };
    // The pad pass runs first, so a file used on both pads and hi-hat keeps its place among the
    // pad files.
    pass(onPads);
    pass(onHiHat);
    return result;
}

QVector<int> kitsUsingFile(const QVector<KitModel::soundKit>& kits, const QString& file)
{
    // Kits whose pads use the file first, then those that use it only on a
    // hi-hat layer; each kit once.
    QVector<int> numbers;
    // Several matching slots in one kit would otherwise append that kit more than once.
    QVector<bool> taken(kits.size(), false);
    for (int k = 0; k < kits.size(); ++k) {
        KitModel::forEachPadSlot(kits.at(k), [&](const KitModel::ConstSoundSlot& l) {
            if (!taken.at(k) && *l.file == file) {
                // Kit numbers are 1-based: index 0 is reported as 1.
                numbers.append(k + 1);
                taken[k] = true;
            }
        });
    }
    for (int k = 0; k < kits.size(); ++k) {
        // Kits found in the pad pass are skipped, so the second pass adds only kits that use the
        // file on hi-hat layers alone.
        if (taken.at(k))
            continue;
        KitModel::forEachHiHatSlot(kits.at(k), [&](const KitModel::ConstSoundSlot& l) {
            if (!taken.at(k) && *l.file == file) {
                numbers.append(k + 1);
                taken[k] = true;
            }
        });
    }
    return numbers;
}

QString missingSoundText(const QString& file, const QVector<int>& kitNumbers)
{
    QStringList numbers;
    for (int n : kitNumbers)
        numbers.append(QString::number(n));
    const QString lineEnd = QStringLiteral("\r\n");
    // fromNativeSeparators lets fileName split at '/'. On Windows, "C:\s\kick.wav" with kits {3,
    // 7} begins "kick.wav" followed by "sound exists in Kit 3、7". Lines end in CRLF.
    return QFileInfo(QDir::fromNativeSeparators(file)).fileName()
           + QCoreApplication::translate("MainWindow1", "sound exists in Kit ")
           + numbers.join(QStringLiteral("、")) + lineEnd
           + QCoreApplication::translate("MainWindow1",
                                         "If you want to delete a sound, please find it in the right list and press "
                                         "'OK' to confirm.")
           + lineEnd + QCoreApplication::translate("MainWindow1", "File not found:") + file;
}

} // namespace SoundUse
