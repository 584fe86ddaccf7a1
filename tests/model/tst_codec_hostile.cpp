// Damaged and hostile files: every one is refused by the check or reader
// that meets the damage first, that step leaves the codec and the kit
// arrays as they were, and nothing crashes.

#include "filekindscope.h"
#include "fixtures.h"
#include "kitmodel.h"
#include "percussionpadfile1.h"

#include <QRandomGenerator>
#include <QtTest>

#include <memory>
#include <optional>

using namespace Fixtures;

// Registers Kind as a metatype so that a QTest data column and QFETCH can carry it.
Q_DECLARE_METATYPE(Fixtures::Kind)

class TestCodecHostile : public QObject
{
    Q_OBJECT

    // The codec's file kind for the length of one test.
    std::optional<FileKindScope> fileKind;

private slots:
    // Every test starts under the Bin file kind. Emplacing builds a fresh scope for each test, so
    // a change one test makes to the kind cannot reach the next.
    void init() { fileKind.emplace(FileKind::Bin); }
    // QtTest calls cleanup after every test function, so the scope closes there and not only when
    // the object is destroyed.
    void cleanup() { fileKind.reset(); }

    // Each row holds damaged bytes, the reader kind, a slot for readers that take one, and the
    // name of the step that must refuse the bytes.
    void refused_data();
    void refused();
    void validFilesStillRead();
    void mutatedFilesNeverCrash();
};

