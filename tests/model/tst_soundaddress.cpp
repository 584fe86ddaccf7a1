// Sound addresses, the per-file map from address number to table position,
// and the registry of opened kit files.

#include "filekindscope.h"
#include "fixtures.h"
#include "kitfileregistry.h"
#include "kitmodel.h"
#include "percussionpadfile1.h"
#include "soundaddress.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Fixtures;
using KitModel::READ_RVKD_FILE;
using KitModel::soundKit;

// Declaring the metatype lets Kind be a QTest data column in map_data.
Q_DECLARE_METATYPE(SoundAddressMap::Kind)

namespace {

// Reads the index and sound table of a kit file into a registry record, as
// the import does, and builds its address map.
std::unique_ptr<READ_RVKD_FILE> openRecord(const QByteArray& bytes, const QString& path, bool kitIni)
{
    // Flag 2 marks a kit INI and 0 a bin. The same value picks the file kind that stays in effect
    // while the record is read.
    auto record = std::make_unique<READ_RVKD_FILE>();
    record->file = path;
    record->flag = kitIni ? 2 : 0;
    const FileKindScope fileKind{FileKind(record->flag)};
    record->info.initFileChunk();
    // QBuffer needs a non-const byte array, so it reads a copy.
    QByteArray copy = bytes;
    QBuffer dev(&copy);
    dev.open(QIODevice::ReadOnly);
    // The chunk index is read first; the sound chunk reader for the kind then relies on it. Any
    // failed step returns null.
    if (!record->info.getChunkIndex(&dev))
        return nullptr;
    const bool read = kitIni ? record->info.readMultiKitSoundChunk(&dev) : record->info.readSounChunk(&dev);
    if (!read)
        return nullptr;
    // Count and total length are filled in before prepareRecord, which builds the address map from
    // the sound table.
    record->waveCount = record->info.soundChunk.soundCount;
    record->fileTotalLength = quint64(bytes.size());
    if (!KitFileRegistry::prepareRecord(*record))
        return nullptr;
    return record;
}

// The sample bytes the table entry at `position` points at.
QByteArray soundBytes(const QByteArray& file, const READ_RVKD_FILE& record, int position)
{
    const P_SOUND_INDEX& e = record.info.soundChunk.soundIndex[position];
    // Offsets are cut to int, which holds for the small fixture files used here.
    return file.mid(int(e.wave_start), int(e.wave_length));
}

QString digits(const QString& address)
{
    // The last five characters of an address are its number digits.
    return address.right(5);
}

} // namespace

class TestSoundAddress : public QObject
{
    Q_OBJECT

private slots:
    void make();
    void parse_data();
    void parse();
    void map_data();
    void map();
    void mapRefusesCollidingNumbers();
    void binWithMetronomeSoundsFirst();
    void binWithMetronomeSoundsLast();
    void kitIniAddresses();
    void registryComparesPathsForEquality();
    void kitFilesInUse();
    void detachKitFile();
    void removeSoundsOfFile();
    void soundSource();
    void verifyOnDisk();
};

void TestSoundAddress::make()
{
    // An address is the kit path with native separators, then ":U" and five zero-padded digits.
    // Numbers outside 0 to 99999, and an empty path, give an empty string.
    QCOMPARE(SoundAddress::make("/kits/KIT_ALL.BIN", 12), QDir::toNativeSeparators("/kits/KIT_ALL.BIN:U00012"));
    QCOMPARE(SoundAddress::make("/kits/a.ini", 0), QDir::toNativeSeparators("/kits/a.ini:U00000"));
    QCOMPARE(SoundAddress::make("/kits/a.bin", 10004), QDir::toNativeSeparators("/kits/a.bin:U10004"));
    QCOMPARE(SoundAddress::make("/kits/a.bin", 99999), QDir::toNativeSeparators("/kits/a.bin:U99999"));
    QVERIFY(SoundAddress::make("/kits/a.bin", 100000).isEmpty());
    QVERIFY(SoundAddress::make("/kits/a.bin", -1).isEmpty());
    QVERIFY(SoundAddress::make(QString(), 1).isEmpty());
}

