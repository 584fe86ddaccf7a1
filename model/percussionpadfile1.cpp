// The codec object, the container (identity record, index, file kinds),
// the quick checks, the text helpers and the layout computation.

#include "percussionpadfile1.h"

#include "kitfileio_p.h"
#include "kitmodel.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace KitFileIo;

namespace {

constexpr quint32 ID_INDE = 0x45444E49;  // "INDE"
constexpr quint32 ID_GLOB = 0x424F4C47;  // "GLOB"
constexpr quint32 ID_SKIT = 0x54494B53;  // "SKIT"
constexpr quint32 ID_SOUN = 0x4E554F53;  // "SOUN"
constexpr quint32 ID_WAV1 = 0x31564157;  // "WAV1"
constexpr quint32 ID_WAV2 = 0x32564157;  // "WAV2"

// Kit INIs and index-and-sound files begin with their index; a BIN has its
// 8-byte identity record first.
qint64 indexPosition()
{
    // Reads the shared curFlag, so the file kind must be set before any index read. For every kind
    // except 2 and 3, the index sits IDENTITY_SIZE bytes into the file.
    return (curFlag == 2 || curFlag == 3) ? 0 : percussionpadfile::IDENTITY_SIZE;
}

} // namespace

percussionpadfile::percussionpadfile()
{
    // A new object points its sound table at its own sound array; setSoundTable can point it at
    // another table instead.
    soundChunk.soundIndex = sound;
    soundChunk.soundCount = 0;
    globalChunk.size = 0;
    new_globalChunk.size = 0;
}

percussionpadfile::percussionpadfile(const percussionpadfile& other)
    : identityChunk(other.identityChunk),
      indexChunk(other.indexChunk),
      wn1Chunk(other.wn1Chunk),
      wn2Chunk(other.wn2Chunk),
      globalChunk(other.globalChunk),
      new_globalChunk(other.new_globalChunk),
      kitChunk(other.kitChunk),
      soundChunk(other.soundChunk),
      kitSoundList(other.kitSoundList),
      rvkdFileName(other.rvkdFileName)
{
    // The table pointer is moved to this object's array only when the source pointed at its own
    // array. A pointer to any other table is copied as it is, so both objects then use that same
    // table.
    std::copy(other.sound, other.sound + KitModel::WAVE_MAX_COUNT1, sound);
    if (other.soundChunk.soundIndex == other.sound)
        soundChunk.soundIndex = sound;
}

percussionpadfile& percussionpadfile::operator=(const percussionpadfile& other)
{
    // Returns early on self-assignment, before any member is reassigned.
    if (this == &other)
        return *this;
    identityChunk = other.identityChunk;
    indexChunk = other.indexChunk;
    wn1Chunk = other.wn1Chunk;
    wn2Chunk = other.wn2Chunk;
    globalChunk = other.globalChunk;
    new_globalChunk = other.new_globalChunk;
    kitChunk = other.kitChunk;
    soundChunk = other.soundChunk;
    std::copy(other.sound, other.sound + KitModel::WAVE_MAX_COUNT1, sound);
    kitSoundList = other.kitSoundList;
    rvkdFileName = other.rvkdFileName;
    // Same rule as the copy constructor: only a table that was the source's own array is moved to
    // this object's array.
    if (other.soundChunk.soundIndex == other.sound)
        soundChunk.soundIndex = sound;
    return *this;
}

void percussionpadfile::setKitArrays(P_KIT_BASE_PARA* base, P_PEDAL_SETTING* pedal,
                                     P_KIT_PAD_SETTING (*pad)[KitModel::PAD_NUM_MAX])
{
    // Only the pointers are stored. The arrays must stay valid for as long as calculateChunkSize
    // or any write may read them through kitChunk.
    kitChunk.baseChunk = base;
    kitChunk.pedalChunk = pedal;
    kitChunk.kpadChunk = pad;
}

void percussionpadfile::setSoundTable(P_SOUND_INDEX* table)
{
    soundChunk.soundIndex = table;
}

