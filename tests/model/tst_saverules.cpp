// The pure rules of saving: numbered names, kit INI file names, the size
// limit and the sounds each file carries.

#include "filekindscope.h"
#include "kitbuilder.h"
#include "kitmodel.h"
#include "percussionpadfile1.h"
#include "saverules.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace KitSave;
using KitModel::LayerKind;

namespace {

// Only name and file are set; every other field keeps what SOUND_LIST_INFO's default construction
// gives it, so tests that check offset or size see that the function under test changed them.
SOUND_LIST_INFO entry(const QString& name, const QString& file)
{
    SOUND_LIST_INFO e;
    e.name = name;
    e.file = file;
    return e;
}

// Lays a table of these lengths out as the codec does and returns the end
// of the file, or 0 when the codec refuses the layout.
quint64 codecFileEnd(int kind, const QVector<quint32>& lengths)
{
    auto c = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    // The scope object lives until the function returns, so every codec call below runs while it
    // exists.
    const FileKindScope fileKind{FileKind(kind)};
    c->initFileChunk();
    image->attach(*c);
    // The kit count follows the file kind: 100 kits for a bin (kind 0), one kit for a kit INI
    // (kind 2).
    c->kitChunk.kit_count = kind == 0 ? 100 : 1;
    c->soundChunk.soundCount = quint16(lengths.size());
    for (int i = 0; i < lengths.size(); ++i) {
        // For a bin, the first five entries get wave numbers 10000 to 10004 and the rest keep
        // their position. Lengths of size 8 give 10000, 10001, 10002, 10003, 10004, 5, 6, 7. For a
        // kit INI every entry takes its position.
        image->sound0[i].wave_No = quint16(i < 5 && kind == 0 ? 10000 + i : i);
        image->sound0[i].wave_length = lengths[i];
    }
    // A layout the codec rejects yields 0, which fourGiBExactlyPasses uses to show that one byte
    // over the limit is refused.
    if (!c->calculateChunkSize())
        return 0;
    // The file end is the start address the index holds for the sound chunk plus that chunk's
    // size.
    return quint64(c->indexChunk.chunkIndex[percussionpadfile::SOUN_INDEX_NUM].address) + c->soundChunk.size;
}

} // namespace

class TestSaveRules : public QObject
{
    Q_OBJECT

private slots:
    void numberedName();
    void fileNameOfKit_data();
    void fileNameOfKit();
    void planKitIniFiles();
    void kitNamesNeverLeaveTheFolder();
    void fixedSizesMatchTheCodec_data();
    void fixedSizesMatchTheCodec();
    void fourGiBExactlyPasses();
    void sparseFileOfFourGiB();
    void metronomeSounds();
    void binSoundRows();
    void kitIniSounds();
    void missingSoundsAgreeWithTheBuilder();
    void lockFlag();
    void gatheredRecord();
};

// The expected names show the rule: nine zero-padded digits go between the base name and the
// extension passed in. Names that already exist are skipped. The counter is left at the number
// used.
void TestSaveRules::numberedName()
{
    QSet<QString> existing;
    auto exists = [&existing](const QString& p) { return existing.contains(p); };
    int counter = 0;
    QCOMPARE(KitSave::numberedName("/data/kits.bin", "bin", &counter, exists), QString("/data/kits000000000.bin"));
    QCOMPARE(counter, 0);

    existing << "/data/kits000000000.bin" << "/data/kits000000001.bin";
    counter = 0;
    // The two taken names push the result to 2, and the counter is written back as 2.
    QCOMPARE(KitSave::numberedName("/data/kits.bin", "bin", &counter, exists), QString("/data/kits000000002.bin"));
    QCOMPARE(counter, 2);

    // The counter runs on across the kits of one save.
    counter = 3;
    // Counting starts from the value already in the counter, and the upper-case suffix is replaced
    // by the lower-case extension passed in.
    QCOMPARE(KitSave::numberedName("/data/Rock.INI", "ini", &counter, exists), QString("/data/Rock000000003.ini"));
    // Only the last suffix is stripped, so "my.kits" stays the base. A null counter starts from 0.
    QCOMPARE(KitSave::numberedName("/data/my.kits.BIN", "bin", nullptr, exists),
             QString("/data/my.kits000000000.bin"));
    // A relative path is made absolute against the current directory before numbering.
    QCOMPARE(KitSave::numberedName("rel.bin", "bin", nullptr, exists),
             QDir::current().absolutePath() + "/rel000000000.bin");

    // When every candidate exists and the counter starts just below COUNTER_MAX, the result is an
    // empty name rather than a number past the limit.
    counter = COUNTER_MAX - 1;
    QVERIFY(KitSave::numberedName("/data/kits.bin", "bin", &counter, [](const QString&) { return true; }).isEmpty());
}