// The rows show the parse rule. The address must end the string with ":U" or ":u" and exactly five
// ASCII digits, before a non-empty path. Earlier ":U" text stays part of the path.
void TestSoundAddress::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("address");
    QTest::addColumn<QString>("kitFile");
    QTest::addColumn<int>("number");
    QTest::newRow("bin") << "/kits/KIT_ALL.BIN:U00012" << true << "/kits/KIT_ALL.BIN" << 12;
    QTest::newRow("metronome") << "/kits/a.bin:U10003" << true << "/kits/a.bin" << 10003;
    QTest::newRow("kit ini") << "/kits/Rock.INI:U00002" << true << "/kits/Rock.INI" << 2;
    QTest::newRow("lower-case u") << "/kits/A.BIN:u00007" << true << "/kits/A.BIN" << 7;
    QTest::newRow(":U inside the path") << "/mnt/a:U12345/x.bin:U00003" << true << "/mnt/a:U12345/x.bin" << 3;
    // The ":U00001" here is followed by more path, so it is not a suffix and the text is not an
    // address.
    QTest::newRow("folder named like an address") << "/mnt/b.bin:U00001/kick.wav" << false << QString() << -1;
    QTest::newRow("audio file") << "/home/me/kick.wav" << false << QString() << -1;
    QTest::newRow("four digits") << "/kits/a.bin:U1234" << false << QString() << -1;
    QTest::newRow("six digits") << "/kits/a.bin:U123456" << false << QString() << -1;
    QTest::newRow("letter among the digits") << "/kits/a.bin:U0000a" << false << QString() << -1;
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("/kits/a.bin:U\xd9\xa0\xd9\xa0\xd9\xa0\xd9\xa0\xd9\xa1")
                                      << false << QString() << -1;
    QTest::newRow("no path") << ":U00001" << false << QString() << -1;
    QTest::newRow("no colon") << "/kits/a.binU00001" << false << QString() << -1;
    QTest::newRow("empty") << QString() << false << QString() << -1;
}

void TestSoundAddress::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, address);
    QFETCH(QString, kitFile);
    QFETCH(int, number);
    SoundAddress::Parts parts;
    QCOMPARE(SoundAddress::parse(text, &parts), address);
    QCOMPARE(SoundAddress::isAddress(text), address);
    // kitFileOf returns an empty string for text that isn't an address.
    QCOMPARE(SoundAddress::kitFileOf(text), kitFile);
    if (address) {
        QCOMPARE(parts.kitFile, kitFile);
        QCOMPARE(parts.number, number);
        // What make builds, parse reads back.
        QCOMPARE(SoundAddress::kitFileOf(SoundAddress::make(kitFile, number)), kitFile);
    }
}

