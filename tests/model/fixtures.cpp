/*
 * Builds kit files byte by byte without going through the codec, and reads bytes back through the
 * codec in the order the import uses. The record builders fill every byte they do not set from an
 * offset-and-seed pattern, so a field read at the wrong offset shows. binLayout computes the
 * addresses that binFile writes, so both must agree on every chunk size. The audio builders
 * produce WAV, Wave64, AIFF and FLAC bytes. readAs runs the codec's checks and readers as named
 * steps, stops at the first refusal, and can compare codec and kit state before and after that
 * step.
 */
#include "fixtures.h"

#include "filekindscope.h"
#include "kitmodel.h"
#include "percussionpadfile1.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace Fixtures {

// --- little-endian bytes -----------------------------------------------------

Bytes& Bytes::u8(quint8 v)
{
    m_data.append(char(v));
    return *this;
}

Bytes& Bytes::u16(quint16 v)
{
    // Low byte first: 0x1234 appends 0x34, then 0x12.
    m_data.append(char(v & 0xFF));
    m_data.append(char(v >> 8));
    return *this;
}

Bytes& Bytes::u32(quint32 v)
{
    // Byte i holds bits 8i to 8i+7, so 0x11223344 appends 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        m_data.append(char((v >> (8 * i)) & 0xFF));
    return *this;
}

Bytes& Bytes::id(const char* fourChars)
{
    // Exactly four bytes are copied and no terminator is written, so the argument must point to at
    // least four characters.
    m_data.append(fourChars, 4);
    return *this;
}

Bytes& Bytes::text(const QByteArray& s, int width)
{
    // A longer string is cut to width and a shorter one is padded with zero bytes, so the field is
    // always width bytes: "Kit1" in width 6 gives four letters and two zeros.
    QByteArray field = s.left(width);
    field.append(QByteArray(width - field.size(), '\0'));
    m_data.append(field);
    return *this;
}

Bytes& Bytes::zeros(int count)
{
    m_data.append(QByteArray(count, '\0'));
    return *this;
}

Bytes& Bytes::raw(const QByteArray& bytes)
{
    m_data.append(bytes);
    return *this;
}

quint8 getU8(const QByteArray& b, int at)
{
    return quint8(b.at(at));
}

quint16 getU16(const QByteArray& b, int at)
{
    // Reassembles the value low byte first, the inverse of Bytes::u16 and putU16.
    return quint16(getU8(b, at) | (getU8(b, at + 1) << 8));
}

quint32 getU32(const QByteArray& b, int at)
{
    return quint32(getU16(b, at)) | (quint32(getU16(b, at + 2)) << 16);
}

void putU8(QByteArray& b, int at, quint8 v)
{
    // Overwrites in place, so b must already be long enough; the builders first allocate the full
    // size.
    b[at] = char(v);
}

void putU16(QByteArray& b, int at, quint16 v)
{
    putU8(b, at, quint8(v & 0xFF));
    putU8(b, at + 1, quint8(v >> 8));
}

void putU32(QByteArray& b, int at, quint32 v)
{
    putU16(b, at, quint16(v & 0xFFFF));
    putU16(b, at + 2, quint16(v >> 16));
}

// --- records -------------------------------------------------------------------

namespace {

quint8 pattern(int offset, int seed)
{
    // 37 is odd, so for one seed any 256 consecutive offsets get 256 different bytes. The seed
    // shifts the whole sequence by 101 per step. Offset 0 with seed 1 gives 108.
    return quint8((offset * 37 + seed * 101 + 7) & 0xFF);
}

} // namespace

KitSpec::KitSpec()
{
    // Wave numbers start at 0xFFFF and starts at 0, so a slot that a builder leaves alone is
    // written as these values and not as pattern bytes.
    std::fill(std::begin(padA), std::end(padA), quint16(0xFFFF));
    std::fill(std::begin(padB), std::end(padB), quint16(0xFFFF));
    std::fill(std::begin(padAStart), std::end(padAStart), 0u);
    std::fill(std::begin(padBStart), std::end(padBStart), 0u);
    std::fill(std::begin(hh), std::end(hh), quint16(0xFFFF));
    std::fill(std::begin(hhStart), std::end(hhStart), 0u);
}

int kitRecordSize(bool oldBase)
{
    // A base record, a 128-byte pedal part, then 19 inputs of 95 bytes: 54 + 128 + 1805 = 1987
    // bytes, or 1978 with the old 45-byte base.
    return (oldBase ? 45 : 54) + 128 + 19 * 95;
}