// Each row maps a kit name to the file name expected with "K007" as fallback. Path characters
// become '_', unusable names fall back, and length is capped at 64.
void TestSaveRules::fileNameOfKit_data()
{
    QTest::addColumn<QString>("kitName");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("plain") << "New Kit" << "New Kit";
    // Underscore, dot, quote and tilde inside a name are kept as they are.
    QTest::newRow("pattern characters") << "Kick_2.b'x~y" << "Kick_2.b'x~y";
    QTest::newRow("separator") << "a/b" << "a_b";
    QTest::newRow("backslash and colon") << "C:\\x" << "C__x";
    // The leading dots are dropped and the separator becomes '_', leaving "_x".
    QTest::newRow("parent folder") << "../x" << "_x";
    QTest::newRow("dots only") << ".." << "K007";
    // A trailing dot and blank are trimmed off.
    QTest::newRow("trailing dot and blank") << "Kit. " << "Kit";
    // Reserved device names fall back in any letter case. Only exact device names do, as the
    // "COMX" row shows.
    QTest::newRow("device name") << "CON" << "K007";
    QTest::newRow("device name, lower case") << "nul" << "K007";
    QTest::newRow("COM port") << "COM1" << "K007";
    QTest::newRow("not a device") << "COMX" << "COMX";
    QTest::newRow("empty") << QString() << "K007";
    // A name with none of the characters this rule counts as letters or digits gets the fallback.
    QTest::newRow("no letter or digit") << QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87") << "K007";
    QTest::newRow("long") << QString(100, 'a') << QString(64, 'a');
}

void TestSaveRules::fileNameOfKit()
{
    QFETCH(QString, kitName);
    QFETCH(QString, fileName);
    QCOMPARE(KitSave::fileNameOfKit(kitName, "K007"), fileName);
}

// Worked example. Kit k takes names[k-1]. Kits 0 and 101 are out of range and dropped, the
// repeated 3 appears once, and the plan comes out in kit order. Kit 1 keeps "New Kit". Kits 2 and
// 3 clash and get "_" plus their three-digit kit number. "rock" clashes with "ROCK" regardless of
// case, so it becomes "rock_006". Kit 9 ("A") would become "A_009", but kit 8 already has that
// name, so it gets "A_009_2". Kit 10's empty name falls back to "K010".
void TestSaveRules::planKitIniFiles()
{
    // 100 kits called "New Kit": each chosen kit gets its own file.
    QVector<QString> names(100, "New Kit");
    names[4] = "ROCK";
    names[5] = "rock";
    names[6] = "A";
    names[7] = "A_009";
    names[8] = "A";
    names[9] = QString();
    const auto plan = KitSave::planKitIniFiles({9, 3, 1, 2, 3, 0, 101, 5, 6, 7, 8, 10}, names, "/out");
    QStringList files;
    for (const auto& t : plan)
        files << QString::number(t.kit) + ":" + t.fileName;
    QCOMPARE(files, QStringList({"1:New Kit.INI", "2:New Kit_002.INI", "3:New Kit_003.INI", "5:ROCK.INI",
                                 "6:rock_006.INI", "7:A.INI", "8:A_009.INI", "9:A_009_2.INI", "10:K010.INI"}));
    QCOMPARE(plan[0].path, QString("/out/New Kit.INI"));
    // A root folder or a trailing slash must not give a doubled separator.
    QCOMPARE(KitSave::planKitIniFiles({1}, names, "/").at(0).path, QString("/New Kit.INI"));
    QCOMPARE(KitSave::planKitIniFiles({1}, names, "/out/").at(0).path, QString("/out/New Kit.INI"));
    // With no names at all, no kit can be planned, so the plan is empty.
    QVERIFY(KitSave::planKitIniFiles({1}, QVector<QString>(), "/out").isEmpty());
}

