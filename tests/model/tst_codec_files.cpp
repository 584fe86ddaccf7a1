// Whole files: layout computation, the write sequences of every file kind,
// round trips through QBuffer and temporary files, and the sample-data
// copy with its failures.

#include "filekindscope.h"
#include "fixtures.h"
#include "kitfilewriter.h"
#include "kitmodel.h"
#include "percussionpadfile1.h"
#include "roundtrip.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>
#include <optional>

using namespace Fixtures;

namespace {

QString makeSource(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return QString();
    return path;
}

// Fills one sound-table entry as the builders would. The name is zero-filled first, then up to 16
// bytes are copied, so a short name such as "s" leaves 15 zero bytes after it. Lock and reserved
// are cleared. fileName and fileOffset tell the writers where to copy the entry's sample data
// from. The layout fields wave_start and wave_end are left for calculateChunkSize to fill.
void setEntry(P_SOUND_INDEX& e, const QByteArray& name, quint16 number, quint32 length,
              const QString& source = QString(), quint32 offset = 0)
{
    std::memset(e.wave_name, 0, sizeof e.wave_name);
    std::memcpy(e.wave_name, name.constData(), size_t(std::min(name.size(), 16)));
    e.wave_No = number;
    e.wave_lock = 0;
    e.reserved = 0;
    e.wave_length = length;
    e.fileName = source;
    e.fileOffset = offset;
}

// Writes a BIN in file order; false as soon as one writer fails.
bool writeBin(percussionpadfile& c, QIODevice* out)
{
    // SOUN is written last, after both node chunks, even though its index slot comes before them;
    // binFromModel checks that difference on the written file.
    return c.writeIdentityChunk(out) && c.writeIndexChunk(out) && c.writeGlobalChunk(out)
           && c.writeSkitChunk(out) && c.writeSkitChunkKit(out) && c.writeWaveNodeChunk(out, 0)
           && c.writeWaveNodeChunk(out, 1) && c.writeSoundChunk(out);
}

} // namespace

// Each test owns one FileKindScope, created in init and destroyed in cleanup, so a test that
// changes the codec's file kind with set() does so only inside that scope.
class TestCodecFiles : public QObject
{
    Q_OBJECT

    // The codec's file kind for the length of one test.
    std::optional<FileKindScope> fileKind;

private slots:
    // Bin is only the default here: each test still calls set() with its own kind before
    // initFileChunk.
    void init() { fileKind.emplace(FileKind::Bin); }
    void cleanup() { fileKind.reset(); }

    void binLayout_data();
    void binLayout();
    void binRoundTripByteForByte();
    void binFromModel();
    void kitIniLayout();
    void kitIniSoundFromKitFile();
    void oldLayoutKitIniWrittenAgain();
    void roundTrip_data();
    void roundTrip();
    void globalIni();
    void indexAndSounds();
    void soundTableOnlyKinds();
    void sourceFailures();
    void largeSoundIsStreamed();
    void writersReportFailedWrite_data();
    void writersReportFailedWrite();
    void layoutLimits();
};

// Each row is a count of sounds on top of five fixed entries. The 9999 row pushes the node lists
// to 40012 bytes.
void TestCodecFiles::binLayout_data()
{
    QTest::addColumn<int>("sounds");
    QTest::newRow("metronome only") << 0;
    QTest::newRow("1 sound") << 1;
    QTest::newRow("100 sounds") << 100;
    QTest::newRow("9999 sounds") << 9999;
}

void TestCodecFiles::binLayout()
{
    QFETCH(int, sounds);
    // The five extra entries mean the "metronome only" row still has a five-entry table. For
    // example, sounds = 100 gives n = 105.
    const int n = sounds + 5;
    auto c = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    fileKind->set(FileKind::Bin);
    c->initFileChunk();
    image->attach(*c);
    // 100 kits give a SKIT of 12 header bytes, 100 records of 1987 bytes and a 4-byte trailer: 12
    // + 198700 + 4 = 198716.
    c->kitChunk.kit_count = 100;
    c->soundChunk.soundCount = quint16(n);
    for (int i = 0; i < n; ++i)
        setEntry(image->sound0[i], "s", quint16(i), quint32(i % 3));
    // calculateChunkSize fills every chunk size and index address, plus each entry's wave_start
    // and wave_end.
    QVERIFY(c->calculateChunkSize());

    // Expected node-list size: an 8-byte header plus 4 bytes for each of n - 3 entries. For
    // example, n = 5 gives 16, and n = 10004 gives 8 + 4 × 10001 = 40012.
    const quint32 nodes = quint32(8 + 4 * (n - 3));
    const auto& slot = c->indexChunk.chunkIndex;
    // The addresses chain from an 8-byte identity chunk. The index is 16 header bytes plus five
    // 8-byte slots = 56, so GLOB starts at 8 + 56 = 64. SKIT starts at 64 + 843 = 907, and WAV1 at
    // 907 + 198716 = 199623.
    QCOMPARE(c->indexChunk.size, 56u);
    QCOMPARE(slot[percussionpadfile::GLOB_INDEX_NUM].address, 64u);
    QCOMPARE(c->new_globalChunk.size, 843u);
    QCOMPARE(slot[percussionpadfile::SKIT_INDEX_NUM].address, 907u);
    QCOMPARE(c->kitChunk.size, 198716u);
    QCOMPARE(slot[percussionpadfile::WAVE1_INDEX_NUM].address, 199623u);
    QCOMPARE(slot[percussionpadfile::WAVE2_INDEX_NUM].address, 199623u + nodes);
    QCOMPARE(slot[percussionpadfile::SOUN_INDEX_NUM].address, 199623u + 2 * nodes);
    QCOMPARE(c->wn1Chunk.size, nodes);
    const quint32 soun = 199623u + 2 * nodes;
    // Sample data starts after SOUN's 12-byte header and the 40-byte entries. For n = 5, nodes =
    // 16 and SOUN is at 199655, so the data starts at 199655 + 12 + 200 = 199867.
    QCOMPARE(image->sound0[0].wave_start, soun + 12 + 40 * quint32(n));
    quint32 total = 0;
    for (int i = 0; i < n; ++i) {
        // Data is packed back to back in table order, so an empty sound starts where the next one
        // does. wave_end holds the length, not an absolute end.
        QCOMPARE(image->sound0[i].wave_start, soun + 12 + 40 * quint32(n) + total);
        QCOMPARE(image->sound0[i].wave_end, image->sound0[i].wave_length);
        total += image->sound0[i].wave_length;
    }
    // SOUN's size counts the header, the table and every sample byte.
    QCOMPARE(c->soundChunk.size, 12 + 40 * quint32(n) + total);
    if (sounds == 9999)
        QCOMPARE(nodes, 40012u);
}

