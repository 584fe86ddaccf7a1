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
    // The bound as a double is rounded up to 2^61: a quotient equal to it
    // would make 2^63 bytes.
    if (out >= double(std::numeric_limits<qint64>::max() / StoredFrameBytes))
        return std::numeric_limits<qint64>::max();
    return qint64(out) * StoredFrameBytes;
}

// A length read from a header: the stored format's bytes (-2: not this
// format; -1: the header does not say), and whether the samples the file
// holds bound it, or it is an estimate from the file's whole length; and
// the frames its header claims at their rate (a rate of 0: it claims none).
struct Length {
    qint64 bytes = -1;
    bool byData = false;
    quint64 claimedFrames = 0;
    double claimRate = 0;
};

constexpr Length NotThisFormat{-2, false};
constexpr Length Unknown{-1, false};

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

// What a data chunk claims: its size, unless that is nothing (a file
// still being written: what the file holds).
quint64 claimedBytes(quint64 said, qint64 held)
{
    return said == 0 ? quint64(held) : said;
}

// `data`: the data's bytes the file holds (below 0: no data chunk
// reached); `claimed`: what its chunk claims.
Length waveStored(const Format& f, qint64 data, quint64 claimed, qint64 fileSize)
{
    if (!f.found || !f.pcm)
        return Unknown;
    if (data >= 0 && f.blockAlign > 0 && f.rate > 0) {
        Length length{framesToStored(quint64(data / f.blockAlign), f.rate), true};
        length.claimedFrames = claimed / f.blockAlign;
        length.claimRate = f.rate;
        return length;
    }
    // No data chunk reached: the whole file at its byte rate. A sparse file
    // of tens of TiB at a byte rate of 1 passes what 64 bits hold: the
    // seconds are bounded before they are multiplied.
    if (f.byteRate == 0)
        return Unknown;
    constexpr qint64 perSecond = StoredRate * StoredFrameBytes;
    const qint64 seconds = fileSize / f.byteRate;
    if (seconds > (std::numeric_limits<qint64>::max() - perSecond) / perSecond)
        return {std::numeric_limits<qint64>::max(), false};
    return {seconds * perSecond + fileSize % f.byteRate * perSecond / f.byteRate, false};
}

// RIFF WAVE, RF64, BW64: "RIFF" size "WAVE", then chunks of a 4-byte name
// and a 4-byte little-endian size, each padded to an even length. RF64 and
// BW64 give the data's 64-bit size in their "ds64" chunk. The walk ends
// once it has the format and the data, or at a format chunk too short to
// say (badFormat).
struct RiffWalk {
    WaveData data;
    quint64 claimed = 0;  // the data's bytes its chunk claims
    Format format;
    bool badFormat = false;
};

RiffWalk walkRiff(QIODevice& file, qint64 fileSize)
{
    RiffWalk walk;
    const QByteArray head = readAt(file, 0, 12);
    if (head.isEmpty() || head.mid(8, 4) != "WAVE")
        return walk;
    const QByteArray form = head.left(4);
    if (form != "RIFF" && form != "RF64" && form != "BW64")
        return walk;
    walk.data.form = form;
    walk.data.formSize = le32(head, 4);
    quint64 ds64Data = 0;
    qint64 at = 12;
    for (int n = 0; n < MaxChunks && fileSize - at >= 8 && (!walk.format.found || walk.data.bytes < 0); ++n) {
        const QByteArray chunk = readAt(file, at, 8);
        if (chunk.isEmpty())
            break;
        const QByteArray id = chunk.left(4);
        const quint32 size = le32(chunk, 4);
        const qint64 body = at + 8;
        if (id == "fmt ") {
            walk.format = readFormat(readAt(file, body, int(qMin<quint32>(size, 16))));
            if (!walk.format.found) {
                walk.badFormat = true;
                break;
            }
        } else if (id == "ds64" && size >= 24) {
            const QByteArray ds = readAt(file, body, 24);
            if (!ds.isEmpty())
                ds64Data = le64(ds, 8);
        } else if (id == "data") {
            const quint64 said = size == 0xFFFFFFFFu ? ds64Data : size;
            walk.data.headerAt = at;
            walk.data.said = size;
            walk.data.bytes = dataBytes(said, body, fileSize);
            walk.claimed = claimedBytes(said, walk.data.bytes);
            if (quint64(walk.data.bytes) != said)
                break;  // its samples run to the end of the file
        }
        if (quint64(size) + (size & 1) > quint64(fileSize - body))
            break;
        at = body + qint64(size) + qint64(size & 1);
    }
    return walk;
}

