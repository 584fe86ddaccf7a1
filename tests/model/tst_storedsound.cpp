// The 44-byte header of the stored sound format and the copy of raw samples
// behind it.

#include "storedsound.h"

#include <QBuffer>
#include <QtEndian>
#include <QtTest>

namespace {

// Fills the buffer with 0xAA before getWaveHead writes into it, so a header byte the function
// leaves unwritten shows up as 0xAA in the comparisons against the expected bytes.
QByteArray header(quint32 len)
{
    QByteArray b(StoredSound::HeaderSize, '\xAA');
    StoredSound::getWaveHead(b.data(), StoredSound::WaveParams(), len);
    return b;
}

quint32 u32At(const QByteArray& b, int at)
{
    // Reads a 32-bit little-endian field at byte offset `at` of the header. For example, with len
    // 4, offset 4 holds 40 and offset 40 holds 4.
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

QByteArray pattern(int size)
{
    // Byte i is (i*13+5) & 0xFF, so byte 0 is 5 and byte 1 is 18. Because 13 is odd, 256 bytes
    // pass before the sequence repeats, so a dropped, doubled or reordered sample byte changes the
    // copied output.
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 13 + 5) & 0xFF);
    return b;
}

// A device that takes only the first `room` bytes written to it.
class ShortDevice : public QIODevice {
public:
    explicit ShortDevice(qint64 room) : room(room) { open(QIODevice::WriteOnly); }
    qint64 readData(char*, qint64) override { return -1; }
    // Accepts up to `room` bytes in total, then returns -1 once nothing fits. With room 20 the
    // 44-byte header is cut. With room 60 the header fits and only 16 sample bytes do.
    qint64 writeData(const char*, qint64 len) override
    {
        const qint64 n = qMin(len, room);
        room -= n;
        return n > 0 ? n : -1;
    }
    qint64 room;
};

} // namespace

class TestStoredSound : public QObject {
    Q_OBJECT

private slots:
    // One second of audio: 192,000 bytes of samples.
    void oneSecondHeader()
    {
        // The whole 44-byte header for 192,000 sample bytes is compared as hex, byte for byte.
        QCOMPARE(header(192000).toHex(),
                 QByteArray("52494646" "24ee0200" "57415645666d7420" "10000000" "0100" "0200" "80bb0000"
                            "00ee0200" "0400" "1000" "64617461" "00ee0200"));
    }

    void lengthFields_data()
    {
        QTest::addColumn<quint32>("len");
        QTest::newRow("no samples") << 0u;
        QTest::newRow("one frame") << 4u;
        // MaxDataLength is the largest len for which len + 36 still fits in the 32-bit field at
        // offset 4.
        QTest::newRow("largest") << quint32(StoredSound::MaxDataLength);
    }

    void lengthFields()
    {
        QFETCH(quint32, len);
        const QByteArray h = header(len);
        // The field at offset 4 counts the rest of the file after its first 8 bytes, which is 36
        // header bytes plus the samples. The field at offset 40 holds the sample length alone.
        QCOMPARE(u32At(h, 4), len + 36);
        QCOMPARE(u32At(h, 40), len);
    }

    void littleEndianStores()
    {
        char b[6] = {};
        StoredSound::write16bit(b, 0x1234);
        StoredSound::write32bit(b + 2, 0xA1B2C3D4u);
        // Each value is stored lowest byte first.
        QCOMPARE(QByteArray(b, 6).toHex(), QByteArray("3412d4c3b2a1"));
        char f[4] = {'x', 'x', 'x', 'x'};
        StoredSound::writeFlag(f, QStringLiteral("ab"));
        // writeFlag writes only the characters of the given text, and the bytes after them keep
        // their old 'x'.
        QCOMPARE(QByteArray(f, 4), QByteArray("abxx"));
    }

    void writes_data()
    {
        QTest::addColumn<int>("size");
        // These sizes straddle the copy block: empty, tiny, one byte short of a block, exactly one
        // block, one byte over, and two blocks plus a 7-byte remainder.
        for (int n : {0, 1, 4, StoredSound::CopyBlockSize - 1, StoredSound::CopyBlockSize,
                      StoredSound::CopyBlockSize + 1, 2 * StoredSound::CopyBlockSize + 7})
            QTest::addRow("%d bytes", n) << n;
    }

    void writes()
    {
        QFETCH(int, size);
        QByteArray rawBytes = pattern(size);
        QBuffer raw(&rawBytes);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QByteArray outBytes;
        QBuffer out(&outBytes);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(StoredSound::writeStoredSound(raw, size, out), StoredSound::WriteResult::Ok);
        // The output is exactly the 44-byte header followed by the samples, with nothing added or
        // dropped at the block edges.
        QCOMPARE(outBytes.size(), size + 44);
        QCOMPARE(outBytes.left(44), header(quint32(size)));
        QVERIFY(outBytes.mid(44) == rawBytes);
    }

    // Lengths the 32-bit fields cannot hold are refused before anything is
    // read or written.
    void tooLarge()
    {
        QByteArray rawBytes = pattern(16);
        QBuffer raw(&rawBytes);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QByteArray outBytes;
        QBuffer out(&outBytes);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The same raw and out buffers are reused for every size, so each refusal must leave both
        // untouched. These sizes are one past the limit, 2^32, and a negative length.
        for (qint64 size : {qint64(StoredSound::MaxDataLength) + 1, qint64(0x100000000LL), qint64(-1)}) {
            QCOMPARE(StoredSound::writeStoredSound(raw, size, out), StoredSound::WriteResult::TooLarge);
            QVERIFY(outBytes.isEmpty());
            QCOMPARE(raw.pos(), qint64(0));
        }
        // 4294967259 is 0xFFFFFFFF minus 36, which is the room the offset-4 field leaves for
        // samples.
        QCOMPARE(StoredSound::MaxDataLength, Q_UINT64_C(4294967259));
    }

    void shortRead()
    {
        QByteArray rawBytes = pattern(100);
        QBuffer raw(&rawBytes);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QByteArray outBytes;
        QBuffer out(&outBytes);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The length claims 150 bytes but the source holds only 100, so the copy runs out of
        // input.
        QCOMPARE(StoredSound::writeStoredSound(raw, 150, out), StoredSound::WriteResult::ReadFailed);
    }

    void writeRefused_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::newRow("header cut") << qint64(20);
        QTest::newRow("samples cut") << qint64(60);
    }

    void writeRefused()
    {
        QFETCH(qint64, room);
        QByteArray rawBytes = pattern(100);
        QBuffer raw(&rawBytes);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        ShortDevice out(room);
        // Whether the header or the samples are cut, the result is the same WriteFailed.
        QCOMPARE(StoredSound::writeStoredSound(raw, rawBytes.size(), out), StoredSound::WriteResult::WriteFailed);
    }
};

QTEST_GUILESS_MAIN(TestStoredSound)
#include "tst_storedsound.moc"