void TestCodecFiles::binRoundTripByteForByte()
{
    // A BIN read from disk and written again with its own sample data as the
    // source gives the same bytes: every chunk, address and sound.
    QVector<FixtureSound> sounds = binSounds(9, 700);
    sounds[6].length = 0;                 // an empty sound
    sounds[8].length = (1 << 20) + 333;   // spans two copy blocks
    sounds[9].number = 3;                 // two entries share a number: the first wins
    // The fixture bytes are also written to disk, so that the save below can copy each sound's
    // data out of the file it was read from.
    const QByteArray bin = binFile(sounds);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = makeSource(dir, "in.bin", bin);
    QVERIFY(!path.isEmpty());

    auto c = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    // readAs parses the bytes into the codec and the kit image; failedStep names the step that
    // refused them.
    const ReadResult r = readAs(Kind::Bin, bin, *c, *image);
    QVERIFY2(r.accepted, qPrintable(r.failedStep));
    QCOMPARE(int(c->soundChunk.soundCount), sounds.size());

    // What the readers do not keep, the builders set before a save.
    std::memcpy(c->indexChunk.reserved, "ZELTOR", 6);
    // The node-chunk tags are put back before the save, like the index text above.
    c->wn1Chunk.wave1 = percussionpadfile::str2int("WAV1");
    c->wn2Chunk.wave2 = percussionpadfile::str2int("WAV2");
    // The chain keeps only numbers below 10000, in table order. WAV1 gets it forward and WAV2 gets
    // it reversed, so the same number of pairs fills both lists.
    QVector<quint16> chain;
    for (const auto& s : sounds) {
        if (s.number < 10000)
            chain.append(s.number);
    }
    const QVector<NodePair> n1 = chainNodes(chain);
    const QVector<NodePair> n2 = chainNodes(QVector<quint16>(chain.rbegin(), chain.rend()));
    for (int i = 0; i < n1.size(); ++i) {
        c->wn1Chunk.wn1[i] = {n1[i].next, n1[i].last};
        c->wn2Chunk.wn2[i] = {n2[i].next, n2[i].last};
    }
    // Each entry's source is the input file at the entry's own wave_start. Copying therefore
    // reproduces the original sample bytes, including the empty sound and the one that spans two
    // blocks.
    for (int i = 0; i < sounds.size(); ++i) {
        c->sound[i].fileName = path;
        c->sound[i].fileOffset = c->sound[i].wave_start;
    }

    fileKind->set(FileKind::Bin);
    // For byte equality, the recalculated layout must land every chunk and every sound at the
    // address it had in the fixture.
    QVERIFY(c->calculateChunkSize());
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QVERIFY(writeBin(*c, &buf));
    // Sizes are compared first so that a shifted layout fails with a clear size difference before
    // the bulk compare.
    QCOMPARE(out.size(), bin.size());
    QVERIFY2(out == bin, "the written BIN differs from the one read");
}

