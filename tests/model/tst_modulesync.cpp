// Rules of the write-through to the module: numbering of new sounds, the
// refresh of a kit's sound numbers, pointing kits at a written sound, the
// kit-chain block of global.ini and the four change and order lists, each
// checked byte by byte.

#include "kitchains.h"
#include "modulesync.h"
#include "tests/support/fullvolume.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

using namespace ModuleSync;

// Registered so QVector<int> can serve as a QTest data column.
Q_DECLARE_METATYPE(QVector<int>)

namespace {

// Builds sound-table rows that carry only a number and the path /m/<number>.wav; the numbering
// reads only the numbers.
QVector<KitModel::SOUND_INDEX> table(const QVector<int>& numbers)
{
    QVector<KitModel::SOUND_INDEX> t;
    for (int n : numbers) {
        KitModel::SOUND_INDEX s;
        s.wave_No = quint16(n);
        s.file = QStringLiteral("/m/%1.wav").arg(n);
        t.append(s);
    }
    return t;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so tests that must tell an empty file from a
    // missing one ask QFileInfo instead.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// Byte i is (7i + 3) mod 256, e.g. 3, 10, 17, so neighbouring bytes differ and a shifted or stray
// write outside the chain block shows in a comparison.
QByteArray pattern(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + 3) & 0xFF);
    return b;
}

} // namespace

class TestModuleSync : public QObject
{
    Q_OBJECT

private slots:
    void numbering_data();
    void numbering();
    void refreshKitSoundNumbers_setsLayersFromRows();
    void refreshKitSoundNumbers_laterRowWins();
    void repointSound_everyKitAndHiHat();
    void kitChainBlock_openChain();
    void kitChainBlock_noneOpen();
    void writeKitChainBlock_onlyBlockBytes();
    void writeKitChainBlock_refusals();
    void writeKitChains_moduleGlobalIni();
    void orderFiles_addedThenDeleted();
    void orderFiles_deletedNumberAddedAgain();
    void orderFiles_repeatedNumbersKept();
    void orderFiles_listExamples();
    void orderFiles_emptyListKeepsEarlierFiles();
    void moduleFilesOnAFullDisk();
    void kitFilePath();
};

void TestModuleSync::numbering_data()
{
    QTest::addColumn<QVector<int>>("numbers");
    QTest::addColumn<QVector<int>>("pending");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("first");  // 0: refused

    // In an empty module the numbering starts at 1: three numbers give 1, 2, 3.
    QTest::newRow("empty module") << QVector<int>{} << QVector<int>{} << 3 << 1;
    QTest::newRow("after the largest") << QVector<int>{1, 2, 3} << QVector<int>{} << 1 << 4;
    // The row count + 1 would be 3: the largest number in use decides.
    QTest::newRow("gap in the numbers") << QVector<int>{1, 10} << QVector<int>{} << 2 << 11;
    // The largest number wherever it stands, 7, decides: 8.
    QTest::newRow("unsorted table") << QVector<int>{7, 2, 5} << QVector<int>{} << 1 << 8;
    // Sound 3 is being deleted: its number is not given again.
    QTest::newRow("pending delete of the last") << QVector<int>{1, 2} << QVector<int>{3} << 1 << 4;
    // A pending delete below the largest number changes nothing: 9 + 1 = 10.
    QTest::newRow("pending below the largest") << QVector<int>{1, 9} << QVector<int>{5} << 1 << 10;
    QTest::newRow("up to 9999") << QVector<int>{9998} << QVector<int>{} << 1 << 9999;
    // Two numbers would need 9999 and 10000; the whole request is refused rather than cut down to
    // one number.
    QTest::newRow("past 9999") << QVector<int>{9998} << QVector<int>{} << 2 << 0;
    QTest::newRow("9999 in use") << QVector<int>{9999} << QVector<int>{} << 1 << 0;
    // A count of 0 is refused.
    QTest::newRow("no count") << QVector<int>{1} << QVector<int>{} << 0 << 0;
}

void TestModuleSync::numbering()
{
    QFETCH(QVector<int>, numbers);
    QFETCH(QVector<int>, pending);
    QFETCH(int, count);
    QFETCH(int, first);
    QSet<quint16> pend;
    for (int p : pending)
        pend.insert(quint16(p));
    QVector<quint16> out;
    // Numbers are handed out consecutively after the largest in the table or among pending
    // deletes; on refusal out must stay empty.
    const bool ok = allocateNumbers(count, table(numbers), pend, &out);
    QCOMPARE(ok, first != 0);
    if (!ok) {
        QVERIFY(out.isEmpty());
        return;
    }
    QCOMPARE(out.size(), count);
    for (int i = 0; i < count; ++i)
        QCOMPARE(int(out.at(i)), first + i);
}

