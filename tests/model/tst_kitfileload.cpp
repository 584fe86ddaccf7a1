// Opening kit files into a document, on files built byte by byte: BIN
// sounds and kits with their addresses, name repairs, kit INIs into kit
// slots, re-imports, global INIs of both layouts, damaged files.
#include "fixtures.h"

#include "model/kitdocument.h"
#include "model/kitfileload.h"
#include "model/kitfileregistry.h"
#include "model/namerules.h"
#include "model/soundaddress.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace Fixtures;
using namespace KitFileLoad;

namespace {

// Bytes per sound table entry, as the offsets below use them: the name fills the first 20 bytes,
// the data length sits at +28 and the data start at +32. The table begins 12 bytes into the SOUN
// chunk.
constexpr int TABLE_ENTRY = 40;

// Puts "RIFF" at the start of every sound's data of a SOUN chunk at `soun`.
void markWaves(QByteArray& file, quint32 soun)
{
    // The entry count is the 16-bit value at offset 8 of the chunk.
    const int n = getU16(file, int(soun) + 8);
    for (int i = 0; i < n; ++i) {
        // Entry i starts 12 + 40·i bytes past the chunk; for example, entry 2 of a chunk at 1000
        // starts at 1092.
        const int entry = int(soun) + 12 + TABLE_ENTRY * i;
        const quint32 start = getU32(file, entry + 32);
        // Only sounds of at least 4 bytes are marked, so the 4-byte marker never runs past a
        // shorter sound into the next one's data.
        if (getU32(file, entry + 28) >= 4)
            file.replace(int(start), 4, "RIFF");
    }
}

// A BIN whose sounds all carry RIFF data.
QByteArray waveBin(const QVector<FixtureSound>& sounds)
{
    QByteArray b = binFile(sounds);
    // The layout must come from the same sound list that built the file, or the SOUN offset would
    // point elsewhere.
    markWaves(b, binLayout(sounds).soun);
    return b;
}

// Kit k's record lies 12 bytes past the start of the SKIT chunk, after k records of
// kitRecordSize(false) bytes. The SKIT offset comes from a default BinLayout, not from
// binLayout(sounds).
int kitRecordAt(int k)
{
    return int(BinLayout().skit) + 12 + k * kitRecordSize(false);
}

void setKitName(QByteArray& bin, int k, const QByteArray& name)
{
    const int at = kitRecordAt(k);
    // Exactly 13 bytes are written and padded with zeros. A longer name is cut, and a 13-character
    // name such as "VeryLongKitNa" is left without a terminating zero.
    for (int i = 0; i < 13; ++i)
        putU8(bin, at + i, i < name.size() ? quint8(name.at(i)) : 0);
}

void setSoundName(QByteArray& file, quint32 soun, int entry, const QByteArray& name)
{
    const int at = int(soun) + 12 + TABLE_ENTRY * entry;
    // The name field is 20 bytes, zero-padded; longer names are cut.
    for (int i = 0; i < 20; ++i)
        putU8(file, at + i, i < name.size() ? quint8(name.at(i)) : 0);
}

// Where the SOUN chunk of a kit INI of Fixtures::kitIniFile starts.
quint32 kitIniSoun()
{
    // The 32-byte head, the kit chunk's 12-byte head and its single kit record come before SOUN.
    // This sum must follow Fixtures::kitIniFile if its layout changes.
    return quint32(32 + 12 + kitRecordSize(false));
}

QString recordName(const KitModel::SOUND_INDEX& s)
{
    // The stored name is read for at most SOUND_NAME_LENGTH_MAX characters.
    return KitModel::charArray2String(s.wave_name, KitModel::SOUND_NAME_LENGTH_MAX);
}

} // namespace

