// The length an uncompressed sound file's header tells, in the stored
// format's bytes, read by walking its chunks; a cut-off or lying header
// never leads the walk past the file.

#include "model/soundduration.h"
#include "tests/model/fixtures.h"

#include <QBuffer>
#include <QtTest>

#include <limits>

using namespace Fixtures;

Q_DECLARE_METATYPE(SoundDuration::Samples)

namespace {

qint64 storedBytesOf(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return SoundDuration::storedBytes(buffer);
}

qint64 leastStoredBytesOf(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return SoundDuration::leastStoredBytes(buffer);
}

// A second of 16-bit stereo samples at 48 kHz.
QByteArray second()
{
    return QByteArray(48000 * 4, '\x21');
}

// A file of `size` bytes that begins with `head` and reads as zeros after
// it, as a sparse file does: larger than any disk here holds.
class SparseFile : public QIODevice
{
public:
    SparseFile(const QByteArray& head, qint64 size) : m_head(head), m_size(size) {}
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 at = pos();
        const qint64 n = at >= m_size ? 0 : qMin(maxSize, m_size - at);
        for (qint64 i = 0; i < n; ++i)
            data[i] = m_head.size() - at > i ? m_head.at(int(at + i)) : '\0';
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_head;
    qint64 m_size;
};

qint64 storedBytesOfSparse(const QByteArray& head, qint64 size)
{
    SparseFile file(head, size);
    file.open(QIODevice::ReadOnly);
    return SoundDuration::storedBytes(file);
}

SoundDuration::Samples samplesSaidOf(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return SoundDuration::samplesSaid(buffer);
}

// `frames` frames of 16-bit stereo samples.
QByteArray frames(int count)
{
    return QByteArray(count * 4, '\x21');
}

} // namespace