int padOffset(int input)
{
    // Assumes the current 54-byte base. In an oldBase record the inputs start nine bytes earlier.
    return 54 + 128 + 95 * input;
}

QByteArray kitRecord(const KitSpec& desc)
{
    const int size = kitRecordSize(desc.oldBase);
    const int base = desc.oldBase ? 45 : 54;
    QByteArray r(size, '\0');
    // The pattern goes in first and the explicit fields are written over it, so every byte that
    // kitRecord does not set keeps its offset-derived value.
    for (int o = 0; o < size; ++o)
        putU8(r, o, pattern(o, desc.seed));
    // The name fills bytes 0 to 12, cut at 13 characters and padded with zeros. The kit number
    // follows at byte 13.
    for (int i = 0; i < 13; ++i)
        putU8(r, i, i < desc.name.size() ? quint8(desc.name.at(i)) : 0);
    putU8(r, 13, desc.kitNo);

    const int pedal = base;
    for (int w = 0; w < 5; ++w) {
        // The five hi-hat wave numbers take pedal + 0 to 9. The start of wave w sits at pedal + 24
        // + 16w, so wave 2 starts at pedal + 56.
        putU16(r, pedal + 2 * w, desc.hh[w]);
        putU32(r, pedal + 16 + 16 * w + 8, desc.hhStart[w]);
    }
    // Pedal bytes 114 to 127 are reserved and keep their pattern only when patternReserved is set.
    if (!desc.patternReserved) {
        for (int o = pedal + 114; o < pedal + 128; ++o)
            putU8(r, o, 0);
    }
    for (int j = 0; j < 19; ++j) {
        // Input j starts after the base and the pedal part: with the current base, input 1 starts
        // at 54 + 128 + 95 = 277.
        const int p = base + 128 + 95 * j;
        // The wave numbers of layers A and B go at +0 and +2 and their starts at +12 and +33.
        // Bytes 62 to 94 of each input are reserved.
        putU16(r, p + 0, desc.padA[j]);
        putU16(r, p + 2, desc.padB[j]);
        putU32(r, p + 12, desc.padAStart[j]);
        putU32(r, p + 33, desc.padBStart[j]);
        if (!desc.patternReserved) {
            for (int o = p + 62; o < p + 95; ++o)
                putU8(r, o, 0);
        }
    }
    return r;
}

QByteArray globalChunkDefaults()
{
    // The fields add up to 843 bytes, the same value the header stores, so the stored size counts
    // the 8-byte header.
    Bytes b;
    b.id("GLOB").u32(843).u8(0).u8(0);
    for (int i = 0; i < 64; ++i)
        b.u16(0).u16(0).u16(0).u8(255);
    b.u32(0).u32(0).u8(0).u8(4).u8(64).u8(100).u8(0).zeros(3);
    b.u8(100).u8(100).u8(0).u8(0).zeros(4);
    b.u8(9).u8(0).u8(0).u8(0).u8(0).u8(0).u8(71).u8(72).zeros(4);
    b.u8(10).u8(1).u8(1).u8(1);
    b.u8(0).u8(0).zeros(180).zeros(2);
    // Inputs 17 and 18 differ from the others in two bytes: 50 and 10 instead of 15 and 5.
    for (int i = 0; i < 19; ++i) {
        const bool fs = i >= 17;
        b.u8(0).u8(fs ? 50 : 15).u8(0).u8(15).u8(fs ? 10 : 5).u8(5).u8(15).u8(5);
    }
    b.u8(60).u8(1).u8(1).u8(1).u8(1).u8(0).u8(0).zeros(2);
    return b.data();
}

QByteArray globalChunkPattern(int seed)
{
    QByteArray g(843, '\0');
    // Bytes 0 to 7 are left for the header, which is written last over the zero start.
    for (int o = 8; o < 843; ++o)
        putU8(g, o, pattern(o, seed));
    // Offset and length of each reserved run. Each run matches a run of zeros that
    // globalChunkDefaults writes at the same offset.
    const int reserved[][2] = {{471, 3}, {478, 4}, {490, 4}, {680, 2}, {841, 2}};
    for (const auto& r : reserved) {
        for (int o = r[0]; o < r[0] + r[1]; ++o)
            putU8(g, o, 0);
    }
    std::memcpy(g.data(), "GLOB", 4);
    putU32(g, 4, 843);
    return g;
}

