/*
 * Builds the 44-byte WAV header in little-endian order and streams raw PCM behind it.
 * writeStoredSound fills the header into its copy buffer, writes it, and then reuses the same
 * buffer for each block read from raw.
 */
#include "storedsound.h"

#include "kitfileio_p.h"

#include <QIODevice>

#include <memory>

namespace StoredSound {

void write16bit(char* arr, quint16 data)
{
    arr[0] = char(data & 0xFF);
    arr[1] = char(data >> 8);
}

void write32bit(char* arr, quint32 data)
{
    arr[0] = char(data & 0xFF);
    arr[1] = char((data >> 8) & 0xFF);
    arr[2] = char((data >> 16) & 0xFF);
    arr[3] = char(data >> 24);
}

void writeFlag(char* arr, const QString& flag)
{
    for (int i = 0; i < flag.size(); ++i)
        arr[i] = flag.at(i).toLatin1();
}

void getWaveHead(char* head, const WaveParams& para, quint32 len)
{
    writeFlag(head, QStringLiteral("RIFF"));
    // The RIFF size counts everything after offset 8: the 36 remaining header bytes plus the data,
    // so len 1000 gives 1036.
    write32bit(head + 4, len + 36);
    writeFlag(head + 8, QStringLiteral("WAVEfmt "));
    write32bit(head + 16, 16);
    write16bit(head + 20, para.audioFormat);
    write16bit(head + 22, para.channels);
    write32bit(head + 24, para.sampleRate);
    // Byte rate with the defaults is 48000 × 2 × 16 / 8 = 192000; the product fits in 32 bits
    // before the shift.
    write32bit(head + 28, (quint32(para.sampleRate) * para.channels * para.bits) >> 3);
    write16bit(head + 32, quint16(para.bits * para.channels / 8));
    write16bit(head + 34, para.bits);
    writeFlag(head + 36, QStringLiteral("data"));
    write32bit(head + 40, len);
}

WriteResult writeStoredSound(QIODevice& raw, qint64 rawSize, QIODevice& out)
{
    if (rawSize < 0 || quint64(rawSize) > MaxDataLength)
        return WriteResult::TooLarge;

    // One buffer for the header and every block; a short sound needs no
    // more than its own size.
    const qint64 bufferSize = qBound<qint64>(HeaderSize, rawSize, CopyBlockSize);
    std::unique_ptr<char[]> buffer(new char[size_t(bufferSize)]);
    // rawSize passed the MaxDataLength check, so the cast to 32 bits keeps its value.
    getWaveHead(buffer.get(), WaveParams(), quint32(rawSize));
    if (!KitFileIo::writeAll(&out, buffer.get(), HeaderSize))
        return WriteResult::WriteFailed;

    qint64 left = rawSize;
    while (left > 0) {
        const qint64 want = qMin<qint64>(left, bufferSize);
        const qint64 got = raw.read(buffer.get(), want);
        // A read of 0 (raw ended before rawSize) or -1 stops the copy; the header and any blocks
        // already written stay in out.
        if (got <= 0)
            return WriteResult::ReadFailed;
        if (!KitFileIo::writeAll(&out, buffer.get(), got))
            return WriteResult::WriteFailed;
        left -= got;
    }
    return WriteResult::Ok;
}

} // namespace StoredSound
