// The SOUN chunk (sound table followed by the sample data), the WAV1/WAV2
// node lists and the quick checks on a kit file's sound table.

#include "percussionpadfile1.h"

#include "kitfileio_p.h"
#include "kitrecords_p.h"
#include "regularfile.h"
#include "soundaddress.h"

#include <QDebug>
#include <QFile>
#include <QIODevice>

#include <algorithm>

using namespace KitFileIo;

namespace {

void writeEntry(LeWriter& w, const P_SOUND_INDEX& e)
{
    FieldWriter f(w);
    soundEntryFields(e, f);
}

QByteArray soundTableBytes(const FILE_SOUND_CHUNK& sc)
{
    QByteArray out;
    out.reserve(percussionpadfile::SOUN_HEADER_SIZE + percussionpadfile::SOUND_ENTRY_SIZE * sc.soundCount);
    LeWriter w(out);
    w.u32(sc.soun);
    w.u32(sc.size);
    w.u16(sc.soundCount);
    w.bytes(sc.reserved, sizeof sc.reserved);
    for (int i = 0; i < sc.soundCount; ++i)
        writeEntry(w, sc.soundIndex[i]);
    return out;
}

bool tableUsable(const FILE_SOUND_CHUNK& sc)
{
    return sc.soundIndex && sc.soundCount <= KitModel::WAVE_MAX_COUNT1;
}

// The SOUN address of a kit file as the quick checks find it: the third
// index entry of a BIN (type 0), the second of a kit INI.
bool quickSounAddress(QIODevice* file, int type, quint32* address)
{
    QByteArray head;
    const int need = type == 0 ? 48 : 32;
    if (!readAt(file, 0, need, &head))
        return false;
    LeReader in(head, need - 4);
    *address = in.u32();
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Node lists
// ---------------------------------------------------------------------------

quint32 percussionpadfile::nodeCount() const
{
    // One node per sound besides the five metronome sounds, plus the two
    // closing nodes: the sound count less 3, never below 0.
    const quint32 n = soundChunk.soundCount;
    return n >= 3 ? std::min<quint32>(n - 3, KitModel::WAVE_NODE_MAX) : 0;
}

quint32 percussionpadfile::calculateWaveNodeSize()
{
    const quint32 size = CHUNK_HEADER_SIZE + WAVE_NODE_SIZE * nodeCount();
    wn1Chunk.size = size;
    wn2Chunk.size = size;
    return size;
}

bool percussionpadfile::writeWaveNodeChunk(QIODevice* file, int listNumber)
{
    quint32 id, size;
    const WAVE_NODE* nodes;
    if (listNumber == 0) {
        id = wn1Chunk.wave1;
        size = wn1Chunk.size;
        nodes = wn1Chunk.wn1;
    } else if (listNumber == 1) {
        id = wn2Chunk.wave2;
        size = wn2Chunk.size;
        nodes = wn2Chunk.wn2;
    } else {
        return false;
    }
    const quint32 m = nodeCount();
    QByteArray out;
    out.reserve(int(CHUNK_HEADER_SIZE + WAVE_NODE_SIZE * m));
    LeWriter w(out);
    w.u32(id);
    w.u32(size);
    for (quint32 i = 0; i < m; ++i) {
        w.u16(nodes[i].nextNode);
        w.u16(nodes[i].lastNode);
    }
    return writeAll(file, out);
}

bool percussionpadfile::readWaveNodeChunk(QIODevice* file)
{
    const quint32 wav1 = indexChunk.chunkIndex[WAVE1_INDEX_NUM].address;
    const quint32 wav2 = indexChunk.chunkIndex[WAVE2_INDEX_NUM].address;
    if (wav1 == 0 || wav2 == 0 || !file || !file->isOpen() || file->isSequential())
        return false;
    const qint64 size = file->size();
    if (!fits(size, wav1, CHUNK_HEADER_SIZE) || !fits(size, wav2, CHUNK_HEADER_SIZE))
        return false;
    return file->seek(wav1);
}

// ---------------------------------------------------------------------------
// Sound table and sample data
// ---------------------------------------------------------------------------

bool percussionpadfile::writeSoundData(QIODevice* file, bool diagnose, const std::function<bool()>& stop)
{
    // The data of consecutive sounds is gathered in one block, so the target
    // sees large writes however short the sounds are; each source is read
    // unbuffered, straight into the block. Only regular files are sources: a
    // FIFO would block the open and a device would deliver endless bytes.
    QByteArray block(int(COPY_BLOCK_SIZE), Qt::Uninitialized);
    qint64 filled = 0;
    // After each block the writer's owner may end the write (a quit): a
    // long sound is looked at between its blocks as well.
    auto flush = [&]() {
        const bool ok = writeAll(file, block.constData(), filled);
        filled = 0;
        return ok && !(stop && stop());
    };
    auto fail = [&]() {
        flush();  // what was copied before stays in the file
        return false;
    };

    for (int i = 0; i < soundChunk.soundCount; ++i) {
        const P_SOUND_INDEX& e = soundChunk.soundIndex[i];
        QFile source(e.fileName);
        if (!RegularFile::openForReading(source, QIODevice::Unbuffered))
            return fail();
        if (!source.seek(e.fileOffset)) {
            source.close();
            if (diagnose)
                qDebug() << "读取文件偏移失败";
            return fail();
        }
        qint64 remaining = e.wave_length;
        while (remaining > 0) {
            if (filled == COPY_BLOCK_SIZE && !flush())
                return false;
            const qint64 got = source.read(block.data() + filled, std::min(remaining, COPY_BLOCK_SIZE - filled));
            if (got <= 0) {
                // The source ends before the sound's length: every later
                // sound would sit before its recorded address.
                if (diagnose && qint64(e.fileOffset) > source.size())
                    qDebug() << "读取文件偏移失败";
                return fail();
            }
            filled += got;
            remaining -= got;
        }
    }
    return filled == 0 || flush();
}

bool percussionpadfile::writeSoundChunk(QIODevice* file, const std::function<bool()>& stop)
{
    if (!tableUsable(soundChunk))
        return false;
    if (!writeAll(file, soundTableBytes(soundChunk)))
        return false;
    if (curFlag != 0 && curFlag != 3)
        return true;  // only the table
    return writeSoundData(file, true, stop);
}

bool percussionpadfile::writeKitSoundChunk(QIODevice* file, int /*kitIndex*/, const std::function<bool()>& stop)
{
    if (!tableUsable(soundChunk))
        return false;
    P_SOUND_INDEX* table = soundChunk.soundIndex;
    const int count = soundChunk.soundCount;

    // A sound taken from another kit file is read from that file itself,
    // without the blanks before ":U". The address is recognised at the end
    // of the text: a path may hold ":U" elsewhere.
    for (int i = 0; i < count; ++i) {
        const QString kitFile = SoundAddress::kitFileOf(table[i].fileName);
        if (!kitFile.isEmpty())
            table[i].fileName = kitFile.trimmed();
    }

    const quint64 soun = indexChunk.chunkIndex[SOUN_INDEX_NUM].address;
    quint64 offset = SOUN_HEADER_SIZE + quint64(SOUND_ENTRY_SIZE) * quint64(count);
    for (int i = 0; i < count; ++i) {
        if (soun + offset > 0xFFFFFFFFull)
            return false;
        table[i].wave_start = quint32(soun + offset);
        table[i].wave_end = table[i].wave_length;
        offset += table[i].wave_length;
    }
    if (soun + offset > Q_UINT64_C(0x100000000))  // the file may end exactly at 4 GiB
        return false;
    soundChunk.size = quint32(offset);

    if (!writeAll(file, soundTableBytes(soundChunk)))
        return false;
    return writeSoundData(file, false, stop);
}

bool percussionpadfile::readSoundTable(QIODevice* file, bool kitIni)
{
    const START_ADDRESS slot = indexChunk.chunkIndex[SOUN_INDEX_NUM];
    if (slot.address == 0)
        return false;
    QByteArray header;
    if (!readAt(file, slot.address, SOUN_HEADER_SIZE, &header))
        return false;
    LeReader h(header);
    const quint32 id = h.u32();
    const quint32 size = h.u32();
    const quint16 count = h.u16();
    if (id != slot.id || count > KitModel::WAVE_MAX_COUNT1)
        return false;

    QByteArray table;
    if (!readAt(file, qint64(slot.address) + SOUN_HEADER_SIZE, qint64(SOUND_ENTRY_SIZE) * count, &table))
        return false;

    // Every sound's data must lie inside the file: callers copy it from
    // there later, by wave_start and wave_length.
    const qint64 fileSize = file->size();
    for (int i = 0; i < count; ++i) {
        LeReader e(table, i * SOUND_ENTRY_SIZE + 28);
        const quint32 length = e.u32();
        const quint32 start = e.u32();
        if (!fits(fileSize, start, length))
            return false;
    }

    LeReader in(table);
    FieldReader f(in, FieldReader::Rules());
    for (int i = 0; i < count; ++i) {
        P_SOUND_INDEX& e = sound[i];
        soundEntryFields(e, f);
        // A kit INI numbers its sounds from 1.
        if (kitIni)
            e.wave_No = quint16(e.wave_No - 1);
    }
    Q_ASSERT(in.ok());
    soundChunk.soun = id;
    soundChunk.size = size;
    soundChunk.soundCount = count;
    return true;
}

bool percussionpadfile::readSounChunk(QIODevice* file)
{
    return readSoundTable(file, false);
}

bool percussionpadfile::readMultiKitSoundChunk(QIODevice* file, int /*waveCount*/, int /*clickCount*/)
{
    return readSoundTable(file, true);
}

// ---------------------------------------------------------------------------
// Quick checks
// ---------------------------------------------------------------------------

quint16 percussionpadfile::judgeWaveTotalNumber(QIODevice* file, int type)
{
    quint32 soun;
    QByteArray head;
    if (!quickSounAddress(file, type, &soun) || !readAt(file, soun, 10, &head))
        return 0;
    LeReader in(head, 8);
    return in.u16();
}

QString percussionpadfile::judgeWaveName(QIODevice* file, int index, int type)
{
    quint32 soun;
    QByteArray head;
    if (index < 0 || !quickSounAddress(file, type, &soun) || !readAt(file, soun, 10, &head))
        return QString();
    LeReader in(head, 8);
    if (index >= in.u16())
        return QString();
    QByteArray name;
    if (!readAt(file, qint64(soun) + SOUN_HEADER_SIZE + qint64(SOUND_ENTRY_SIZE) * index, 20, &name))
        return QString();
    return charArray2String(reinterpret_cast<const quint8*>(name.constData()), 20);
}

quint64 percussionpadfile::judgeWaveTotalLength(QIODevice* file)
{
    quint32 soun;
    QByteArray head;
    if (!quickSounAddress(file, 2, &soun) || !readAt(file, soun, 8, &head))
        return 0;
    LeReader in(head, 4);
    return in.u32();
}

void percussionpadfile::addKitSoundList(quint32 soundNumber)
{
    const int v = int(soundNumber);
    if (!kitSoundList.contains(v))
        kitSoundList.append(v);
}
