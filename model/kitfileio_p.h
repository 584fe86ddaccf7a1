#pragma once
// Little-endian packing and bounded device access for the kit-file codec.
// Internal to the model library.

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

namespace KitFileIo {

// Reads little-endian values from bytes that were read in one piece. A read
// past the end yields zeros and clears ok(); callers size their reads first,
// so that never happens on a checked path.
class LeReader
{
public:
    explicit LeReader(const QByteArray& data, int pos = 0) : m_data(data), m_pos(pos) {}

    quint8 u8();
    quint16 u16();
    quint32 u32();
    void bytes(void* out, int count);
    void skip(int count);
    int pos() const { return m_pos; }
    void seek(int pos) { m_pos = pos; }
    bool ok() const { return m_ok; }

private:
    bool take(int count);

    const QByteArray& m_data;
    int m_pos;
    bool m_ok = true;
};

// Appends little-endian values to a staging buffer.
class LeWriter
{
public:
    explicit LeWriter(QByteArray& out) : m_out(out) {}

    void u8(quint8 v) { m_out.append(char(v)); }
    void u16(quint16 v);
    void u32(quint32 v);
    void bytes(const void* data, int count);
    void zeros(int count) { m_out.append(count, '\0'); }

private:
    QByteArray& m_out;
};

// True when `need` bytes starting at `offset` lie inside `size` bytes.
inline bool fits(qint64 size, qint64 offset, qint64 need)
{
    return offset >= 0 && need >= 0 && size >= 0 && offset <= size && size - offset >= need;
}

// Reads exactly `count` bytes at `pos` into `out`. False when the device is
// not open for reading, not seekable, too short, or delivers fewer bytes.
bool readAt(QIODevice* dev, qint64 pos, qint64 count, QByteArray* out);

// Writes all bytes at the current position; false on any short write.
bool writeAll(QIODevice* dev, const char* data, qint64 count);
inline bool writeAll(QIODevice* dev, const QByteArray& data)
{
    return writeAll(dev, data.constData(), data.size());
}

} // namespace KitFileIo