// Each name here tries to reach outside the folder or to be only dots or blanks. Every planned
// file must still sit directly in /out, hold no separator, not start with a dot and end with
// ".INI".
void TestSaveRules::kitNamesNeverLeaveTheFolder()
{
    const QVector<QString> names{"../../etc/passwd", "/abs", "..", ".", "a\\..\\b", "sub/dir", "~", "\t\n",
                                 QString(300, '.')};
    QVector<int> kits;
    for (int k = 1; k <= names.size(); ++k)
        kits << k;
    const auto plan = KitSave::planKitIniFiles(kits, names, "/out");
    QCOMPARE(plan.size(), names.size());
    for (const auto& t : plan) {
        QCOMPARE(QFileInfo(t.path).absolutePath(), QString("/out"));
        QVERIFY2(!t.fileName.contains('/') && !t.fileName.contains('\\'), qPrintable(t.fileName));
        QVERIFY2(!t.fileName.startsWith('.'), qPrintable(t.fileName));
        QVERIFY(t.fileName.endsWith(".INI"));
    }
}

// Kind 0 is a bin and kind 2 a kit INI. The 10,004-entry row checks that a large table is laid out
// the same way.
void TestSaveRules::fixedSizesMatchTheCodec_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<quint32>>("lengths");
    QTest::newRow("bin, metronome sounds only") << 0 << QVector<quint32>{44, 44, 44, 44, 44};
    QTest::newRow("bin, 8 sounds") << 0 << QVector<quint32>{100, 200, 300, 400, 500, 1, 2, 3};
    QTest::newRow("bin, 2 entries") << 0 << QVector<quint32>{10, 20};
    QTest::newRow("bin, 10,004 entries") << 0 << QVector<quint32>(10004, 1000);
    QTest::newRow("kit ini, no sound") << 2 << QVector<quint32>{};
    QTest::newRow("kit ini, 3 sounds") << 2 << QVector<quint32>{100, 200, 300};
}

void TestSaveRules::fixedSizesMatchTheCodec()
{
    QFETCH(int, kind);
    QFETCH(QVector<quint32>, lengths);
    // The size computed from lengths alone must equal the end of the file the codec lays out.
    const quint64 size = kind == 0 ? binFileSize(lengths) : kitIniFileSize(lengths);
    QCOMPARE(size, codecFileEnd(kind, lengths));
    // From three entries up, the fixed part of a bin grows by 48 bytes per entry. The kit INI
    // check below grows by 40.
    if (kind == 0 && lengths.size() >= 3)
        QCOMPARE(binFixedSize(lengths.size()), quint64(199627 + 48 * lengths.size()));
    if (kind == 2)
        QCOMPARE(kitIniFixedSize(lengths.size()), quint64(2043 + 40 * lengths.size()));
}