void TestModuleSync::refreshKitSoundNumbers_setsLayersFromRows()
{
    KitModel::soundKit kit;
    // Layers are matched to rows by their file; the matching row replaces the old number 99 and
    // sets the name.
    kit.kpadChunk[0].soundFile0 = QStringLiteral("/m/a.wav");
    kit.kpadChunk[0].aWaveNo = 99;
    kit.kpadChunk[3].soundFile1 = QStringLiteral("/m/b.wav");
    // No row names this file, so the layer keeps its old number 42.
    kit.kpadChunk[5].soundFile0 = QStringLiteral("/m/other.wav");
    kit.kpadChunk[5].aWaveNo = 42;
    kit.kpadChunk[6].soundFile0 = QStringLiteral("/M/A.WAV");  // case counts
    // The hi-hat's wave2 layer is matched the same way as the pad layers.
    kit.pedalChunk.hh_wave2_file = QStringLiteral("/m/a.wav");

    const QVector<SoundRow> rows = {
        {7, QStringLiteral("A"), QStringLiteral("/m/a.wav")},
        {9, QStringLiteral("B"), QStringLiteral("/m/b.wav")},
        {11, QStringLiteral("C"), QStringLiteral("/m/c.wav")},
    };
    // The returned list has one entry per row that some layer uses; row C's file is on no layer
    // and is left out.
    const QVector<KitModel::SOUND_LIST_INFO> used = refreshKitSoundNumbers(kit, rows);

    QCOMPARE(int(kit.kpadChunk[0].aWaveNo), 7);
    QCOMPARE(kit.kpadChunk[0].soundName0, QStringLiteral("A"));
    QCOMPARE(int(kit.kpadChunk[3].bWaveNo), 9);
    QCOMPARE(kit.kpadChunk[3].soundName1, QStringLiteral("B"));
    QCOMPARE(int(kit.pedalChunk.hh_wave2_no), 7);
    QCOMPARE(kit.pedalChunk.hh_wave2_name, QStringLiteral("A"));
    QCOMPARE(int(kit.kpadChunk[5].aWaveNo), 42);
    QCOMPARE(int(kit.kpadChunk[6].aWaveNo), 0);

    QCOMPARE(used.size(), 2);
    QCOMPARE(used.at(0).file, QStringLiteral("/m/a.wav"));
    QCOMPARE(int(used.at(0).waveNo), 7);
    QCOMPARE(used.at(1).name, QStringLiteral("B"));
    // Offset and size are not filled in and stay 0.
    QCOMPARE(int(used.at(1).offset), 0);
    QCOMPARE(int(used.at(1).size), 0);
}

void TestModuleSync::refreshKitSoundNumbers_laterRowWins()
{
    KitModel::soundKit kit;
    kit.kpadChunk[1].soundFile0 = QStringLiteral("/m/a.wav");
    // Two rows for one file: the later row's number 8 and name win, and the file yields only one
    // used entry.
    const QVector<SoundRow> rows = {
        {3, QStringLiteral("First"), QStringLiteral("/m/a.wav")},
        {8, QStringLiteral("Second"), QStringLiteral("/m/a.wav")},
    };
    const auto used = refreshKitSoundNumbers(kit, rows);
    QCOMPARE(int(kit.kpadChunk[1].aWaveNo), 8);
    QCOMPARE(kit.kpadChunk[1].soundName0, QStringLiteral("Second"));
    QCOMPARE(used.size(), 1);
}

