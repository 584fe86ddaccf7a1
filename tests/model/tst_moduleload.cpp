// Loading a module's sounds, global settings and kits into a document, on
// generated module trees whose entries are created in random order: every
// kit lands in the slot of its file's number, every sound keeps its number,
// and the faults of a disk stop the load with what went wrong.

#include "kitbuilder.h"
#include "kitdefaults.h"
#include "kitdocument.h"
#include "modulefixture.h"
#include "modulelayout.h"
#include "moduleload.h"
#include "percussionpadfile1.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ModuleLoad;

namespace {

// Succeeds only when the file opens for writing and every byte is written, so a short write counts
// as a failure just like a failed open.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Builds a path under RM415/KIT on the temporary disk, keeping the name exactly as given so tests
// can plant case variants and names that match no kit.
QString kitPath(const QTemporaryDir& disk, const QString& name)
{
    return QDir(disk.path()).filePath(QStringLiteral("RM415/KIT/") + name);
}

// Turns the fixed-size wave_name array into a string, reading at most SOUND_NAME_LENGTH_MAX
// characters, so it can be compared with the fixture's sound names.
QString nameOf(const KitModel::SOUND_INDEX& s)
{
    return KitModel::charArray2String(s.wave_name, KitModel::SOUND_NAME_LENGTH_MAX);
}

// Offset of input 1's layer A and B wave numbers in a module kit record.
constexpr int PAD1_A_WAVE = percussionpadfile::KIT_BASE_SIZE + percussionpadfile::KIT_PEDAL_SIZE;

} // namespace

