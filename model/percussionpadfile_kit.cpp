// The SKIT chunk: a 12-byte header and 1987-byte kit records (base 54,
// pedal 128, 19 inputs of 95 bytes), read into and written from the
// caller's kit arrays.

#include "percussionpadfile1.h"

#include "kitfileio_p.h"
#include "kitrecords_p.h"

#include <QIODevice>

using namespace KitFileIo;

namespace {

using Codec = percussionpadfile;

void writeKitRecord(LeWriter& w, const FILE_KIT_CHUNK& kc, int k)
{
    FieldWriter f(w);
    baseFields(kc.baseChunk[k], f);
    pedalFields(kc.pedalChunk[k], f);
    for (const P_KIT_PAD_SETTING& pad : kc.kpadChunk[k])
        padFields(pad, f);
}

// How a record is read: a BIN keeps the numbers as stored and widens an old
// effect parameter 255 to 999; a kit INI or module kit file stores every
// sound number one higher and keeps the pedal's reserved bytes. The inputs'
// reserved bytes are never read.
enum class RecordKind { Bin, SingleKit };

void readKitRecord(LeReader& in, FILE_KIT_CHUNK& kc, int k, bool oldBase, RecordKind kind)
{
    FieldReader::Rules rules;
    rules.oneByteParams = oldBase;
    rules.widenParam255 = kind == RecordKind::Bin;
    rules.numbersOneHigher = kind == RecordKind::SingleKit;
    rules.keepReserved = kind == RecordKind::SingleKit;
    FieldReader f(in, rules);
    baseFields(kc.baseChunk[k], f);
    pedalFields(kc.pedalChunk[k], f);
    rules.keepReserved = false;
    f.setRules(rules);
    for (P_KIT_PAD_SETTING& pad : kc.kpadChunk[k])
        padFields(pad, f);
}

bool hasKitArrays(const FILE_KIT_CHUNK& kc)
{
    return kc.baseChunk && kc.pedalChunk && kc.kpadChunk;
}

bool isOldBase(quint8 baseSize)
{
    return baseSize <= Codec::OLD_BASE_SIZE_MAX;
}

} // namespace

quint32 percussionpadfile::calculateSkitChunkSize()
{
    const quint32 count = kitChunk.kit_count;
    kitChunk.size = SKIT_HEADER_SIZE + (KIT_BASE_SIZE + KIT_PEDAL_SIZE) * count
                    + KitModel::PAD_NUM_MAX * KIT_PAD_SIZE * count
                    + (count != 1 ? SKIT_TRAILER_SIZE : 0);
    return kitChunk.size;
}

bool percussionpadfile::writeSkitChunk(QIODevice* file)
{
    // The header describes the records the kit writers put after it, which
    // are always in the current layout, whatever file the codec read last:
    // an old-layout header (base size 45) in front of current records would
    // make every later field read back from the wrong offset.
    kitChunk.baseSize = KIT_BASE_SIZE;
    kitChunk.pedalSize = KIT_PEDAL_SIZE;
    kitChunk.padSize = KIT_PAD_SIZE;
    calculateSkitChunkSize();
    QByteArray out;
    LeWriter w(out);
    w.u32(kitChunk.skit);
    w.u32(kitChunk.size);
    w.u8(kitChunk.kit_count);
    w.u8(kitChunk.baseSize);
    w.u8(kitChunk.pedalSize);
    w.u8(kitChunk.padSize);
    return writeAll(file, out);
}

bool percussionpadfile::writeSkitChunkKit(QIODevice* file)
{
    if (!hasKitArrays(kitChunk) || kitChunk.kit_count > KitModel::KIT_MAX_COUNT)
        return false;
    QByteArray out;
    out.reserve(KIT_RECORD_SIZE * kitChunk.kit_count);
    LeWriter w(out);
    for (int k = 0; k < kitChunk.kit_count; ++k)
        writeKitRecord(w, kitChunk, k);
    Q_ASSERT(out.size() == KIT_RECORD_SIZE * kitChunk.kit_count);
    if (!writeAll(file, out))
        return false;
    return writeAll(file, reinterpret_cast<const char*>(kitChunk.reserved), sizeof kitChunk.reserved);
}

