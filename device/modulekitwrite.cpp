#include "modulekitwrite.h"

#include "model/kitbuilder.h"
#include "model/percussionpadfile1.h"
#include "platform/memorymapfile.h"

#include <QDebug>

#include <cstring>

namespace ModuleKitWrite {

bool writeKit(const QString& kitPath, int kitNumber, const KitModel::soundKit& kit)
{
    const QString path = ModuleSync::kitFilePath(kitPath, kitNumber);
    if (path.isEmpty()) {
        qDebug() << "No kit" << kitNumber << "to write";
        return false;
    }
    const QByteArray record = KitModel::moduleKitRecord(kit, kitNumber);
    if (record.size() != percussionpadfile::KIT_RECORD_SIZE)
        return false;
    MemoryMapFile map(path);
    if (!map.mapFile(false)) {
        qDebug() << "Mapping failed" << path;
        return false;
    }
    // The record must fit into the file as it is: the file is never extended.
    if (map.size() < quint64(record.size())) {
        qDebug() << "Module kit file shorter than one kit record:" << path;
        map.unmapFile();
        return false;
    }
    std::memcpy(map.data(), record.constData(), size_t(record.size()));
    const bool flushed = map.flush();
    const bool unmapped = map.unmapFile();
    return flushed && unmapped;
}

bool refreshAndWriteKit(const QString& kitPath, int kitNumber, KitModel::soundKit& kit,
                        const QVector<ModuleSync::SoundRow>& rows, QVector<KitModel::SOUND_LIST_INFO>* waveList)
{
    const QVector<KitModel::SOUND_LIST_INFO> used = ModuleSync::refreshKitSoundNumbers(kit, rows);
    if (waveList)
        *waveList = used;
    return writeKit(kitPath, kitNumber, kit);
}

} // namespace ModuleKitWrite