class TestModuleLoad : public QObject
{
    Q_OBJECT

private:
    // Writes the fixture tree and prints the fixture's error on failure, then requires scanModule
    // to return Ok; paths is filled only through that scan. Tests that must plant extra files
    // before scanning call ModuleFixture::write and scanModule themselves instead.
    bool makeDisk(QTemporaryDir& disk, const ModuleFixture::Options& o, ModuleLayout::ModulePaths* paths)
    {
        QString error;
        if (!disk.isValid() || !ModuleFixture::write(disk.path(), o, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        return ModuleLayout::scanModule(disk.path(), paths) == ModuleLayout::ModuleCheck::Ok;
    }

private slots:
    // Each seed gives the fixture a different creation order, so a load that depends on directory
    // order would fail on at least one row.
    void shuffledModuleLoadsEveryKitAndSoundByNumber_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 1") << 1u;
        QTest::newRow("seed 7") << 7u;
        QTest::newRow("seed 1234") << 1234u;
    }

    void shuffledModuleLoadsEveryKitAndSoundByNumber()
    {
        QFETCH(quint32, seed);
        QTemporaryDir disk;
        ModuleFixture::Options o;
        // The numbers are deliberately unsorted and run from 1 up to 9999, the highest accepted
        // number, mixing small and four-digit values.
        o.sounds = {250, 1, 9999, 100, 2, 101, 99, 200, 9900};
        o.shuffle = true;
        o.seed = seed;
        ModuleLayout::ModulePaths paths;
        QVERIFY(makeDisk(disk, o, &paths));

        KitDocumentData doc;
        const SoundLoad sounds = loadSounds(paths, doc);
        QCOMPARE(int(sounds.status), int(SoundStatus::Ok));
        // The document is expected to hold sounds in ascending number order whatever order they
        // were created in, so the sorted list is compared index by index: 1, 2, 99, 100, 101, 200,
        // 250, 9900, 9999.
        QVector<int> expected = o.sounds;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(sounds.sounds, expected.size());
        QCOMPARE(doc.waveLoadKitAttrList.size(), expected.size());
        QCOMPARE(doc.waveAttrList.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const KitModel::SOUND_INDEX& s = doc.waveLoadKitAttrList.at(i);
            QCOMPARE(int(s.wave_No), expected.at(i));
            QCOMPARE(nameOf(s), ModuleFixture::soundName(expected.at(i)));
            QCOMPARE(QDir::fromNativeSeparators(s.file), ModuleFixture::wavPath(disk.path(), o, expected.at(i)));
        }
        for (const KitModel::SOUND_INDEX& s : qAsConst(doc.waveAttrList)) {
            // waveAttrList keeps zero-based wave numbers, so sound 250 appears with wave_No 249
            // and its file is found by adding one back; every entry is also expected to be locked.
            QCOMPARE(QDir::fromNativeSeparators(s.file), ModuleFixture::wavPath(disk.path(), o, s.wave_No + 1));
            QCOMPARE(int(s.wave_lock), 1);
        }

        // Kits are loaded after sounds so layers can be matched to sound numbers. With no kit list
        // given, the fixture evidently writes all 100 kits, so none is reported as new. Slot k
        // holds kit number k + 1 while its kit_no is k.
        const KitLoad kits = loadKits(paths, doc);
        QCOMPARE(int(kits.status), int(KitStatus::Ok));
        QCOMPARE(kits.loadedKits.size(), 100);
        QVERIFY(kits.newKits.isEmpty());
        QCOMPARE(doc.kitAttrList.size(), 100);
        for (int k = 0; k < 100; ++k) {
            QCOMPARE(doc.kitAttrList.at(k).kit_name, ModuleFixture::kitName(k + 1));
            QCOMPARE(int(doc.kitAttrList.at(k).kit_no), k);
            QCOMPARE(doc.kitNameList.at(k), ModuleFixture::kitName(k + 1));
            QCOMPARE(doc.kitPadList[k].size(), int(KitModel::PAD_NUM_MAX));
        }

        // Global settings are read last and must also load cleanly on the shuffled tree.
        const GlobalRead global = loadGlobal(paths, doc);
        QCOMPARE(int(global.status), int(GlobalStatus::Ok));
    }

    // Only files named k001 to k100 count as kits; k000, k101 and readme hold valid records, but
    // loading any of them would put kits 50, 51 or 52 into the document and break the checks
    // below.
    void kitFilesOutsideTheRangeAreNeverRead()
    {
        QTemporaryDir disk;
        ModuleFixture::Options o;
        o.kits = {7, 3};
        o.sounds = {1};
        QVERIFY(disk.isValid());
        QString error;
        QVERIFY2(ModuleFixture::write(disk.path(), o, &error), qPrintable(error));
        // Files that name no kit, holding valid records of other kits.
        QVERIFY(writeFile(kitPath(disk, QStringLiteral("k000.ini")), ModuleFixture::kitFileBytes(50)));
        QVERIFY(writeFile(kitPath(disk, QStringLiteral("k101.ini")), ModuleFixture::kitFileBytes(51)));
        QVERIFY(writeFile(kitPath(disk, QStringLiteral("readme.ini")), ModuleFixture::kitFileBytes(52)));
        QVERIFY(writeFile(kitPath(disk, QStringLiteral("notes.txt")), "notes"));
        // Kit 9 under a case variant of its name.
        QVERIFY(writeFile(kitPath(disk, QStringLiteral("K009.INI")), ModuleFixture::kitFileBytes(9)));
        ModuleLayout::ModulePaths paths;
        QCOMPARE(ModuleLayout::scanModule(disk.path(), &paths), ModuleLayout::ModuleCheck::Ok);

        KitDocumentData doc;
        QCOMPARE(int(loadSounds(paths, doc).status), int(SoundStatus::Ok));
        // Kits already in the document are replaced, not kept.
        doc.kitAttrList = QVector<KitModel::soundKit>(100, KitDefaults::kit(0));
        for (auto& k : doc.kitAttrList)
            k.kit_name = QStringLiteral("OLD");
        const KitLoad kits = loadKits(paths, doc);
        QCOMPARE(int(kits.status), int(KitStatus::Ok));
        // Loaded kits are reported in ascending order even though the fixture was given 7 before
        // 3, and the upper-case K009.INI is accepted as kit 9.
        QCOMPARE(kits.loadedKits, (QVector<int>{3, 7, 9}));
        // Each of the 100 slots is either loaded or new: 100 minus the three loaded kits leaves 97
        // new kits.
        QCOMPARE(kits.newKits.size(), 97);
        QCOMPARE(doc.kitAttrList.size(), 100);
        for (int k = 0; k < 100; ++k) {
            const QString name = doc.kitAttrList.at(k).kit_name;
            // Slots are zero-based, so kits 3, 7 and 9 sit at indexes 2, 6 and 8; every other slot
            // must match the default kit for its own index.
            if (k == 2 || k == 6 || k == 8)
                QCOMPARE(name, ModuleFixture::kitName(k + 1));
            else
                QCOMPARE(name, KitDefaults::kit(k).kit_name);
        }
    }

    void layersFindTheirSoundsByNumber()
    {
        QTemporaryDir disk;
        ModuleFixture::Options o;
        o.kits = {};
        o.sounds = {42, 43};
        ModuleLayout::ModulePaths paths;
        QVERIFY(disk.isValid());
        QString error;
        QVERIFY2(ModuleFixture::write(disk.path(), o, &error), qPrintable(error));
        // Starts from a valid record for kit 1 and patches only the wave number bytes, so any
        // mismatch comes from the layer lookup alone.
        QByteArray record = ModuleFixture::kitFileBytes(1);
        // The file stores sound numbers (one above the wave number). Layer
        // A: sound 42; layer B: no sound.
        record[PAD1_A_WAVE] = char(42);
        record[PAD1_A_WAVE + 1] = 0;
        record[PAD1_A_WAVE + 2] = char(0xFF);
        record[PAD1_A_WAVE + 3] = char(0xFF);
        // Pad 2 layer A names a number no sound has.
        const int pad2 = PAD1_A_WAVE + percussionpadfile::KIT_PAD_SIZE;
        record[pad2] = char(0x10);
        record[pad2 + 1] = char(0x27);
        QVERIFY(writeFile(kitPath(disk, QStringLiteral("k001.ini")), record));
        QCOMPARE(ModuleLayout::scanModule(disk.path(), &paths), ModuleLayout::ModuleCheck::Ok);

        KitDocumentData doc;
        QCOMPARE(int(loadSounds(paths, doc).status), int(SoundStatus::Ok));
        const KitLoad kits = loadKits(paths, doc);
        QCOMPARE(int(kits.status), int(KitStatus::Ok));
        // kpadChunk[0] is pad 1, whose layer A was patched to sound 42 and whose layer B has no
        // sound.
        const KitModel::KIT_PAD_SETTING& pad = doc.kitAttrList.at(0).kpadChunk[0];
        QCOMPARE(pad.soundName0, ModuleFixture::soundName(42));
        QCOMPARE(QDir::fromNativeSeparators(pad.soundFile0), ModuleFixture::wavPath(disk.path(), o, 42));
        QVERIFY(pad.soundName1.isEmpty());
        QVERIFY(pad.soundFile1.isEmpty());
        // A layer whose number no sound has keeps the default kit's sound file rather than being
        // cleared.
        QVERIFY(doc.kitAttrList.at(0).kpadChunk[1].soundFile0 == KitDefaults::kit(0).kpadChunk[1].soundFile0);
        // kitPadList mirrors the loaded pads, so it shows the same matched sound name for pad 1.
        QCOMPARE(doc.kitPadList[0].at(0).soundName0, ModuleFixture::soundName(42));
    }

    void kitWithoutNameIsANewKit()
    {
        QTemporaryDir disk;
        ModuleFixture::Options o;
        o.kits = {};
        o.sounds = {1};
        QVERIFY(disk.isValid());
        QString error;
        QVERIFY2(ModuleFixture::write(disk.path(), o, &error), qPrintable(error));
        // A default kit with its name cleared is written as kit 4; the lambda maps every sound
        // name to 0, so the record's layers name no loaded sound.
        KitModel::soundKit kit = KitDefaults::kit(3);
        kit.kit_name.clear();
        const QByteArray record = KitModel::moduleKitRecord(kit, 4, [](const QString&) { return quint32(0); });
        // The record built from a kit must be exactly one module kit record long, or the loader
        // would refuse it as a short file.
        QCOMPARE(record.size(), int(percussionpadfile::KIT_RECORD_SIZE));
        QVERIFY(writeFile(kitPath(disk, QStringLiteral("k004.ini")), record));
        ModuleLayout::ModulePaths paths;
        QCOMPARE(ModuleLayout::scanModule(disk.path(), &paths), ModuleLayout::ModuleCheck::Ok);
        KitDocumentData doc;
        QCOMPARE(int(loadSounds(paths, doc).status), int(SoundStatus::Ok));
        const KitLoad kits = loadKits(paths, doc);
        QCOMPARE(int(kits.status), int(KitStatus::Ok));
        // An empty stored name is replaced by "New Kit" in both lists, and this is not reported as
        // a rename.
        QCOMPARE(doc.kitAttrList.at(3).kit_name, QStringLiteral("New Kit"));
        QCOMPARE(doc.kitNameList.at(3), QStringLiteral("New Kit"));
        QVERIFY(kits.renamedKits.isEmpty());
    }

    void shortKitFileStopsTheLoad()
    {
        QTemporaryDir disk;
        ModuleFixture::Options o;
        o.kits = {1, 2};
        o.sounds = {1};
        ModuleLayout::ModulePaths paths;
        QVERIFY(makeDisk(disk, o, &paths));
        // Overwrites kit 2 with 100 zero bytes, shorter than a record, after the scan has already
        // accepted the tree.
        QVERIFY(writeFile(kitPath(disk, QStringLiteral("k002.ini")), QByteArray(100, '\0')));
        KitDocumentData doc;
        QCOMPARE(int(loadSounds(paths, doc).status), int(SoundStatus::Ok));
        const KitLoad kits = loadKits(paths, doc);
        QCOMPARE(int(kits.status), int(KitStatus::ReadError));
        // The status is ReadError, and the result's path names the file that stopped the load so
        // it can be shown to the user.
        QVERIFY(kits.path.endsWith(QStringLiteral("k002.ini")));
    }

    // Each row removes either the parameter file or the wave file of one sound; the test expects
    // exactly that sound's number to be reported as unmatched.
    void unmatchedSounds_data()
    {
        QTest::addColumn<int>("removed");
        QTest::addColumn<bool>("removeWav");
        QTest::addColumn<int>("reported");
        QTest::newRow("003/004.prm missing") << 204 << false << 204;
        QTest::newRow("003/004.wav missing") << 204 << true << 204;
        QTest::newRow("001/007.wav missing") << 7 << true << 7;
        QTest::newRow("002/100.prm missing") << 100 << false << 100;
    }

    void unmatchedSounds()
    {
        QFETCH(int, removed);
        QFETCH(bool, removeWav);
        QFETCH(int, reported);
        QTemporaryDir disk;
        ModuleFixture::Options o;
        o.kits = {1};
        o.sounds = {1, 7, 100, 201, 204, 205};
        ModuleLayout::ModulePaths paths;
        QVERIFY(makeDisk(disk, o, &paths));
        QVERIFY(QFile::remove(removeWav ? ModuleFixture::wavPath(disk.path(), o, removed)
                                        : ModuleFixture::prmPath(disk.path(), o, removed)));
        KitDocumentData doc;
        // Three placeholder entries are put in beforehand; after a failed load the list still has
        // three, so loadSounds leaves the document's sound list unchanged when it refuses the set.
        doc.waveLoadKitAttrList.resize(3);
        const SoundLoad load = loadSounds(paths, doc);
        QCOMPARE(int(load.status), int(SoundStatus::Unmatched));
        // Only the one sound missing its pair is listed, not the sounds that still have both
        // files.
        QCOMPARE(load.unmatched, QVector<int>{reported});
        QCOMPARE(doc.waveLoadKitAttrList.size(), 3);
    }

    // Stored numbers must lie between 1 and 9999; both 0 and 10000 are refused with BadNumber.
    void soundNumberLimits_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("status");
        QTest::newRow("9999 accepted") << 9999 << int(SoundStatus::Ok);
        QTest::newRow("10000 refused") << 10000 << int(SoundStatus::BadNumber);
        QTest::newRow("0 refused") << 0 << int(SoundStatus::BadNumber);
    }