void percussionpadfile::initFileChunk()
{
    // Resets the index header only. The entry ids and addresses are left for each file kind's
    // branch to set.
    auto resetIndex = [this](quint16 count) {
        indexChunk.inde = ID_INDE;
        indexChunk.size = 0;
        indexChunk.chunkCount = count;
        std::memset(indexChunk.reserved, 0, sizeof indexChunk.reserved);
    };
    auto resetKitHeader = [this]() {
        kitChunk.kit_count = 0;
        kitChunk.baseSize = KIT_BASE_SIZE;
        kitChunk.pedalSize = KIT_PEDAL_SIZE;
        kitChunk.padSize = KIT_PAD_SIZE;
        std::memset(kitChunk.reserved, 0, sizeof kitChunk.reserved);
    };

    switch (curFlag) {
    case 0: {
        // Kind 0 gets a fresh identity record, all five entries in slot order with zero addresses,
        // a fresh global chunk and a fresh kit header.
        identityChunk.version = 257;
        std::memset(identityChunk.reserved, 0, sizeof identityChunk.reserved);
        resetIndex(5);
        const quint32 ids[KitModel::CHUNK_INDEX_MAX] = {ID_GLOB, ID_SKIT, ID_SOUN, ID_WAV1, ID_WAV2};
        for (int i = 0; i < KitModel::CHUNK_INDEX_MAX; ++i) {
            indexChunk.chunkIndex[i].id = ids[i];
            indexChunk.chunkIndex[i].address = 0;
        }
        initGlobalChunk();
        resetKitHeader();
        break;
    }
    // Kind 1 does not reset the index header or chunk count; it resets only the GLOB entry and the
    // global chunk.
    case 1:
        indexChunk.chunkIndex[GLOB_INDEX_NUM].id = ID_GLOB;
        indexChunk.chunkIndex[GLOB_INDEX_NUM].address = 0;
        initGlobalChunk();
        break;
    // Kind 2 has two entries, but they sit in their fixed slots SKIT_INDEX_NUM and SOUN_INDEX_NUM
    // rather than in slots 0 and 1.
    case 2:
        resetIndex(2);
        indexChunk.chunkIndex[SKIT_INDEX_NUM].id = ID_SKIT;
        indexChunk.chunkIndex[SKIT_INDEX_NUM].address = 0;
        indexChunk.chunkIndex[SOUN_INDEX_NUM].id = ID_SOUN;
        indexChunk.chunkIndex[SOUN_INDEX_NUM].address = 0;
        kitChunk.skit = ID_SKIT;
        kitChunk.size = 0;
        resetKitHeader();
        break;
    case 3:
        resetIndex(1);
        indexChunk.chunkIndex[SOUN_INDEX_NUM].id = ID_SOUN;
        indexChunk.chunkIndex[SOUN_INDEX_NUM].address = 0;
        break;
    default:
        return;  // a module kit file has no chunks of its own
    }

    // Reached by kinds 0 to 3 only. The size 8 is a starting value that calculateChunkSize later
    // overwrites.
    soundChunk.soun = ID_SOUN;
    soundChunk.size = 8;
    soundChunk.soundCount = 0;
    std::memset(soundChunk.reserved, 0, sizeof soundChunk.reserved);
}

// ---------------------------------------------------------------------------
// Index
// ---------------------------------------------------------------------------

