/*
 * Reads and writes little-endian integers over in-memory byte arrays, and moves exact byte counts
 * to and from a QIODevice. Every LeReader read asks take() first, so take() is the single bounds
 * gate. A failure there sticks: later reads return zeros, and a caller can check ok() once after a
 * run of reads. LeWriter only appends to the caller's buffer. readAt and writeAll loop until the
 * whole count has moved, and treat any zero or negative transfer as failure.
 */
#include "kitfileio_p.h"

#include <QIODevice>
#include <climits>
#include <cstring>

namespace KitFileIo {

bool LeReader::take(int count)
{
    // The check runs before the position moves, and once m_ok is false every later call fails too,
    // even one that would fit. Comparing size - pos with count avoids int overflow in pos + count:
    // size 10, pos 8, count 4 gives 2 < 4, so the read is refused.
    if (!m_ok || count < 0 || m_pos < 0 || m_pos > m_data.size() || m_data.size() - m_pos < count) {
        m_ok = false;
        return false;
    }
    return true;
}

quint8 LeReader::u8()
{
    if (!take(1))
        return 0;
    return quint8(m_data.at(m_pos++));
}

quint16 LeReader::u16()
{
    if (!take(2))
        return 0;
    // Bytes are combined low byte first, so the result does not depend on the host's byte order.
    const auto* p = reinterpret_cast<const uchar*>(m_data.constData()) + m_pos;
    m_pos += 2;
    return quint16(p[0] | (p[1] << 8));
}

quint32 LeReader::u32()
{
    if (!take(4))
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(m_data.constData()) + m_pos;
    m_pos += 4;
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

void LeReader::bytes(void* out, int count)
{
    if (!take(count)) {
        // On failure the destination is zero-filled, so the caller never reads bytes that were
        // left uninitialised.
        if (count > 0)
            std::memset(out, 0, size_t(count));
        return;
    }
    std::memcpy(out, m_data.constData() + m_pos, size_t(count));
    m_pos += count;
}

void LeReader::skip(int count)
{
    if (take(count))
        m_pos += count;
}

void LeWriter::u16(quint16 v)
{
    m_out.append(char(v & 0xFF));
    m_out.append(char(v >> 8));
}

void LeWriter::u32(quint32 v)
{
    for (int i = 0; i < 4; ++i)
        m_out.append(char((v >> (8 * i)) & 0xFF));
}

void LeWriter::bytes(const void* data, int count)
{
    m_out.append(static_cast<const char*>(data), count);
}

bool readAt(QIODevice* dev, qint64 pos, qint64 count, QByteArray* out)
{
    if (!dev || !out || !dev->isOpen() || !dev->isReadable() || dev->isSequential())
        return false;
    // The INT_MAX / 2 cap keeps count inside the int that QByteArray::resize takes.
    if (count < 0 || count > INT_MAX / 2 || !fits(dev->size(), pos, count))
        return false;
    if (!dev->seek(pos))
        return false;
    out->resize(int(count));
    qint64 done = 0;
    // QIODevice::read may deliver fewer bytes than asked, so the loop repeats until count bytes
    // have arrived.
    while (done < count) {
        const qint64 got = dev->read(out->data() + done, count - done);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

bool writeAll(QIODevice* dev, const char* data, qint64 count)
{
    if (!dev || !dev->isOpen() || !dev->isWritable())
        return false;
    qint64 done = 0;
    // A device may accept only part of a write, so the remainder is offered again until all of it
    // is taken.
    while (done < count) {
        const qint64 put = dev->write(data + done, count - done);
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

} // namespace KitFileIo