QByteArray oldGlobalChunk(quint32 sizeField, int seed)
{
    QByteArray g(488, '\0');
    for (int o = 8; o < 488; ++o)
        putU8(g, o, pattern(o, seed));
    std::memcpy(g.data(), "GLOB", 4);
    // The size field comes from the caller and is not checked against the 488 bytes, so a test can
    // give a header that disagrees with the data.
    putU32(g, 4, sizeField);
    return g;
}

QByteArray nodeChunk(const char* id, const QVector<NodePair>& nodes)
{
    Bytes b;
    // The size counts the 8-byte header and 4 bytes per node: three nodes give 20.
    b.id(id).u32(quint32(8 + 4 * nodes.size()));
    for (const NodePair& n : nodes)
        b.u16(n.next).u16(n.last);
    return b.data();
}

QVector<NodePair> chainNodes(const QVector<quint16>& chain)
{
    // An empty chain still gives two nodes: the same framing with no sound numbers between.
    if (chain.isEmpty())
        return {{0xFEFE, 0xFFFF}, {0, 0xFEFC}};
    const int m = chain.size();
    // E is one past the last chain number, so chain {3, 5} gives {0xFEFE,3}, {3,5}, {5,6},
    // {6,0xFEFC}: m + 2 nodes in all.
    const quint16 e = quint16(chain.last() + 1);
    QVector<NodePair> nodes;
    nodes.append({0xFEFE, chain[0]});
    for (int i = 1; i < m; ++i)
        nodes.append({chain[i - 1], chain[i]});
    nodes.append({chain[m - 1], e});
    nodes.append({e, 0xFEFC});
    return nodes;
}

quint8 sampleByte(int entry, quint32 j)
{
    // Cut to eight bits. Because j is taken modulo 251, the data repeats every 251 bytes rather
    // than every 256, and entries differ by 29 per step: entry 1, byte 0 is 32.
    return quint8(entry * 29 + int(j % 251) * 7 + 3);
}

QByteArray sampleData(int entry, quint32 length)
{
    QByteArray d(int(length), '\0');
    for (quint32 j = 0; j < length; ++j)
        d[int(j)] = char(sampleByte(entry, j));
    return d;
}

QByteArray sounChunk(quint32 address, const QVector<FixtureSound>& sounds, bool withData)
{
    const int n = sounds.size();
    quint64 total = 0;
    for (const auto& s : sounds)
        total += s.length;
    // The header is 12 bytes and each table entry is 40: a 20-byte name, the number, the lock, a
    // zero byte and four 32-bit fields.
    const quint32 tableEnd = quint32(12 + 40 * n);
    Bytes b;
    // The size field counts the header, the table and all sample data even when withData is false,
    // so a table-only chunk claims more bytes than it holds.
    b.id("SOUN").u32(quint32(tableEnd + total)).u16(quint16(n)).zeros(2);
    quint32 offset = tableEnd;
    for (const auto& s : sounds) {
        b.text(s.name, 20).u16(s.number).u8(s.lock).u8(0);
        // Starts are absolute addresses: the chunk address plus the offset after the table,
        // advancing by each length. At address 1000, two entries of lengths 10 and 20 start at
        // 1092 and 1102. The length is written in both the second and the fourth field.
        b.u32(0).u32(s.length).u32(address + offset).u32(s.length);
        offset += s.length;
    }
    if (withData) {
        // Entry i's data comes from sampleData(i, ...), keyed by table position, not by sound
        // number.
        for (int i = 0; i < n; ++i)
            b.raw(sampleData(i, sounds[i].length));
    }
    return b.data();
}

// --- files ---------------------------------------------------------------------

QVector<FixtureSound> binSounds(int count, quint32 length)
{
    QVector<FixtureSound> sounds;
    // The five metronome sounds come first, all locked. The numbered sounds follow, with the lock
    // set for odd i.
    for (int q = 0; q < 5; ++q)
        sounds.append({QByteArray("Click") + QByteArray::number(q + 1), quint16(10000 + q), length, 1});
    for (int i = 0; i < count; ++i)
        sounds.append({QByteArray("Sound") + QByteArray::number(i), quint16(i), length, quint8(i % 2)});
    return sounds;
}