bool percussionpadfile::writeSkitChunkPad(QIODevice* file, int kitIndex)
{
    if (!hasKitArrays(kitChunk) || kitIndex < 0 || kitIndex >= KitModel::KIT_MAX_COUNT)
        return false;
    QByteArray out;
    out.reserve(KIT_RECORD_SIZE);
    LeWriter w(out);
    writeKitRecord(w, kitChunk, kitIndex);
    Q_ASSERT(out.size() == KIT_RECORD_SIZE);
    return writeAll(file, out);
}

bool percussionpadfile::readSkitChunk(QIODevice* file)
{
    if (!hasKitArrays(kitChunk))
        return false;
    const START_ADDRESS slot = indexChunk.chunkIndex[SKIT_INDEX_NUM];
    if (slot.address == 0)
        return false;
    QByteArray header;
    if (!readAt(file, slot.address, SKIT_HEADER_SIZE, &header))
        return false;
    LeReader h(header);
    FILE_KIT_CHUNK staged = kitChunk;
    staged.skit = h.u32();
    staged.size = h.u32();
    staged.kit_count = h.u8();
    staged.baseSize = h.u8();
    staged.pedalSize = h.u8();
    staged.padSize = h.u8();
    if (staged.skit != slot.id || staged.kit_count > KitModel::KIT_MAX_COUNT)
        return false;

    // All records are read before any kit of the caller's arrays changes.
    const bool oldBase = isOldBase(staged.baseSize);
    const qint64 recordSize = oldBase ? OLD_KIT_RECORD_SIZE : KIT_RECORD_SIZE;
    QByteArray records;
    if (!readAt(file, qint64(slot.address) + SKIT_HEADER_SIZE, recordSize * staged.kit_count, &records))
        return false;
    LeReader in(records);
    for (int k = 0; k < staged.kit_count; ++k)
        readKitRecord(in, staged, k, oldBase, RecordKind::Bin);
    Q_ASSERT(in.ok());
    kitChunk = staged;
    return true;
}

bool percussionpadfile::readSingleSkitChunk(QIODevice* file, int kitIndex, int /*unused*/)
{
    if (!hasKitArrays(kitChunk) || kitIndex < 0 || kitIndex >= KitModel::KIT_MAX_COUNT)
        return false;

    FILE_KIT_CHUNK staged = kitChunk;
    qint64 recordPos;
    if (curFlag == 2) {
        const START_ADDRESS slot = indexChunk.chunkIndex[SKIT_INDEX_NUM];
        if (slot.address == 0)
            return false;
        QByteArray header;
        if (!readAt(file, slot.address, SKIT_HEADER_SIZE, &header))
            return false;
        LeReader h(header);
        staged.skit = h.u32();
        staged.size = h.u32();
        staged.kit_count = h.u8();
        staged.baseSize = h.u8();
        staged.pedalSize = h.u8();
        staged.padSize = h.u8();
        if (staged.skit != slot.id)
            return false;
        recordPos = qint64(slot.address) + SKIT_HEADER_SIZE;
    } else if (curFlag == 4) {
        // A module kit file is one bare record with the current base part.
        staged.baseSize = KIT_BASE_SIZE;
        recordPos = 0;
    } else {
        return false;
    }

    const bool oldBase = isOldBase(staged.baseSize);
    QByteArray record;
    if (!readAt(file, recordPos, oldBase ? OLD_KIT_RECORD_SIZE : KIT_RECORD_SIZE, &record))
        return false;
    LeReader in(record);
    readKitRecord(in, staged, kitIndex, oldBase, RecordKind::SingleKit);
    Q_ASSERT(in.ok());
    staged.baseChunk[kitIndex].kit_no = quint8(kitIndex);
    kitChunk = staged;
    return true;
}