void TestModuleSync::repointSound_everyKitAndHiHat()
{
    // Among 100 kits only those with a layer on the source file may change.
    QVector<KitModel::soundKit> kits(100);
    const QString source = QStringLiteral("/home/u/kick.flac");
    const QString target = QStringLiteral("/media/u/M/RM415/WAV_DATA/001/005.wav");
    kits[0].kpadChunk[2].soundFile1 = source;
    kits[5].pedalChunk.hh_wave4_file = source;
    kits[7].kpadChunk[0].soundFile0 = QStringLiteral("/home/u/other.flac");

    // The indices of the changed kits come back in order; each matching layer gets the target
    // file, number 5, and 1044 as both length and end.
    const QVector<int> changed = repointSound(kits, source, target, 5, 1044);
    QCOMPARE(changed, (QVector<int>{0, 5}));
    QCOMPARE(kits[0].kpadChunk[2].soundFile1, target);
    QCOMPARE(int(kits[0].kpadChunk[2].bWaveNo), 5);
    QCOMPARE(kits[0].kpadChunk[2].bWaveLength, 1044u);
    QCOMPARE(kits[0].kpadChunk[2].bWaveEnd, 1044u);
    QCOMPARE(kits[5].pedalChunk.hh_wave4_file, target);
    QCOMPARE(int(kits[5].pedalChunk.hh_wave4_no), 5);
    QCOMPARE(kits[7].kpadChunk[0].soundFile0, QStringLiteral("/home/u/other.flac"));

    // An empty source, or a file no layer uses, changes nothing and returns no kits.
    QVERIFY(repointSound(kits, QString(), target, 6, 1).isEmpty());
    QVERIFY(repointSound(kits, QStringLiteral("/nowhere.wav"), target, 6, 1).isEmpty());
}

void TestModuleSync::kitChainBlock_openChain()
{
    // Chain c keeps its 20 slots in curKitChain[c].
    QVector<KitModel::KIT_CHAIN> chains = KitChains::makeChains();
    QCOMPARE(chains.size(), 9);
    for (int c = 0; c < 9; ++c)
        for (int s = 0; s < 20; ++s)
            chains[c].curKitChain[c][s] = quint8((c * 20 + s) % 100 + 1);
    chains[2].isChainOpen = 1;
    chains[2].kit_chain = 1;
    chains[2].kit_chain_No = 3;
    chains[6].isChainOpen = 1;  // a second open chain: the first one counts
    chains[6].kit_chain = 1;
    chains[6].kit_chain_No = 7;

    // Byte 0 holds the open chain's kit_chain and byte 1 its kit_chain_No; slot s of chain c lands
    // at 2 + 20c + s, and bytes 182 and 183 are zero: 184 bytes.
    const QByteArray block = kitChainBlock(chains);
    QCOMPARE(block.size(), CHAIN_BLOCK_SIZE);
    QCOMPARE(int(quint8(block.at(0))), 1);
    QCOMPARE(int(quint8(block.at(1))), 3);
    for (int c = 0; c < 9; ++c)
        for (int s = 0; s < 20; ++s)
            QCOMPARE(int(quint8(block.at(2 + 20 * c + s))), (c * 20 + s) % 100 + 1);
    QCOMPARE(int(block.at(182)), 0);
    QCOMPARE(int(block.at(183)), 0);
}

void TestModuleSync::kitChainBlock_noneOpen()
{
    QVector<KitModel::KIT_CHAIN> chains = KitChains::makeChains();
    // Chain 4 is not open, so bytes 0 and 1 stay 0, yet its slots are still copied: its first slot
    // lands at 2 + 20 × 4 = 82.
    chains[4].kit_chain = 1;
    chains[4].kit_chain_No = 5;
    chains[4].curKitChain[4][0] = 12;
    const QByteArray block = kitChainBlock(chains);
    QCOMPARE(int(block.at(0)), 0);
    QCOMPARE(int(block.at(1)), 0);
    QCOMPARE(int(block.at(2 + 80)), 12);
}

void TestModuleSync::writeKitChainBlock_onlyBlockBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("global.ini"));
    const QByteArray before = pattern(843);
    QVERIFY(writeFile(path, before));

    QVector<KitModel::KIT_CHAIN> chains = KitChains::makeChains();
    chains[2].isChainOpen = 1;
    chains[2].kit_chain = 1;
    chains[2].kit_chain_No = 3;
    chains[2].curKitChain[2][19] = 100;
    const QByteArray block = kitChainBlock(chains);
    // The block goes over bytes 498 to 681 in place; the file keeps its 843 bytes and every byte
    // outside the block.
    QCOMPARE(writeKitChainBlock(path, block), FileWrite::Ok);

    const QByteArray after = readAll(path);
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.left(498), before.left(498));
    QCOMPARE(after.mid(498, 184), block);
    QCOMPARE(after.mid(682), before.mid(682));
    QCOMPARE(int(quint8(after.at(498))), 1);
    QCOMPARE(int(quint8(after.at(499))), 3);
    // 500 + 2 × 20 + 19 = 559 is slot 19 of chain 2.
    QCOMPARE(int(quint8(after.at(500 + 2 * 20 + 19))), 100);
    // Nothing is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("global.ini")});
}