// Wave numbers of 10000 and up, 0xFFFF included, mark metronome sounds. In these rows a metronome
// sound takes 10000 plus its position. In the both-sides row the five metronome entries read 10002
// to 10006, and the ordinary sounds after them drop by five, so position 7 reads 2. With only four
// leading metronome sounds nothing drops, so positions 4 and 5 read 4 and 5. metronomeFirst is set
// only when five or more metronome sounds open the table.
void TestSoundAddress::map_data()
{
    QTest::addColumn<SoundAddressMap::Kind>("kind");
    QTest::addColumn<QVector<quint16>>("waveNumbers");
    QTest::addColumn<QVector<int>>("numbers");
    QTest::addColumn<bool>("metronomeFirst");
    const auto Bin = SoundAddressMap::Kind::Bin;
    const auto Ini = SoundAddressMap::Kind::KitIni;

    QTest::newRow("bin, metronome sounds first")
        << Bin << QVector<quint16>{10000, 10001, 10002, 10003, 10004, 0, 1, 2, 3, 4}
        << QVector<int>{10000, 10001, 10002, 10003, 10004, 0, 1, 2, 3, 4} << true;
    QTest::newRow("bin, no metronome sounds") << Bin << QVector<quint16>{0, 1, 2, 3} << QVector<int>{0, 1, 2, 3}
                                              << false;
    QVector<quint16> lastWaves;
    QVector<int> lastNumbers;
    for (int i = 0; i < 12; ++i) {
        lastWaves << quint16(i);
        lastNumbers << i;
    }
    for (int q = 0; q < 5; ++q) {
        lastWaves << quint16(10000 + q);
        lastNumbers << 10012 + q;
    }
    QTest::newRow("bin, 12 sounds then the metronome sounds") << Bin << lastWaves << lastNumbers << false;
    QTest::newRow("bin, four metronome sounds first")
        << Bin << QVector<quint16>{10000, 10001, 10002, 10003, 7, 8} << QVector<int>{10000, 10001, 10002, 10003, 4, 5}
        << false;
    QTest::newRow("bin, six metronome sounds first")
        << Bin << QVector<quint16>{10000, 10001, 10002, 10003, 10004, 10005, 0, 1}
        << QVector<int>{10000, 10001, 10002, 10003, 10004, 10005, 0, 1} << true;
    QTest::newRow("bin, sounds on both sides of the metronome sounds")
        << Bin << QVector<quint16>{0, 1, 10000, 10001, 10002, 10003, 10004, 2, 3, 4}
        << QVector<int>{0, 1, 10002, 10003, 10004, 10005, 10006, 2, 3, 4} << false;
    QTest::newRow("bin, 0xFFFF counts as metronome sound")
        << Bin << QVector<quint16>{0xFFFF, 0} << QVector<int>{10000, 1} << false;
    QTest::newRow("bin, empty") << Bin << QVector<quint16>{} << QVector<int>{} << false;
    // A kit INI numbers every entry by position and ignores wave numbers.
    QTest::newRow("kit ini, by position") << Ini << QVector<quint16>{0, 1, 2} << QVector<int>{0, 1, 2} << false;
    QTest::newRow("kit ini, wave numbers do not matter")
        << Ini << QVector<quint16>{10000, 5, 5} << QVector<int>{0, 1, 2} << false;
}

// numberAt and positionOf must be exact inverses over the table. Out-of-range positions and
// unknown numbers give -1.
void TestSoundAddress::map()
{
    QFETCH(SoundAddressMap::Kind, kind);
    QFETCH(QVector<quint16>, waveNumbers);
    QFETCH(QVector<int>, numbers);
    QFETCH(bool, metronomeFirst);
    SoundAddressMap m;
    QVERIFY(m.build(kind, waveNumbers));
    QCOMPARE(m.count(), numbers.size());
    QCOMPARE(m.metronomeFirst(), metronomeFirst);
    for (int p = 0; p < numbers.size(); ++p) {
        QCOMPARE(m.numberAt(p), numbers.at(p));
        QCOMPARE(m.positionOf(numbers.at(p)), p);
    }
    QCOMPARE(m.numberAt(numbers.size()), -1);
    QCOMPARE(m.numberAt(-1), -1);
    QCOMPARE(m.positionOf(77777), -1);
}

void TestSoundAddress::mapRefusesCollidingNumbers()
{
    // A metronome sound at position 0 is 10000; an ordinary sound at
    // position 10000 before any fifth metronome sound would be 10000 too.
    QVector<quint16> waves(10001, 0);
    waves[0] = 10000;
    SoundAddressMap m;
    // A failed build leaves the map empty, so no stale position survives for 10000.
    QVERIFY(!m.build(SoundAddressMap::Kind::Bin, waves));
    QVERIFY(m.isEmpty());
    QCOMPARE(m.positionOf(10000), -1);

    // A kit INI table of more than WAVE_MAX_COUNT1 entries is refused.
    QVector<quint16> tooMany(KitModel::WAVE_MAX_COUNT1 + 1, 0);
    QVERIFY(!m.build(SoundAddressMap::Kind::KitIni, tooMany));
}