// The space left after the fixed part is split so the total is exactly FILE_SIZE_LIMIT. A bin uses
// six entries and a kit INI two. Entries 2 and up take one byte each, taken from entry 1.
void TestSaveRules::fourGiBExactlyPasses()
{
    for (int kind : {0, 2}) {
        QVector<quint32> lengths(kind == 0 ? 6 : 2, 0);
        const quint64 fixed = kind == 0 ? binFixedSize(lengths.size()) : kitIniFixedSize(lengths.size());
        const quint64 data = FILE_SIZE_LIMIT - fixed;
        lengths[0] = quint32(data / 2);
        lengths[1] = quint32(data - data / 2);
        for (int i = 2; i < lengths.size(); ++i) {
            lengths[i] = 1;
            lengths[1] -= 1;
        }
        const quint64 size = kind == 0 ? binFileSize(lengths) : kitIniFileSize(lengths);
        QCOMPARE(size, FILE_SIZE_LIMIT);
        QVERIFY(withinSizeLimit(size));
        QCOMPARE(codecFileEnd(kind, lengths), FILE_SIZE_LIMIT);

        // One byte more must fail both the limit check and the codec layout, which returns 0.
        lengths[1] += 1;
        const quint64 over = kind == 0 ? binFileSize(lengths) : kitIniFileSize(lengths);
        QVERIFY(!withinSizeLimit(over));
        QCOMPARE(codecFileEnd(kind, lengths), quint64(0));
    }
    QVERIFY(withinSizeLimit(0));
    QVERIFY(!withinSizeLimit(FILE_SIZE_LIMIT + 1));
}

void TestSaveRules::sparseFileOfFourGiB()
{
    // A file of the full limit is made sparse with resize. A file system that can't hold it skips
    // the test instead of failing.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("KIT_ALL.BIN");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    if (!file.resize(qint64(FILE_SIZE_LIMIT)))
        QSKIP("this file system does not take a sparse file of 4 GiB");
    file.close();
    QCOMPARE(QFileInfo(path).size(), qint64(FILE_SIZE_LIMIT));
    QVERIFY(KitSave::fileWithinSizeLimit(path));
    QVERIFY(QFile(path).resize(qint64(FILE_SIZE_LIMIT) + 1));
    QVERIFY(!KitSave::fileWithinSizeLimit(path));
    // A missing file and a directory both fail the check.
    QVERIFY(!KitSave::fileWithinSizeLimit(dir.filePath("none.bin")));
    QVERIFY(!KitSave::fileWithinSizeLimit(dir.path()));
}

// Exactly five entries are accepted and copied one to one with offset 0. Shared files and paths
// that end with another path are not merged.
void TestSaveRules::metronomeSounds()
{
    QVector<SOUND_LIST_INFO> out;
    QVector<SOUND_LIST_INFO> clicks{entry("C1", "/m/click.wav"), entry("C2", "/m/click.wav"),
                                    entry("C3", "/old/m/click.wav"), entry("C4", "/k.bin:U10003"),
                                    entry("C5", "/k.bin:U10004")};
    // Two entries share a file, one path ends with another: all five stay.
    QCOMPARE(KitSave::metronomeSounds(clicks, &out), MetronomeCheck::Ok);
    QCOMPARE(out.size(), 5);
    for (int q = 0; q < 5; ++q) {
        QCOMPARE(out[q].name, clicks[q].name);
        QCOMPARE(out[q].file, clicks[q].file);
        QCOMPARE(out[q].offset, 0u);
    }
    // Four or six entries give WrongCount, and out is cleared on any failure.
    QCOMPARE(KitSave::metronomeSounds(clicks.mid(0, 4), &out), MetronomeCheck::WrongCount);
    QVERIFY(out.isEmpty());
    QCOMPARE(KitSave::metronomeSounds(clicks + clicks.mid(0, 1), &out), MetronomeCheck::WrongCount);
    clicks[2].file.clear();
    QCOMPARE(KitSave::metronomeSounds(clicks, &out), MetronomeCheck::EmptyFile);
    QVERIFY(out.isEmpty());
}