bool percussionpadfile::getChunkIndex(QIODevice* file)
{
    const qint64 pos = indexPosition();
    QByteArray header;
    if (!readAt(file, pos, INDEX_HEADER_SIZE, &header))
        return false;
    LeReader in(header);
    // Everything is parsed into a staged copy, and indexChunk is assigned only at the end. A
    // failed read or check therefore leaves the previous index untouched.
    FILE_INDEX_CHUNK staged = indexChunk;
    staged.inde = in.u32();
    if (staged.inde != ID_INDE)
        return false;
    staged.size = in.u32();
    staged.chunkCount = in.u16();
    // The codec has five addr; a larger count is not a file it wrote.
    if (staged.chunkCount == 0 || staged.chunkCount > KitModel::CHUNK_INDEX_MAX)
        return false;

    QByteArray entries;
    if (!readAt(file, pos + INDEX_HEADER_SIZE, qint64(staged.chunkCount) * INDEX_ENTRY_SIZE, &entries))
        return false;

    // Ids are preset by slot before the addresses are read. With three or fewer entries only the
    // GLOB, SKIT and SOUN slots get ids. A count of 4 presets none and keeps the ids the copy
    // already had.
    if (staged.chunkCount <= 3) {
        staged.chunkIndex[GLOB_INDEX_NUM].id = ID_GLOB;
        staged.chunkIndex[SKIT_INDEX_NUM].id = ID_SKIT;
        staged.chunkIndex[SOUN_INDEX_NUM].id = ID_SOUN;
    } else if (staged.chunkCount == 5) {
        const quint32 ids[KitModel::CHUNK_INDEX_MAX] = {ID_GLOB, ID_SKIT, ID_SOUN, ID_WAV1, ID_WAV2};
        for (int i = 0; i < KitModel::CHUNK_INDEX_MAX; ++i)
            staged.chunkIndex[i].id = ids[i];
    }

    LeReader e(entries);
    for (int k = 0; k < staged.chunkCount; ++k) {
        const quint32 id = e.u32();
        const quint32 address = e.u32();
        // Each entry's address goes to the first slot with a matching id. An entry with an unknown
        // id is skipped, and slots the file does not name keep their old addresses.
        for (auto& slot : staged.chunkIndex) {
            if (slot.id == id) {
                slot.address = address;
                break;
            }
        }
    }
    indexChunk = staged;
    return true;
}

bool percussionpadfile::writeIdentityChunk(QIODevice* file)
{
    QByteArray out;
    LeWriter w(out);
    w.u16(identityChunk.version);
    w.bytes(identityChunk.reserved, sizeof identityChunk.reserved);
    return writeAll(file, out);
}

bool percussionpadfile::writeIndexChunk(QIODevice* file)
{
    QByteArray out;
    LeWriter w(out);
    w.u32(indexChunk.inde);
    w.u32(indexChunk.size);
    w.u16(indexChunk.chunkCount);
    w.bytes(indexChunk.reserved, sizeof indexChunk.reserved);

    // Writes one slot's id and then its address.
    auto entry = [&](int slot) {
        w.u32(indexChunk.chunkIndex[slot].id);
        w.u32(indexChunk.chunkIndex[slot].address);
    };
    switch (curFlag) {
    case 0:
        // Kind 0 writes slots 0 up to chunkCount - 1 in order. A count beyond the available slots
        // fails before anything is written.
        if (indexChunk.chunkCount > KitModel::CHUNK_INDEX_MAX)
            return false;
        for (int slot = 0; slot < indexChunk.chunkCount; ++slot)
            entry(slot);
        break;
    // For kinds 1 to 3 the set of entries written is fixed and does not depend on chunkCount.
    case 1:
        entry(GLOB_INDEX_NUM);
        entry(SOUN_INDEX_NUM);
        break;
    case 2:
        entry(SKIT_INDEX_NUM);
        entry(SOUN_INDEX_NUM);
        break;
    case 3:
        entry(SOUN_INDEX_NUM);
        break;
    // Any other kind writes the header alone.
    default:
        break;
    }
    return writeAll(file, out);
}

// ---------------------------------------------------------------------------
// Quick checks
// ---------------------------------------------------------------------------

quint32 percussionpadfile::judgeFileType(QIODevice* file)
{
    // Needs the first 12 bytes; a shorter file gives 0xFFFF.
    QByteArray head;
    if (!readAt(file, 0, 12, &head))
        return 0xFFFF;
    LeReader in(head);
    // If the first word is the INDE or GLOB id, it is returned. Otherwise the word is read as a
    // version, which must be 257 or 255 and be followed by the INDE id at offset 8; that version
    // is returned.
    const quint32 v = in.u32();
    if (v == ID_INDE || v == ID_GLOB)
        return v;
    in.seek(8);
    if ((v == 257 || v == 255) && in.u32() == ID_INDE)
        return v;
    return 0xFFFF;
}