// Five leading metronome sounds take positions 0 to 4. So address 00003 is the fourth ordinary
// sound at position 8, and address 10002 is position 2.
void TestSoundAddress::binWithMetronomeSoundsFirst()
{
    const QByteArray bin = binFile(binSounds(5, 64));
    auto record = openRecord(bin, "/media/disk/SAVE/KIT_ALL.BIN", false);
    QVERIFY(record);
    QVERIFY(record->addresses.metronomeFirst());
    for (int q = 0; q < 5; ++q)
        QCOMPARE(digits(KitFileRegistry::addressOf(*record, q)), QString::number(10000 + q));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(digits(KitFileRegistry::addressOf(*record, 5 + i)), QStringLiteral("0000%1").arg(i));

    QVector<READ_RVKD_FILE> files;
    files.append(*record);
    const auto where = KitFileRegistry::resolve(files, "/media/disk/SAVE/KIT_ALL.BIN:U00003");
    QVERIFY(where.ok());
    QCOMPARE(where.position, 8);
    QCOMPARE(soundBytes(bin, files[0], where.position), sampleData(8, 64));
    QCOMPARE(KitFileRegistry::resolve(files, "/media/disk/SAVE/KIT_ALL.BIN:U10002").position, 2);
}

void TestSoundAddress::binWithMetronomeSoundsLast()
{
    // Twelve ordinary sounds, then the five metronome sounds: every address
    // reads its own sound, not one five places further on.
    QVector<FixtureSound> sounds;
    for (int i = 0; i < 12; ++i)
        sounds.append({QByteArray("Sound") + QByteArray::number(i), quint16(i), quint32(40 + i), 1});
    for (int q = 0; q < 5; ++q)
        sounds.append({QByteArray("Click") + QByteArray::number(q + 1), quint16(10000 + q), 30, 1});
    const QByteArray bin = binFile(sounds);
    auto record = openRecord(bin, "/kits/late.bin", false);
    QVERIFY(record);
    QVERIFY(!record->addresses.metronomeFirst());
    QVector<READ_RVKD_FILE> files;
    files.append(*record);
    for (int p = 0; p < sounds.size(); ++p) {
        const QString address = KitFileRegistry::addressOf(files[0], p);
        // Ordinary sounds read their position and metronome sounds 10000 plus it, so position 12
        // reads 10012.
        QCOMPARE(digits(address), QStringLiteral("%1").arg(p < 12 ? p : 10000 + p, 5, 10, QLatin1Char('0')));
        const auto where = KitFileRegistry::resolve(files, address);
        QCOMPARE(where.position, p);
        QCOMPARE(soundBytes(bin, files[0], where.position), sampleData(p, sounds[p].length));
    }
}

// The 7 passed to the fixture plays no part in the checks that follow.
void TestSoundAddress::kitIniAddresses()
{
    const QByteArray ini = kitIniFile(7, {10, 20, 30});
    auto record = openRecord(ini, "/kits/Rock.INI", true);
    QVERIFY(record);
    QCOMPARE(record->info.soundChunk.soundCount, quint16(3));
    for (int p = 0; p < 3; ++p)
        QCOMPARE(digits(KitFileRegistry::addressOf(*record, p)), QStringLiteral("0000%1").arg(p));
    // A pad whose stored wave number is 2 reads wave number 1 (from 0): the
    // sound at position 1, address 00001.
    QCOMPARE(record->info.soundChunk.soundIndex[1].wave_No, quint16(1));
    QVector<READ_RVKD_FILE> files;
    files.append(*record);
    const auto where = KitFileRegistry::resolve(files, "/kits/Rock.INI:U00001");
    QCOMPARE(where.position, 1);
    QCOMPARE(soundBytes(ini, files[0], 1), sampleData(1, 20));
    // An address past the table still finds its record (0) but no position.
    QCOMPARE(KitFileRegistry::resolve(files, "/kits/Rock.INI:U00003").position, -1);
    QCOMPARE(KitFileRegistry::resolve(files, "/kits/Rock.INI:U00003").record, 0);
}

