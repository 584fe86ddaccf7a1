/*
 * Reads the channel count, sample rate and bit depth from a RIFF/WAVE window of a seekable device.
 * readWaveFormat checks the "RIFF" tag, walks the chunks with findFormatChunk and falls back to
 * the fixed-offset search of scanFormatTag; readFormatAt then takes the fields. Every read seeks
 * first, so the device's earlier position never matters. waveFormatText turns an Ok result into
 * the display line.
 */
#include "waveformat.h"

#include "regularfile.h"

#include <QFile>
#include <QIODevice>
#include <QtEndian>

namespace KitModel {

namespace {

constexpr quint32 tag(const char (&s)[5])
{
    // Packs the four characters little-endian, so tag("RIFF") equals the first four bytes of a WAV
    // file as read by readU32.
    return quint32(quint8(s[0])) | quint32(quint8(s[1])) << 8 | quint32(quint8(s[2])) << 16
           | quint32(quint8(s[3])) << 24;
}

// Reads exactly `count` bytes at `at`; false on a short read.
bool readAt(QIODevice* d, qint64 at, char* out, qint64 count)
{
    return d->seek(at) && d->read(out, count) == count;
}

bool readU32(QIODevice* d, qint64 at, quint32* v)
{
    uchar b[4];
    if (!readAt(d, at, reinterpret_cast<char*>(b), 4))
        return false;
    *v = qFromLittleEndian<quint32>(b);
    return true;
}

// The 24 bytes from the "fmt " tag at p: channels at p + 10, rate at
// p + 12, bits at p + 22.
bool readFormatAt(QIODevice* d, qint64 p, qint64 end, WaveFormat* f)
{
    // The p > end test keeps end - p from going negative. The 24 bytes are the 8-byte tag and size
    // plus the 16-byte minimal format body.
    if (p > end || end - p < 24)
        return false;
    uchar b[24];
    if (!readAt(d, p, reinterpret_cast<char*>(b), 24))
        return false;
    f->channels = qFromLittleEndian<quint16>(b + 10);
    f->sampleRate = qFromLittleEndian<quint32>(b + 12);
    f->bitsPerSample = qFromLittleEndian<quint16>(b + 22);
    f->status = WaveFormat::Ok;
    return true;
}

// Walks the chunks after "RIFF" size "WAVE"; the position of the "fmt "
// tag, -1 when the walk does not reach one, -2 for an "fmt " chunk too
// short to hold a format.
qint64 findFormatChunk(QIODevice* d, qint64 start, qint64 end)
{
    quint32 form = 0;
    // The form type sits at start + 8, after "RIFF" and its size. That size field is never used:
    // the window end bounds the walk instead.
    if (end - start < 12 || !readU32(d, start + 8, &form) || form != tag("WAVE"))
        return -1;
    qint64 pos = start + 12;
    // The cap ends the walk even for a file made of endless zero-size chunks.
    for (int i = 0; i < WAVE_CHUNK_SCAN_MAX; ++i) {
        if (end - pos < 8)
            return -1;
        quint32 id = 0;
        quint32 size = 0;
        if (!readU32(d, pos, &id) || !readU32(d, pos + 4, &size))
            return -1;
        if (id == tag("fmt "))
            return size >= 16 ? pos : -2;
        // Chunk bodies are padded to an even length: a size of 7 moves 8 + 8 = 16 bytes on to the
        // next header.
        const qint64 next = qint64(size) + (size & 1);
        // A size that runs past the window ends the walk with -1 instead of seeking beyond end.
        if (end - pos - 8 < next)
            return -1;
        pos += 8 + next;
    }
    return -1;
}

// The module's own search: the words at offsets 4 to 124.
qint64 scanFormatTag(QIODevice* d, qint64 start, qint64 end)
{
    // Only word-aligned positions are tried: offsets 4, 8, …, 124, that is 31 words.
    for (qint64 off = 4; off <= 124; off += 4) {
        if (end - start - off < 4)
            return -1;
        quint32 w = 0;
        if (!readU32(d, start + off, &w))
            return -1;
        if (w == tag("fmt "))
            return start + off;
    }
    return -1;
}

} // namespace

WaveFormat readWaveFormat(QIODevice* device, qint64 start, qint64 length)
{
    WaveFormat f;
    if (!device || !device->isOpen() || device->isSequential() || start < 0)
        return f;
    const qint64 size = device->size();
    if (start > size)
        return f;
    // With a size of 1000, start 100 and length 2000, end is cut to 1000; a length of -1 also
    // gives the device size.
    const qint64 end = (length < 0 || size - start < length) ? size : start + length;

    quint32 riff = 0;
    if (end - start < 4 || !readU32(device, start, &riff) || riff != tag("RIFF"))
        return f;

    // Once "RIFF" is seen, failure reads NoFormat, not the default NotRiff.
    f.status = WaveFormat::NoFormat;
    qint64 p = findFormatChunk(device, start, end);
    if (p == -2)
        return f;
    // The fallback search also runs when a walked format chunk cannot be read whole inside the
    // window.
    if (p < 0 || !readFormatAt(device, p, end, &f)) {
        p = scanFormatTag(device, start, end);
        if (p >= 0)
            readFormatAt(device, p, end, &f);
    }
    return f;
}

WaveFormat readWaveFormat(const QString& path)
{
    QFile file(path);
    if (!RegularFile::openForReading(file)) {
        WaveFormat f;
        f.status = WaveFormat::OpenFailed;
        return f;
    }
    return readWaveFormat(&file);
}

QString waveFormatText(const WaveFormat& format)
{
    if (format.status != WaveFormat::Ok)
        return QString();
    QString text = QString::number(format.bitsPerSample) + QLatin1String("bit/")
                   + QString::number(format.sampleRate) + QLatin1String("Hz/");
    // Any other channel count leaves the text ending in "Hz/".
    if (format.channels == 1)
        text += QLatin1String("Mono");
    else if (format.channels == 2)
        text += QLatin1String("Stereo");
    return text;
}

} // namespace KitModel