void TestCodecHostile::refused_data()
{
    QTest::addColumn<Fixtures::Kind>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("step");

    // Every BIN row damages its own copy of this one file, so offsets taken from its layout hold
    // for all of those rows.
    const QVector<FixtureSound> sounds = binSounds(6, 50);
    const QByteArray bin = binFile(sounds);
    const BinLayout l = binLayout(sounds);
    const int size = bin.size();
    // slot defaults to 0. Only the module rows pass another slot, to reach the slot range check.
    auto row = [](const char* name, Kind kind, const QByteArray& bytes, const char* step, int slot = 0) {
        QTest::newRow(name) << kind << bytes << slot << QString(step);
    };
    // The bytes arrive by value, so each patch edits a copy and bin stays whole for later rows.
    // Nesting two calls damages two fields of the same copy.
    auto patched32 = [](QByteArray b, int at, quint32 v) {
        putU32(b, at, v);
        return b;
    };
    auto patched16 = [](QByteArray b, int at, quint16 v) {
        putU16(b, at, v);
        return b;
    };
    auto patched8 = [](QByteArray b, int at, quint8 v) {
        putU8(b, at, v);
        return b;
    };
    // The SOUN table starts 12 bytes after the chunk's start, and later entries are reached in
    // steps of 40 bytes. For example, firstEntry + 40 * 10 is the eleventh entry.
    const int firstEntry = int(l.soun) + 12;

    // BIN cut short at each chunk.
    row("bin: cut in identity", Kind::Bin, bin.left(6), "judgeFileType");
    row("bin: cut in index header", Kind::Bin, bin.left(20), "readIndex");
    row("bin: cut in index entries", Kind::Bin, bin.left(50), "getChunkIndex");
    row("bin: cut at GLOB", Kind::Bin, bin.left(64), "readGlobalChunk");
    row("bin: cut in GLOB", Kind::Bin, bin.left(500), "readGlobalChunk");
    row("bin: cut at SKIT", Kind::Bin, bin.left(907), "readSkitChunk");
    row("bin: cut in SKIT header", Kind::Bin, bin.left(913), "readSkitChunk");
    row("bin: cut in kit 50", Kind::Bin, bin.left(907 + 12 + 1987 * 50 + 100), "readSkitChunk");
    row("bin: cut in WAV1", Kind::Bin, bin.left(int(l.wav1) + 10), "readSounChunk");
    row("bin: cut at SOUN", Kind::Bin, bin.left(int(l.soun)), "readSounChunk");
    row("bin: cut in SOUN table", Kind::Bin, bin.left(firstEntry + 40 * 3 + 5), "readSounChunk");
    row("bin: cut in sample data", Kind::Bin, bin.left(size - 1), "readSounChunk");

    // Counts beyond the codec's tables.
    row("bin: index count 6", Kind::Bin, patched16(bin, 16, 6), "getChunkIndex");
    row("bin: index count 65535", Kind::Bin, patched16(bin, 16, 0xFFFF), "getChunkIndex");
    // A file long enough to hold that many records: the count alone refuses it.
    const QByteArray longBin = binFile(binSounds(6, 40000));
    // Proves the file really holds 255 records after the SKIT header, so a refusal at 101 or 255
    // cannot come from running out of bytes.
    QVERIFY(longBin.size() > 907 + 12 + 255 * 1987);
    row("bin: kit count 101", Kind::Bin, patched8(longBin, 907 + 8, 101), "readSkitChunk");
    row("bin: kit count 255", Kind::Bin, patched8(longBin, 907 + 8, 255), "readSkitChunk");
    row("bin: sound count 10241", Kind::Bin, patched16(bin, int(l.soun) + 8, 10241), "readSounChunk");
    row("bin: sound count 65535", Kind::Bin, patched16(bin, int(l.soun) + 8, 0xFFFF), "readSounChunk");

    // Addresses past the end of the file.
    row("bin: GLOB address far past the end", Kind::Bin, patched32(bin, 28, 0xFFFFFFF0u), "readGlobalChunk");
    row("bin: GLOB address near the end", Kind::Bin, patched32(bin, 28, quint32(size - 4)), "readGlobalChunk");
    row("bin: SKIT address past the end", Kind::Bin, patched32(bin, 36, quint32(size + 1)), "readSkitChunk");
    row("bin: SKIT address 0", Kind::Bin, patched32(bin, 36, 0), "readSkitChunk");
    // size is one past the last byte, which makes it the smallest offset already outside the file.
    row("bin: SOUN address at the end", Kind::Bin, patched32(bin, 44, quint32(size)), "readSounChunk");
    row("bin: SOUN address 0xFFFFFFFF", Kind::Bin, patched32(bin, 44, 0xFFFFFFFFu), "readSounChunk");
    row("bin: sample start past the end", Kind::Bin,
        patched32(patched32(bin, firstEntry + 28, 1), firstEntry + 32, quint32(size)), "readSounChunk");
    row("bin: sample length past the end", Kind::Bin, patched32(bin, firstEntry + 40 * 10 + 28, 0xFFFFFFFFu),
        "readSounChunk");
    // 0x20 + 0xFFFFFFF0 is 0x100000010, which kept to 32 bits is 0x10. A check that adds in 32
    // bits would see a small end that looks in range.
    row("bin: sample range wraps 32 bits", Kind::Bin,
        patched32(patched32(bin, firstEntry + 28, 0x20), firstEntry + 32, 0xFFFFFFF0u), "readSounChunk");

    // Wrong ids and tags.
    QByteArray noIndex = bin;
    noIndex.replace(8, 4, "ABCD");
    // A broken index id must be caught while the file type is judged, before the index is read.
    row("bin: no index", Kind::Bin, noIndex, "judgeFileType");
    QByteArray untagged = bin;
    untagged.replace(18, 6, "zeltor");
    row("bin: brand tag in lower case", Kind::Bin, untagged, "readIndex");
    QByteArray wrongGlob = bin;
    wrongGlob.replace(64, 4, "GLOX");
    row("bin: GLOB id", Kind::Bin, wrongGlob, "readGlobalChunk");
    QByteArray wrongSkit = bin;
    wrongSkit.replace(907, 4, "SOUN");
    row("bin: SKIT id", Kind::Bin, wrongSkit, "readSkitChunk");

    // Kit INI.
    const QByteArray ini = kitIniFile(5, {30, 40});
    const int iniSize = ini.size();
    // Kit numbers 101 and 200 get past readKitNum and are refused when turned into a slot. 255 is
    // already refused by readKitNum.
    row("ini: kit number 101", Kind::KitIni, kitIniFile(101, {30}), "kitSlotFromNumber");
    row("ini: kit number 200", Kind::KitIni, kitIniFile(200, {30}), "kitSlotFromNumber");
    row("ini: kit number 255", Kind::KitIni, kitIniFile(255, {30}), "readKitNum");
    row("ini: cut in index", Kind::KitIni, ini.left(20), "readIndex");
    row("ini: cut in SKIT header", Kind::KitIni, ini.left(40), "readKitNum");
    row("ini: cut in kit record", Kind::KitIni, ini.left(1000), "readSingleSkitChunk");
    row("ini: cut in SOUN table", Kind::KitIni, ini.left(2031 + 12 + 20), "readMultiKitSoundChunk");
    row("ini: cut in sample data", Kind::KitIni, ini.left(iniSize - 1), "readMultiKitSoundChunk");
    row("ini: sound count 10241", Kind::KitIni, patched16(ini, 2031 + 8, 10241), "readMultiKitSoundChunk");
    row("ini: SKIT address past the end", Kind::KitIni, patched32(ini, 20, quint32(iniSize)), "readSingleSkitChunk");
    row("ini: SOUN address past the end", Kind::KitIni, patched32(ini, 28, 0x7FFFFFFFu), "readMultiKitSoundChunk");
    row("ini: index count 6", Kind::KitIni, patched16(ini, 8, 6), "getChunkIndex");
    row("ini: sample start past the end", Kind::KitIni, patched32(ini, 2031 + 12 + 32, quint32(iniSize - 10)),
        "readMultiKitSoundChunk");

    // Global INI.
    row("global: cut in header", Kind::GlobalIni, globalIniFile().left(10), "judgeFileType");
    row("global: cut in chunk", Kind::GlobalIni, globalIniFile().left(842), "readGlobalChunk");
    row("global: old layout cut", Kind::GlobalIni, oldGlobalChunk(488).left(300), "readGlobalChunk");

    // Module kit file.
    row("module: cut", Kind::ModuleKit, moduleKitFile(3).left(1986), "readSingleSkitChunk");
    // Slot 100 and slot -1 lie on either side of the slots this reader takes. validFilesStillRead
    // shows that slot 99 is still accepted.
    row("module: slot 100", Kind::ModuleKit, moduleKitFile(3), "readSingleSkitChunk", 100);
    row("module: slot -1", Kind::ModuleKit, moduleKitFile(3), "readSingleSkitChunk", -1);

    // Index and sounds only.
    const QByteArray only = indexAndSoundFile({7, 8, 9});
    row("sounds only: sound count 10241", Kind::IndexAndSounds, patched16(only, 24 + 8, 10241), "readSounChunk");
    row("sounds only: cut", Kind::IndexAndSounds, only.left(only.size() - 3), "readSounChunk");
    row("sounds only: index count 9", Kind::IndexAndSounds, patched16(only, 8, 9), "getChunkIndex");
}