bool percussionpadfile::readIndex(QIODevice* file, int flag)
{
    int at;
    if (flag == 0)
        at = 18;  // a BIN's index starts at 8
    else if (flag == 2)
        at = 10;  // a kit INI's index starts the file
    else
        return false;
    // Needs 32 bytes, then compares the 6 bytes at the chosen offset with a fixed text. A shorter
    // file or a different text gives false.
    QByteArray head;
    if (!readAt(file, 0, 32, &head))
        return false;
    return charArray2String(reinterpret_cast<const quint8*>(head.constData()) + at, 6)
           == QLatin1String("ZELTOR");
}

qint8 percussionpadfile::readKitNum(QIODevice* file)
{
    QByteArray head;
    if (!readAt(file, 0, 64, &head))
        return -1;
    // Reads the 16-bit SKIT size at offset 36. Only the two accepted sizes make the byte at offset
    // 57 the result; any other size gives -1.
    LeReader in(head, 36);
    const quint16 skitSize = in.u16();
    // 1999: 12 + a 1987-byte kit record; 1990: the older 45-byte base record.
    if (skitSize == SKIT_HEADER_SIZE + KIT_RECORD_SIZE || skitSize == SKIT_HEADER_SIZE + OLD_KIT_RECORD_SIZE)
        return qint8(quint8(head.at(57)));
    return -1;
}

// ---------------------------------------------------------------------------
// Text helpers
// ---------------------------------------------------------------------------

quint32 percussionpadfile::str2int(QString str)
{
    // Only four-character texts convert, and the first character goes into the lowest byte, so
    // "INDE" gives the same value as ID_INDE. Characters outside Latin-1 become 0.
    if (str.size() != 4)
        return 0;
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(quint8(str.at(i).toLatin1())) << (8 * i);
    return v;
}

void percussionpadfile::str2CharArray(QString str, char* charArray, quint8 length)
{
    // Both text helpers forward to the KitModel functions of the same name.
    KitModel::str2CharArray(str, charArray, length);
}

QString percussionpadfile::charArray2String(const quint8* data, quint32 len)
{
    return KitModel::charArray2String(reinterpret_cast<const char*>(data), len);
}

// ---------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------