    void soundNumberLimits()
    {
        QFETCH(int, stored);
        QFETCH(int, status);
        QTemporaryDir disk;
        ModuleFixture::Options o;
        o.kits = {1};
        o.sounds = {5};
        ModuleLayout::ModulePaths paths;
        QVERIFY(makeDisk(disk, o, &paths));
        // The wave for sound 5 is rebuilt so the rewritten parameter file can give its matching
        // size; only the stored number changes between rows, while the file keeps the name
        // 005.prm.
        const QByteArray wav = ModuleFixture::wavBytes(o.framesPerSound, 5);
        QVERIFY(writeFile(ModuleFixture::prmPath(disk.path(), o, 5),
                          ModuleFixture::prmBytes(quint16(stored), "Five", quint32(wav.size()))));
        KitDocumentData doc;
        const SoundLoad load = loadSounds(paths, doc);
        QCOMPARE(int(load.status), status);
        if (status == int(SoundStatus::Ok)) {
            // For 9999 the two lists hold 9998 and 9999: waveAttrList stores the number minus one,
            // and waveLoadKitAttrList stores the number as read.
            QCOMPARE(int(doc.waveAttrList.at(0).wave_No), stored - 1);
            QCOMPARE(int(doc.waveLoadKitAttrList.at(0).wave_No), stored);
        } else {
            // On a refused number the result's path points at the parameter file that held it.
            QVERIFY(load.path.endsWith(QStringLiteral("005.prm")));
        }
    }