Length riffStored(QIODevice& file, qint64 fileSize)
{
    const RiffWalk walk = walkRiff(file, fileSize);
    if (walk.data.form.isEmpty())
        return NotThisFormat;
    if (walk.badFormat)
        return Unknown;
    return waveStored(walk.format, walk.data.bytes, walk.claimed, fileSize);
}

// Sony Wave64: 16-byte names (GUIDs) and 8-byte little-endian sizes that
// count the chunk's own 24-byte header, each chunk aligned to 8 bytes.
Length wave64Stored(QIODevice& file, qint64 fileSize)
{
    static const QByteArray riff = QByteArray::fromHex("726966662e91cf11a5d628db04c10000");
    static const QByteArray wave = QByteArray::fromHex("77617665f3acd3118cd100c04f8edb8a");
    static const QByteArray fmt = QByteArray::fromHex("666d7420f3acd3118cd100c04f8edb8a");
    static const QByteArray dataId = QByteArray::fromHex("64617461f3acd3118cd100c04f8edb8a");
    const QByteArray head = readAt(file, 0, 40);
    if (head.isEmpty() || head.left(16) != riff || head.mid(24, 16) != wave)
        return NotThisFormat;
    Format format;
    qint64 data = -1;
    quint64 claimed = 0;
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
                return Unknown;
        } else if (chunk.left(16) == dataId) {
            data = dataBytes(size - 24, body, fileSize);
            claimed = claimedBytes(size - 24, data);
        }
        if (size >= quint64(fileSize - at))
            break;
        at += qint64((size + 7) / 8 * 8);
    }
    return waveStored(format, data, claimed, fileSize);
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

// The bytes one sample of an AIFF-C compression type takes in the sound
// chunk (0: compressed, or a type not known here); `bits` is the common
// chunk's sample size.
int aifcSampleBytes(const QByteArray& type, int bits)
{
    static const char* const bySize[] = {"NONE", "none", "sowt", "twos", "raw "};
    struct Fixed {
        const char* type;
        int bytes;
    };
    static const Fixed fixed[] = {{"in24", 3}, {"in32", 4}, {"fl32", 4}, {"FL32", 4}, {"fl64", 8},
                                  {"FL64", 8}, {"alaw", 1}, {"ALAW", 1}, {"ulaw", 1}, {"ULAW", 1}};
    if (std::any_of(std::begin(bySize), std::end(bySize), [&type](const char* p) { return type == p; }))
        return (bits + 7) / 8;
    for (const Fixed& f : fixed) {
        if (type == f.type)
            return f.bytes;
    }
    return 0;
}

// AIFF and AIFF-C: "FORM" size "AIFF"/"AIFC", then chunks of a 4-byte name
// and a 4-byte big-endian size, each padded to an even length. The common
// chunk ("COMM") gives the frames and the rate (an AIFF-C file only with
// uncompressed or one-byte-a-sample samples), the sound chunk ("SSND") the
// samples: the frames count only as far as the sound chunk holds them in
// the file.
Length aiffStored(QIODevice& file, qint64 fileSize)
{
    const QByteArray head = readAt(file, 0, 12);
    if (head.isEmpty() || head.left(4) != "FORM")
        return NotThisFormat;
    const bool compressedForm = head.mid(8, 4) == "AIFC";
    if (!compressedForm && head.mid(8, 4) != "AIFF")
        return NotThisFormat;
    QByteArray comm;
    qint64 sound = -1;  // the sound chunk's sample bytes in the file
    qint64 at = 12;
    for (int n = 0; n < MaxChunks && fileSize - at >= 8 && (comm.isEmpty() || sound < 0); ++n) {
        const QByteArray chunk = readAt(file, at, 8);
        if (chunk.isEmpty())
            break;
        const quint32 size = be32(chunk, 4);
        const qint64 body = at + 8;
        if (chunk.left(4) == "COMM") {
            comm = readAt(file, body, compressedForm ? 22 : 18);
            if (comm.isEmpty())
                return Unknown;
        } else if (chunk.left(4) == "SSND") {
            // Its data offset and block size, then the samples from the offset.
            const QByteArray offsets = readAt(file, body, 8);
            if (offsets.isEmpty() || size < 8)
                break;
            const quint32 offset = be32(offsets, 0);
            const quint64 said = offset > size - 8 ? 0 : quint64(size - 8 - offset);
            // What the file holds after the offsets, less the data offset.
            const qint64 after = qMax<qint64>(0, fileSize - body - 8);
            const qint64 there = qint64(offset) > after ? 0 : after - qint64(offset);
            sound = said > quint64(there) ? there : qint64(said);
        }
        if (quint64(size) + (size & 1) > quint64(fileSize - body))
            break;
        at = body + qint64(size) + qint64(size & 1);
    }
    if (comm.isEmpty())
        return Unknown;
    const quint16 channels = be16(comm, 0);
    const quint16 bits = be16(comm, 6);
    const int sampleBytes = compressedForm ? aifcSampleBytes(comm.mid(18, 4), bits) : (bits + 7) / 8;
    if (channels == 0 || sampleBytes <= 0)
        return Unknown;
    const quint64 frameBytes = quint64(channels) * quint64(sampleBytes);
    const quint64 said = be32(comm, 2);
    // Without a sound chunk reached, the frames the whole file could hold.
    const quint64 held = quint64(sound >= 0 ? sound : fileSize) / frameBytes;
    const double rate = extended(comm, 8);
    Length length{framesToStored(qMin(said, held), rate), sound >= 0};
    length.claimedFrames = said;  // claimed, whatever the file holds
    length.claimRate = rate;
    return length;
}