void TestCodecFiles::binFromModel()
{
    // A BIN built through the API, with sounds in source files that carry a
    // 44-byte header, written to disk and read back as the import does.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Every source file starts with these 44 filler bytes; each entry's offset of 44 skips them,
    // so only data[i] is copied.
    const QByteArray header(44, 'H');
    auto c = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    fileKind->set(FileKind::Bin);
    c->initFileChunk();
    image->attach(*c);
    // The builders' own fields: the index text and the chunk tags are written as they are set
    // here.
    std::memcpy(c->indexChunk.reserved, "ZELTOR", 6);
    c->kitChunk.skit = percussionpadfile::str2int("SKIT");
    c->kitChunk.kit_count = 100;
    c->wn1Chunk.wave1 = percussionpadfile::str2int("WAV1");
    c->wn2Chunk.wave2 = percussionpadfile::str2int("WAV2");

    const int n = 8;
    QVector<QByteArray> data;
    for (int i = 0; i < n; ++i) {
        data.append(sampleData(i, quint32(100 + 37 * i)));
        const QString src = makeSource(dir, QString("s%1.wav").arg(i), header + data[i]);
        QVERIFY(!src.isEmpty());
        // Entries 0–4 get numbers 10000–10004, and entries 5, 6 and 7 get 0, 1 and 2.
        const quint16 number = i < 5 ? quint16(10000 + i) : quint16(i - 5);
        setEntry(image->sound0[i], "Name" + QByteArray::number(i), number, quint32(data[i].size()), src, 44);
    }
    // The ninth entry reuses sound 6's source and number 1. Layout resolves number 1 to entry 6,
    // the first entry that has it.
    setEntry(image->sound0[n], "Dup", 1, 10, image->sound0[6].fileName, 44);  // second entry with number 1
    c->soundChunk.soundCount = n + 1;
    for (int k = 0; k < 100; ++k) {
        KitModel::str2CharArray(QString("K%1").arg(k), image->base0[k].kit_name, 13);
        image->base0[k].kit_no = quint8(k);
        for (int j = 0; j < 19; ++j) {
            // aWaveNo cycles 0, 1, 2 across the pads. bWaveNo 0xFFFF, with the marker start
            // 0xDEAD, shows that a start with no sound behind it is left untouched.
            image->pad0[k][j].aWaveNo = quint16(j % 3);
            image->pad0[k][j].bWaveNo = 0xFFFF;
            image->pad0[k][j].bWaveStart = 0xDEAD;
            image->pad0[k][j].padNo = quint8(j);
        }
        // hh_wave1_no 10002 resolves to entry 2. hh_wave2_no 0xFFFF with its 0xBEEF marker must
        // stay unchanged.
        image->pedal0[k].hh_wave1_no = 10002;
        image->pedal0[k].hh_wave2_no = 0xFFFF;
        image->pedal0[k].hh_wave2_start = 0xBEEF;
    }
    QVERIFY(c->calculateChunkSize());
    // Pad 1 has aWaveNo 1, so it must take entry 6's start, not that of the duplicate entry 8. Pad
    // 0 has number 0 and takes entry 5.
    QCOMPARE(image->pad0[5][1].aWaveStart, image->sound0[6].wave_start);  // first of two entries
    QCOMPARE(image->pad0[5][0].aWaveStart, image->sound0[5].wave_start);
    QCOMPARE(image->pad0[5][0].bWaveStart, 0xDEADu);                      // no sound: kept
    QCOMPARE(image->pedal0[9].hh_wave1_start, image->sound0[2].wave_start);
    QCOMPARE(image->pedal0[9].hh_wave2_start, 0xBEEFu);

    const QString out = dir.filePath("out.bin");
    {
        // This scope closes the QFile before fileBytes reads the file back.
        QFile f(out);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(writeBin(*c, &f));
    }
    const QByteArray bin = fileBytes(out);
    const quint32 soun = c->indexChunk.chunkIndex[percussionpadfile::SOUN_INDEX_NUM].address;
    QCOMPARE(quint64(bin.size()), quint64(soun) + c->soundChunk.size);  // SOUN is last in the file
    // ... while the index lists it before WAV1 and WAV2.
    QCOMPARE(bin.mid(8 + 16 + 16, 4), QByteArray("SOUN"));
    // Index slots are 8 bytes (tag, then address) after a 16-byte header. Slot 2 at offset 40 is
    // SOUN, slot 3 at 48 is WAV1 with its address at 52, and slot 4 is WAV2 with its address at
    // 60.
    QCOMPARE(bin.mid(8 + 16 + 24, 4), QByteArray("WAV1"));
    QVERIFY(getU32(bin, 8 + 16 + 28) < soun);
    QCOMPARE(bin.mid(int(getU32(bin, 8 + 16 + 28)), 4), QByteArray("WAV1"));
    QCOMPARE(bin.mid(int(getU32(bin, 8 + 16 + 36)), 4), QByteArray("WAV2"));
    QCOMPARE(bin.mid(int(soun), 4), QByteArray("SOUN"));

    auto c2 = std::make_unique<percussionpadfile>();
    auto image2 = std::make_unique<KitModel::KitImage>();
    // The same parse the import uses, run on the bytes just written.
    const ReadResult r = readAs(Kind::Bin, bin, *c2, *image2);
    QVERIFY2(r.accepted, qPrintable(r.failedStep));
    // The count includes the duplicate ninth entry.
    QCOMPARE(int(c2->soundChunk.soundCount), n + 1);
    for (int i = 0; i < n; ++i) {
        const P_SOUND_INDEX& e = c2->sound[i];
        QCOMPARE(QByteArray(e.wave_name), "Name" + QByteArray::number(i));
        QCOMPARE(e.wave_No, image->sound0[i].wave_No);
        // Each sound's data on disk equals its source with the 44-byte header dropped.
        QCOMPARE(bin.mid(int(e.wave_start), int(e.wave_length)), data[i]);
    }
    QCOMPARE(QByteArray(image2->base0[42].kit_name), QByteArray("K42"));
    QCOMPARE(image2->pad0[42][4].aWaveStart, image->pad0[42][4].aWaveStart);
    QCOMPARE(image2->pad0[42][4].padNo, quint8(4));
    // The global chunk keeps its 843-byte size through the write and read.
    QCOMPARE(c2->new_globalChunk.size, 843u);
}