// Paths are compared for exact, case-sensitive equality, with no suffix or relative match.
void TestSoundAddress::registryComparesPathsForEquality()
{
    QVector<READ_RVKD_FILE> files(3);
    files[0].file = "/old/kits/a.ini";
    files[1].file = "/kits/a.ini";
    files[2].file = "/kits/A.ini";
    for (auto& r : files) {
        r.flag = 2;
        r.info.soundChunk.soundCount = 2;
        QVERIFY(KitFileRegistry::prepareRecord(r));
    }
    QCOMPARE(KitFileRegistry::indexOf(files, "/kits/a.ini"), 1);
    QCOMPARE(KitFileRegistry::indexOf(files, "/kits/A.ini"), 2);
    QCOMPARE(KitFileRegistry::indexOf(files, "kits/a.ini"), -1);
    QCOMPARE(KitFileRegistry::indexOf(files, "/kits/b.ini"), -1);
    QCOMPARE(KitFileRegistry::resolve(files, "/kits/b.ini:U00000").record, -1);
    // A bare path, with no ":U" suffix, finds no record.
    QCOMPARE(KitFileRegistry::resolve(files, "/kits/a.ini").record, -1);  // no address

    // Only the exact path is removed, the count removed is returned, and the order of the rest is
    // kept.
    QCOMPARE(KitFileRegistry::removeRecords(files, "/kits/a.ini"), 1);
    QCOMPARE(files.size(), 2);
    QCOMPARE(files[0].file, QString("/old/kits/a.ini"));
    QCOMPARE(files[1].file, QString("/kits/A.ini"));

    READ_RVKD_FILE global;
    global.flag = 1;
    // Flag 1 is not a kind prepareRecord accepts.
    QVERIFY(!KitFileRegistry::prepareRecord(global));

    QVERIFY(KitFileRegistry::findRvkdFile("/kits/a.ini", {"/x.ini", "/kits/a.ini"}));
    QVERIFY(!KitFileRegistry::findRvkdFile("/kits/a.ini", {"/kits/A.ini"}));
}

void TestSoundAddress::kitFilesInUse()
{
    QVector<soundKit> kits(3);
    kits[0].kpadChunk[0].soundFile0 = "/kits/x.bin:U00001";
    kits[0].kpadChunk[0].soundFile1 = "/kits/b.ini:U00000";
    kits[0].kpadChunk[1].soundFile0 = "/home/me/kick.wav";
    kits[0].kpadChunk[17].soundFile1 = "/kits/fs.ini:U00000";  // FS1 has no layer B
    kits[0].kpadChunk[18].soundFile0 = "/kits/fs2.ini:U00000";
    kits[0].pedalChunk.hh_wave1_file = "/kits/hh.ini:U00000";
    kits[1].kpadChunk[16].soundFile1 = "/kits/x.bin:U00002";
    kits[1].kpadChunk[5].soundFile0 = "/mnt/a:U12345/c.ini:U00004";
    kits[2].pedalChunk.hh_wave5_file = "/kits/b.ini:U00001";
    kits[2].kpadChunk[3].soundFile0 = "/kits/b.ini:U00003";
    // Each kit file is listed once, in the order expected here. The plain wav and pad 17's layer B
    // add nothing. c.ini, used by a pad of kit 1, comes before hh.ini from kit 0's hi-hat, so pads
    // are gathered ahead of hi-hat layers.
    QCOMPARE(KitFileRegistry::kitFilesInUse(kits),
             QStringList({"/kits/x.bin", "/kits/b.ini", "/kits/fs2.ini", "/mnt/a:U12345/c.ini", "/kits/hh.ini"}));
}