BinLayout binLayout(const QVector<FixtureSound>& sounds)
{
    // BinLayout's defaults: GLOB at 64, after the 64-byte file header; SKIT at 907 = 64 + 843;
    // WAV1 at 199623 = 907 + 198716.
    BinLayout l;
    const int n = sounds.size();
    // n also counts the five metronome sounds, so with binSounds(c, ...) each node list has c + 2
    // nodes, the number chainNodes gives for c sounds. binSounds(4, L) gives n = 9 and 32-byte
    // node chunks.
    l.nodeSize = quint32(8 + 4 * std::max(n - 3, 0));
    l.wav2 = l.wav1 + l.nodeSize;
    l.soun = l.wav2 + l.nodeSize;
    l.dataStart = l.soun + quint32(12 + 40 * n);
    quint64 total = 0;
    for (const auto& s : sounds)
        total += s.length;
    l.sounSize = quint32(12 + 40 * n + total);
    // The file ends with the SOUN chunk, so its size is the SOUN address plus that chunk's size.
    l.fileSize = quint64(l.soun) + l.sounSize;
    return l;
}

namespace {

// Node list of `count` nodes from a chain, as the writer writes it.
QVector<NodePair> nodesOf(const QVector<quint16>& chain, int count)
{
    QVector<NodePair> nodes = chainNodes(chain);
    // Cut or extended to exactly count nodes, so the chunk matches the nodeSize from binLayout.
    nodes.resize(std::max(count, 0));
    return nodes;
}

} // namespace

QByteArray binFile(const QVector<FixtureSound>& sounds, const BinOptions& options)
{
    const BinLayout l = binLayout(sounds);
    const int n = sounds.size();

    // Where each sound number's data starts (first entry wins).
    QMap<quint16, quint32> startOf;
    // Only numbers below 10000 enter the chain, so no kit or node list uses a metronome sound. A
    // repeated number enters the chain each time it appears.
    QVector<quint16> chain;
    quint32 offset = l.dataStart;
    for (const auto& s : sounds) {
        if (!startOf.contains(s.number))
            startOf.insert(s.number, offset);
        offset += s.length;
        if (s.number < 10000)
            chain.append(s.number);
    }

    Bytes b;
    // 257 is one of the two type values readAs accepts for a BIN. "BACK" or four zeros follow, as
    // options.backup says.
    b.u16(257).u16(0);
    if (options.backup)
        b.id("BACK");
    else
        b.zeros(4);
    b.id("INDE").u32(56).u16(5).text(options.tag, 6);
    // The directory gives the five chunk addresses from binLayout. The chunks after it must be
    // written in the same order and sizes for those addresses to hold.
    b.id("GLOB").u32(l.glob).id("SKIT").u32(l.skit).id("SOUN").u32(l.soun);
    b.id("WAV1").u32(l.wav1).id("WAV2").u32(l.wav2);
    b.raw(options.patternGlobal ? globalChunkPattern(1) : globalChunkDefaults());

    // SKIT size 198716 = a 12-byte header, 100 records of 1987 bytes and the 4 zero bytes written
    // after the loop. The four header bytes are the kit count and the base, pedal and input sizes.
    b.id("SKIT").u32(198716).u8(100).u8(54).u8(128).u8(95);
    const int soundsOnly = chain.size();
    for (int k = 0; k < 100; ++k) {
        KitSpec desc;
        desc.seed = k + 1;
        desc.kitNo = quint8(k);
        desc.name = QByteArray("Kit") + QByteArray::number(k + 1);
        // Without numbered sounds every kit keeps KitSpec's empty slots.
        if (soundsOnly > 0) {
            for (int j = 0; j < 19; ++j) {
                // Layer A is set on inputs with j % 3 != 2, layer B on even inputs below 17, and
                // hi-hat waves 0 to 2; all other slots keep 0xFFFF and start 0. For kit 1 with
                // four sounds, input 2 gets no A sound and B sound chain[(1 + 14) % 4] = chain[3].
                if (j % 3 != 2) {
                    desc.padA[j] = chain[(k * 19 + j) % soundsOnly];
                    // Each start is where the first table entry with that number begins its data.
                    desc.padAStart[j] = startOf.value(desc.padA[j]);
                }
                if (j % 2 == 0 && j < 17) {
                    desc.padB[j] = chain[(k + j * 7) % soundsOnly];
                    desc.padBStart[j] = startOf.value(desc.padB[j]);
                }
            }
            for (int w = 0; w < 3; ++w) {
                desc.hh[w] = chain[(k + w) % soundsOnly];
                desc.hhStart[w] = startOf.value(desc.hh[w]);
            }
        }
        b.raw(kitRecord(desc));
    }
    b.zeros(4);

    // WAV2 lists the same chain backwards. Both lists are trimmed to n - 3 nodes.
    QVector<quint16> reversed(chain.rbegin(), chain.rend());
    b.raw(nodeChunk("WAV1", nodesOf(chain, std::max(n - 3, 0))));
    b.raw(nodeChunk("WAV2", nodesOf(reversed, std::max(n - 3, 0))));
    b.raw(sounChunk(l.soun, sounds, options.withData));
    return b.data();
}