void TestCodecFiles::kitIniLayout()
{
    // Three sounds of 100, 0 and 50 bytes: SOUN at 2031, data at 2163, 2263
    // and 2263, SOUN size 282.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QVector<quint32> lengths = {100, 0, 50};
    auto c = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    // Kit INI kind: the index holds only the SKIT and SOUN slots, and SKIT holds a single kit
    // record.
    fileKind->set(FileKind::KitIni);
    c->initFileChunk();
    image->attach(*c);
    std::memcpy(c->indexChunk.reserved, "ZELTOR", 6);
    c->kitChunk.kit_count = 1;
    c->soundChunk.soundCount = 3;
    for (int i = 0; i < 3; ++i) {
        const QString src = makeSource(dir, QString("k%1.raw").arg(i), sampleData(i, lengths[i]));
        setEntry(image->sound0[i], "Kit" + QByteArray::number(i), quint16(i + 1), lengths[i], src, 0);
    }
    // Kit slot 6 is written with kit number 7 and reads back into slot 6.
    const int k = 6;
    KitModel::str2CharArray("Seven", image->base0[k].kit_name, 13);
    image->base0[k].kit_no = quint8(k + 1);
    image->pad0[k][0].aWaveNo = 1;  // stored one higher
    // Sound numbers here are 1, 2 and 3 (index + 1). The reader subtracts one, which gives 2 and 1
    // below.
    image->pad0[k][1].aWaveNo = 3;
    image->pad0[k][1].bWaveNo = 2;
    // 0 means "no sound" in this kind; the reader turns it into 0xFFFF.
    image->pedal0[k].hh_wave1_no = 0;

    QVERIFY(c->calculateChunkSize());
    // 32 = the 16-byte index header plus two 8-byte slots.
    QCOMPARE(c->indexChunk.size, 32u);
    QCOMPARE(c->indexChunk.chunkIndex[percussionpadfile::SKIT_INDEX_NUM].address, 32u);
    // 1999 = the 12-byte SKIT header plus one 1987-byte record, with no trailer. 2031 = 32 + 1999,
    // and the data starts at 2031 + 12 + 3 × 40 = 2163.
    QCOMPARE(c->kitChunk.size, 1999u);
    QCOMPARE(c->indexChunk.chunkIndex[percussionpadfile::SOUN_INDEX_NUM].address, 2031u);
    QCOMPARE(image->sound0[0].wave_start, 2163u);
    QCOMPARE(image->sound0[1].wave_start, 2263u);
    QCOMPARE(image->sound0[2].wave_start, 2263u);
    QCOMPARE(c->soundChunk.size, 282u);
    QCOMPARE(image->pad0[k][1].aWaveStart, 2263u);

    const QString path = dir.filePath("kit007.ini");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Kit INI order: index, SKIT header, the one kit record, then SOUN with its table and
        // sample data.
        QVERIFY(c->writeIndexChunk(&f));
        QVERIFY(c->writeSkitChunk(&f));
        QVERIFY(c->writeSkitChunkPad(&f, k));
        QVERIFY(c->writeKitSoundChunk(&f, k));
    }
    const QByteArray ini = fileBytes(path);
    // The file ends exactly where SOUN ends.
    QCOMPARE(ini.size(), 2031 + 282);
    QCOMPARE(ini.left(4), QByteArray("INDE"));
    QCOMPARE(getU32(ini, 4), 32u);
    // Slot count at offset 8, then the 6-byte index text at 10. The slot addresses are at 20
    // (SKIT) and 28 (SOUN).
    QCOMPARE(getU16(ini, 8), quint16(2));
    QCOMPARE(ini.mid(10, 6), QByteArray("ZELTOR"));
    QCOMPARE(getU32(ini, 20), 32u);
    QCOMPARE(getU32(ini, 28), 2031u);
    QCOMPARE(ini.mid(32, 4), QByteArray("SKIT"));
    QCOMPARE(getU32(ini, 36), 1999u);
    // SKIT header bytes 40 and 41 are 1 and 54; 54 is the base record size named in the next test.
    QCOMPARE(getU8(ini, 40), quint8(1));
    QCOMPARE(getU8(ini, 41), quint8(54));
    QCOMPARE(ini.mid(44, 6), QByteArray("Seven\0", 6));
    // The kit number sits 13 bytes into the record that starts at 44.
    QCOMPARE(getU8(ini, 57), quint8(7));
    QCOMPARE(ini.mid(2031, 4), QByteArray("SOUN"));
    QCOMPARE(getU32(ini, 2035), 282u);
    QCOMPARE(getU16(ini, 2039), quint16(3));
    // Entries start at 2043 = 2031 + 12, and wave_start is 32 bytes into each 40-byte entry.
    QCOMPARE(getU32(ini, 2043 + 32), 2163u);
    QCOMPARE(getU32(ini, 2043 + 40 + 32), 2263u);
    QCOMPARE(getU32(ini, 2043 + 80 + 32), 2263u);
    QCOMPARE(ini.mid(2163, 100), sampleData(0, 100));
    // Sound 1 is empty, so sound 2's data follows sound 0's directly at 2263.
    QCOMPARE(ini.mid(2263, 50), sampleData(2, 50));

    auto c2 = std::make_unique<percussionpadfile>();
    auto image2 = std::make_unique<KitModel::KitImage>();
    const ReadResult r = readAs(Kind::KitIni, ini, *c2, *image2);
    QVERIFY2(r.accepted, qPrintable(r.failedStep));
    // Kit number 7 in the file gives slot 6.
    QCOMPARE(r.kitSlot, k);
    QCOMPARE(image2->base0[k].kit_no, quint8(k));
    QCOMPARE(image2->pad0[k][0].aWaveNo, quint16(0));
    QCOMPARE(image2->pad0[k][1].aWaveNo, quint16(2));
    QCOMPARE(image2->pad0[k][1].bWaveNo, quint16(1));
    // The stored 0 reads back as 0xFFFF.
    QCOMPARE(image2->pedal0[k].hh_wave1_no, quint16(0xFFFF));
    QCOMPARE(int(c2->soundChunk.soundCount), 3);
    QCOMPARE(c2->sound[2].wave_No, quint16(2));
    // The codec reports a total of 0 for the kit INI it has just read.
    QCOMPARE(c2->judgeWaveTotalLength(nullptr), quint64(0));
}