void TestModuleSync::writeKitChainBlock_refusals()
{
    QTemporaryDir dir;
    const QByteArray block = kitChainBlock(KitChains::makeChains());

    // One byte short of the block's end.
    const QString shortFile = dir.filePath(QStringLiteral("short.ini"));
    // The block ends at 498 + 184 = 682; 681 bytes are TooShort and the file is left as it was.
    const QByteArray shortBytes = pattern(681);
    QVERIFY(writeFile(shortFile, shortBytes));
    QCOMPARE(writeKitChainBlock(shortFile, block), FileWrite::TooShort);
    QCOMPARE(readAll(shortFile), shortBytes);

    // Exactly long enough.
    const QString exact = dir.filePath(QStringLiteral("exact.ini"));
    QVERIFY(writeFile(exact, pattern(682)));
    QCOMPARE(writeKitChainBlock(exact, block), FileWrite::Ok);

    const QString missing = dir.filePath(QStringLiteral("global.ini"));
    // A missing file is reported and not created; an empty path counts as Missing too.
    QCOMPARE(writeKitChainBlock(missing, block), FileWrite::Missing);
    QVERIFY(!QFileInfo::exists(missing));
    QCOMPARE(writeKitChainBlock(QString(), block), FileWrite::Missing);
}

void TestModuleSync::writeKitChains_moduleGlobalIni()
{
    // A module whose SYS folder spells global.ini in capitals.
    QTemporaryDir disk;
    const QString sys = disk.filePath(QStringLiteral("RM415/SYS"));
    QVERIFY(QDir().mkpath(sys));
    const QString ini = QDir(sys).filePath(QStringLiteral("GLOBAL.INI"));
    const QByteArray before = pattern(843);
    QVERIFY(writeFile(ini, before));
    ModuleLayout::ModulePaths paths;
    paths.sysPath = sys;
    // The lookup returns the name as spelled on disk, capitals included.
    QCOMPARE(globalIniPath(paths), ini);

    QVector<KitModel::KIT_CHAIN> chains = KitChains::makeChains();
    chains[0].curKitChain[0][0] = 9;
    // writeKitChains finds the file through globalIniPath and writes the block there; chain 0's
    // first slot lands at 500.
    QCOMPARE(writeKitChains(paths, chains), FileWrite::Ok);
    const QByteArray after = readAll(ini);
    QCOMPARE(int(after.at(500)), 9);
    QCOMPARE(after.left(498), before.left(498));
    QCOMPARE(after.mid(682), before.mid(682));

    // Never a path outside the module: without a SYS folder nothing is written.
    ModuleLayout::ModulePaths none;
    QVERIFY(globalIniPath(none).isEmpty());
    QCOMPARE(writeKitChains(none, chains), FileWrite::Missing);
}

void TestModuleSync::orderFiles_addedThenDeleted()
{
    // Sounds 12 and 13 added, then 12 deleted.
    QTemporaryDir sys;
    OrderFileInput in;
    in.added = {12, 13};
    in.deleted = {12};
    in.listNumbers = {1, 13};
    in.kitOrder = {0, 12};
    // With additions, deletions and a list, all four files are written: add.bin, del.bin,
    // list1.ini and list2.ini.
    const OrderFileResult r = writeOrderFiles(sys.path(), in);
    QVERIFY(r.ok());
    QCOMPARE(r.written.size(), 4);
    QCOMPARE(readAll(sys.filePath(QStringLiteral("add.bin"))), bytes({0x0D, 0x00}));
    QCOMPARE(readAll(sys.filePath(QStringLiteral("del.bin"))), bytes({0x0C, 0x00}));
}

void TestModuleSync::orderFiles_deletedNumberAddedAgain()
{
    // Sound 5 deleted and a new sound numbered 5 added.
    QTemporaryDir sys;
    OrderFileInput in;
    in.added = {5};
    in.deleted = {5};
    in.listNumbers = {1, 5};
    in.kitOrder = {0, 4};
    const OrderFileResult r = writeOrderFiles(sys.path(), in);
    QVERIFY(r.ok());
    // The deletion of 5 is pruned, yet del.bin is still written, empty, because a deletion was
    // given.
    QVERIFY(r.prunedDeleted.isEmpty());
    QCOMPARE(readAll(sys.filePath(QStringLiteral("add.bin"))), bytes({0x05, 0x00}));
    QVERIFY(QFileInfo::exists(sys.filePath(QStringLiteral("del.bin"))));
    QCOMPARE(QFileInfo(sys.filePath(QStringLiteral("del.bin"))).size(), 0);
}