// Rows past BIN_ROWS_MAX are dropped. The expected last file "/s/9999.wav" ties this test to that
// limit. Offset and size are reset to 0 even though the input set 7 and 9.
void TestSaveRules::binSoundRows()
{
    QVector<SOUND_LIST_INFO> rows;
    for (int r = 0; r < BIN_ROWS_MAX + 2; ++r) {
        SOUND_LIST_INFO e = entry(QString::number(r), QStringLiteral("/s/%1.wav").arg(r));
        e.offset = 7;
        e.size = 9;
        rows << e;
    }
    const auto out = KitSave::binSoundRows(rows);
    QCOMPARE(out.size(), BIN_ROWS_MAX);
    QCOMPARE(out.last().file, QString("/s/9999.wav"));
    QCOMPARE(out.first().offset, 0u);
    QCOMPARE(out.first().size, 0u);
}

// Files are gathered in first-use order with exact string equality, and the first name seen is
// kept. So "X again" and the hi-hat's repeat of Y.wav add nothing, while the two addresses differ
// and both stay.
void TestSaveRules::kitIniSounds()
{
    soundKit kit;
    kit.kpadChunk[0].soundFile0 = "/s/X.wav";
    kit.kpadChunk[0].soundName0 = "X";
    kit.kpadChunk[0].soundFile1 = "/s/Y.wav";
    kit.kpadChunk[0].soundName1 = "Y";
    kit.kpadChunk[1].soundFile0 = "/s/X.wav";
    kit.kpadChunk[1].soundName0 = "X again";
    // One address's path ends with the other's: two sounds, not one.
    kit.kpadChunk[2].soundFile0 = "/old/kits/a.ini:U00001";
    kit.kpadChunk[3].soundFile0 = "/kits/a.ini:U00001";
    kit.kpadChunk[18].soundFile1 = "/s/fs.wav";
    kit.pedalChunk.hh_wave2_file = "/s/hat.wav";
    kit.pedalChunk.hh_wave2_name = "Hat";
    kit.pedalChunk.hh_wave3_file = "/s/Y.wav";
    const auto sounds = KitSave::kitIniSounds(kit);
    QStringList files;
    for (const auto& s : sounds)
        files << s.file;
    QCOMPARE(files, QStringList({"/s/X.wav", "/s/Y.wav", "/old/kits/a.ini:U00001", "/kits/a.ini:U00001",
                                 "/s/fs.wav", "/s/hat.wav"}));
    QCOMPARE(sounds[0].name, QString("X"));
    QCOMPARE(sounds[5].name, QString("Hat"));
    QVERIFY(KitSave::kitIniSounds(soundKit()).isEmpty());
}