bool percussionpadfile::calculateChunkSize()
{
    bool ok = true;
    // addr32 narrows a value to 32 bits and clears ok on overflow without stopping, so every field
    // is still filled. The caller must check the return value.
    auto addr32 = [&ok](quint64 v) {
        if (v > 0xFFFFFFFFull)
            ok = false;
        return quint32(v);
    };

    // The header plus one entry per listed chunk; with five entries this is INDEX_HEADER_SIZE + 5
    // * INDEX_ENTRY_SIZE.
    indexChunk.size = INDEX_HEADER_SIZE + INDEX_ENTRY_SIZE * quint32(indexChunk.chunkCount);
    START_ADDRESS* addr = indexChunk.chunkIndex;

    switch (curFlag) {
    case 0: {
        // In a BIN the chunks follow the identity record and index back to back: GLOB, SKIT, then
        // two wave-node areas of equal size, and SOUN last, even though SOUN has slot 2 in the
        // index.
        const quint64 glob = quint64(indexChunk.size) + IDENTITY_SIZE;
        const quint64 skit = glob + calculateGlobalChunkSize();
        const quint64 wav1 = skit + calculateSkitChunkSize();
        const quint64 nodes = calculateWaveNodeSize();
        addr[GLOB_INDEX_NUM].address = addr32(glob);
        addr[SKIT_INDEX_NUM].address = addr32(skit);
        addr[WAVE1_INDEX_NUM].address = addr32(wav1);
        addr[WAVE2_INDEX_NUM].address = addr32(wav1 + nodes);
        addr[SOUN_INDEX_NUM].address = addr32(wav1 + 2 * nodes);
        break;
    }
    case 1: {
        // GLOB follows the index, and SOUN follows GLOB.
        const quint64 glob = quint64(indexChunk.size) + IDENTITY_SIZE;
        addr[GLOB_INDEX_NUM].address = addr32(glob);
        addr[SOUN_INDEX_NUM].address = addr32(glob + calculateGlobalChunkSize());
        break;
    }
    case 2: {
        // A kit INI has no identity record, so SKIT begins right after the index and SOUN follows
        // SKIT.
        const quint64 skit = indexChunk.size;
        addr[SKIT_INDEX_NUM].address = addr32(skit);
        addr[SOUN_INDEX_NUM].address = addr32(skit + calculateSkitChunkSize());
        break;
    }
    case 3:
        // SOUN begins right after the index; the index size is already 32-bit, so addr32 is not
        // needed here.
        addr[SOUN_INDEX_NUM].address = indexChunk.size;
        break;
    default:
        break;
    }

    P_SOUND_INDEX* table = soundChunk.soundIndex;
    const int count = soundChunk.soundCount;
    // A null table or too many sounds returns false here, after the chunk addresses have already
    // been written.
    if (!table || count > KitModel::WAVE_MAX_COUNT1)
        return false;

    // Sound table: every sound's data follows the table, back to back.
    const quint64 soun = addr[SOUN_INDEX_NUM].address;
    // offset is measured from the start of SOUN. For two sounds of 100 and 50 bytes, the data
    // starts after the header and two entries, the second sound starts 100 bytes later, and the
    // size ends at header + 2 entries + 150.
    quint64 offset = SOUN_HEADER_SIZE + quint64(SOUND_ENTRY_SIZE) * quint64(count);
    for (int i = 0; i < count; ++i) {
        P_SOUND_INDEX& e = table[i];
        e.wave_start = addr32(soun + offset);
        // wave_end gets the length, not an end address, and start_cluster is reset for every
        // entry.
        e.wave_end = e.wave_length;
        e.start_cluster = 0;
        offset += e.wave_length;
    }
    soundChunk.size = addr32(offset);
    // Every start must be addressable; the file may end exactly at 4 GiB.
    if (soun + offset > Q_UINT64_C(0x100000000))
        ok = false;

    // Kit records: each layer starts where the first entry of its sound
    // number has its data.
    if (!kitChunk.baseChunk || !kitChunk.pedalChunk || !kitChunk.kpadChunk)
        return ok;
    // Maps every 16-bit sound number to the lowest table index that uses it. Walking backwards
    // lets earlier entries overwrite later ones, so if entries 2 and 5 both carry number 7,
    // first[7] ends as 2.
    std::vector<qint32> first(0x10000, -1);
    for (int i = count - 1; i >= 0; --i)
        first[table[i].wave_No] = i;
    // A sound number with no table entry leaves the stored start as it was.
    auto resolve = [&](quint16 waveNo, quint32& start) {
        const qint32 i = first[waveNo];
        if (i >= 0)
            start = table[i].wave_start;
    };
    // Every kit up to KIT_MAX_COUNT is updated whatever kit_count says, so the kit arrays must
    // hold KIT_MAX_COUNT records.
    for (int k = 0; k < KitModel::KIT_MAX_COUNT; ++k) {
        for (int j = 0; j < KitModel::PAD_NUM_MAX; ++j) {
            P_KIT_PAD_SETTING& pad = kitChunk.kpadChunk[k][j];
            resolve(pad.aWaveNo, pad.aWaveStart);
            resolve(pad.bWaveNo, pad.bWaveStart);
        }
        P_PEDAL_SETTING& p = kitChunk.pedalChunk[k];
        // The five pedal sound numbers of each kit resolve the same way as the A and B layers of
        // each pad.
        resolve(p.hh_wave1_no, p.hh_wave1_start);
        resolve(p.hh_wave2_no, p.hh_wave2_start);
        resolve(p.hh_wave3_no, p.hh_wave3_start);
        resolve(p.hh_wave4_no, p.hh_wave4_start);
        resolve(p.hh_wave5_no, p.hh_wave5_start);
    }
    // ok is false when any address went past 32 bits or the data runs past 4 GiB, but every field
    // has still been written.
    return ok;
}
