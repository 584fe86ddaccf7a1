// The format line of a sound from its RIFF header, on byte-built files.

#include "fixtures.h"
#include "waveformat.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

using Fixtures::Bytes;
using KitModel::WaveFormat;

namespace {

// "fmt " chunk of a PCM format.
Bytes& fmtChunk(Bytes& b, quint16 channels, quint32 rate, quint16 bits, quint32 size = 16)
{
    b.id("fmt ").u32(size).u16(1).u16(channels).u32(rate).u32(rate * channels * bits / 8).u16(channels * bits / 8)
        .u16(bits);
    if (size > 16)
        b.zeros(int(size - 16));
    return b;
}

// A WAV file: RIFF, WAVE, the chunks in `before`, fmt, then 8 data bytes.
QByteArray wav(const QByteArray& before = QByteArray(), quint16 channels = 2, quint32 rate = 48000,
               quint16 bits = 16)
{
    Bytes body;
    body.id("WAVE").raw(before);
    fmtChunk(body, channels, rate, bits);
    body.id("data").u32(8).zeros(8);
    Bytes file;
    file.id("RIFF").u32(quint32(body.size())).raw(body.data());
    return file.data();
}

QByteArray chunk(const char* id, const QByteArray& payload)
{
    Bytes b;
    b.id(id).u32(quint32(payload.size())).raw(payload);
    if (payload.size() & 1)
        b.zeros(1);
    return b.data();
}

WaveFormat read(const QByteArray& bytes, qint64 start = 0, qint64 length = -1)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    return KitModel::readWaveFormat(&buf, start, length);
}

} // namespace

Q_DECLARE_METATYPE(WaveFormat::Status)

class TestWaveFormat : public QObject
{
    Q_OBJECT

private slots:
    void files_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<WaveFormat::Status>("status");
        QTest::addColumn<QString>("text");

        const QString stored = QStringLiteral("16bit/48000Hz/Stereo");
        QTest::newRow("plain 44-byte header") << wav() << WaveFormat::Ok << stored;
        QTest::newRow("LIST before fmt") << wav(chunk("LIST", QByteArray("INFOISFT\x0e\0\0\0Lavf58.76.100\0", 26)))
                                         << WaveFormat::Ok << stored;
        QTest::newRow("long LIST past offset 124")
            << wav(chunk("LIST", QByteArray(300, 'x'))) << WaveFormat::Ok << stored;
        QTest::newRow("odd chunk padded to even") << wav(chunk("junk", QByteArray(7, 'j'))) << WaveFormat::Ok
                                                  << stored;
        QTest::newRow("mono 8 bit") << wav(QByteArray(), 1, 22050, 8) << WaveFormat::Ok
                                    << QStringLiteral("8bit/22050Hz/Mono");
        QTest::newRow("six channels") << wav(QByteArray(), 6, 96000, 24) << WaveFormat::Ok
                                      << QStringLiteral("24bit/96000Hz/");
        QTest::newRow("mp3") << QByteArray("ID3\x04\0\0\0\0\0\x21\xff\xfb\x90\x64", 14) << WaveFormat::NotRiff
                             << QString();
        QTest::newRow("empty") << QByteArray() << WaveFormat::NotRiff << QString();
        QTest::newRow("three bytes") << QByteArray("RIF") << WaveFormat::NotRiff << QString();
        QTest::newRow("RIFF alone") << QByteArray("RIFF") << WaveFormat::NoFormat << QString();
        QTest::newRow("no fmt chunk") << Bytes().id("RIFF").u32(12).id("WAVE").id("data").u32(0).data()
                                      << WaveFormat::NoFormat << QString();
        {
            QByteArray cut = wav();
            cut.truncate(12 + 8 + 10); // fmt body ends after 10 bytes
            QTest::newRow("fmt cut short") << cut << WaveFormat::NoFormat << QString();
        }
        {
            Bytes b;
            b.id("RIFF").u32(40).id("WAVE").id("fmt ").u32(8).zeros(8).id("data").u32(0);
            b.zeros(16);
            QTest::newRow("fmt chunk too short for a format") << b.data() << WaveFormat::NoFormat << QString();
        }
        {
            // A LIST size that points past the end: the walk stops, the
            // module's word search still finds the fmt tag at offset 36.
            Bytes b;
            b.id("RIFF").u32(0).id("WAVE").id("LIST").u32(0xFFFFFFF0u).zeros(8);
            fmtChunk(b, 2, 44100, 16);
            QTest::newRow("broken LIST size, fmt within 124 bytes")
                << b.data() << WaveFormat::Ok << QStringLiteral("16bit/44100Hz/Stereo");
        }
        {
            Bytes b;
            b.id("RIFF").u32(0).id("WAVE").id("LIST").u32(0xFFFFFFF0u).zeros(200);
            fmtChunk(b, 2, 44100, 16);
            QTest::newRow("broken LIST size, fmt beyond 124 bytes") << b.data() << WaveFormat::NoFormat << QString();
        }
        {
            QByteArray notWave = wav();
            notWave.replace(8, 4, "AVI ");
            QTest::newRow("RIFF without WAVE, fmt at 12")
                << notWave << WaveFormat::Ok << stored;
        }
    }
    void files()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(WaveFormat::Status, status);
        QFETCH(QString, text);
        const WaveFormat f = read(bytes);
        QCOMPARE(f.status, status);
        QCOMPARE(KitModel::waveFormatText(f), text);
    }

    // A sound inside a kit file is read through its window only.
    void soundInsideAKitFile()
    {
        const QByteArray sound = wav(chunk("LIST", QByteArray(40, 'l')), 2, 48000, 16);
        QByteArray kit = QByteArray(100, '\x55') + sound + QByteArray(64, '\x66');
        WaveFormat f = read(kit, 100, sound.size());
        QCOMPARE(f.status, WaveFormat::Ok);
        QCOMPARE(KitModel::waveFormatText(f), QStringLiteral("16bit/48000Hz/Stereo"));

        // A window that ends before the fmt body is not read past.
        f = read(kit, 100, 12 + 48 + 12);
        QCOMPARE(f.status, WaveFormat::NoFormat);
        // A window past the end of the file, or starting at the wrong place.
        QCOMPARE(read(kit, kit.size() + 10, 100).status, WaveFormat::NotRiff);
        QCOMPARE(read(kit, 99, sound.size()).status, WaveFormat::NotRiff);
        // A length beyond the end is cut to the file.
        QCOMPARE(read(kit, 100, 1 << 30).status, WaveFormat::Ok);
    }

    void fromDisk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Kick.wav"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(wav());
        f.close();
        QCOMPARE(KitModel::readWaveFormat(path).status, WaveFormat::Ok);
        QCOMPARE(KitModel::readWaveFormat(dir.filePath(QStringLiteral("missing.wav"))).status,
                 WaveFormat::OpenFailed);
    }
};

QTEST_APPLESS_MAIN(TestWaveFormat)
#include "tst_waveformat.moc"
