/*
 * Carries a new sound name from the panel where it was typed to every kit, and then to the list
 * models of the other panels.
 */
#include "sounds/soundrename.h"

#include "model/kitdocument.h"
#include "model/sounduse.h"
#include "sounds/soundgroupmodel.h"

namespace SoundRename {

bool carry(KitDocument& doc, int currentKit, int source, const QString& file0, const QString& name0,
           QStandardItemModel* soundList, QStandardItemModel* pickList)
{
    const QString file = SoundUse::comparableFile(file0);
    const QString name = name0.trimmed();
    // Hi-hat layers are renamed only for the two named sources. Any other source value renames pad
    // waves in the kits but no hi-hat layer and no list row.
    const bool withHiHat = source == FromGroupsPanel || source == FromSoundList;
    const SoundUse::KitRename kits = SoundUse::renameInKits(doc.kitAttrList, currentKit, file, name, withHiHat);
    for (int k : kits.changedKits)
        doc.notifyKitChanged(k);
    bool changed = kits.changed();
    if (source == FromGroupsPanel) {
        if (SoundGroupModel::renameInSoundList(soundList, pickList, file, name))
            changed = true;
    } else if (source == FromSoundList) {
        if (SoundGroupModel::renameInPickList(pickList, file, name))
            changed = true;
    }
    return changed;
}

} // namespace SoundRename