QByteArray kitIniFile(int kitNumber, const QVector<quint32>& lengths, bool oldBase)
{
    const int record = kitRecordSize(oldBase);
    // The chunk holds one record: a 12-byte SKIT header plus the record.
    const quint32 skitSize = quint32(12 + record);
    // The 32-byte header (INDE 16 bytes, then SKIT and SOUN entries of 8 bytes each) puts the SKIT
    // chunk at 32 and the SOUN chunk right after it.
    const quint32 soun = 32 + skitSize;
    const int n = lengths.size();

    QVector<FixtureSound> sounds;
    QVector<quint32> starts;
    quint32 offset = soun + quint32(12 + 40 * n);
    for (int i = 0; i < n; ++i) {
        sounds.append({QByteArray("Snd") + QByteArray::number(i + 1), quint16(i + 1), lengths[i], quint8(i % 2)});
        starts.append(offset);
        offset += lengths[i];
    }

    KitSpec desc;
    desc.seed = 3;
    desc.kitNo = quint8(kitNumber);
    desc.name = "IniKit";
    desc.oldBase = oldBase;
    for (int j = 0; j < 19; ++j) {
        // Even inputs take sound j % n + 1 and its start, so with n = 3, input 4 takes sound 2 at
        // starts[1]. Odd inputs, and all inputs when n is 0, get 0 where j % 4 == 1 and 0xFFFF
        // otherwise. Layer B is 0 throughout.
        if (n > 0 && j % 2 == 0) {
            desc.padA[j] = quint16(j % n + 1);
            desc.padAStart[j] = starts[j % n];
        } else {
            desc.padA[j] = j % 4 == 1 ? 0 : 0xFFFF;
        }
        desc.padB[j] = 0;
    }
    if (n > 0) {
        desc.hh[0] = 1;
        desc.hhStart[0] = starts[0];
    }
    // Hi-hat wave 1 is 0 even with no sounds. Wave 0 is sound 1 only when there is a sound.
    desc.hh[1] = 0;

    Bytes b;
    b.id("INDE").u32(32).u16(2).text("ZELTOR", 6);
    b.id("SKIT").u32(32).id("SOUN").u32(soun);
    b.id("SKIT").u32(skitSize).u8(1).u8(oldBase ? 45 : 54).u8(128).u8(95);
    b.raw(kitRecord(desc));
    b.raw(sounChunk(soun, sounds, true));
    return b.data();
}

QByteArray globalIniFile(bool pattern)
{
    return pattern ? globalChunkPattern(9) : globalChunkDefaults();
}

QByteArray moduleKitFile(int kitNumber)
{
    // A bare kit record with no chunk header and no sound table. No starts are set, so every start
    // keeps 0.
    KitSpec desc;
    desc.seed = 4;
    desc.kitNo = quint8(kitNumber);
    desc.name = "Module";
    for (int j = 0; j < 19; ++j) {
        desc.padA[j] = quint16(j % 3 == 0 ? 0 : j + 1);
        desc.padB[j] = quint16(j % 2 == 0 ? 0xFFFF : j + 20);
    }
    desc.hh[0] = 5;
    desc.hh[1] = 0;
    return kitRecord(desc);
}

QByteArray indexAndSoundFile(const QVector<quint32>& lengths)
{
    QVector<FixtureSound> sounds;
    for (int i = 0; i < lengths.size(); ++i)
        sounds.append({QByteArray("Only") + QByteArray::number(i), quint16(i), lengths[i], 0});
    Bytes b;
    // INDE takes 16 bytes and the SOUN directory entry takes 8, so the SOUN chunk begins at 24,
    // the address in the directory and the one given to sounChunk.
    b.id("INDE").u32(24).u16(1).text("ZELTOR", 6).id("SOUN").u32(24);
    b.raw(sounChunk(24, sounds, true));
    return b.data();
}

// --- devices -------------------------------------------------------------------

qint64 LimitedDevice::writeData(const char* data, qint64 len)
{
    // Accepts what fits, so a write that crosses the limit is shortened: with capacity 10, 6 bytes
    // written and 8 asked, it takes 4. Every later write gets -1, which QIODevice reports as an
    // error.
    const qint64 room = m_capacity - m_written.size();
    if (room <= 0)
        return -1;
    const qint64 n = std::min(room, len);
    m_written.append(data, int(n));
    return n;
}

// --- reading as the editor does ------------------------------------------------

