// The order of the sounds in a saved file, the sound tables of a BIN and of
// a kit INI, and the WAV1/WAV2 node lists.
#include "app/mainwindow1.h"

#include "model/soundorder.h"

#include <algorithm>
#include <iterator>

namespace {

// The name field of a table entry: the first 16 characters of the name,
// the rest of the 20 bytes zero.
void setEntryName(P_SOUND_INDEX& e, const QString& name)
{
    std::fill(std::begin(e.wave_name), std::end(e.wave_name), '\0');
    KitModel::str2CharArray(name, e.wave_name, KitModel::SOUND_NAME_LENGTH_MAX);
}

QString recordName(const KitModel::SOUND_INDEX& s)
{
    return KitModel::charArray2String(s.wave_name, KitModel::SOUND_NAME_LENGTH_MAX);
}

} // namespace

void MainWindow1::waveKitOrder()
{
    const KitModel::KitOrder order = KitModel::computeKitOrder(kitAttrList, waveLoadKitAttrList);
    totalFileList = order.totalFileList;
    totalList = order.totalList;
    remainingList = order.remainingList;
    kitOrderList = order.kitOrderList;
}

bool MainWindow1::getClickAndWave(int clicknum, int waveNum)
{
    Q_UNUSED(clicknum)  // a BIN always carries all five metronome sounds
    P_SOUND_INDEX* table = cf.soundChunk.soundIndex;
    cf.soundChunk.soundCount = 0;
    if (!table)
        return false;

    // Every listed metronome sound gets its own entry, also when two of
    // them share one gathered file.
    const QVector<int> records = KitModel::metronomeRecords(clickList, clickSetList.size());
    const bool sourcesFromWaveList = !clickWaveList.isEmpty();
    if (records.size() != KitModel::CLICK_WAVE_COUNT
        || (sourcesFromWaveList && clickWaveList.size() != clickSetList.size()))
        return false;
    if (waveNum < 0 || waveNum > waveAttrList.size() || waveNum > waveList.size()
        || KitModel::CLICK_WAVE_COUNT + waveNum > WAVE_MAX_COUNT1)
        return false;

    for (int q = 0; q < KitModel::CLICK_WAVE_COUNT; ++q) {
        const int r = records.at(q);
        const SOUND_INDEX& record = clickSetList.at(r);
        P_SOUND_INDEX& e = table[q];
        if (sourcesFromWaveList) {
            const SOUND_LIST_INFO& source = clickWaveList.at(r);
            e.fileName = source.file;
            e.fileOffset = source.offset;
            e.wave_length = source.size;
        } else {
            e.fileName = record.file;
            e.fileOffset = record.offset;
            e.wave_length = record.size;
        }
        e.fileSize = e.wave_length;
        setEntryName(e, recordName(record));
        e.wave_No = quint16(10000 + q);
        e.wave_lock = record.wave_lock;
        e.reserved = 0;
        e.start_cluster = record.start_cluster;
        e.wave_start = record.wave_start;
        e.wave_end = record.wave_end;
    }

    QVector<quint16> tableOrder;
    tableOrder.reserve(waveNum);
    for (int j = 0; j < waveNum; ++j) {
        SOUND_LIST_INFO& source = waveList[j];
        // A sound inside another kit file is read from that file itself.
        const int cut = source.file.indexOf(QLatin1String(":U"));
        if (cut >= 0)
            source.file = source.file.left(cut);
        const SOUND_INDEX& record = waveAttrList.at(j);
        P_SOUND_INDEX& e = table[KitModel::CLICK_WAVE_COUNT + j];
        e.fileName = source.file;
        e.fileOffset = source.offset;
        e.wave_length = source.size;
        e.fileSize = source.size;
        setEntryName(e, recordName(record));
        e.wave_No = record.wave_No;
        e.wave_lock = record.wave_lock;
        e.reserved = 0;
        e.start_cluster = record.start_cluster;
        e.wave_start = record.wave_start;
        e.wave_end = record.wave_end;
        tableOrder.append(record.wave_No);
    }

    // WAV1 in table order, WAV2 in kit order; both carry every sound once,
    // then the number after the last sound and the tail marker.
    const quint16 end = waveNum == 0 ? quint16(0) : quint16(tableOrder.last() + 1);
    const QVector<quint16> kitChain = KitModel::completeChain(kitOrderList, tableOrder);
    if (!KitModel::writeNodeChain(cf.wn1Chunk.wn1, KitModel::WAVE_NODE_MAX, tableOrder, end)
        || !KitModel::writeNodeChain(cf.wn2Chunk.wn2, KitModel::WAVE_NODE_MAX, kitChain, end))
        return false;

    cf.soundChunk.soundCount = quint16(KitModel::CLICK_WAVE_COUNT + waveNum);
    return true;
}

bool MainWindow1::getWaveFromFile(int num)
{
    P_SOUND_INDEX* table = cf.soundChunk.soundIndex;
    cf.soundChunk.soundCount = 0;
    if (!table || num < 0 || num > waveAttrList.size() || num > waveList.size() || num > WAVE_MAX_COUNT1)
        return false;

    for (int q = 0; q < num; ++q) {
        const SOUND_LIST_INFO& source = waveList.at(q);
        const SOUND_INDEX& record = waveAttrList.at(q);
        P_SOUND_INDEX& e = table[q];
        setEntryName(e, source.name.left(KitModel::SOUND_NAME_LENGTH_MAX));
        e.fileName = source.file;
        e.fileOffset = source.offset;
        e.wave_No = quint16(q + 1);
        e.wave_lock = record.wave_lock;
        e.reserved = 0;
        e.start_cluster = record.start_cluster;
        e.wave_length = record.wave_length;
        e.fileSize = record.wave_length;
        e.wave_start = record.wave_start;
        e.wave_end = record.wave_end;
    }
    cf.soundChunk.soundCount = quint16(num);
    return true;
}