// All slots write into the one temporary folder the object owns. Data-driven slots reuse a file
// name, and each row overwrites the previous row's file.
class TestKitFileLoad : public QObject {
    Q_OBJECT

private:
    // The folder and everything written into it are removed when the test object is destroyed.
    QTemporaryDir dir;
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(dir.path()).filePath(name);
        // qFatal ends the whole run, because every check that follows a failed write would read a
        // missing file.
        if (!writeFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // A FIFO with no writer, chosen as a kit file, is refused at once (an
    // open of it would wait for a writer for ever; ctest's time limit ends
    // the test if it does).
    void fifoIsRefusedWithoutWaiting()
    {
        const QString fifo = QDir(dir.path()).filePath("pipe.BIN");
        // mkfifo returns 0 on success; the FIFO gets owner read and write only.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        KitDocumentData doc;
        // A FIFO is reported as Unreadable, like a missing file, not as Unknown.
        QCOMPARE(fileType(fifo), FileType::Unreadable);
        QCOMPARE(storedKitNumber(fifo), -1);
        QCOMPARE(loadBin(fifo, doc).status, LoadStatus::CannotOpen);
        QCOMPARE(loadGlobalIni(fifo, doc).status, LoadStatus::CannotOpen);
        QVector<int> renamedSounds, renamedKits;
        QCOMPARE(loadKitIni(fifo, doc, renamedSounds, renamedKits).status, LoadStatus::CannotOpen);
        // The FIFO is removed so later slots that list or reuse the folder do not meet it.
        QFile::remove(fifo);
    }

    void fileKinds()
    {
        // binSounds(n, len) gives five metronome sounds plus n ordinary ones of len bytes, as
        // binMetronomeFirst's count of 10 for n = 5 shows.
        const QString bin = write("kinds.BIN", waveBin(binSounds(2, 16)));
        // The first argument of kitIniFile is the stored kit number, read back as 3 below; the
        // list gives one length per sound.
        const QString ini = write("kinds_kit.ini", kitIniFile(3, {16}));
        const QString glob = write("Global.ini", globalIniFile());
        const QString text = write("note.txt", "hello, world");
        QCOMPARE(fileType(bin), FileType::Bin);
        QCOMPARE(fileType(ini), FileType::KitIni);
        QCOMPARE(fileType(glob), FileType::GlobalIni);
        QCOMPARE(fileType(text), FileType::Unknown);
        // A path that does not exist is Unreadable, not Unknown.
        QCOMPARE(fileType(QDir(dir.path()).filePath("absent.ini")), FileType::Unreadable);

        QCOMPARE(storedKitNumber(ini), 3);
        // Stored 0 counts as kit 1, and 1 to 100 map to themselves. Anything above 100, including
        // OUTDATED_KIT_NUMBER, gives -1.
        QCOMPARE(kitNumberOf(0), 1);
        QCOMPARE(kitNumberOf(100), 100);
        QCOMPARE(kitNumberOf(101), -1);
        QCOMPARE(kitNumberOf(OUTDATED_KIT_NUMBER), -1);
    }

    void brandTag()
    {
        BinOptions foreign;
        foreign.tag = "OTHERS";
        const QString ours = write("brand_ours.BIN", binFile(binSounds(1, 8)));
        const QString theirs = write("brand_theirs.BIN", binFile(binSounds(1, 8), foreign));
        QByteArray ini = kitIniFile(1, {8});
        const QString iniOurs = write("brand_ours.ini", ini);
        // Only the six bytes at offset 10 of the kit INI change, and that alone turns the brand to
        // Foreign.
        ini.replace(10, 6, "ACME00");
        const QString iniTheirs = write("brand_theirs.ini", ini);
        QCOMPARE(brand(ours, FileType::Bin), Brand::Zeltor);
        QCOMPARE(brand(theirs, FileType::Bin), Brand::Foreign);
        QCOMPARE(brand(iniOurs, FileType::KitIni), Brand::Zeltor);
        QCOMPARE(brand(iniTheirs, FileType::KitIni), Brand::Foreign);
        // A 4-byte file is too short to hold the tag, so the brand is Unreadable rather than
        // Foreign.
        QCOMPARE(brand(write("brand_short.BIN", "\xff\0\0\0"), FileType::Bin), Brand::Unreadable);
    }

    // Metronome sounds first: 10000..10004 and the ordinary sounds from 0.
    void binMetronomeFirst()
    {
        const QString path = write("first.BIN", waveBin(binSounds(5, 32)));
        KitDocumentData doc;
        const BinLoad load = loadBin(path, doc);
        QCOMPARE(load.status, LoadStatus::Ok);
        QCOMPARE(load.metronomeSounds, 5);
        QVERIFY(doc.loadClickFlag);
        QVERIFY(doc.clickFlag);
        // currentBinSoundCount counts every table entry, metronome ones included, while
        // waveLoadKitAttrList holds only the five ordinary sounds.
        QCOMPARE(doc.currentBinSoundCount, 10);
        QCOMPARE(doc.binFilePath, path);

        QCOMPARE(doc.clickList.size(), 5);
        for (int q = 0; q < 5; ++q)
            QCOMPARE(doc.clickList[q].file, SoundAddress::make(path, 10000 + q));
        QCOMPARE(doc.waveLoadKitAttrList.size(), 5);
        for (int i = 0; i < 5; ++i) {
            const KitModel::SOUND_INDEX& s = doc.waveLoadKitAttrList[i];
            QCOMPARE(s.file, SoundAddress::make(path, i));
            // wave_No counts from 1, while the address number counts from 0.
            QCOMPARE(int(s.wave_No), i + 1);
            QCOMPARE(recordName(s), QString("Sound%1").arg(i));
        }

        // The ordinary address 00003 resolves to table position 8.
        QCOMPARE(doc.rvkdFile.size(), 1);
        // The file record counts all 10 entries and keeps the file's byte length, which later
        // checks can compare against the disk.
        QCOMPARE(doc.rvkdFile[0].waveCount, quint16(10));
        QCOMPARE(doc.rvkdFile[0].fileTotalLength, quint64(QFileInfo(path).size()));
        const KitFileRegistry::Location at = KitFileRegistry::resolve(doc.rvkdFile, SoundAddress::make(path, 3));
        QCOMPARE(at.record, 0);
        QCOMPARE(at.position, 8);
        // Metronome address 10002 maps to position 2, since the metronome entries come first.
        QCOMPARE(KitFileRegistry::resolve(doc.rvkdFile, SoundAddress::make(path, 10002)).position, 2);

        // 100 kits, names as stored, layers naming the file's sounds.
        QCOMPARE(doc.kitAttrList.size(), 100);
        QCOMPARE(doc.kitAttrList[0].kit_name, QString("Kit1"));
        QCOMPARE(doc.kitAttrList[99].kit_name, QString("Kit100"));
        // kitNameList is indexed from 0, so index 41 holds kit 42.
        QCOMPARE(doc.kitNameList[41], QString("Kit42"));
        const KitModel::KIT_PAD_SETTING& pad = doc.kitAttrList[0].kpadChunk[0];
        // The BIN's pad keeps aWaveNo 0 while the row it names has wave_No 1.
        QCOMPARE(pad.aWaveNo, quint16(0));
        QCOMPARE(pad.soundFile0, SoundAddress::make(path, 0));
        QCOMPARE(pad.soundName0, QString("Sound0"));
        // kitPadList holds 19 pads per kit, copied from kpadChunk.
        QCOMPARE(doc.kitPadList[0].size(), 19);
        QCOMPARE(doc.kitPadList[0][0].soundFile0, pad.soundFile0);
        // Input 3 (j % 3 == 2) holds no sound.
        QCOMPARE(doc.kitAttrList[0].kpadChunk[2].soundFile0, QString());
        // One kitIndexList entry is made per kit, 100 in all.
        QCOMPARE(doc.kitIndexList.size(), 100);
    }

    // Twelve ordinary sounds, then the five metronome sounds.
    void binMetronomeLast()
    {
        QVector<FixtureSound> sounds;
        for (int i = 0; i < 12; ++i)
            sounds.append({QByteArray("Ord") + QByteArray::number(i), quint16(i), 16, 1});
        // The metronome sounds carry stored numbers 10000 to 10004 but sit at table positions 12
        // to 16.
        for (int q = 0; q < 5; ++q)
            sounds.append({QByteArray("Click") + QByteArray::number(q), quint16(10000 + q), 16, 1});
        const QString path = write("last.BIN", waveBin(sounds));
        KitDocumentData doc;
        QCOMPARE(loadBin(path, doc).status, LoadStatus::Ok);
        QVERIFY(doc.loadClickFlag);
        QCOMPARE(doc.waveLoadKitAttrList.size(), 12);
        // With no metronome entries before them, ordinary address 11 is table position 11.
        QCOMPARE(doc.waveLoadKitAttrList[11].file, SoundAddress::make(path, 11));
        QCOMPARE(doc.clickList.size(), 5);
        // Metronome addresses follow table position, not stored number: the first one, at position
        // 12, becomes 10012, not 10000.
        QCOMPARE(doc.clickList[0].file, SoundAddress::make(path, 10012));
        QCOMPARE(doc.clickList[4].file, SoundAddress::make(path, 10016));
        // Each address finds its own table entry, whatever the order.
        QCOMPARE(KitFileRegistry::resolve(doc.rvkdFile, SoundAddress::make(path, 3)).position, 3);
        QCOMPARE(KitFileRegistry::resolve(doc.rvkdFile, SoundAddress::make(path, 10014)).position, 14);
    }

    // Without metronome entries, both click flags stay false, and ordinary address 3 is simply
    // table position 3.
    void binWithoutMetronomeSounds()
    {
        QVector<FixtureSound> sounds;
        for (int i = 0; i < 4; ++i)
            sounds.append({QByteArray("S") + QByteArray::number(i), quint16(i), 8, 1});
        const QString path = write("noclick.BIN", waveBin(sounds));
        KitDocumentData doc;
        QCOMPARE(loadBin(path, doc).status, LoadStatus::Ok);
        QVERIFY(!doc.loadClickFlag);
        QVERIFY(!doc.clickFlag);
        QVERIFY(doc.clickList.isEmpty());
        QCOMPARE(KitFileRegistry::resolve(doc.rvkdFile, SoundAddress::make(path, 3)).position, 3);
    }

    void kitNameRepairs_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("reported");
        // A name of ten or fewer allowed characters is shown as stored and is not reported.
        QTest::newRow("kept") << QByteArray("Rock 1") << "Rock 1" << false;
        QTest::newRow("ten characters kept") << QByteArray("ABCDEFGHIJ") << "ABCDEFGHIJ" << false;
        // The trailing "!" is dropped, leaving nine characters, and the kit is reported.
        QTest::newRow("tenth is a symbol") << QByteArray("ABCDEFGHI!") << "ABCDEFGHI" << true;
        QTest::newRow("cut to ten") << QByteArray("VeryLongKitNa") << "VeryLongKi" << true;
        // Cutting to ten gives "Rock & Rol", which still fails the pattern because of "&". The
        // default K003 for kit 3 replaces it, since the test writes into kit index 2.
        QTest::newRow("pattern fails after cut") << QByteArray("Rock & Roll") << "K003" << true;
        QTest::newRow("only punctuation") << QByteArray("!!!") << "K003" << true;
        // An empty stored name is replaced by the default too, and reported.
        QTest::newRow("empty") << QByteArray() << "K003" << true;
        QTest::newRow("one letter") << QByteArray("A") << "A" << false;
        QTest::newRow("one symbol") << QByteArray("#") << "K003" << true;
    }

