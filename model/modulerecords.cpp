/*
 * Builds and checks the module's binary records. These are the header of a stored .wav, the
 * fixed-size parameter record, the number lists of addBinBytes and delBinBytes, the chains of
 * list1Bytes and list2Bytes, and how a sound count is split into worker shares. All 16- and 32-bit
 * values are read and written little-endian through the helpers below, which check no bounds, so
 * each caller first tests the buffer size. Builders return an empty array, or false with a cleared
 * output, for input out of range; parsePrmRecord leaves its output untouched on failure.
 */
#include "modulerecords.h"

#include "kitconstants.h"
#include "namecodec.h"
#include "namerules.h"

#include <QtEndian>

#include <cstring>

namespace ModuleRecords {

namespace {

constexpr int WAVE_MAX = KitModel::WAVE_MAX_COUNT;

quint16 le16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

quint32 le32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

void put16(QByteArray& b, int at, quint16 v)
{
    qToLittleEndian<quint16>(v, reinterpret_cast<uchar*>(b.data()) + at);
}

void put32(QByteArray& b, int at, quint32 v)
{
    qToLittleEndian<quint32>(v, reinterpret_cast<uchar*>(b.data()) + at);
}

// Low byte first, so 0x1234 becomes 34 12, matching the little-endian reads.
void append16(QByteArray& b, quint16 v)
{
    const char bytes[2] = {char(v & 0xFF), char(v >> 8)};
    b.append(bytes, 2);
}

void appendPair(QByteArray& b, quint16 previous, quint16 current)
{
    append16(b, previous);
    append16(b, current);
}

} // namespace

// The checks run in stages, each with its own result. First come the RIFF, WAVE, fmt and data tags
// with a 16-byte PCM fmt chunk. Then 2 channels, 48000 Hz, 192000 bytes per second and 4-byte
// frames of 16 bits. Last comes the size.
WavCheck checkStoredWav(const QByteArray& head, qint64 size)
{
    if (size < WAV_HEADER_SIZE || head.size() < WAV_HEADER_SIZE)
        return WavCheck::TooShort;
    if (std::memcmp(head.constData(), "RIFF", 4) != 0 || std::memcmp(head.constData() + 8, "WAVEfmt ", 8) != 0
        || std::memcmp(head.constData() + 36, "data", 4) != 0 || le32(head, 16) != 16 || le16(head, 20) != 1)
        return WavCheck::NotWav;
    if (le16(head, 22) != 2 || le32(head, 24) != 48000 || le32(head, 28) != 192000 || le16(head, 32) != 4
        || le16(head, 34) != 16)
        return WavCheck::WrongFormat;
    // Tested before the size fields so that size - 8 cannot wrap when cast to 32 bits.
    if (size > qint64(0xFFFFFFFFu))
        return WavCheck::TooLarge;
    // Both size fields must match the real file size: with a 44-byte header, a 192,044-byte file
    // needs 192,036 at offset 4 and 192,000 at offset 40.
    if (le32(head, 4) != quint32(size - 8) || le32(head, 40) != quint32(size - WAV_HEADER_SIZE))
        return WavCheck::SizeMismatch;
    return WavCheck::Ok;
}

WavCheck checkStoredWav(QIODevice* wav)
{
    if (!wav || !wav->isReadable())
        return WavCheck::TooShort;
    // The position is put back after the header read, so the caller keeps reading where it was; a
    // failed seek back is not reported.
    const qint64 was = wav->pos();
    if (!wav->seek(0))
        return WavCheck::TooShort;
    const QByteArray head = wav->read(WAV_HEADER_SIZE);
    wav->seek(was);
    return checkStoredWav(head, wav->size());
}

QByteArray buildPrmRecord(quint16 number, const QByteArray& nameBytes, qint64 wavSize, quint8 lock)
{
    if (number < 1 || number > WAVE_MAX || wavSize < WAV_HEADER_SIZE || wavSize > qint64(0xFFFFFFFFu))
        return QByteArray();
    const quint32 size = quint32(wavSize);
    // Four bytes per stereo 16-bit frame: a 192,044-byte file gives (192,044 - 44) / 4 = 48,000
    // frames.
    const quint32 frames = (size - WAV_HEADER_SIZE) / 4;  // size / 4 - 11 for a 44-byte header
    QByteArray r(PRM_RECORD_SIZE, '\0');
    put16(r, PRM_NUMBER, number);
    // A longer name is cut to PRM_NAME_SIZE bytes and the rest of the field stays zero; a
    // full-length name has no closing zero.
    std::memcpy(r.data() + PRM_NAME, nameBytes.constData(), size_t(qMin(nameBytes.size(), PRM_NAME_SIZE)));
    put32(r, PRM_START_CLUSTER, 0);
    put32(r, PRM_LENGTH, frames);
    put32(r, PRM_START, 0);
    put32(r, PRM_END, frames);
    put32(r, PRM_BYTE_LENGTH, size);
    r[PRM_LOCK] = char(lock);
    return r;
}

QByteArray buildPrmRecordLatin1(quint16 number, const QString& name, qint64 wavSize, quint8 lock)
{
    // The shared name rule: a name that cannot be stored is written as the
    // sound's fallback name instead of being cut.
    QByteArray bytes(PRM_NAME_SIZE, '\0');
    NameCodec::toField(name, bytes.data(), PRM_NAME_SIZE, NameRules::soundFallbackName(number));
    return buildPrmRecord(number, bytes, wavSize, lock);
}

PrmCheck parsePrmRecord(const QByteArray& bytes, PrmRecord* record)
{
    // The size test comes before any read because le16 and le32 check no bounds.
    if (bytes.size() < PRM_RECORD_SIZE)
        return PrmCheck::TooShort;
    const quint16 number = le16(bytes, PRM_NUMBER);
    if (number < 1 || number > WAVE_MAX)
        return PrmCheck::BadNumber;
    PrmRecord r;
    r.number = number;
    const QByteArray field = bytes.mid(PRM_NAME, PRM_NAME_SIZE);
    const int zero = field.indexOf('\0');
    // The name ends at the first zero byte, or fills the whole field when it has none.
    r.name = zero < 0 ? field : field.left(zero);
    r.startCluster = le32(bytes, PRM_START_CLUSTER);
    r.length = le32(bytes, PRM_LENGTH);
    r.start = le32(bytes, PRM_START);
    r.end = le32(bytes, PRM_END);
    r.byteLength = le32(bytes, PRM_BYTE_LENGTH);
    r.lock = quint8(bytes.at(PRM_LOCK));
    *record = r;
    return PrmCheck::Ok;
}

// Keeps, in the given order, only the added numbers still in the list, two bytes each; repeats are
// kept.
QByteArray addBinBytes(const QVector<quint16>& added, const QSet<quint16>& inList)
{
    QByteArray out;
    out.reserve(added.size() * 2);
    for (const quint16 n : added) {
        if (inList.contains(n))
            append16(out, n);
    }
    return out;
}

// Drops the deleted numbers that are in the list again and keeps the order of the rest.
QVector<quint16> pruneDeleted(const QVector<quint16>& deleted, const QSet<quint16>& inList)
{
    QVector<quint16> out;
    out.reserve(deleted.size());
    for (const quint16 n : deleted) {
        if (!inList.contains(n))
            out << n;
    }
    return out;
}

QByteArray delBinBytes(const QVector<quint16>& prunedDeleted)
{
    QByteArray out;
    out.reserve(prunedDeleted.size() * 2);
    // Written in reverse: [3, 7, 9] gives the bytes 09 00 07 00 03 00.
    for (int i = prunedDeleted.size() - 1; i >= 0; --i)
        append16(out, prunedDeleted.at(i));
    return out;
}

bool list1Bytes(const QVector<quint16>& n, QByteArray* out)
{
    out->clear();
    if (n.isEmpty())
        return false;
    for (const quint16 v : n) {
        if (v < 1 || v > WAVE_MAX)
            return false;
    }
    // The chain has k + 2 pairs, the inner values zero-based and the last number one-based in the
    // closing pairs: n = [2, 5] gives (CHAIN_START, 1), (1, 4), (4, 5), (5, CHAIN_END).
    const int k = n.size();
    const quint16 last = n.last();
    QByteArray b;
    b.reserve((k + 2) * 4);
    appendPair(b, CHAIN_START, quint16(n.first() - 1));
    for (int i = 1; i < k; ++i)
        appendPair(b, quint16(n.at(i - 1) - 1), quint16(n.at(i) - 1));
    appendPair(b, quint16(last - 1), last);
    appendPair(b, last, CHAIN_END);
    *out = b;
    return true;
}

// c is already zero-based, and lastNumber may be 0 .. 9999: c = [0, 3] with lastNumber 4 gives
// (CHAIN_START, 0), (0, 3), (3, 4), (4, CHAIN_END).
bool list2Bytes(const QVector<quint16>& c, quint16 lastNumber, QByteArray* out)
{
    out->clear();
    if (c.isEmpty() || lastNumber > WAVE_MAX)
        return false;
    for (const quint16 v : c) {
        if (v >= WAVE_MAX)
            return false;  // counted from 0: 0 .. 9998
    }
    const int m = c.size();
    QByteArray b;
    b.reserve((m + 2) * 4);
    appendPair(b, CHAIN_START, c.first());
    for (int i = 1; i < m; ++i)
        appendPair(b, c.at(i - 1), c.at(i));
    appendPair(b, c.last(), lastNumber);
    appendPair(b, lastNumber, CHAIN_END);
    *out = b;
    return true;
}

QVector<int> addWorkerShares(int count)
{
    if (count <= 0)
        return {};
    // The second share takes the odd one: 7 gives {3, 4}, and 1 gives {0, 1}.
    const int first = count / 2;
    return {first, count - first};
}

QVector<int> deleteWorkerShares(int count)
{
    if (count <= 0 || count > WAVE_MAX)
        return {};
    // Up to 100 sounds stay in one share; above that the count splits in two, 101 giving {50, 51}.
    if (count <= 100)
        return {count};
    const int first = count / 2;
    return {first, count - first};
}

} // namespace ModuleRecords