// Each layer whose file is not among the gathered rows is reported as kit, layer kind, pad and
// file. Row 10,000 is cut by binSoundRows, so it is missing. The file with a trailing blank does
// not match "/s/a.wav".
void TestSaveRules::missingSoundsAgreeWithTheBuilder()
{
    QVector<soundKit> kits(3);
    kits[0].kpadChunk[0].soundFile0 = "/s/a.wav";
    kits[0].kpadChunk[4].soundFile1 = "/s/gone.wav";
    kits[1].pedalChunk.hh_wave4_file = "/s/b.wav";
    kits[1].pedalChunk.hh_wave5_file = "/kits/a.ini:U00001";
    kits[2].kpadChunk[18].soundFile0 = "/s/row10000.wav";
    kits[2].kpadChunk[17].soundFile1 = "/s/a.wav ";  // a blank more: another file

    QVector<SOUND_LIST_INFO> rows;
    for (int r = 0; r < BIN_ROWS_MAX; ++r)
        rows << entry("r", QStringLiteral("/s/row%1.wav").arg(r));
    rows[3].file = "/s/a.wav";
    rows[7].file = "/s/b.wav";
    rows << entry("beyond", "/s/row10000.wav");  // row 10,000 is not saved
    const auto gathered = KitSave::binSoundRows(rows);

    const auto missing = KitSave::missingSounds(kits, gathered);
    QVector<UnresolvedLayer> expected{{0, LayerKind::PadB, 4, "/s/gone.wav"},
                                      {1, LayerKind::HiHat, 5, "/kits/a.ini:U00001"},
                                      {2, LayerKind::PadB, 17, "/s/a.wav "},
                                      {2, LayerKind::PadA, 18, "/s/row10000.wav"}};
    QCOMPARE(missing, expected);

    // The kit builder, given the same sounds, leaves the same layers unresolved.
    QVector<KitModel::SOUND_INDEX> records(gathered.size());
    for (int i = 0; i < gathered.size(); ++i) {
        records[i].file = gathered[i].file;
        records[i].wave_No = quint16(i);
    }
    const KitModel::SoundResolver resolver(records);
    QVector<UnresolvedLayer> fromBuilder;
    for (int k = 0; k < kits.size(); ++k) {
        // The resolver gets a copy, so kits stays as it was for the INI check below.
        soundKit copy = kits[k];
        fromBuilder += resolver.resolve(copy, k, KitModel::KitFileKind::Bin);
    }
    QCOMPARE(fromBuilder, expected);

    // One kit's INI carries every sound the kit uses.
    for (int k = 0; k < kits.size(); ++k)
        QVERIFY(KitSave::missingSounds({kits[k]}, KitSave::kitIniSounds(kits[k]), k).isEmpty());
}

// The path must match exactly. Among exact matches the first wins: entries 1 and 2 share a path
// and the result is 7. A path that isn't loaded, or an empty list, gives 1.
void TestSaveRules::lockFlag()
{
    QVector<SOUND_INDEX> loaded(3);
    loaded[0].file = "/old/kits/a.ini:U00001";
    loaded[0].wave_lock = 0;
    loaded[1].file = "/kits/a.ini:U00001";
    loaded[1].wave_lock = 7;
    loaded[2].file = "/kits/a.ini:U00001";
    loaded[2].wave_lock = 0;
    QCOMPARE(KitSave::lockFlag(loaded, "/kits/a.ini:U00001"), quint8(7));
    QCOMPARE(KitSave::lockFlag(loaded, "/old/kits/a.ini:U00001"), quint8(0));
    QCOMPARE(KitSave::lockFlag(loaded, "/s/new.wav"), quint8(1));
    QCOMPARE(KitSave::lockFlag({}, "/s/new.wav"), quint8(1));
}

// Arguments run name, file, wave number, lock, start cluster, wave start and length. wave_end
// comes out equal to the length, not start plus length. The name is stored one byte per character
// in 16 bytes, padded with zeros.
void TestSaveRules::gatheredRecord()
{
    const SOUND_INDEX r = KitSave::gatheredRecord(QString::fromUtf8("Caf\xc3\xa9 Snare"), "/kits/a.bin:U00003", 12, 0,
                                                  5, 70000, 4400);
    QCOMPARE(QByteArray(r.wave_name, 16), QByteArray("Caf\xe9 Snare\0\0\0\0\0", 16));
    QCOMPARE(r.file, QString("/kits/a.bin:U00003"));
    QCOMPARE(r.wave_No, quint16(12));
    QCOMPARE(r.wave_lock, quint8(0));
    QCOMPARE(r.start_cluster, 5u);
    QCOMPARE(r.wave_start, 70000u);
    QCOMPARE(r.wave_length, 4400u);
    QCOMPARE(r.wave_end, 4400u);

    // A name the file cannot hold is stored under its fallback, not cut.
    const SOUND_INDEX cjk = KitSave::gatheredRecord(QString::fromUtf8("Kick\xe4\xb8\xad"), "/s/k.wav", 10002, 1, 0, 0, 1);
    QCOMPARE(QByteArray(cjk.wave_name, 11), QByteArray("Sound 10002"));
}

QTEST_GUILESS_MAIN(TestSaveRules)
#include "tst_saverules.moc"
