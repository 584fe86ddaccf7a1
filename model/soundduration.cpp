#include "soundduration.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace SoundDuration {

namespace {

// The stored format: 48,000 frames a second of 4 bytes.
constexpr qint64 StoredRate = 48000;
constexpr qint64 StoredFrameBytes = 4;

QByteArray readAt(QIODevice& file, qint64 at, int length)
{
    if (at < 0 || !file.seek(at))
        return QByteArray();
    const QByteArray bytes = file.read(length);
    return bytes.size() == length ? bytes : QByteArray();
}

quint16 le16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

quint32 le32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

quint64 le64(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint64>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

quint16 be16(const QByteArray& b, int at)
{
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

quint32 be32(const QByteArray& b, int at)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

// `frames` at `rate` frames a second, in the stored format.
qint64 framesToStored(quint64 frames, double rate)
{
    if (!(rate >= 1.0) || !std::isfinite(rate))
        return -1;
    const double out = std::floor(double(frames) * double(StoredRate) / rate);
    if (out > double(std::numeric_limits<qint64>::max() / StoredFrameBytes))
        return std::numeric_limits<qint64>::max();
    return qint64(out) * StoredFrameBytes;
}

// What a WAV or Wave64 format chunk says.
struct Format {
    bool found = false;
    bool pcm = false;  // integer or float samples, not compressed
    quint32 rate = 0;
    quint32 byteRate = 0;
    quint16 blockAlign = 0;
};

Format readFormat(const QByteArray& fmt)
{
    Format f;
    if (fmt.size() < 16)
        return f;
    const quint16 tag = le16(fmt, 0);
    f.found = true;
    f.pcm = tag == 1 || tag == 3 || tag == 0xFFFE;
    f.rate = le32(fmt, 4);
    f.byteRate = le32(fmt, 8);
    f.blockAlign = le16(fmt, 12);
    return f;
}

// The data's bytes: as its chunk says, unless that is nothing (a file still
// being written) or more than the file holds after its start.
qint64 dataBytes(quint64 said, qint64 start, qint64 fileSize)
{
    const qint64 there = qMax<qint64>(0, fileSize - start);
    return (said == 0 || said > quint64(there)) ? there : qint64(said);
}

qint64 waveStored(const Format& f, qint64 data, qint64 fileSize)
{
    if (!f.found || !f.pcm)
        return -1;
    if (data >= 0 && f.blockAlign > 0 && f.rate > 0)
        return framesToStored(quint64(data / f.blockAlign), f.rate);
    // No data chunk reached: the whole file at its byte rate.
    if (f.byteRate == 0)
        return -1;
    return fileSize / f.byteRate * StoredRate * StoredFrameBytes
           + fileSize % f.byteRate * StoredRate * StoredFrameBytes / f.byteRate;
}

// RIFF WAVE, RF64, BW64: "RIFF" size "WAVE", then chunks of a 4-byte name
// and a 4-byte little-endian size, each padded to an even length. RF64 and
// BW64 give the data's 64-bit size in their "ds64" chunk.
qint64 riffStored(QIODevice& file, qint64 fileSize)
{
    const QByteArray head = readAt(file, 0, 12);
    if (head.isEmpty() || head.mid(8, 4) != "WAVE")
        return -2;
    const QByteArray form = head.left(4);
    if (form != "RIFF" && form != "RF64" && form != "BW64")
        return -2;
    Format format;
    qint64 data = -1;
    quint64 ds64Data = 0;
    qint64 at = 12;
    for (int n = 0; n < MaxChunks && fileSize - at >= 8 && (!format.found || data < 0); ++n) {
        const QByteArray chunk = readAt(file, at, 8);
        if (chunk.isEmpty())
            break;
        const QByteArray id = chunk.left(4);
        const quint32 size = le32(chunk, 4);
        const qint64 body = at + 8;
        if (id == "fmt ") {
            format = readFormat(readAt(file, body, int(qMin<quint32>(size, 16))));
            if (!format.found)
                return -1;
        } else if (id == "ds64" && size >= 24) {
            const QByteArray ds = readAt(file, body, 24);
            if (!ds.isEmpty())
                ds64Data = le64(ds, 8);
        } else if (id == "data") {
            const quint64 said = size == 0xFFFFFFFFu ? ds64Data : size;
            data = dataBytes(said, body, fileSize);
            if (quint64(data) != said)
                break;  // its samples run to the end of the file
        }
        if (quint64(size) + (size & 1) > quint64(fileSize - body))
            break;
        at = body + qint64(size) + qint64(size & 1);
    }
    return waveStored(format, data, fileSize);
}

// Sony Wave64: 16-byte names (GUIDs) and 8-byte little-endian sizes that
// count the chunk's own 24-byte header, each chunk aligned to 8 bytes.
qint64 wave64Stored(QIODevice& file, qint64 fileSize)
{
    static const QByteArray riff = QByteArray::fromHex("726966662e91cf11a5d628db04c10000");
    static const QByteArray wave = QByteArray::fromHex("77617665f3acd3118cd100c04f8edb8a");
    static const QByteArray fmt = QByteArray::fromHex("666d7420f3acd3118cd100c04f8edb8a");
    static const QByteArray dataId = QByteArray::fromHex("64617461f3acd3118cd100c04f8edb8a");
    const QByteArray head = readAt(file, 0, 40);
    if (head.isEmpty() || head.left(16) != riff || head.mid(24, 16) != wave)
        return -2;
    Format format;
    qint64 data = -1;
    qint64 at = 40;
    for (int n = 0; n < MaxChunks && fileSize - at >= 24 && (!format.found || data < 0); ++n) {
        const QByteArray chunk = readAt(file, at, 24);
        if (chunk.isEmpty())
            break;
        const quint64 size = le64(chunk, 16);
        if (size < 24)
            break;
        const qint64 body = at + 24;
        if (chunk.left(16) == fmt) {
            format = readFormat(readAt(file, body, int(qMin<quint64>(size - 24, 16))));
            if (!format.found)
                return -1;
        } else if (chunk.left(16) == dataId) {
            data = dataBytes(size - 24, body, fileSize);
        }
        if (size >= quint64(fileSize - at))
            break;
        at += qint64((size + 7) / 8 * 8);
    }
    return waveStored(format, data, fileSize);
}

// The 80-bit extended number of an AIFF sample rate.
double extended(const QByteArray& b, int at)
{
    const quint16 signExponent = be16(b, at);
    const quint64 mantissa = (quint64(be32(b, at + 2)) << 32) | be32(b, at + 6);
    if (signExponent & 0x8000)
        return -1;
    return std::ldexp(double(mantissa), int(signExponent & 0x7FFF) - 16383 - 63);
}

// AIFF and AIFF-C: "FORM" size "AIFF"/"AIFC", then chunks of a 4-byte name
// and a 4-byte big-endian size, each padded to an even length. The common
// chunk ("COMM") gives the frames and the rate; an AIFF-C file only with
// uncompressed (or one-byte-a-sample) samples.
qint64 aiffStored(QIODevice& file, qint64 fileSize)
{
    const QByteArray head = readAt(file, 0, 12);
    if (head.isEmpty() || head.left(4) != "FORM")
        return -2;
    const bool compressedForm = head.mid(8, 4) == "AIFC";
    if (!compressedForm && head.mid(8, 4) != "AIFF")
        return -2;
    static const char* const plain[] = {"NONE", "none", "sowt", "twos", "raw ", "in24", "in32", "fl32",
                                        "FL32", "fl64", "FL64", "alaw", "ALAW", "ulaw", "ULAW"};
    qint64 at = 12;
    for (int n = 0; n < MaxChunks && fileSize - at >= 8; ++n) {
        const QByteArray chunk = readAt(file, at, 8);
        if (chunk.isEmpty())
            break;
        const quint32 size = be32(chunk, 4);
        const qint64 body = at + 8;
        if (chunk.left(4) == "COMM") {
            const QByteArray comm = readAt(file, body, compressedForm ? 22 : 18);
            if (comm.isEmpty())
                return -1;
            if (compressedForm) {
                const QByteArray type = comm.mid(18, 4);
                if (std::none_of(std::begin(plain), std::end(plain),
                                 [&type](const char* p) { return type == p; }))
                    return -1;
            }
            return framesToStored(be32(comm, 2), extended(comm, 8));
        }
        if (quint64(size) + (size & 1) > quint64(fileSize - body))
            break;
        at = body + qint64(size) + qint64(size & 1);
    }
    return -1;
}

} // namespace

qint64 storedBytes(QIODevice& file)
{
    const qint64 fileSize = file.size();
    for (auto reader : {riffStored, wave64Stored, aiffStored}) {
        const qint64 bytes = reader(file, fileSize);
        if (bytes != -2)
            return bytes < 0 ? -1 : bytes;
    }
    return -1;
}

} // namespace SoundDuration
