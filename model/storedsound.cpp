#include "storedsound.h"

#include <QIODevice>

#include <vector>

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
    write32bit(head + 4, len + 36);
    writeFlag(head + 8, QStringLiteral("WAVEfmt "));
    write32bit(head + 16, 16);
    write16bit(head + 20, para.audioFormat);
    write16bit(head + 22, para.channels);
    write32bit(head + 24, para.sampleRate);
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

    std::vector<char> buffer(CopyBlockSize);
    getWaveHead(buffer.data(), WaveParams(), quint32(rawSize));
    if (out.write(buffer.data(), HeaderSize) != HeaderSize)
        return WriteResult::WriteFailed;

    qint64 left = rawSize;
    while (left > 0) {
        const qint64 want = qMin<qint64>(left, CopyBlockSize);
        const qint64 got = raw.read(buffer.data(), want);
        if (got <= 0)
            return WriteResult::ReadFailed;
        if (out.write(buffer.data(), got) != got)
            return WriteResult::WriteFailed;
        left -= got;
    }
    return WriteResult::Ok;
}

} // namespace StoredSound