QByteArray stateSnapshot(const percussionpadfile& codec, const KitModel::KitImage& image)
{
    QByteArray s;
    auto add = [&s](const void* p, size_t n) { s.append(static_cast<const char*>(p), int(n)); };
    // Fixed-size codec chunks and kit arrays are added as their raw bytes.
    add(&codec.identityChunk, sizeof codec.identityChunk);
    add(&codec.indexChunk, sizeof codec.indexChunk);
    add(&codec.wn1Chunk, sizeof codec.wn1Chunk);
    add(&codec.wn2Chunk, sizeof codec.wn2Chunk);
    add(&codec.globalChunk, sizeof codec.globalChunk);
    add(&codec.new_globalChunk, sizeof codec.new_globalChunk);
    add(&codec.kitChunk, sizeof codec.kitChunk);
    add(&codec.soundChunk, sizeof codec.soundChunk);
    // Sound entries are added field by field because the file name is a QString, taken here as
    // UTF-8.
    for (const P_SOUND_INDEX& e : codec.sound) {
        Bytes b;
        b.raw(QByteArray(e.wave_name, 20)).u16(e.wave_No).u8(e.wave_lock).u8(e.reserved);
        b.u32(e.start_cluster).u32(e.wave_length).u32(e.wave_start).u32(e.wave_end);
        b.raw(e.fileName.toUtf8()).u32(e.fileOffset).u32(e.fileSize);
        s.append(b.data());
    }
    add(image.base0, sizeof image.base0);
    add(image.pedal0, sizeof image.pedal0);
    add(image.pad0, sizeof image.pad0);
    return s;
}

QByteArray written(const std::function<bool(QIODevice*)>& write, bool* ok)
{
    // The buffer writes into out. The result of write goes to *ok only when ok is given, and the
    // bytes are returned either way.
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    const bool r = write(&buf);
    if (ok)
        *ok = r;
    return out;
}