void TestCodecFiles::kitIniSoundFromKitFile()
{
    // A sound taken from an opened kit file is copied from that file: the
    // ":U" suffix and the blanks before it are cut off.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Source kit file with two sounds of 30 and 40 bytes. The second entry's wave_start is read
    // from its table at 2031 + 12 + 40 + 32.
    const QByteArray other = kitIniFile(2, {30, 40});
    const QString otherPath = makeSource(dir, "other.ini", other);
    const quint32 secondStart = getU32(other, 2031 + 12 + 40 + 32);

    auto c = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    fileKind->set(FileKind::KitIni);
    c->initFileChunk();
    image->attach(*c);
    c->kitChunk.kit_count = 1;
    c->soundChunk.soundCount = 1;
    // The source name carries two blanks and ":U00001" after the real path; the offset points at
    // the other file's second sound.
    setEntry(image->sound0[0], "Taken", 1, 40, otherPath + "  :U00001", secondStart);
    QVERIFY(c->calculateChunkSize());

    // writeSoundChunk opens the text as it stands, and there is no such file.
    {
        // writeSoundChunk is tried under Bin, a kind in which it copies data, and the kind is then
        // set back for writeKitSoundChunk.
        fileKind->set(FileKind::Bin);
        QByteArray sink;
        QBuffer buf(&sink);
        buf.open(QIODevice::WriteOnly);
        QVERIFY(!c->writeSoundChunk(&buf));
        fileKind->set(FileKind::KitIni);
    }

    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    // writeKitSoundChunk cuts the suffix, stores the cut path back into the entry, and copies from
    // that file.
    QVERIFY(c->writeKitSoundChunk(&buf, 0));
    QCOMPARE(image->sound0[0].fileName, otherPath);
    // The data follows the 12-byte header and one 40-byte entry, and equals the other file's
    // second sound.
    QCOMPARE(out.mid(12 + 40), sampleData(1, 40));
    // wave_start is rewritten for this file: 2031 + 12 + 40 = 2083.
    QCOMPARE(getU32(out, 12 + 32), 2031u + 12 + 40);
}

void TestCodecFiles::oldLayoutKitIniWrittenAgain()
{
    // A kit INI with the old 45-byte base record, read and then written by
    // the same codec without a reset, reads back equal: the SKIT header
    // describes the records that follow it (54-byte base record, chunk of
    // 1999 bytes), not the file the codec read last.
    QByteArray old = kitIniFile(42, {5, 9}, true);
    const int record = 44;  // first byte of the kit record in a kit INI
    putU8(old, record + 25, 255);  // effect 1 parameter 1, one byte in the old record
    putU8(old, record + 26, 7);
    // The old SKIT is 1990 bytes: 9 fewer than 1999, because its base record is 45 bytes instead
    // of 54.
    QCOMPARE(getU32(old, 36), 1990u);
    QCOMPARE(getU8(old, 41), quint8(45));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = makeSource(dir, "old.ini", old);
    QVERIFY(!path.isEmpty());

    auto c = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    const ReadResult r = readAs(Kind::KitIni, old, *c, *image);
    QVERIFY2(r.accepted, qPrintable(r.failedStep));
    // Kit number 42 in the file gives slot 41.
    const int k = r.kitSlot;
    QCOMPARE(k, 41);
    QCOMPARE(c->kitChunk.baseSize, quint8(45));  // what the codec read last
    // The reader widens the one-byte parameter into a quint16 field.
    QCOMPARE(image->base0[k].effect1_ctrl1, quint16(255));
    QCOMPARE(image->base0[k].effect1_ctrl2, quint16(7));

    // What the file should read back as: the kit as read, each sound's data
    // now 9 bytes further on (SOUN at 2031 instead of 2022).
    auto expected = std::make_unique<KitModel::KitImage>();
    // Only kit k is copied into the expected image, and only that kit is compared below.
    expected->base0[k] = image->base0[k];
    expected->pedal0[k] = image->pedal0[k];
    std::copy(std::begin(image->pad0[k]), std::end(image->pad0[k]), std::begin(expected->pad0[k]));
    // Only pads that have a sound get the 9-byte shift; the others keep their start.
    for (P_KIT_PAD_SETTING& pad : expected->pad0[k]) {
        if (pad.aWaveNo != 0xFFFF)
            pad.aWaveStart += 9;
    }
    // The pedal's first hi-hat start is shifted whatever its number is.
    expected->pedal0[k].hh_wave1_start += 9;

    // As the kit INI builder leaves the image: numbers stored one higher,
    // the kit number, the sounds' data taken from the file itself.
    for (P_KIT_PAD_SETTING& pad : image->pad0[k]) {
        // This undoes the reader's change: 0xFFFF becomes 0, and any other number is stored one
        // higher.
        pad.aWaveNo = pad.aWaveNo == 0xFFFF ? 0 : quint16(pad.aWaveNo + 1);
        pad.bWaveNo = pad.bWaveNo == 0xFFFF ? 0 : quint16(pad.bWaveNo + 1);
    }
    P_PEDAL_SETTING& pedal = image->pedal0[k];
    // The five hi-hat numbers get the same treatment as the pad numbers.
    for (quint16* no : {&pedal.hh_wave1_no, &pedal.hh_wave2_no, &pedal.hh_wave3_no, &pedal.hh_wave4_no,
                        &pedal.hh_wave5_no})
        *no = *no == 0xFFFF ? 0 : quint16(*no + 1);
    image->base0[k].kit_no = quint8(k + 1);
    std::memcpy(c->indexChunk.reserved, "ZELTOR", 6);
    // Sound numbers go one higher, and each sound copies its data from the old file at its
    // original wave_start.
    for (int i = 0; i < c->soundChunk.soundCount; ++i) {
        c->sound[i].wave_No = quint16(c->sound[i].wave_No + 1);
        c->sound[i].fileName = path;
        c->sound[i].fileOffset = c->sound[i].wave_start;
    }

    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QCOMPARE(KitFileWriter::writeKitIni(*c, k, &buf), KitFileWriter::Status::Ok);
    // 2031 + 12 + two 40-byte entries + 5 + 9 = 2137 bytes.
    QCOMPARE(out.size(), 2031 + 12 + 2 * 40 + 5 + 9);
    QCOMPARE(out.mid(32, 4), QByteArray("SKIT"));
    QCOMPARE(getU32(out, 36), 1999u);
    // Header bytes 40–43 follow the new layout, whatever baseSize the codec read last.
    QCOMPARE(getU8(out, 40), quint8(1));
    QCOMPARE(getU8(out, 41), quint8(54));
    QCOMPARE(getU8(out, 42), quint8(128));
    QCOMPARE(getU8(out, 43), quint8(95));
    QCOMPARE(out.mid(record, 7), QByteArray("IniKit\0", 7));
    // Kit number 42 = k + 1.
    QCOMPARE(getU8(out, record + 13), quint8(42));
    QCOMPARE(getU16(out, record + 25), quint16(255));  // two bytes now
    // The next field moves from record + 26 to record + 27, one byte later.
    QCOMPARE(getU16(out, record + 27), quint16(7));
    QCOMPARE(out.mid(2031, 4), QByteArray("SOUN"));
    // The data starts after the table, at 2031 + 12 + 80.
    QCOMPARE(out.mid(2031 + 12 + 80, 5), sampleData(0, 5));
    QCOMPARE(out.mid(2031 + 12 + 80 + 5, 9), sampleData(1, 9));

    auto c2 = std::make_unique<percussionpadfile>();
    auto image2 = std::make_unique<KitModel::KitImage>();
    const ReadResult back = readAs(Kind::KitIni, out, *c2, *image2);
    QVERIFY2(back.accepted, qPrintable(back.failedStep));
    QCOMPARE(back.kitSlot, k);
    // difference gives an empty string when every kit field matches.
    QCOMPARE(RoundTrip::difference(RoundTrip::kitFields(*expected, k), RoundTrip::kitFields(*image2, k)), QString());
    QCOMPARE(int(c2->soundChunk.soundCount), 2);
    QCOMPARE(QByteArray(c2->sound[1].wave_name), QByteArray("Snd2"));
    // The stored 2 reads back as number 1.
    QCOMPARE(c2->sound[1].wave_No, quint16(1));
    QCOMPARE(out.mid(int(c2->sound[1].wave_start), 9), sampleData(1, 9));

    // The same file through a fresh codec, every field and sample byte.
    RoundTrip::Scratch scratch(dir.path());
    const RoundTrip::Outcome trip = RoundTrip::run(Kind::KitIni, old, scratch);
    QVERIFY2(trip.result == RoundTrip::Outcome::Equal, qPrintable(trip.reason));
}