void TestModuleSync::orderFiles_repeatedNumbersKept()
{
    // Sound 6 added twice (deleted in between and numbered 6 again) and still
    // listed; sound 9 deleted twice; sound 3 deleted and listed again.
    QTemporaryDir sys;
    OrderFileInput in;
    in.added = {6, 8, 6, 3};
    in.deleted = {9, 6, 3, 9};
    in.listNumbers = {1, 3, 6};
    in.kitOrder = {0, 2, 5};
    const OrderFileResult r = writeOrderFiles(sys.path(), in);
    QVERIFY(r.ok());
    // 6 and 3 are listed, so their deletions go; both 9s stay.
    QCOMPARE(r.prunedDeleted, (QVector<quint16>{9, 9}));
    // add.bin: 6, 6, 3 (8 has left the list); del.bin: the remaining
    // entries from the last deleted to the first.
    QCOMPARE(readAll(sys.filePath(QStringLiteral("add.bin"))), bytes({0x06, 0x00, 0x06, 0x00, 0x03, 0x00}));
    QCOMPARE(readAll(sys.filePath(QStringLiteral("del.bin"))), bytes({0x09, 0x00, 0x09, 0x00}));
}

void TestModuleSync::orderFiles_listExamples()
{
    {
        QTemporaryDir sys;
        OrderFileInput in;
        in.listNumbers = {1, 2, 3};
        // list2.ini takes the kit order together with the last list number, 3.
        in.kitOrder = {2, 0, 1};
        QVERIFY(writeOrderFiles(sys.path(), in).ok());
        QCOMPARE(readAll(sys.filePath(QStringLiteral("list1.ini"))),
                 bytes({0xFE, 0xFE, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x02, 0x00, 0x03,
                        0x00, 0x03, 0x00, 0xFC, 0xFE}));
        QCOMPARE(readAll(sys.filePath(QStringLiteral("list2.ini"))),
                 bytes({0xFE, 0xFE, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x03,
                        0x00, 0x03, 0x00, 0xFC, 0xFE}));
        // Nothing added or deleted: no change list.
        QVERIFY(!QFileInfo::exists(sys.filePath(QStringLiteral("add.bin"))));
        QVERIFY(!QFileInfo::exists(sys.filePath(QStringLiteral("del.bin"))));
    }
    {
        QTemporaryDir sys;
        OrderFileInput in;
        // A single sound 7: one pair of 6, then the pair of 7.
        in.listNumbers = {7};
        in.kitOrder = {6};
        QVERIFY(writeOrderFiles(sys.path(), in).ok());
        QCOMPARE(readAll(sys.filePath(QStringLiteral("list1.ini"))),
                 bytes({0xFE, 0xFE, 0x06, 0x00, 0x06, 0x00, 0x07, 0x00, 0x07, 0x00, 0xFC, 0xFE}));
    }
}

void TestModuleSync::orderFiles_emptyListKeepsEarlierFiles()
{
    QTemporaryDir sys;
    const QByteArray earlier = bytes({1, 2, 3, 4});
    QVERIFY(writeFile(sys.filePath(QStringLiteral("list1.ini")), earlier));
    QVERIFY(writeFile(sys.filePath(QStringLiteral("list2.ini")), earlier));
    OrderFileInput in;
    in.added = {4};  // added and deleted again: the list is empty
    in.deleted = {4};
    // With no list numbers, list1.ini and list2.ini are not rewritten; add.bin is written empty
    // because 4 has left the list, and del.bin gets 4.
    const OrderFileResult r = writeOrderFiles(sys.path(), in);
    QVERIFY(r.ok());
    QCOMPARE(QFileInfo(sys.filePath(QStringLiteral("add.bin"))).size(), 0);
    QCOMPARE(readAll(sys.filePath(QStringLiteral("del.bin"))), bytes({0x04, 0x00}));
    QCOMPARE(readAll(sys.filePath(QStringLiteral("list1.ini"))), earlier);
    QCOMPARE(readAll(sys.filePath(QStringLiteral("list2.ini"))), earlier);

    // A SYS folder that is gone: every due file fails, none is reported written.
    OrderFileInput due;
    due.added = {1};
    due.listNumbers = {1};
    due.kitOrder = {0};
    // No deletions means del.bin is not due; add.bin, list1.ini and list2.ini are, and all three
    // fail.
    const OrderFileResult gone = writeOrderFiles(sys.filePath(QStringLiteral("missing")), due);
    QVERIFY(!gone.ok());
    QCOMPARE(gone.failed.size(), 3);
    QVERIFY(gone.written.isEmpty());
}