Length lengthOf(QIODevice& file)
{
    const qint64 fileSize = file.size();
    for (auto reader : {riffStored, wave64Stored, aiffStored}) {
        const Length length = reader(file, fileSize);
        if (length.bytes != -2)
            return length.bytes < 0 ? Unknown : length;
    }
    return Unknown;
}

} // namespace

qint64 storedBytes(QIODevice& file)
{
    return lengthOf(file).bytes;
}

qint64 leastStoredBytes(QIODevice& file)
{
    const Length length = lengthOf(file);
    return length.byData ? length.bytes : -1;
}

WaveData waveData(QIODevice& file)
{
    return walkRiff(file, file.size()).data;
}

namespace {

// The most samples (per channel) a FLAC frame holds, and the fewest bytes
// it takes (its header, one constant subframe and the closing check sum).
constexpr quint64 FlacMostSamplesPerFrame = 65535;
constexpr qint64 FlacLeastFrameBytes = 10;

// A FLAC stream's sample rate and total samples (0 when it does not say).
struct FlacInfo {
    quint32 rate = 0;
    quint64 samples = 0;
};

FlacInfo flacInfo(QIODevice& file)
{
    // "fLaC", the block header (4 bytes) of the stream information first,
    // then the information: block and frame sizes (10 bytes), sample rate
    // (20 bits), channels (3), bits (5), total samples (36).
    FlacInfo info;
    const QByteArray head = readAt(file, 0, 8 + 18);
    if (head.isEmpty() || !head.startsWith("fLaC") || (head.at(4) & 0x7F) != 0)
        return info;
    const auto* b = reinterpret_cast<const uchar*>(head.constData()) + 8;
    info.rate = (quint32(b[10]) << 12) | (quint32(b[11]) << 4) | (quint32(b[12]) >> 4);
    info.samples = (quint64(b[13] & 0x0F) << 32) | (quint64(b[14]) << 24) | (quint64(b[15]) << 16)
                   | (quint64(b[16]) << 8) | quint64(b[17]);
    return info;
}

} // namespace

qint64 flacStoredBytes(QIODevice& file)
{
    const FlacInfo info = flacInfo(file);
    if (info.rate == 0 || info.samples == 0)
        return -1;
    const quint64 frames = quint64(qMax<qint64>(0, file.size()) / FlacLeastFrameBytes + 1);
    const quint64 samples =
        frames > info.samples / FlacMostSamplesPerFrame ? info.samples : frames * FlacMostSamplesPerFrame;
    // Below 2^36 samples and 2^20 Hz: the product and the quotient stay in range.
    return qint64(samples * quint64(StoredRate * StoredFrameBytes) / info.rate);
}

namespace {

// What a claim of `frames` at `rate` frames a second comes to.
Samples claimOf(quint64 frames, double rate)
{
    const qint64 stored = framesToStored(frames, rate);
    if (stored < 0)
        return Samples::Unsaid;
    const bool tooFew = frames < LeastFrames || stored < qint64(LeastFrames) * StoredFrameBytes;
    return tooFew ? Samples::TooFew : Samples::Some;
}

} // namespace

Samples samplesSaid(QIODevice& file)
{
    const Length length = lengthOf(file);
    if (length.claimRate > 0)
        return claimOf(length.claimedFrames, length.claimRate);
    const FlacInfo info = flacInfo(file);
    if (info.rate > 0 && info.samples > 0)
        return claimOf(info.samples, info.rate);
    return Samples::Unsaid;
}

} // namespace SoundDuration
