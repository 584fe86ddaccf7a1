// The format line of a sound inside an opened kit file, after the checks
// that the file is still the one that was read.

#include "fixtures.h"
#include "kitfileregistry.h"
#include "kitsoundinfo.h"

#include <QTemporaryDir>
#include <QtTest>

using Fixtures::Bytes;
using namespace KitModel;

// Registers the status enum so the data table can carry it as a column and QFETCH can read it
// back.
Q_DECLARE_METATYPE(KitModel::KitSoundInfo::Status)

namespace {

QByteArray wav()
{
    Bytes b;
    // The LIST chunk sits before "fmt ", so the format is found only by stepping over a chunk; its
    // size of 4 covers just "INFO".
    b.id("RIFF").u32(36 + 8).id("WAVE").id("LIST").u32(4).id("INFO");
    // PCM, two channels, 48000 Hz, 192000 bytes a second (48000 × 2 channels × 2 bytes), 4-byte
    // frames, 16 bits: the values behind "16bit/48000Hz/Stereo".
    b.id("fmt ").u32(16).u16(1).u16(2).u32(48000).u32(192000).u16(4).u16(16);
    b.id("data").u32(8).zeros(8);
    return b.data();
}

// A kit INI with two sounds: "Kick" (a WAV) and "Snare" (not a WAV).
struct KitIni {
    QByteArray bytes;
    quint32 kickStart = 0, snareStart = 0;
    int kickLength = 0;
    KitIni()
    {
        const int soun = 64;
        // Wave bytes follow the 64-byte header, the 12-byte chunk head and two 40-byte entries: 64
        // + 12 + 80 = 156, so Kick starts at 156 and Snare at 156 + 64 = 220.
        const int data = soun + 12 + 2 * 40;
        const QByteArray kick = wav();
        kickStart = quint32(data);
        kickLength = kick.size();
        snareStart = quint32(data + kick.size());
        Bytes b;
        b.zeros(28).u32(quint32(soun)).zeros(soun - 32);
        // The entry count of two lies at offset 72 and the entries' names at 76 and 116, the bytes
        // the patch rows overwrite.
        b.id("SOUN").u32(12 + 80).u16(2).zeros(2);
        b.text("Kick", 20).u16(0).u8(1).u8(0).u32(0).u32(quint32(kick.size())).u32(kickStart).u32(0);
        b.text("Snare", 20).u16(1).u8(1).u8(0).u32(0).u32(12).u32(snareStart).u32(0);
        b.raw(kick).raw("ID3 not a wav");
        bytes = b.data();
    }
};

// The record of the kit file as first read; the test then writes other bytes to disk under the
// same path.
QVector<READ_RVKD_FILE> opened(const QString& path, const KitIni& kit)
{
    QVector<READ_RVKD_FILE> files(1);
    READ_RVKD_FILE& r = files[0];
    r.file = path;
    r.flag = 2;
    r.waveCount = 2;
    // A file on disk of another length is expected to give FileChanged.
    r.fileTotalLength = quint64(kit.bytes.size());
    r.info.soundChunk.soundIndex = r.info.sound;
    r.info.soundChunk.soundCount = 2;
    memcpy(r.info.sound[0].wave_name, "Kick", 4);
    r.info.sound[0].wave_start = kit.kickStart;
    r.info.sound[0].wave_length = quint32(kit.kickLength);
    memcpy(r.info.sound[1].wave_name, "Snare", 5);
    r.info.sound[1].wave_No = 1;
    r.info.sound[1].wave_start = kit.snareStart;
    r.info.sound[1].wave_length = 12;
    KitFileRegistry::prepareRecord(r);
    return files;
}

} // namespace

class TestKitSoundInfo : public QObject
{
    Q_OBJECT

private slots:
    void cases_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("patchAt");     // -1: file as read
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<KitSoundInfo::Status>("status");
        // The suffix picks a sound by number: U00000 is Kick, U00001 is Snare, whose bytes begin
        // "ID3", and U00002 matches no entry.
        QTest::newRow("wav with LIST before fmt") << ":U00000" << -1 << QByteArray() << KitSoundInfo::Ok;
        QTest::newRow("not a wav") << ":U00001" << -1 << QByteArray() << KitSoundInfo::NotRiff;
        QTest::newRow("no such sound") << ":U00002" << -1 << QByteArray() << KitSoundInfo::SoundMissing;
        // Same-length patches leave the size as read, so only the content tells the file apart.
        QTest::newRow("entry renamed, same size") << ":U00000" << 76 << QByteArray("Kock") << KitSoundInfo::SoundMissing;
        QTest::newRow("count changed, same size") << ":U00000" << 72 << QByteArray("\x01", 1)
                                                  << KitSoundInfo::SoundMissing;
        QTest::newRow("other sound renamed") << ":U00000" << 116 << QByteArray("Snore") << KitSoundInfo::Ok;
        QTest::newRow("grown by a byte") << ":U00000" << -2 << QByteArray("x") << KitSoundInfo::FileChanged;
        // The "x" joins the file name, so the address names a file with no record.
        QTest::newRow("kit file not open") << "x:U00000" << -1 << QByteArray() << KitSoundInfo::FileNotOpen;
        QTest::newRow("no address") << "" << -1 << QByteArray() << KitSoundInfo::NotAnAddress;
    }
    void cases()
    {
        QFETCH(QString, suffix);
        QFETCH(int, patchAt);
        QFETCH(QByteArray, patch);
        QFETCH(KitSoundInfo::Status, status);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("k001.ini"));
        const KitIni kit;
        const QVector<READ_RVKD_FILE> files = opened(path, kit);
        QByteArray bytes = kit.bytes;
        // -1 writes the bytes as read, -2 appends the patch, and any other value overwrites in
        // place at that offset.
        if (patchAt >= 0)
            bytes.replace(patchAt, patch.size(), patch);
        else if (patchAt == -2)
            bytes += patch;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const KitSoundInfo info = describeKitSound(files, path + suffix);
        QCOMPARE(info.status, status);
        if (status == KitSoundInfo::Ok)
            QCOMPARE(waveFormatText(info.format), QStringLiteral("16bit/48000Hz/Stereo"));
    }

    void missingKitFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gone.ini"));
        const QVector<READ_RVKD_FILE> files = opened(path, KitIni());
        // The record says the file is open but nothing was written at its path: the result is
        // FileChanged, not FileNotOpen.
        QCOMPARE(describeKitSound(files, path + QStringLiteral(":U00000")).status, KitSoundInfo::FileChanged);
    }
};

QTEST_APPLESS_MAIN(TestKitSoundInfo)
#include "tst_kitsoundinfo.moc"