// Each layer addressing exactly this file loses its file and name and gets wave number 0xFFFF. The
// return counts those layers, so a second call finds none.
void TestSoundAddress::detachKitFile()
{
    QVector<soundKit> kits(100);
    auto use = [](KitModel::KIT_PAD_SETTING& pad, const QString& file) {
        pad.soundFile0 = file;
        pad.soundName0 = "Snd";
        pad.aWaveNo = 3;
    };
    use(kits[2].kpadChunk[0], "/kits/a.ini:U00000");
    use(kits[39].kpadChunk[18], "/kits/a.ini:U00002");
    kits[39].kpadChunk[4].soundFile1 = "/kits/a.ini:U00001";
    kits[39].kpadChunk[4].bWaveNo = 1;
    kits[5].pedalChunk.hh_wave3_file = "/kits/a.ini:U00001";
    kits[5].pedalChunk.hh_wave3_name = "Hat";
    use(kits[6].kpadChunk[0], "/old/kits/a.ini:U00000");  // ends with the path: another file
    use(kits[7].kpadChunk[0], "/kits/a.ini.wav");          // not an address
    use(kits[8].kpadChunk[0], "/kits/a.ini:U0000");        // not an address either

    QCOMPARE(KitFileRegistry::detachKitFile(kits, "/kits/a.ini"), 4);
    QVERIFY(kits[2].kpadChunk[0].soundFile0.isEmpty());
    QVERIFY(kits[2].kpadChunk[0].soundName0.isEmpty());
    QCOMPARE(kits[2].kpadChunk[0].aWaveNo, quint16(0xFFFF));
    QVERIFY(kits[39].kpadChunk[18].soundFile0.isEmpty());
    QCOMPARE(kits[39].kpadChunk[4].bWaveNo, quint16(0xFFFF));
    QVERIFY(kits[5].pedalChunk.hh_wave3_file.isEmpty());
    QVERIFY(kits[5].pedalChunk.hh_wave3_name.isEmpty());
    QCOMPARE(kits[5].pedalChunk.hh_wave3_no, quint16(0xFFFF));
    QCOMPARE(kits[6].kpadChunk[0].soundFile0, QString("/old/kits/a.ini:U00000"));
    QCOMPARE(kits[7].kpadChunk[0].soundFile0, QString("/kits/a.ini.wav"));
    // A four-digit suffix is not an address, so this layer keeps its wave number.
    QCOMPARE(kits[8].kpadChunk[0].aWaveNo, quint16(3));
    QCOMPARE(KitFileRegistry::detachKitFile(kits, "/kits/a.ini"), 0);
}

// Entries whose address names exactly this kit file are removed, and the rest keep their order.
// The wave numbers set just below show which entries survived.
void TestSoundAddress::removeSoundsOfFile()
{
    QVector<KitModel::SOUND_INDEX> sounds(5);
    sounds[0].file = "/kits/a.ini:U00000";
    sounds[1].file = "/old/kits/a.ini:U00000";
    sounds[2].file = "/kits/a.ini:U00001";
    sounds[3].file = "/home/me/kick.wav";
    sounds[4].file = "/kits/a.ini2:U00000";
    for (int i = 0; i < sounds.size(); ++i)
        sounds[i].wave_No = quint16(i + 1);
    QCOMPARE(KitFileRegistry::removeSoundsOfFile(sounds, "/kits/a.ini"), 2);
    QCOMPARE(sounds.size(), 3);
    QCOMPARE(sounds[0].wave_No, quint16(2));
    QCOMPARE(sounds[1].wave_No, quint16(4));
    QCOMPARE(sounds[2].wave_No, quint16(5));
}