void TestModuleSync::kitFilePath()
{
    // The name is k plus the number in three zero-padded digits; 101 and -1 give no path, nor does
    // an empty folder.
    QCOMPARE(ModuleSync::kitFilePath(QStringLiteral("/d/RM415/KIT"), 12), QStringLiteral("/d/RM415/KIT/k012.ini"));
    QCOMPARE(ModuleSync::kitFilePath(QStringLiteral("/d/RM415/KIT"), 100), QStringLiteral("/d/RM415/KIT/k100.ini"));
    QVERIFY(ModuleSync::kitFilePath(QStringLiteral("/d/RM415/KIT"), 101).isEmpty());
    QVERIFY(ModuleSync::kitFilePath(QStringLiteral("/d/RM415/KIT"), -1).isEmpty());
    QVERIFY(ModuleSync::kitFilePath(QString(), 1).isEmpty());
}

QTEST_GUILESS_MAIN(TestModuleSync)
// The module's small files on a full disk (a small tmpfs): all of each is
// in the write buffer until the flush, which fails. Every file keeps its
// bytes, nothing else is left, the system's reason comes back; with room
// again the same writes go through.
void TestModuleSync::moduleFilesOnAFullDisk()
{
    // Without a mounted small volume the test is skipped with its reason.
    FullVolume volume;
    if (!volume.isMounted())
        QSKIP(qPrintable(volume.why()));
    const QString globalIni = volume.filePath(QStringLiteral("global.ini"));
    const QByteArray before = pattern(843);
    QVERIFY(writeFile(globalIni, before));
    const QByteArray earlier = bytes({1, 2, 3, 4});
    QVERIFY(writeFile(volume.filePath(QStringLiteral("list1.ini")), earlier));
    QVector<KitModel::KIT_CHAIN> chains = KitChains::makeChains();
    chains[0].curKitChain[0][0] = 9;
    OrderFileInput in;
    in.added = {2};
    in.listNumbers = {1, 2};
    in.kitOrder = {0, 1};
    const QStringList entries{"global.ini", "list1.ini"};
    // The expected reason is the system's text for ENOSPC, decoded from the local encoding.
    const QString noRoom = QString::fromLocal8Bit(std::strerror(ENOSPC));

    QVERIFY(volume.fill());
    QString reason;
    // The optional reason argument receives the system's error text.
    QCOMPARE(writeKitChainBlock(globalIni, kitChainBlock(chains), &reason), FileWrite::WriteFailed);
    QCOMPARE(reason, noRoom);
    QCOMPARE(readAll(globalIni), before);
    const OrderFileResult r = writeOrderFiles(volume.path(), in);
    // del.bin is not due without deletions, hence three failures.
    QCOMPARE(r.failed.size(), 3);  // add.bin, list1.ini, list2.ini
    QVERIFY(r.written.isEmpty());
    QCOMPARE(r.reason, noRoom);
    QCOMPARE(readAll(volume.filePath(QStringLiteral("list1.ini"))), earlier);
    // Only the two files present before the disk was filled remain: a failed write leaves no new
    // or temporary file behind.
    QCOMPARE(QDir(volume.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), entries);

    // With room again the same calls succeed and report no reason.
    QVERIFY(volume.release());
    QCOMPARE(writeKitChainBlock(globalIni, kitChainBlock(chains), &reason), FileWrite::Ok);
    QCOMPARE(readAll(globalIni).mid(498, 184), kitChainBlock(chains));
    const OrderFileResult again = writeOrderFiles(volume.path(), in);
    QVERIFY(again.ok());
    QVERIFY(again.reason.isEmpty());
    QCOMPARE(readAll(volume.filePath(QStringLiteral("add.bin"))), bytes({0x02, 0x00}));
}

#include "tst_modulesync.moc"