void TestCodecFiles::roundTrip_data()
{
    // Each kind's fixtures read, written again with a fresh codec and read
    // back: every record and every sample byte equal.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("result");
    // The expected outcome for every row but one.
    const int equal = RoundTrip::Outcome::Equal;
    QVector<FixtureSound> shared = binSounds(6, 300);
    shared[7].number = 2;  // two entries with one number: layers take the first
    // One empty sound.
    shared[8].length = 0;
    QTest::newRow("BIN, metronome sounds only") << int(Kind::Bin) << binFile(binSounds(0, 4)) << 0 << equal;
    QTest::newRow("BIN with sounds") << int(Kind::Bin) << binFile(binSounds(4, 16)) << 0 << equal;
    QTest::newRow("BIN, shared number, empty sound") << int(Kind::Bin) << binFile(shared) << 0 << equal;
    QTest::newRow("BIN backup") << int(Kind::Bin) << binFile(binSounds(2, 8), BinOptions{true}) << 0 << equal;
    QVector<FixtureSound> noMetronome = binSounds(3, 8);
    // With the first entry's number changed to 7, this BIN is expected to be refused rather than
    // written again.
    noMetronome[0].number = 7;
    QTest::newRow("BIN without its metronome sounds") << int(Kind::Bin) << binFile(noMetronome) << 0
                                                      << int(RoundTrip::Outcome::Refused);
    QTest::newRow("global INI") << int(Kind::GlobalIni) << globalIniFile(true) << 0 << equal;
    QTest::newRow("global INI, defaults") << int(Kind::GlobalIni) << globalIniFile(false) << 0 << equal;
    // A global chunk in the older layout, of 488 bytes.
    QTest::newRow("global INI, old layout") << int(Kind::GlobalIni) << oldGlobalChunk(488) << 0 << equal;
    QTest::newRow("kit INI") << int(Kind::KitIni) << kitIniFile(7, {12, 0, 30}) << 0 << equal;
    QTest::newRow("kit INI, old base record") << int(Kind::KitIni) << kitIniFile(42, {5}, true) << 0 << equal;
    QTest::newRow("kit INI, kit number 0") << int(Kind::KitIni) << kitIniFile(0, {3}) << 0 << equal;
    QTest::newRow("kit INI, no sounds") << int(Kind::KitIni) << kitIniFile(100, {}) << 0 << equal;
    QTest::newRow("index and sounds") << int(Kind::IndexAndSounds) << indexAndSoundFile({3, 4, 5}) << 0 << equal;
    QTest::newRow("module kit file, slot 0") << int(Kind::ModuleKit) << moduleKitFile(9) << 0 << equal;
    // The slot column is passed to RoundTrip::run for every row; these two rows send the same
    // module kit file to slots 0 and 99.
    QTest::newRow("module kit file, slot 99") << int(Kind::ModuleKit) << moduleKitFile(9) << 99 << equal;
}

void TestCodecFiles::roundTrip()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(int, slot);
    QFETCH(int, result);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto scratch = std::make_unique<RoundTrip::Scratch>(dir.path());
    // The Scratch works inside the temporary directory. run reports Equal, Refused or another
    // result, with a reason.
    const RoundTrip::Outcome trip = RoundTrip::run(Kind(kind), bytes, *scratch, slot);
    // On a mismatch the message names the result that was reached and the reason for it.
    QVERIFY2(trip.result == RoundTrip::Outcome::Result(result),
             qPrintable(QStringLiteral("%1: %2").arg(RoundTrip::resultName(trip.result), trip.reason)));
}