void TestCodecHostile::refused()
{
    QFETCH(Fixtures::Kind, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(int, slot);
    QFETCH(QString, step);

    // Fill the codec and the kit arrays from a valid BIN first, so that a
    // reader writing where it must not would show.
    auto c = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    // The valid read must pass itself, or the untouched-state check below would compare against a
    // state never known to be good.
    const ReadResult valid = readAs(Kind::Bin, binFile(binSounds(20, 9)), *c, *image);
    QVERIFY2(valid.accepted, qPrintable(valid.failedStep));

    const ReadResult r = readAs(kind, bytes, *c, *image, slot, true);
    QVERIFY2(!r.accepted, "a damaged file was accepted");
    // Matching the step name shows the damage was stopped by the first check that meets it, not by
    // a later one that happens to fail as well.
    QVERIFY2(r.failedStep == step, qPrintable(QString("refused by %1, expected %2").arg(r.failedStep, step)));
    QVERIFY2(!r.stateTouched, qPrintable(r.failedStep + " changed the codec or the kit arrays"));
}

void TestCodecHostile::validFilesStillRead()
{
    // The checks refuse nothing that the writers produce.
    auto c = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    struct Case {
        Kind kind;
        QByteArray bytes;
    };
    // These cases sit at the edges the checks guard: no sounds, an empty sound list, kit numbers
    // 0, 1 and 100, the old global layout and module kit 100.
    const Case cases[] = {
        {Kind::Bin, binFile(binSounds(0, 0))},
        {Kind::Bin, binFile(binSounds(30, 17))},
        {Kind::KitIni, kitIniFile(1, {})},
        {Kind::KitIni, kitIniFile(0, {5})},
        {Kind::KitIni, kitIniFile(100, {1, 0, 2})},
        {Kind::KitIni, kitIniFile(50, {3, 3}, true)},
        {Kind::GlobalIni, globalIniFile(false)},
        {Kind::GlobalIni, oldGlobalChunk(488)},
        {Kind::ModuleKit, moduleKitFile(100)},
        {Kind::IndexAndSounds, indexAndSoundFile({})},
    };
    for (const Case& k : cases) {
        // Every case reads into slot 99, the top of the range that the slot 100 and -1 rows close
        // off from both sides.
        const ReadResult r = readAs(k.kind, k.bytes, *c, *image, 99);
        QVERIFY2(r.accepted, qPrintable(QString("kind %1 refused by %2").arg(int(k.kind)).arg(r.failedStep)));
    }
}

void TestCodecHostile::mutatedFilesNeverCrash()
{
    // Random damage to valid files of every kind: whatever the readers
    // decide, they stay inside the file and the tables.
    auto c = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    const QByteArray seeds[] = {
        binFile(binSounds(3, 20)),
        globalIniFile(),
        kitIniFile(7, {12, 0, 30}),
        indexAndSoundFile({4, 5}),
        moduleKitFile(9),
    };
    // A fixed seed makes every run apply the same damage, so any crash can be replayed.
    QRandomGenerator rng(0x5eed);
    int accepted = 0;
    // 400 rounds over 5 seeds give 2000 reads.
    for (int round = 0; round < 400; ++round) {
        for (int k = 0; k < 5; ++k) {
            QByteArray b = seeds[k];
            // One to four edits, since bounded(4) yields 0 to 3.
            const int edits = 1 + int(rng.bounded(4));
            for (int e = 0; e < edits; ++e) {
                // The loop stops as soon as an edit empties b, so a position is never drawn from
                // an empty array.
                const int at = int(rng.bounded(quint32(b.size())));
                switch (rng.bounded(3)) {
                case 0:
                    b[at] = char(rng.bounded(256));
                    break;
                case 1:
                    // Truncating at 0 empties the array, which ends this file's edits below.
                    b.truncate(at);
                    break;
                default:
                    // The 32-bit write is made only where four bytes remain, so putU32 stays
                    // inside the array.
                    if (at + 4 <= b.size())
                        putU32(b, at, rng.generate());
                    break;
                }
                if (b.isEmpty())
                    break;
            }
            // Kind(k) pairs seed k with the Kind of value k, so the seeds must follow Kind's
            // order. The slot runs from -1 to 100, one step past each end of the accepted range.
            if (readAs(Kind(k), b, *c, *image, int(rng.bounded(102)) - 1).accepted)
                ++accepted;
        }
    }
    // If the readers refused every mutated file, the crash check would prove little, so at least
    // one read must pass.
    QVERIFY(accepted > 0);  // the damage does not always hit a checked field
}

QTEST_GUILESS_MAIN(TestCodecHostile)
#include "tst_codec_hostile.moc"