class TestSoundDuration : public QObject {
    Q_OBJECT

private slots:
    void lengths_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("least");  // what the file's sound data surely holds
        QTest::newRow("WAV") << wavFile(48000, 2, 16, second()) << qint64(192000) << qint64(192000);
        QTest::newRow("WAV, format after 5 KB") << waveFileAfter(5000, 48000, 2, 16, second()) << qint64(192000)
                                                << qint64(192000);
        QTest::newRow("WAV, 8 kHz mono 8-bit") << wavFile(8000, 1, 8, QByteArray(4000, '\x80')) << qint64(96000)
                                               << qint64(96000);
        QByteArray writing = wavFile(48000, 2, 16, second());
        writing.replace(40, 4, le(0, 4));  // a recording still being written
        QTest::newRow("WAV, data size not yet written") << writing << qint64(192000) << qint64(192000);
        QByteArray adpcm = wavFile(48000, 2, 16, second());
        adpcm.replace(20, 2, le(2, 2));
        QTest::newRow("WAV of compressed samples") << adpcm << qint64(-1) << qint64(-1);
        // The data chunk's name changed: the format, and no samples reached.
        QByteArray noData = wavFile(48000, 2, 16, second());
        noData.replace(36, 4, "dat_");
        QTest::newRow("WAV without a data chunk") << noData << qint64(noData.size()) << qint64(-1);
        QTest::newRow("Wave64") << wave64File(48000, 2, 16, second()) << qint64(192000) << qint64(192000);
        QTest::newRow("AIFF") << aiffFile(false, 48000, 2, 16, second()) << qint64(192000) << qint64(192000);
        QTest::newRow("AIFF-C") << aiffFile(true, 48000, 2, 16, second()) << qint64(192000) << qint64(192000);
        QByteArray ima = aiffFile(true, 48000, 2, 16, second());
        ima.replace(ima.indexOf("NONE"), 4, "ima4");
        QTest::newRow("AIFF-C, compressed") << ima << qint64(-1) << qint64(-1);
        // "FORM" size "AIFF", "COMM" size 18: 2 channels, 0xFFFFFFFF frames
        // (about 16 GiB in the stored format), 16 bits, 48,000 Hz; "SSND"
        // size 8 + 400: offset 0, block size 0, 100 frames.
        const QByteArray claiming = QByteArray("FORM") + be(4 + 26 + 16 + 400, 4) + "AIFF" + "COMM" + be(18, 4)
                                    + be(2, 2) + be(0xFFFFFFFFu, 4) + be(16, 2)
                                    + QByteArray::fromHex("400EBB80000000000000") + "SSND" + be(8 + 400, 4)
                                    + be(0, 4) + be(0, 4) + QByteArray(400, '\x21');
        QTest::newRow("AIFF claiming more frames than it holds") << claiming << qint64(400) << qint64(400);
        // The sound chunk cut off after a tenth of its samples, and its
        // samples after a data offset of 4 bytes.
        QTest::newRow("AIFF, sound chunk cut off") << aiffFile(false, 48000, 2, 16, second()).left(54 + 19200)
                                                   << qint64(19200) << qint64(19200);
        QByteArray offset = claiming;
        offset.replace(46, 4, be(4, 4));
        QTest::newRow("AIFF, samples after an offset") << offset << qint64(396) << qint64(396);
        // The sound chunk before the common chunk.
        const QByteArray soundFirst = claiming.left(12) + claiming.mid(38) + claiming.mid(12, 26);
        QTest::newRow("AIFF, sound chunk first") << soundFirst << qint64(400) << qint64(400);
        // No sound chunk: at most the frames its whole length could hold.
        QByteArray noSound = claiming;
        noSound.replace(38, 4, "SSN_");
        QTest::newRow("AIFF without a sound chunk") << noSound << qint64(noSound.size() / 4 * 4) << qint64(-1);
        QTest::newRow("no sound file") << QByteArray("ID3\x04 and some more bytes") << qint64(-1) << qint64(-1);
        QTest::newRow("empty") << QByteArray() << qint64(-1) << qint64(-1);
    }
    void lengths()
    {
        QFETCH(QByteArray, file);
        QFETCH(qint64, bytes);
        QFETCH(qint64, least);
        QCOMPARE(storedBytesOf(file), bytes);
        QCOMPARE(leastStoredBytesOf(file), least);
    }

    // Where a RIFF WAVE keeps its sound data, as the walk finds it: the
    // offset of the data chunk's header, the sizes the headers give and the
    // data's bytes the file holds.
    void waveData_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("form");
        QTest::addColumn<quint32>("formSize");
        QTest::addColumn<qint64>("headerAt");
        QTest::addColumn<quint32>("said");
        QTest::addColumn<qint64>("bytes");
        const QByteArray samples(400, '\x21');
        QTest::newRow("WAV") << wavFile(48000, 2, 16, samples) << QByteArray("RIFF") << quint32(436) << qint64(36)
                             << quint32(400) << qint64(400);
        // As ffmpeg writes it into a pipe: both sizes unknown, a LIST chunk
        // between the format and the data.
        const QByteArray piped = QByteArray("RIFF") + le(0xFFFFFFFFu, 4) + "WAVE" + "fmt " + le(16, 4)
                                 + pcmFormat(48000, 2, 16) + "LIST" + le(26, 4) + "INFO" + "ISFT" + le(14, 4)
                                 + QByteArray("Lavf58.76.100\0", 14) + "data" + le(0xFFFFFFFFu, 4) + samples;
        QTest::newRow("ffmpeg's WAV through a pipe") << piped << QByteArray("RIFF") << quint32(0xFFFFFFFFu) << qint64(70)
                                                     << quint32(0xFFFFFFFFu) << qint64(400);
        QByteArray claims = wavFile(48000, 2, 16, samples);
        claims.replace(40, 4, le(1000, 4));
        QTest::newRow("data claiming more than the file") << claims << QByteArray("RIFF") << quint32(436) << qint64(36)
                                                          << quint32(1000) << qint64(400);
        const QByteArray rf64 = QByteArray("RF64") + le(0xFFFFFFFFu, 4) + "WAVE" + "ds64" + le(28, 4) + le(500, 8)
                                + le(300, 8) + le(75, 8) + le(0, 4) + "fmt " + le(16, 4) + pcmFormat(48000, 2, 16)
                                + "data" + le(0xFFFFFFFFu, 4) + samples;
        QTest::newRow("RF64") << rf64 << QByteArray("RF64") << quint32(0xFFFFFFFFu) << qint64(72)
                              << quint32(0xFFFFFFFFu) << qint64(300);
        QByteArray noData = wavFile(48000, 2, 16, samples);
        noData.replace(36, 4, "date");
        QTest::newRow("no data chunk") << noData << QByteArray("RIFF") << quint32(436) << qint64(-1) << quint32(0)
                                       << qint64(-1);
        QTest::newRow("AIFF") << aiffFile(false, 48000, 2, 16, samples) << QByteArray() << quint32(0) << qint64(-1)
                              << quint32(0) << qint64(-1);
    }
    void waveData()
    {
        QFETCH(QByteArray, file);
        QBuffer buffer(&file);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const SoundDuration::WaveData found = SoundDuration::waveData(buffer);
        QTEST(found.form, "form");
        QTEST(found.formSize, "formSize");
        QTEST(found.headerAt, "headerAt");
        QTEST(found.said, "said");
        QTEST(found.bytes, "bytes");
    }

    // Every beginning of each file (a file cut off anywhere) and a chunk
    // that claims the most a size can say: an answer no larger than the
    // whole file's, or none.
    void cutOffAndLyingHeaders()
    {
        const QByteArray tenth(48000 * 4 / 10, '\x21');
        const QList<QByteArray> files{waveFileAfter(300, 48000, 2, 16, tenth), wave64File(48000, 2, 16, tenth),
                                      aiffFile(false, 48000, 2, 16, tenth), aiffFile(true, 48000, 2, 16, tenth)};
        for (const QByteArray& file : files) {
            const qint64 whole = storedBytesOf(file);
            QCOMPARE(whole, qint64(19200));
            for (int length = 0; length < file.size(); length += (length < 512 ? 1 : 97)) {
                const qint64 part = storedBytesOf(file.left(length));
                QVERIFY2(part <= whole, qPrintable(QStringLiteral("%1 bytes: %2").arg(length).arg(part)));
                const qint64 least = leastStoredBytesOf(file.left(length));
                QVERIFY2(least <= part, qPrintable(QStringLiteral("%1 bytes: %2").arg(length).arg(least)));
            }
        }
        QByteArray lying = waveFileAfter(300, 48000, 2, 16, tenth);
        lying.replace(16, 4, le(0xFFFFFFFFu, 4));  // the chunk before the format
        QCOMPARE(storedBytesOf(lying), qint64(-1));
        QByteArray lying64 = wave64File(48000, 2, 16, tenth);
        lying64.replace(56, 8, le(~quint64(0), 8));  // the format chunk's size
        // Its data not reached: the whole file at its byte rate (the stored one).
        QCOMPARE(storedBytesOf(lying64), qint64(lying64.size()));
        QCOMPARE(leastStoredBytesOf(lying64), qint64(-1));

        // No data chunk reached in 2^62 bytes (a sparse file) at a byte rate
        // of 1: the estimate is bounded before it is multiplied by the
        // stored format's 192,000 bytes a second.
        const qint64 most = std::numeric_limits<qint64>::max();
        QByteArray slow = QByteArray("RIFF") + le(0xFFFFFFFFu, 4) + "WAVE" + "fmt " + le(16, 4)
                          + pcmFormat(48000, 2, 16);
        slow.replace(28, 4, le(1, 4));  // its byte rate
        QCOMPARE(storedBytesOfSparse(slow, qint64(1) << 62), most);
        // An RF64 file of 2^61 frames of one byte at 48 kHz: exactly 2^63
        // bytes of the stored format, one more than 64 bits hold.
        const QByteArray huge = QByteArray("RF64") + le(0xFFFFFFFFu, 4) + "WAVE" + "ds64" + le(28, 4)
                                + le(0, 8) + le(quint64(1) << 61, 8) + le(0, 8) + le(0, 4) + "fmt " + le(16, 4)
                                + pcmFormat(48000, 1, 8) + "data" + le(0xFFFFFFFFu, 4);
        QCOMPARE(storedBytesOfSparse(huge, huge.size() + (qint64(1) << 61)), most);
    }

    // What a header claims of its samples, whatever the file holds after it:
    // a file cut short claims the samples it lacks; a sound too short for
    // ffmpeg's resampler to write any (fewer than 64 frames, at its own rate
    // or in the stored format) claims too few.
    void samplesSaid_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<SoundDuration::Samples>("said");
        using S = SoundDuration::Samples;
        const QByteArray threeSeconds(3 * 44100 * 4, '\x21');
        QTest::newRow("WAV claiming 3 s, cut after its header")
            << wavFile(44100, 2, 16, threeSeconds).left(44) << S::Some;
        // "FORM", "COMM" (8 + 18 bytes), the sound chunk's header and its
        // offsets end at 54.
        QTest::newRow("AIFF claiming 3 s, cut before its samples")
            << aiffFile(false, 44100, 2, 16, threeSeconds).left(54) << S::Some;
        QTest::newRow("AIFF claiming 3 s, cut before its sound chunk")
            << aiffFile(false, 44100, 2, 16, threeSeconds).left(38) << S::Some;
        // The header, the format chunk (24 + 16 bytes), the data chunk's
        // header end at 104.
        QTest::newRow("Wave64 claiming 3 s, cut before its samples")
            << wave64File(44100, 2, 16, threeSeconds).left(104) << S::Some;
        QTest::newRow("FLAC claiming 15 s") << flacFile(44100, 15 * 44100, 300) << S::Some;
        QTest::newRow("WAV of 1 s") << wavFile(48000, 2, 16, second()) << S::Some;
        QByteArray writing = wavFile(48000, 2, 16, second());
        writing.replace(40, 4, le(0, 4));
        QTest::newRow("WAV, data size not yet written: what is there") << writing << S::Some;
        QTest::newRow("WAV of 16 frames at 44.1 kHz") << wavFile(44100, 2, 16, frames(16)) << S::TooFew;
        QTest::newRow("WAV of 63 frames at 44.1 kHz") << wavFile(44100, 2, 16, frames(63)) << S::TooFew;
        QTest::newRow("WAV of 64 frames at 44.1 kHz") << wavFile(44100, 2, 16, frames(64)) << S::Some;
        // 127 frames at 96 kHz make 63 of the stored format.
        QTest::newRow("WAV of 127 frames at 96 kHz") << wavFile(96000, 2, 16, frames(127)) << S::TooFew;
        QTest::newRow("WAV of 128 frames at 96 kHz") << wavFile(96000, 2, 16, frames(128)) << S::Some;
        QTest::newRow("WAV of 16 frames, its data chunk claiming no more")
            << wavFile(44100, 2, 16, frames(16)) + QByteArray(4000, '\x21') << S::TooFew;
        QTest::newRow("AIFF of 16 frames") << aiffFile(false, 44100, 2, 16, frames(16)) << S::TooFew;
        QTest::newRow("Wave64 of 32 frames at 96 kHz") << wave64File(96000, 2, 16, frames(32)) << S::TooFew;
        QTest::newRow("FLAC of 16 samples") << flacFile(44100, 16, 40) << S::TooFew;
        QTest::newRow("WAV without samples") << wavFile(48000, 2, 16, QByteArray()) << S::TooFew;
        QByteArray noData = wavFile(48000, 2, 16, second());
        noData.replace(36, 4, "dat_");
        QTest::newRow("WAV without a data chunk") << noData << S::Unsaid;
        QByteArray adpcm = wavFile(48000, 2, 16, second());
        adpcm.replace(20, 2, le(2, 2));
        QTest::newRow("WAV of compressed samples") << adpcm << S::Unsaid;
        QTest::newRow("FLAC without its total") << flacFile(44100, 0, 300) << S::Unsaid;
        QTest::newRow("no sound file") << QByteArray("ID3\x04 and some more bytes") << S::Unsaid;
    }
    void samplesSaid()
    {
        QFETCH(QByteArray, file);
        QFETCH(SoundDuration::Samples, said);
        QCOMPARE(samplesSaidOf(file), said);
    }
};

QTEST_GUILESS_MAIN(TestSoundDuration)
#include "tst_soundduration.moc"