    void kitNameRepairs()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, shown);
        QFETCH(bool, reported);
        QByteArray bin = waveBin(binSounds(1, 8));
        // Index 2 is kit 3, the number the report and the default name K003 use.
        setKitName(bin, 2, stored);
        const QString path = write("names.BIN", bin);
        KitDocumentData doc;
        const BinLoad load = loadBin(path, doc);
        QCOMPARE(load.status, LoadStatus::Ok);
        QCOMPARE(doc.kitAttrList[2].kit_name, shown);
        QCOMPARE(doc.kitNameList[2], shown);
        // renamedKits holds 1-based kit numbers, and a kit appears only when its shown name
        // differs from the stored one.
        QCOMPARE(load.renamedKits, reported ? QVector<int>{3} : QVector<int>{});
    }

    void kitRenameReports_data()
    {
        QTest::addColumn<QVector<int>>("kits");
        QTest::addColumn<QString>("report");
        QTest::newRow("one") << QVector<int>{7}
            << "Kit 7 is automatically renamed, as it exceeds 10 characters or contains special symbol.";
        QTest::newRow("two") << QVector<int>{3, 9}
            << "Kit 3 and 9 are automatically renamed, as they exceed 10 characters or contain special symbol.";
        QTest::newRow("five") << QVector<int>{1, 2, 3, 4, 5}
            << "Kit 1, 2, 3, 4 and 5 \r\nare automatically renamed, as they exceed 10 characters or contain "
               "special symbol.";
    }

    // The kits a BIN renames, reported in file order.
    void kitRenameReports()
    {
        QFETCH(QVector<int>, kits);
        QFETCH(QString, report);
        QByteArray bin = waveBin(binSounds(1, 8));
        // Kit numbers are 1-based, so each name goes into record k - 1. "Bad!" always needs a
        // repair, so every listed kit is reported.
        for (int k : kits)
            setKitName(bin, k - 1, "Bad!");
        const QString path = write("reports.BIN", bin);
        KitDocumentData doc;
        const BinLoad load = loadBin(path, doc);
        // The report order follows the records in the file, which is ascending here.
        QCOMPARE(load.renamedKits, kits);
        QCOMPARE(NameRules::kitRenameReport(load.renamedKits), report);
    }

    void soundNameRepairs()
    {
        QVector<FixtureSound> sounds = binSounds(3, 8);
        QByteArray bin = waveBin(sounds);
        const quint32 soun = binLayout(sounds).soun;
        // Entries 5 to 7 are the three ordinary sounds after the five metronome ones. Their
        // trailing underscores are stripped, giving "Crash 2", which is reported.
        setSoundName(bin, soun, 5, "Crash 2__");
        // Ten characters with an inner "." are kept as they are and not reported.
        setSoundName(bin, soun, 6, "HiHat.open");
        // Nineteen characters are cut to 16 and reported as item 3.
        setSoundName(bin, soun, 7, "ABCDEFGHIJKLMNOPQRS");
        const QString path = write("sounds.BIN", bin);
        KitDocumentData doc;
        const BinLoad load = loadBin(path, doc);
        QCOMPARE(load.status, LoadStatus::Ok);
        QCOMPARE(recordName(doc.waveLoadKitAttrList[0]), QString("Crash 2"));
        QCOMPARE(recordName(doc.waveLoadKitAttrList[1]), QString("HiHat.open"));
        QCOMPARE(recordName(doc.waveLoadKitAttrList[2]), QString("ABCDEFGHIJKLMNOP"));
        // Reported by wave number + 1.
        QCOMPARE(load.renamedSounds, (QVector<int>{1, 3}));
        QCOMPARE(NameRules::soundRenameReport(load.renamedSounds),
                 QString("The 1 and 3 item are automatically renamed, as they exceed 16 characters or end with "
                         "special symbol."));
        // The pads show the repaired name.
        QCOMPARE(doc.kitAttrList[0].kpadChunk[0].soundName0, QString("Crash 2"));
    }

    void binFailures_data()
    {
        QTest::addColumn<int>("damage");
        QTest::addColumn<int>("status");
        QTest::newRow("cut in the kit chunk") << 0 << int(LoadStatus::DataError);
        QTest::newRow("sound data without RIFF") << 1 << int(LoadStatus::SoundProblem);
        QTest::newRow("sound table beyond the file") << 2 << int(LoadStatus::DataError);
    }

    void binFailures()
    {
        QFETCH(int, damage);
        QFETCH(int, status);
        const QVector<FixtureSound> sounds = binSounds(3, 16);
        QByteArray bin = waveBin(sounds);
        const BinLayout l = binLayout(sounds);
        // Damage 0 cuts the file 5000 bytes into the kit chunk. Damage 1 breaks the RIFF mark of
        // entry 6, the second ordinary sound. Damage 2 claims 9000 table entries, far more than
        // the file holds.
        if (damage == 0)
            bin.truncate(int(l.skit) + 5000);
        else if (damage == 1)
            bin.replace(int(getU32(bin, int(l.soun) + 12 + TABLE_ENTRY * 6 + 32)), 4, "RIFX");
        else
            putU16(bin, int(l.soun) + 8, 9000);
        const QString path = write("damaged.BIN", bin);
        KitDocumentData doc;
        const BinLoad load = loadBin(path, doc);
        QCOMPARE(int(load.status), status);
        if (damage == 1)
            QCOMPARE(load.sound.kind, SoundProblem::NotWave);
        // A failed load registers no file record, whatever the failure.
        QVERIFY(doc.rvkdFile.isEmpty());
    }

    // Kit INIs: the slot of the stored number (0 counting as 1), sounds
    // appended after those listed, pads naming them by address.
    void kitIniIntoSlot()
    {
        const QString bin = write("base.BIN", waveBin(binSounds(4, 8)));
        KitDocumentData doc;
        QCOMPARE(loadBin(bin, doc).status, LoadStatus::Ok);

        // Stored kit number 0 loads into the slot of kit 1, reported as kitNumber 1.
        QByteArray iniBytes = kitIniFile(0, {16, 16, 16});
        markWaves(iniBytes, kitIniSoun());
        // The INI's second sound is named "Tom1.wav". The load shows it as "Tom1" and does not
        // report it.
        setSoundName(iniBytes, kitIniSoun(), 1, "Tom1.wav");
        const QString ini = write("kit0.ini", iniBytes);
        QVector<int> sounds, kits;
        const KitIniLoad load = loadKitIni(ini, doc, sounds, kits);
        QCOMPARE(load.status, LoadStatus::Ok);
        QCOMPARE(load.kitNumber, 1);
        QVERIFY(!load.replacedFile);
        QVERIFY(sounds.isEmpty());  // ".wav" cut without a report

        // The INI's three sounds are appended after the BIN's four ordinary rows.
        QCOMPARE(doc.waveLoadKitAttrList.size(), 4 + 3);
        // Row 5 is the INI's sound at position 1: wave_No 6, address ini:1.
        const KitModel::SOUND_INDEX& s = doc.waveLoadKitAttrList[5];
        QCOMPARE(int(s.wave_No), 6);
        QCOMPARE(s.file, SoundAddress::make(ini, 1));
        QCOMPARE(recordName(s), QString("Tom1"));
        QCOMPARE(doc.rvkdFile.size(), 2);
        QCOMPARE(doc.rvkdFile[1].file, ini);
        // The second file record belongs to the INI and carries kit index 1.
        QCOMPARE(int(doc.rvkdFile[1].kitIndex), 1);

        const KitModel::soundKit& kit = doc.kitAttrList[0];
        QCOMPARE(kit.kit_name, QString("IniKit"));
        QCOMPARE(int(kit.kit_no), 0);
        // Input 1 names stored wave 1: the sound at position 0.
        QCOMPARE(kit.kpadChunk[0].soundFile0, SoundAddress::make(ini, 0));
        // 5 is the wave_No that the row for ini:0 receives, since the BIN's four rows take 1 to 4.
        QCOMPARE(int(kit.kpadChunk[0].aWaveNo), 5);
        // Input 2 names no sound, so its address is empty.
        QCOMPARE(kit.kpadChunk[1].soundFile0, QString());
        QCOMPARE(doc.kitPadList[0][0].soundFile0, kit.kpadChunk[0].soundFile0);
        // Kit 2 still holds the BIN's kit.
        QCOMPARE(doc.kitAttrList[1].kit_name, QString("Kit2"));
    }

    void kitIniNumbersOutsideTheSlots_data()
    {
        QTest::addColumn<int>("stored");
        QTest::newRow("101") << 101;
        // 255 is OUTDATED_KIT_NUMBER. Like 101, it fits no slot, so the load refuses it.
        QTest::newRow("outdated 255") << 255;
    }

    void kitIniNumbersOutsideTheSlots()
    {
        QFETCH(int, stored);
        QByteArray bytes = kitIniFile(stored, {8});
        markWaves(bytes, kitIniSoun());
        const QString ini = write(QString("kit%1.ini").arg(stored), bytes);
        // storedKitNumber reports the raw stored value even when the load refuses it.
        QCOMPARE(storedKitNumber(ini), stored);
        KitDocumentData doc;
        QVector<int> sounds, kits;
        QCOMPARE(loadKitIni(ini, doc, sounds, kits).status, LoadStatus::DataError);
        // On refusal the document is not even sized to hold kits, and no file record is made.
        QVERIFY(doc.kitAttrList.isEmpty());
        QVERIFY(doc.rvkdFile.isEmpty());
    }

    // The same path again: its old sounds and uses go first, once.
    void kitIniReimport()
    {
        // Stored number 4 puts both files into the slot of kit 4 (index 3).
        QByteArray bytes = kitIniFile(4, {8, 8});
        markWaves(bytes, kitIniSoun());
        const QString ini = write("again.ini", bytes);
        // A second file whose path contains the first one's.
        const QString other = write("again.ini.ini", bytes);
        KitDocumentData doc;
        QVector<int> sounds, kits;
        QCOMPARE(loadKitIni(ini, doc, sounds, kits).status, LoadStatus::Ok);
        QCOMPARE(loadKitIni(other, doc, sounds, kits).status, LoadStatus::Ok);
        // Each load adds its two sounds, so after two loads there are four rows.
        QCOMPARE(doc.waveLoadKitAttrList.size(), 4);
        // Kit 4 now uses the second file's sounds; kit 5 keeps a use of the first.
        doc.kitAttrList[4].kpadChunk[0].soundFile0 = SoundAddress::make(ini, 0);

        // Reloading the first path removes its old rows and record first, then appends them anew.
        // The rows become other:0, other:1, ini:0, ini:1, and the record moves to the end.
        const KitIniLoad again = loadKitIni(ini, doc, sounds, kits);
        QCOMPARE(again.status, LoadStatus::Ok);
        QVERIFY(again.replacedFile);
        QCOMPARE(doc.rvkdFile.size(), 2);
        QCOMPARE(doc.rvkdFile[0].file, other);
        QCOMPARE(doc.rvkdFile[1].file, ini);
        QCOMPARE(doc.waveLoadKitAttrList.size(), 4);
        // The rows of "again.ini.ini" survive, because removal compares whole paths, not a path
        // contained in another.
        QCOMPARE(doc.waveLoadKitAttrList[0].file, SoundAddress::make(other, 0));
        QCOMPARE(doc.waveLoadKitAttrList[1].file, SoundAddress::make(other, 1));
        QCOMPARE(doc.waveLoadKitAttrList[2].file, SoundAddress::make(ini, 0));
        // The use in kit 5 was detached.
        QCOMPARE(doc.kitAttrList[4].kpadChunk[0].soundFile0, QString());
        // A detached use is cleared to an empty address and wave number 0xFFFF.
        QCOMPARE(doc.kitAttrList[4].kpadChunk[0].aWaveNo, quint16(0xFFFF));
    }

    void removeSoundFileComparesWholePaths()
    {
        KitDocumentData doc;
        // A hundred kits are made so that indexes 39 and 40 exist.
        doc.kitAttrList.resize(100);
        const QString a = QStringLiteral("/kits/set.ini");
        const QString b = QStringLiteral("/old/kits/set.ini");
        // The rows are a:0, b:1 and a:2. b ends with a's whole path, so a test by suffix or
        // substring would catch it too.
        for (const QString& f : {a, b, a}) {
            KitModel::SOUND_INDEX s;
            s.file = SoundAddress::make(f, doc.waveLoadKitAttrList.size());
            s.wave_No = quint16(doc.waveLoadKitAttrList.size() + 1);
            doc.waveLoadKitAttrList.append(s);
        }
        doc.kitAttrList[2].kpadChunk[3].soundFile1 = SoundAddress::make(a, 0);
        doc.kitAttrList[39].pedalChunk.hh_wave2_file = SoundAddress::make(a, 2);
        doc.kitAttrList[40].kpadChunk[3].soundFile1 = SoundAddress::make(b, 1);

        // The return value counts removed rows: the two of a.
        QCOMPARE(removeSoundFile(doc, a), 2);
        QCOMPARE(doc.waveLoadKitAttrList.size(), 1);
        QCOMPARE(doc.waveLoadKitAttrList[0].file, SoundAddress::make(b, 1));
        QCOMPARE(doc.kitAttrList[2].kpadChunk[3].soundFile1, QString());
        QCOMPARE(doc.kitAttrList[39].pedalChunk.hh_wave2_file, QString());
        // The use of b in kit 41 stays as it was.
        QCOMPARE(doc.kitAttrList[40].kpadChunk[3].soundFile1, SoundAddress::make(b, 1));
    }

    void kitIniSoundFailureLeavesNoRecords()
    {
        QByteArray first = kitIniFile(2, {8});
        markWaves(first, kitIniSoun());
        QByteArray second = kitIniFile(3, {8, 8, 8});
        markWaves(second, kitIniSoun());
        // The third sound of the second file is no wave.
        second.replace(int(getU32(second, int(kitIniSoun()) + 12 + TABLE_ENTRY * 2 + 32)), 4, "JUNK");
        const QString one = write("ok.ini", first);
        const QString two = write("bad.ini", second);
        KitDocumentData doc;
        QVector<int> sounds, kits;
        QCOMPARE(loadKitIni(one, doc, sounds, kits).status, LoadStatus::Ok);
        const KitIniLoad bad = loadKitIni(two, doc, sounds, kits);
        QCOMPARE(bad.status, LoadStatus::SoundProblem);
        QCOMPARE(bad.sound.kind, SoundProblem::NotWave);
        // After the failed load only the first file's single row and record remain; none of the
        // second file's sounds were kept.
        QCOMPARE(doc.waveLoadKitAttrList.size(), 1);
        QCOMPARE(doc.waveLoadKitAttrList[0].file, SoundAddress::make(one, 0));
        QCOMPARE(doc.rvkdFile.size(), 1);
    }

    void recordOfKitInis()
    {
        QByteArray k7 = kitIniFile(7, {8});
        const QString a = write("rec_a.ini", k7);
        const QString b = write("rec_b.ini", kitIniFile(2, {8}));
        const QString c = write("rec_c.ini", kitIniFile(12, {8}));
        const QString a2 = write("rec_a2.ini", k7);
        KitIniRecord record;
        QStringList vanished;
        // A record keeps one file per kit number, in the order first added.
        QCOMPARE(updateRecord(record, a, 7, &vanished), RecordUpdate::Ok);
        QCOMPARE(updateRecord(record, b, 2, &vanished), RecordUpdate::Ok);
        QCOMPARE(updateRecord(record, c, 12, &vanished), RecordUpdate::Ok);
        // Another file of kit 7 takes the first one's place.
        QCOMPARE(updateRecord(record, a2, 7, &vanished), RecordUpdate::Ok);
        QCOMPARE(record.files, (QVector<QString>{a2, b, c}));

        const RecordOrder order = orderRecord(record);
        QVERIFY(!order.outdated);
        // orderRecord sorts by kit number (2, 7, 12) and keeps files and numbers parallel.
        QCOMPARE(order.files, (QVector<QString>{b, a2, c}));
        QCOMPARE(order.kitNumbers, (QVector<int>{2, 7, 12}));

        // A recorded file gone from the disk is dropped and listed.
        QVERIFY(QFile::remove(b));
        // This update re-adds kit 7 with path a, which replaces a2. It also notices that b is
        // gone, drops it and appends it to vanished.
        QCOMPARE(updateRecord(record, a, 7, &vanished), RecordUpdate::Ok);
        QCOMPARE(vanished, QStringList{b});
        QCOMPARE(record.files, (QVector<QString>{a, c}));

        // A recorded file that now reads 255 makes the choice outdated.
        write("rec_c.ini", kitIniFile(255, {8}));
        QCOMPARE(updateRecord(record, a2, 7, &vanished), RecordUpdate::Outdated);
    }

    void globalIniLayouts()
    {
        const QString current = write("cur_Global.ini", globalIniFile(true));
        // oldGlobalChunk builds a chunk of the 488-byte older layout.
        const QByteArray oldBytes = oldGlobalChunk(488, 5);
        const QString old = write("old_Global.ini", oldBytes);
        KitDocumentData doc;
        GlobalIniLoad load = loadGlobalIni(current, doc);
        QCOMPARE(load.status, LoadStatus::Ok);
        QVERIFY(!load.global.version);  // a global INI leaves the version label
        QVERIFY(load.global.editEffect);
        QVERIFY(!load.global.masterEffectName);
        // The current layout's chunk is 843 bytes, the same size a saved Global INI has.
        QCOMPARE(doc.globalSize, 843);
        QCOMPARE(doc.padTrigList1.size(), 19);
        // Nine kit chains are loaded; every row byte of each chain is checked.
        QCOMPARE(doc.kitChainList.size(), 9);
        for (const KitModel::KIT_CHAIN& chain : doc.kitChainList) {
            for (const auto& row : chain.curKitChain) {
                for (quint8 step : row)
                    QVERIFY(step != 255);
            }
        }

        KitDocumentData oldDoc;
        load = loadGlobalIni(old, oldDoc);
        QCOMPARE(load.status, LoadStatus::Ok);
        QCOMPARE(oldDoc.globalSize, 488);
        QVERIFY(load.global.clearEffectControls);
        QVERIFY(!load.global.editEffect);
        QCOMPARE(oldDoc.padTrigList.size(), 19);
        // The two LED records: bytes 68 to 75 and 80 to 87 of the chunk (each
        // followed by 4 reserved bytes, which are not taken).
        for (int i = 0; i < 2; ++i) {
            // The records lie 12 bytes apart, and 8 bytes of each are taken: 68 to 75 for i = 0,
            // 80 to 87 for i = 1.
            const int at = 68 + 12 * i;
            const GlobalPage::LED_TYPE& led = oldDoc.curLed[i];
            // The fields are listed in their byte order within the record.
            const quint8 got[8] = {led.click_led, led.click_led_mode, led.pad_hit_mode, led.pad_loop,
                                   led.pad_loop_mode, led.pad_ctrl, led.logo, led.logo_mode};
            for (int j = 0; j < 8; ++j)
                QCOMPARE(int(got[j]), int(quint8(oldBytes.at(at + j))));
            // The reserved bytes are left at zero and are never copied from the file.
            for (quint8 r : led.reserved)
                QCOMPARE(int(r), 0);
        }
        // The two records must differ, so a load that read one record twice would fail here.
        QVERIFY(oldDoc.curLed[0].click_led != oldDoc.curLed[1].click_led);
        // A current-layout chunk has no LED records: curLed keeps its values.
        KitDocumentData kept;
        // A marker value that a current-layout load must leave alone.
        kept.curLed[1].logo = 0x77;
        QCOMPARE(loadGlobalIni(current, kept).status, LoadStatus::Ok);
        QCOMPARE(int(kept.curLed[1].logo), 0x77);

        QCOMPARE(loadGlobalIni(QDir(dir.path()).filePath("none.ini"), doc).status, LoadStatus::CannotOpen);
        // An 8-byte file holding just the chunk head is too short for either layout, so it is a
        // DataError, not CannotOpen.
        QCOMPARE(loadGlobalIni(write("short_Global.ini", "GLOB\x10\0\0\0"), doc).status, LoadStatus::DataError);
    }

    void versionText()
    {
        // The low byte gives the number before the point and the high byte the two digits after
        // it: 0x0203 gives "3.02", and 257 (0x0101) gives "1.01".
        QCOMPARE(GlobalLoad::versionText(257), QString("1.01"));
        QCOMPARE(GlobalLoad::versionText(0x0203), QString("3.02"));
    }
};

// No QCoreApplication is created, so the slots must not need an event loop.
QTEST_APPLESS_MAIN(TestKitFileLoad)
#include "tst_kitfileload.moc"