void TestCodecFiles::globalIni()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto c = std::make_unique<percussionpadfile>();
    fileKind->set(FileKind::GlobalIni);
    c->initFileChunk();
    // Two markers at known offsets: kitChain[8][19] lands at byte 679, and the MIDI global channel
    // at byte 482.
    c->new_globalChunk.kc.kitChain[8][19] = 100;
    c->new_globalChunk.midi.global_ch = 3;
    // The global size alone, without a full layout pass.
    QCOMPARE(c->calculateGlobalChunkSize1(), 843u);
    const QString path = dir.filePath("Global.ini");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(c->writeGlobalChunk(&f));
    }
    const QByteArray g = fileBytes(path);
    // The file holds only the GLOB chunk, so its size equals the chunk size.
    QCOMPARE(g.size(), 843);
    QCOMPARE(g.left(4), QByteArray("GLOB"));
    QCOMPARE(getU32(g, 4), 843u);
    QCOMPARE(getU8(g, 679), quint8(100));
    QCOMPARE(getU8(g, 482), quint8(3));

    auto c2 = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    const ReadResult r = readAs(Kind::GlobalIni, g, *c2, *image);
    QVERIFY2(r.accepted, qPrintable(r.failedStep));
    QCOMPARE(c2->new_globalChunk.kc.kitChain[8][19], quint8(100));
    QCOMPARE(c2->new_globalChunk.midi.global_ch, quint8(3));
}

void TestCodecFiles::indexAndSounds()
{
    // Index and sounds only: INDE at 0 (24 bytes), SOUN at 24, and it reads back.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QVector<quint32> lengths = {5, 9};
    auto c = std::make_unique<percussionpadfile>();
    fileKind->set(FileKind::IndexAndSounds);
    c->initFileChunk();
    std::memcpy(c->indexChunk.reserved, "ZELTOR", 6);
    c->soundChunk.soundCount = 2;
    for (int i = 0; i < 2; ++i) {
        const QString src = makeSource(dir, QString("o%1").arg(i), sampleData(i, lengths[i]));
        setEntry(c->sound[i], "Only" + QByteArray::number(i), quint16(i), lengths[i], src);
    }
    QVERIFY(c->calculateChunkSize());
    // SOUN is at 24 = the 16-byte index header plus one 8-byte slot.
    QCOMPARE(c->indexChunk.chunkIndex[percussionpadfile::SOUN_INDEX_NUM].address, 24u);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QVERIFY(c->writeIndexChunk(&buf));
    QVERIFY(c->writeSoundChunk(&buf));
    // The output must match the fixture builder byte for byte.
    QCOMPARE(out, indexAndSoundFile(lengths));

    auto c2 = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    const ReadResult r = readAs(Kind::IndexAndSounds, out, *c2, *image);
    QVERIFY2(r.accepted, qPrintable(r.failedStep));
    QCOMPARE(int(c2->soundChunk.soundCount), 2);
}

void TestCodecFiles::soundTableOnlyKinds()
{
    // With curFlag 1 or 2 writeSoundChunk writes the header and the table
    // only, whatever the sources are.
    for (int flag : {1, 2}) {
        auto c = std::make_unique<percussionpadfile>();
        // The integer flag is cast directly to a FileKind.
        fileKind->set(FileKind(flag));
        c->initFileChunk();
        c->soundChunk.soundCount = 2;
        setEntry(c->sound[0], "A", 0, 10, "/nonexistent/a.wav");
        setEntry(c->sound[1], "B", 1, 20, "/nonexistent/b.wav");
        QByteArray out;
        QBuffer buf(&out);
        buf.open(QIODevice::WriteOnly);
        QVERIFY(c->writeSoundChunk(&buf));
        // 12 header bytes + 2 × 40 entries, with no sample data: the nonexistent sources are never
        // read.
        QCOMPARE(out.size(), 12 + 80);
    }
}

void TestCodecFiles::sourceFailures()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString src = makeSource(dir, "short.raw", sampleData(0, 64));

    // Entry 0 always copies 16 good bytes. Entry 1 takes the length, source and offset under test.
    auto run = [&](quint32 length, const QString& file, quint32 offset, QByteArray* out) {
        auto c = std::make_unique<percussionpadfile>();
        fileKind->set(FileKind::Bin);
        c->initFileChunk();
        c->soundChunk.soundCount = 2;
        setEntry(c->sound[0], "Good", 0, 16, src, 0);
        setEntry(c->sound[1], "Bad", 1, length, file, offset);
        // The layout result is ignored here; only the write result is checked.
        c->calculateChunkSize();
        QBuffer buf(out);
        buf.open(QIODevice::WriteOnly);
        return c->writeSoundChunk(&buf);
    };

    QByteArray out;
    // 64 bytes from a 64-byte file fit exactly: 12 + 80 + 16 + 64 = 172.
    QVERIFY(run(64, src, 0, &out));
    QCOMPARE(out.size(), 12 + 80 + 16 + 64);

    // A missing source fails the write; the sounds before it are written.
    out.clear();
    QVERIFY(!run(10, dir.filePath("missing.raw"), 0, &out));
    // Output stops after the good sound's 16 bytes.
    QCOMPARE(out.size(), 12 + 80 + 16);

    // A source that ends before the sound's length fails the write instead
    // of shifting every later sound.
    out.clear();
    // 65 bytes from a 64-byte file is one byte short.
    QVERIFY(!run(65, src, 0, &out));
    out.clear();
    // Offset 50 + 20 = 70, which is past the end of the 64 bytes.
    QVERIFY(!run(20, src, 50, &out));

    // A source that cannot be positioned at its offset.
    out.clear();
    // The codec logs this debug message when the seek fails.
    QTest::ignoreMessage(QtDebugMsg, "读取文件偏移失败");
    // Offset 100 lies beyond the 64-byte file.
    QVERIFY(!run(1, src, 100, &out));
    QCOMPARE(out.size(), 12 + 80 + 16);
}