    void shortParameterFileIsRefused()
    {
        QTemporaryDir disk;
        ModuleFixture::Options o;
        o.kits = {1};
        o.sounds = {5};
        ModuleLayout::ModulePaths paths;
        QVERIFY(makeDisk(disk, o, &paths));
        // A 10-byte parameter file is too short to hold a record, so the load ends with CannotRead
        // instead of a number check.
        QVERIFY(writeFile(ModuleFixture::prmPath(disk.path(), o, 5), QByteArray(10, '\1')));
        KitDocumentData doc;
        QCOMPARE(int(loadSounds(paths, doc).status), int(SoundStatus::CannotRead));
    }

    // Shown names drop a leading slash and a lower-case .wav suffix, cutting only at the last dot.
    // An upper-case suffix is kept, and names are cut to 16 characters. An empty result falls back
    // to "Sound" followed by the number passed in.
    void storedNames_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("slash and .wav") << QByteArray("/kick01.wav") << QStringLiteral("kick01");
        QTest::newRow("plain") << QByteArray("Snare 2") << QStringLiteral("Snare 2");
        QTest::newRow("cut at last dot") << QByteArray("a.b.wav") << QStringLiteral("a.b");
        QTest::newRow("upper-case suffix stays") << QByteArray("tom.WAV") << QStringLiteral("tom.WAV");
        QTest::newRow("long") << QByteArray("ABCDEFGHIJKLMNOPQRST") << QStringLiteral("ABCDEFGHIJKLMNOP");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("Sound 12");
        QTest::newRow("only slash") << QByteArray("/") << QStringLiteral("Sound 12");
    }

    void storedNames()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, shown);
        // The number 12 is passed only for the fallback name; it does not change how a stored name
        // is cut.
        QCOMPARE(soundNameOfRecord(stored, 12), shown);
    }

    void missingGlobalIni()
    {
        QTemporaryDir disk;
        ModuleFixture::Options o;
        o.kits = {1};
        o.sounds = {1};
        // Without global.ini, makeDisk still succeeds, so the scan accepts the tree and only
        // loadGlobal reports CannotOpen.
        o.globalIni = false;
        ModuleLayout::ModulePaths paths;
        QVERIFY(makeDisk(disk, o, &paths));
        KitDocumentData doc;
        QCOMPARE(int(loadGlobal(paths, doc).status), int(GlobalStatus::CannotOpen));
    }
};

// No GUI is needed because the tests only touch files and document data.
QTEST_GUILESS_MAIN(TestModuleLoad)
#include "tst_moduleload.moc"