// With three ordinary sounds first, the metronome sounds take positions 3 to 7 and numbers 10003
// to 10007. So 10004 is position 4, and 10000 names no sound. Position 2's length 42 comes from
// the fixture's 40 + i.
void TestSoundAddress::soundSource()
{
    // Metronome sounds last: the address of a metronome sound leads to its
    // own entry and is marked as one.
    QVector<FixtureSound> sounds;
    for (int i = 0; i < 3; ++i)
        sounds.append({QByteArray("Sound") + QByteArray::number(i), quint16(i), quint32(40 + i), 1});
    for (int q = 0; q < 5; ++q)
        sounds.append({QByteArray("Click") + QByteArray::number(q + 1), quint16(10000 + q), 30, 1});
    const QByteArray bin = binFile(sounds);
    auto record = openRecord(bin, "/kits/late.bin", false);
    QVERIFY(record);
    QVector<READ_RVKD_FILE> files;
    files.append(*record);

    KitFileRegistry::SoundSource src;
    QCOMPARE(KitFileRegistry::soundSource(files, "/kits/late.bin:U10004", &src), KitFileRegistry::SourceCheck::Ok);
    QCOMPARE(src.position, 4);
    QVERIFY(src.metronome);
    QCOMPARE(src.kitFile, QString("/kits/late.bin"));
    QCOMPARE(bin.mid(int(src.offset), int(src.length)), sampleData(4, 30));
    QCOMPARE(KitFileRegistry::soundSource(files, "/kits/late.bin:U00002", &src), KitFileRegistry::SourceCheck::Ok);
    QVERIFY(!src.metronome);
    QCOMPARE(src.length, 42u);
    QCOMPARE(KitFileRegistry::soundSource(files, "/kits/late.bin:U10000", &src),
             KitFileRegistry::SourceCheck::NoSuchSound);
    // A kit file not in the list, or text that isn't an address, gives NotOpen.
    QCOMPARE(KitFileRegistry::soundSource(files, "/kits/other.bin:U00000", &src), KitFileRegistry::SourceCheck::NotOpen);
    QCOMPARE(KitFileRegistry::soundSource(files, "/kits/late.bin", &src), KitFileRegistry::SourceCheck::NotOpen);
}

// The record holds the file as it was read, and each rewrite below changes one thing on disk. The
// checks show the result order. A changed name of the same size gives NameDiffers, and only for
// that entry. A changed count gives CountDiffers. A changed size gives Modified. A deleted file
// gives Missing. A position past the table gives NoSuchSound.
void TestSoundAddress::verifyOnDisk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Rock.INI");
    const QByteArray ini = kitIniFile(7, {10, 20, 30});
    auto write = [&path](const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    QVERIFY(write(ini));
    auto record = openRecord(ini, path, true);
    QVERIFY(record);
    using KitFileRegistry::SourceCheck;
    QCOMPARE(KitFileRegistry::verifyOnDisk(*record, 1), SourceCheck::Ok);
    QCOMPARE(KitFileRegistry::verifyOnDisk(*record, 3), SourceCheck::NoSuchSound);

    // Same size, another name in the second entry.
    const int soun = int(getU32(ini, 28));
    QByteArray renamed = ini;
    renamed[soun + 12 + 40 + 0] = 'X';
    QVERIFY(write(renamed));
    QCOMPARE(KitFileRegistry::verifyOnDisk(*record, 1), SourceCheck::NameDiffers);
    QCOMPARE(KitFileRegistry::verifyOnDisk(*record, 0), SourceCheck::Ok);

    // Same size, another sound count.
    QByteArray recounted = ini;
    putU16(recounted, soun + 8, 2);
    QVERIFY(write(recounted));
    QCOMPARE(KitFileRegistry::verifyOnDisk(*record, 0), SourceCheck::CountDiffers);

    // Appending bytes changes the size, which is reported as Modified.
    QVERIFY(write(ini + "more"));
    QCOMPARE(KitFileRegistry::verifyOnDisk(*record, 0), SourceCheck::Modified);
    QVERIFY(QFile::remove(path));
    QCOMPARE(KitFileRegistry::verifyOnDisk(*record, 0), SourceCheck::Missing);
}

QTEST_GUILESS_MAIN(TestSoundAddress)
#include "tst_soundaddress.moc"