void TestCodecFiles::largeSoundIsStreamed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // 3 × 1048576 + 5 = 3145733 bytes.
    const quint32 length = 3 * (1 << 20) + 5;
    const QByteArray data = sampleData(3, length);
    // Seven filler bytes before the data; the offset of 7 skips them.
    const QString src = makeSource(dir, "big.raw", QByteArray(7, 'x') + data);
    auto c = std::make_unique<percussionpadfile>();
    fileKind->set(FileKind::Bin);
    c->initFileChunk();
    c->soundChunk.soundCount = 1;
    setEntry(c->sound[0], "Big", 0, length, src, 7);
    QVERIFY(c->calculateChunkSize());
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QVERIFY(c->writeSoundChunk(&buf));
    // 12 header bytes + one 40-byte entry + all of the data.
    QCOMPARE(out.size(), 12 + 40 + int(length));
    // The data arrives whole and in order after byte 52.
    QVERIFY(out.mid(52) == data);
}

void TestCodecFiles::writersReportFailedWrite_data()
{
    // capacity is how many bytes the device accepts before writes fail. Each value falls inside
    // the named writer's output.
    QTest::addColumn<QString>("writer");
    QTest::addColumn<int>("capacity");
    // 4 bytes, inside the 8-byte identity chunk.
    QTest::newRow("identity") << "identity" << 4;
    QTest::newRow("index") << "index" << 20;
    // 843 − 1: the last byte of GLOB fails.
    QTest::newRow("global") << "global" << 842;
    // 12 − 1: the last byte of the SKIT header fails.
    QTest::newRow("skit header") << "skit" << 11;
    // 100 records of 1987 bytes less one, so the last record is cut short.
    QTest::newRow("skit records") << "skitKit" << 1987 * 100 - 1;
    // All 100 records fit; the 4-byte trailer fails after 2 bytes.
    QTest::newRow("skit trailer") << "skitKit" << 1987 * 100 + 2;
    // One record less one byte.
    QTest::newRow("skit one kit") << "skitPad" << 1986;
    // 7 bytes, inside the 8-byte node header.
    QTest::newRow("node list") << "node" << 7;
    // The header and the first entry fit, and the second entry fails.
    QTest::newRow("sound table") << "sound" << 12 + 40;
    // The table fits; the first 32-byte sound fails after 20 bytes.
    QTest::newRow("sound data") << "sound" << 12 + 80 + 20;
    QTest::newRow("kit sound table") << "kitSound" << 30;
    // One byte short of the table plus both 32-byte sounds (12 + 80 + 64).
    QTest::newRow("kit sound data") << "kitSound" << 12 + 80 + 63;
}

void TestCodecFiles::writersReportFailedWrite()
{
    QFETCH(QString, writer);
    QFETCH(int, capacity);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString src = makeSource(dir, "s.raw", sampleData(0, 64));

    auto c = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    // writeKitSoundChunk is exercised under the kit INI kind, and every other writer under Bin.
    fileKind->set(writer == "kitSound" ? FileKind::KitIni : FileKind::Bin);
    c->initFileChunk();
    image->attach(*c);
    c->kitChunk.kit_count = 100;
    c->soundChunk.soundCount = 2;
    // The two 32-byte sounds come from the same 64-byte source, at offsets 0 and 32.
    setEntry(image->sound0[0], "A", 0, 32, src, 0);
    setEntry(image->sound0[1], "B", 1, 32, src, 32);
    c->calculateChunkSize();

    LimitedDevice dev(capacity);
    QVERIFY(dev.open(QIODevice::WriteOnly));
    bool ok = true;
    if (writer == "identity")
        ok = c->writeIdentityChunk(&dev);
    else if (writer == "index")
        ok = c->writeIndexChunk(&dev);
    else if (writer == "global")
        ok = c->writeGlobalChunk(&dev);
    else if (writer == "skit")
        ok = c->writeSkitChunk(&dev);
    else if (writer == "skitKit")
        ok = c->writeSkitChunkKit(&dev);
    else if (writer == "skitPad")
        ok = c->writeSkitChunkPad(&dev, 3);
    else if (writer == "node")
        ok = c->writeWaveNodeChunk(&dev, 1);
    else if (writer == "sound")
        ok = c->writeSoundChunk(&dev);
    else if (writer == "kitSound")
        ok = c->writeKitSoundChunk(&dev, 0);
    QVERIFY2(!ok, qPrintable(writer + " reported success on a failed write"));
    // Each writer fills the device exactly to its capacity before it reports the failure.
    QCOMPARE(dev.written().size(), capacity);

    // A device not open for writing fails as well.
    QByteArray none;
    // Never opened, so every write to it fails.
    QBuffer closed(&none);
    QVERIFY(!c->writeIdentityChunk(&closed));
}

void TestCodecFiles::layoutLimits()
{
    auto c = std::make_unique<percussionpadfile>();
    fileKind->set(FileKind::Bin);
    c->initFileChunk();
    c->kitChunk.kit_count = 100;
    c->soundChunk.soundCount = 2;
    // 0xF0000000 + 0x20000000 = 0x110000000, which does not fit in 32 bits.
    setEntry(c->sound[0], "A", 0, 0xF0000000u);
    setEntry(c->sound[1], "B", 1, 0x20000000u);
    QVERIFY(!c->calculateChunkSize());  // beyond 32-bit addresses

    // 0xF0000000 + 0x0F000000 = 0xFF000000, which leaves room for the headers below 2^32.
    c->sound[1].wave_length = 0x0F000000u;
    QVERIFY(c->calculateChunkSize());

    // Past the table's capacity, layout is refused.
    c->soundChunk.soundCount = 10241;  // more than the table holds
    QVERIFY(!c->calculateChunkSize());
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    // Both sound writers refuse the oversized count, and nothing reaches the buffer.
    QVERIFY(!c->writeSoundChunk(&buf));
    QVERIFY(!c->writeKitSoundChunk(&buf, 0));
    QVERIFY(out.isEmpty());
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestCodecFiles)
#include "tst_codec_files.moc"