std::unique_ptr<QBuffer> reader(QByteArray* bytes)
{
    // The buffer refers to *bytes, so the caller's array must outlive the returned buffer.
    auto buf = std::make_unique<QBuffer>(bytes);
    buf->open(QIODevice::ReadOnly);
    return buf;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // An unreadable file and an empty file both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // False on a failed open, a short write or a failed flush. A partly written file can stay
    // behind.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

QStringList fileTree(const QString& dir)
{
    QStringList out;
    // Hidden and system entries are listed. Sorting makes the result independent of the order the
    // directory returns.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

QByteArray wavFile(int rate, int channels, int bits, const QByteArray& data)
{
    QByteArray head(44, '\0');
    auto put32 = [&](int at, quint32 v) { qToLittleEndian<quint32>(v, head.data() + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian<quint16>(v, head.data() + at); };
    head.replace(0, 4, "RIFF");
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data.
    put32(4, quint32(36 + data.size()));
    head.replace(8, 8, "WAVEfmt ");
    put32(16, 16);
    put16(20, 1);
    put16(22, quint16(channels));
    put32(24, quint32(rate));
    // Byte rate and block align follow from the format: 44100 Hz stereo 16-bit gives 176400 and 4.
    put32(28, quint32(rate * channels * bits / 8));
    put16(32, quint16(channels * bits / 8));
    put16(34, quint16(bits));
    head.replace(36, 4, "data");
    put32(40, quint32(data.size()));
    return head + data;
}

QByteArray le(quint64 v, int bytes)
{
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

QByteArray be(quint64 v, int bytes)
{
    QByteArray b;
    for (int i = bytes - 1; i >= 0; --i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

QByteArray pcmFormat(int rate, int channels, int bits)
{
    const int block = channels * bits / 8;
    return le(1, 2) + le(quint64(channels), 2) + le(quint64(rate), 4) + le(quint64(rate * block), 4)
           + le(quint64(block), 2) + le(quint64(bits), 2);
}

QByteArray waveFileAfter(int before, int rate, int channels, int bits, const QByteArray& data)
{
    // A LIST chunk of before filler bytes sits between WAVE and fmt, so a reader must walk the
    // chunks instead of assuming the 44-byte header. The RIFF size is the body's length.
    const QByteArray body = QByteArray("WAVE") + "LIST" + le(quint64(before), 4) + QByteArray(before, 'x') + "fmt "
                            + le(16, 4) + pcmFormat(rate, channels, bits) + "data" + le(quint64(data.size()), 4)
                            + data;
    return QByteArray("RIFF") + le(quint64(body.size()), 4) + body;
}

QByteArray wave64File(int rate, int channels, int bits, const QByteArray& data)
{
    const QByteArray riff = QByteArray::fromHex("726966662e91cf11a5d628db04c10000");
    const QByteArray wave = QByteArray::fromHex("77617665f3acd3118cd100c04f8edb8a");
    const QByteArray fmt = QByteArray::fromHex("666d7420f3acd3118cd100c04f8edb8a");
    const QByteArray dataId = QByteArray::fromHex("64617461f3acd3118cd100c04f8edb8a");
    // Each size counts its 24-byte header (16-byte GUID plus 8-byte size), so the format chunk is
    // 24 + 16 = 40. The outer size adds 40 for the RIFF header and the WAVE GUID.
    const QByteArray chunks = fmt + le(24 + 16, 8) + pcmFormat(rate, channels, bits) + dataId
                              + le(quint64(24 + data.size()), 8) + data;
    return riff + le(quint64(40 + chunks.size()), 8) + wave + chunks;
}

QByteArray flacFile(int rate, quint64 samples, int frameBytes)
{
    // Block sizes 4096 (2 bytes each), frame sizes unknown (3 bytes each),
    // then rate (20 bits), channels - 1 (3), bits - 1 (5), samples (36).
    QByteArray info = be(4096, 2) + be(4096, 2) + be(0, 3) + be(0, 3);
    // Packs the fields from the top bit down: rate at bit 44, channels - 1 = 1 (stereo) at 41,
    // bits - 1 = 15 (16-bit) at 36, samples in the low 36 bits. The block totals 2 + 2 + 3 + 3 + 8
    // + 16 = 34 bytes.
    info += be((quint64(quint32(rate)) << 44) | (quint64(1) << 41) | (quint64(15) << 36) | samples, 8);
    info += QByteArray(16, '\0');  // the samples' check sum
    QByteArray frames(frameBytes, Qt::Uninitialized);
    for (int k = 0; k < frameBytes; ++k)
        frames[k] = char((k * 37 + 11) & 0xFF);  // never a frame's sync code 0xFFF8
    // "fLaC", the last metadata block (type 0: stream information, 34 bytes).
    return QByteArray("fLaC") + be(0x80000022u, 4) + info + frames;
}

QByteArray aiffFile(bool aifc, int rate, int channels, int bits, const QByteArray& data)
{
    int exponent = 0;
    // exponent becomes the position of the highest set bit: 44100 lies between 32768 and 65535, so
    // it is 15.
    while ((quint64(rate) >> (exponent + 1)) != 0)
        ++exponent;
    // A biased exponent (16383 + 15 = 16398 for 44100), then a 64-bit mantissa with the rate's top
    // bit moved to bit 63.
    const QByteArray rate80 = be(quint64(16383 + exponent), 2) + be(quint64(rate) << (63 - exponent), 8);
    // Counts whole frames: 4 bytes of stereo 16-bit data make one frame.
    const int frames = data.size() / (channels * bits / 8);
    QByteArray comm = be(quint64(channels), 2) + be(quint64(frames), 4) + be(quint64(bits), 2) + rate80;
    if (aifc)
        comm += QByteArray("NONE") + QByteArray(2, '\0');  // and an empty name, padded
    QByteArray body = QByteArray(aifc ? "AIFC" : "AIFF");
    if (aifc)
        body += QByteArray("FVER") + be(4, 4) + be(0xA2805140u, 4);
    body += QByteArray("COMM") + be(quint64(comm.size()), 4) + comm;
    // SSND's size counts its offset and block-size words, both 0, plus the data.
    body += QByteArray("SSND") + be(quint64(8 + data.size()), 4) + be(0, 4) + be(0, 4) + data;
    return QByteArray("FORM") + be(quint64(body.size()), 4) + body;
}

ReadResult readAs(Kind kind, const QByteArray& bytes, percussionpadfile& codec,
                  KitModel::KitImage& image, int moduleSlot, bool checkUntouched)
{
    // The buffer reads a local copy, so the caller's bytes are never changed.
    QByteArray data = bytes;
    QBuffer file(&data);
    file.open(QIODevice::ReadOnly);
    ReadResult r;
    // Each kind is set where the import sets it; the caller's kind is back
    // on return.
    FileKindScope fileKind(FileKindScope::current());

    // Each step runs one check or reader. On false it records its name and, with checkUntouched,
    // whether the state after it differs from the snapshot taken before it. Snapshots are taken
    // only when checkUntouched is set.
    auto step = [&](const char* name, const std::function<bool()>& run) {
        QByteArray before;
        if (checkUntouched)
            before = stateSnapshot(codec, image);
        const bool ok = run();
        if (!ok) {
            r.failedStep = QString::fromLatin1(name);
            if (checkUntouched)
                r.stateTouched = stateSnapshot(codec, image) != before;
        }
        return ok;
    };

    switch (kind) {
    case Kind::Bin: {
        fileKind.set(FileKind::Bin);
        codec.initFileChunk();
        image.attach(codec, false);
        // BIN bytes are accepted when the type value is 257 or 255.
        if (!step("judgeFileType", [&] {
                const quint32 t = codec.judgeFileType(&file);
                return t == 257 || t == 255;
            }))
            return r;
        // The readers run in this order and stop at the first refusal. failedStep names that step
        // and accepted stays false.
        if (!step("readIndex", [&] { return codec.readIndex(&file, 0); })
            || !step("getChunkIndex", [&] { return codec.getChunkIndex(&file); })
            || !step("readGlobalChunk", [&] { return codec.readGlobalChunk(&file); })
            || !step("readSkitChunk", [&] { return codec.readSkitChunk(&file); })
            || !step("readSounChunk", [&] { return codec.readSounChunk(&file); }))
            return r;
        // These quick checks run only after every reader has passed. Their results are not tested
        // and do not change accepted. Names are judged for at most the first eight sounds, then
        // for index count.
        codec.readWaveNodeChunk(&file);
        const int count = codec.judgeWaveTotalNumber(&file, 0);
        for (int i = 0; i < std::min(count, 8); ++i)
            codec.judgeWaveName(&file, i, 0);
        codec.judgeWaveName(&file, count, 0);
        break;
    }
    case Kind::KitIni: {
        // The type check and the index read run under the caller's file kind. The kit INI kind is
        // set only once the kit number maps to a slot.
        if (!step("judgeFileType", [&] { return codec.judgeFileType(&file) == 0x45444E49; })
            || !step("readIndex", [&] { return codec.readIndex(&file, 2); }))
            return r;
        // The kit number is read before its step runs, so that step tests only the value, and its
        // snapshot is taken after the read.
        const qint8 number = codec.readKitNum(&file);
        if (!step("readKitNum", [&] { return number != -1; }))
            return r;
        // The slot is kept in the result even when the next step refuses it.
        r.kitSlot = KitModel::kitSlotFromNumber(number);
        if (!step("kitSlotFromNumber", [&] { return r.kitSlot >= 0; }))
            return r;
        fileKind.set(FileKind::KitIni);
        codec.initFileChunk();
        image.attach(codec, false);
        if (!step("getChunkIndex", [&] { return codec.getChunkIndex(&file); })
            || !step("readSingleSkitChunk", [&] { return codec.readSingleSkitChunk(&file, r.kitSlot, 0); })
            || !step("readMultiKitSoundChunk", [&] { return codec.readMultiKitSoundChunk(&file, 0, 0); }))
            return r;
        const int count = codec.judgeWaveTotalNumber(&file, 2);
        for (int i = 0; i < std::min(count, 8); ++i)
            codec.judgeWaveName(&file, i, 2);
        codec.judgeWaveTotalLength(&file);
        break;
    }
    case Kind::GlobalIni:
        // A global INI gets no kit image attached and runs only the type check and the global
        // reader.
        if (!step("judgeFileType", [&] { return codec.judgeFileType(&file) == 0x424F4C47; }))
            return r;
        fileKind.set(FileKind::GlobalIni);
        codec.initFileChunk();
        if (!step("readGlobalChunk", [&] { return codec.readGlobalChunk(&file); }))
            return r;
        break;
    case Kind::IndexAndSounds:
        // Index-and-sounds bytes get no type check.
        fileKind.set(FileKind::IndexAndSounds);
        codec.initFileChunk();
        if (!step("getChunkIndex", [&] { return codec.getChunkIndex(&file); })
            || !step("readSounChunk", [&] { return codec.readSounChunk(&file); }))
            return r;
        break;
    case Kind::ModuleKit:
        fileKind.set(FileKind::ModuleKit);
        codec.initFileChunk();
        image.attach(codec, false);
        // The slot comes from the caller; readAs reads none from the record.
        r.kitSlot = moduleSlot;
        if (!step("readSingleSkitChunk", [&] { return codec.readSingleSkitChunk(&file, moduleSlot, 0); }))
            return r;
        break;
    }
    // Reached only when every step has passed.
    r.accepted = true;
    return r;
}

} // namespace Fixtures
