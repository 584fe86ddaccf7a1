// The container: codec object, file kinds, index, identity record, quick
// checks and the text-field helpers.

#include "filekindscope.h"
#include "fixtures.h"
#include "kitmodel.h"
#include "percussionpadfile1.h"

#include <QBuffer>
#include <QtTest>

#include <cstring>
#include <memory>
#include <optional>

using namespace Fixtures;

// Exercises the percussionpadfile codec and the KitModel helpers it relies on, one Qt Test slot
// per behaviour. Each test builds its own codec on the heap and feeds it byte images from the
// Fixtures helpers through a QBuffer made by reader(), so no file on disk is touched. The file
// kind the codec works with is set through a FileKindScope that lives for one test. Slots that
// change the kind call initFileChunk() again before using the index, because the chunk headers
// depend on the kind at the time of that call. Data-driven slots pair a _data function that adds
// rows with a body that fetches the columns and compares one result.
class TestCodecContainer : public QObject
{
    Q_OBJECT

    // The codec's file kind for the length of one test.
    std::optional<FileKindScope> fileKind;

private slots:
    // Every test starts as a BIN, and emplace builds a fresh scope each time so that a kind set in
    // one test does not carry into the next.
    void init() { fileKind.emplace(FileKind::Bin); }
    // Resetting the optional destroys this test's scope before the next init() creates another.
    void cleanup() { fileKind.reset(); }

    void constructorAndCopy();
    void initFileChunkPerKind();
    void judgeFileType_data();
    void judgeFileType();
    void readIndex_data();
    void readIndex();
    void readKitNum_data();
    void readKitNum();
    void kitSlotFromNumber_data();
    void kitSlotFromNumber();
    void getChunkIndexSlots();
    void getChunkIndexRefusals_data();
    void getChunkIndexRefusals();
    void writeIdentityAndIndex();
    void str2int();
    void textFields();
    void modelRecordsAreValues();
};

// A fresh codec's sound chunk points into its own sound table, and copies keep that rule, except
// when the table has been borrowed by a KitImage.
void TestCodecContainer::constructorAndCopy()
{
    auto a = std::make_unique<percussionpadfile>();
    QCOMPARE(a->soundChunk.soundIndex, a->sound);
    QCOMPARE(a->soundChunk.soundCount, quint16(0));
    QCOMPARE(a->globalChunk.size, 0u);
    QCOMPARE(a->new_globalChunk.size, 0u);
    QVERIFY(a->rvkdFileName.isEmpty());

    // A copy that used its own table keeps using its own, so it stays valid
    // when the source goes away (opened files are kept by value).
    a->sound[3].wave_No = 42;
    a->sound[3].fileName = "x.wav";
    // Copy construction must point b's sound chunk at b's own table, not at a's.
    auto b = std::make_unique<percussionpadfile>(*a);
    QCOMPARE(b->soundChunk.soundIndex, b->sound);
    QCOMPARE(b->sound[3].wave_No, quint16(42));
    QCOMPARE(b->sound[3].fileName, QString("x.wav"));
    auto c = std::make_unique<percussionpadfile>();
    *c = *a;
    // Copy assignment must point c's sound chunk at c's own table in the same way.
    QCOMPARE(c->soundChunk.soundIndex, c->sound);

    // A codec pointed at a borrowed table hands that pointer on.
    auto image = std::make_unique<KitModel::KitImage>();
    // After attach, a's chunk pointers refer to the image's sound0, base0 and pad0 tables, as the
    // checks on d below show.
    image->attach(*a);
    // A copy of an attached codec keeps the image's pointers instead of switching to its own
    // tables.
    auto d = std::make_unique<percussionpadfile>(*a);
    QCOMPARE(d->soundChunk.soundIndex, image->sound0);
    QCOMPARE(d->kitChunk.baseChunk, image->base0);
    QCOMPARE(d->kitChunk.kpadChunk, image->pad0);
}

// initFileChunk() fills the chunk headers for the current file kind, so one codec is set up again
// after each set() and its fields are compared per kind.
void TestCodecContainer::initFileChunkPerKind()
{
    auto c = std::make_unique<percussionpadfile>();
    fileKind->set(FileKind::Bin);
    c->initFileChunk();
    // 257 is the identity version that judgeFileType reports for a normal BIN.
    QCOMPARE(c->identityChunk.version, quint16(257));
    // INDE packed with its first letter in the lowest byte, the same value str2int("INDE") gives.
    QCOMPARE(c->indexChunk.inde, 0x45444E49u);
    QCOMPARE(c->indexChunk.chunkCount, quint16(5));
    const char* ids[] = {"GLOB", "SKIT", "SOUN", "WAV1", "WAV2"};
    // A BIN lists all five slots in GLOB, SKIT, SOUN, WAV1, WAV2 order, each with no address yet.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(c->indexChunk.chunkIndex[i].id, percussionpadfile::str2int(ids[i]));
        QCOMPARE(c->indexChunk.chunkIndex[i].address, 0u);
    }
    QCOMPARE(c->new_globalChunk.glob, percussionpadfile::str2int("GLOB"));
    QCOMPARE(c->kitChunk.baseSize, quint8(54));
    QCOMPARE(c->kitChunk.pedalSize, quint8(128));
    QCOMPARE(c->kitChunk.padSize, quint8(95));
    QCOMPARE(c->soundChunk.soun, percussionpadfile::str2int("SOUN"));
    QCOMPARE(c->soundChunk.size, 8u);

    // A kit INI has only SKIT and SOUN, and they sit at the fixed slot numbers given by the class
    // constants.
    fileKind->set(FileKind::KitIni);
    c->initFileChunk();
    QCOMPARE(c->indexChunk.chunkCount, quint16(2));
    QCOMPARE(c->kitChunk.skit, percussionpadfile::str2int("SKIT"));
    QCOMPARE(c->indexChunk.chunkIndex[percussionpadfile::SKIT_INDEX_NUM].id, percussionpadfile::str2int("SKIT"));
    QCOMPARE(c->indexChunk.chunkIndex[percussionpadfile::SOUN_INDEX_NUM].id, percussionpadfile::str2int("SOUN"));

    // IndexAndSounds holds a single chunk.
    fileKind->set(FileKind::IndexAndSounds);
    c->initFileChunk();
    QCOMPARE(c->indexChunk.chunkCount, quint16(1));

    // A module kit file has no chunks: nothing changes.
    c->soundChunk.soundCount = 7;
    // These marker values would be overwritten by initFileChunk for any other kind.
    c->indexChunk.chunkCount = 9;
    fileKind->set(FileKind::ModuleKit);
    c->initFileChunk();
    QCOMPARE(c->soundChunk.soundCount, quint16(7));
    QCOMPARE(c->indexChunk.chunkCount, quint16(9));
}

// Each row pairs a byte image with the value judgeFileType returns: the identity version for a
// BIN, the first id word for an INI file, and 0xFFFF when the bytes are refused.
void TestCodecContainer::judgeFileType_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint32>("kind");

    const QByteArray bin = binFile(binSounds(1, 4));
    QTest::newRow("BIN 257") << bin << 257u;
    QByteArray v255 = bin;
    // Offset 0 is the identity version: 255 is still accepted, but 258 is refused.
    putU16(v255, 0, 255);
    QTest::newRow("BIN 255") << v255 << 255u;
    QByteArray v258 = bin;
    putU16(v258, 0, 258);
    QTest::newRow("version 258") << v258 << 0xFFFFu;
    QByteArray reserved = bin;
    // A nonzero byte 3 in the identity record makes the file unrecognised, even though its version
    // is good.
    putU8(reserved, 3, 1);
    QTest::newRow("identity bytes 2-3 not zero") << reserved << 0xFFFFu;
    QTest::newRow("kit INI") << kitIniFile(7, {10}) << 0x45444E49u;
    // Only the leading INDE id is judged, so rubbish after it is still reported as an index file.
    QTest::newRow("INDE and rubbish") << QByteArray("INDE").append(QByteArray(8, 'x')) << 0x45444E49u;
    QTest::newRow("global INI") << globalIniFile() << 0x424F4C47u;
    QTest::newRow("module kit file") << moduleKitFile(3) << 0xFFFFu;
    // These 8 bytes start with INDE but are refused for being too short.
    QTest::newRow("shorter than 12 bytes") << QByteArray("INDE\0\0\0", 8) << 0xFFFFu;
    QTest::newRow("empty") << QByteArray() << 0xFFFFu;
}

void TestCodecContainer::judgeFileType()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint32, kind);
    auto c = std::make_unique<percussionpadfile>();
    std::unique_ptr<QBuffer> f(reader(&bytes));
    QCOMPARE(c->judgeFileType(f.get()), kind);
}

// readIndex is true only when the index carries its uppercase tag where the flag expects it: flag
// 0 for a BIN, flag 2 for a kit INI.
void TestCodecContainer::readIndex_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("tagged");

    const QByteArray bin = binFile(binSounds(1, 4));
    const QByteArray ini = kitIniFile(1, {10});
    QTest::newRow("BIN") << bin << 0 << true;
    QTest::newRow("kit INI") << ini << 2 << true;
    QTest::newRow("kit INI read as BIN") << ini << 0 << false;
    // Flag 1 gives false even on a good BIN.
    QTest::newRow("unused flag") << bin << 1 << false;
    QByteArray lower = bin;
    // The BIN index starts after the 8-byte identity record, and its tag follows 10 header bytes:
    // 8 + 10 = 18. A lowercase tag is refused.
    lower.replace(18, 6, "zeltor");
    QTest::newRow("lower case") << lower << 0 << false;
    QByteArray four = ini;
    // A kit INI's index starts at 0, so its tag sits at 10. Keeping only the first four letters
    // fails.
    four.replace(10, 6, QByteArray("ZELT\0\0", 6));
    QTest::newRow("first four letters") << four << 2 << false;
    BinOptions untagged;
    untagged.tag = QByteArray();
    QTest::newRow("no tag") << binFile(binSounds(0, 0), untagged) << 0 << false;
    // A 20-byte prefix of the kit INI is refused.
    QTest::newRow("short file") << ini.left(20) << 2 << false;
}

void TestCodecContainer::readIndex()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, flag);
    QFETCH(bool, tagged);
    auto c = std::make_unique<percussionpadfile>();
    std::unique_ptr<QBuffer> f(reader(&bytes));
    QCOMPARE(c->readIndex(f.get(), flag), tagged);
}

// readKitNum takes the kit number from the SKIT chunk of a kit INI and gives -1 for anything it
// does not accept.
void TestCodecContainer::readKitNum_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("number");

    QTest::newRow("kit 7") << kitIniFile(7, {10}) << 7;
    QTest::newRow("kit 100") << kitIniFile(100, {}) << 100;
    QTest::newRow("old base record") << kitIniFile(12, {10}, true) << 12;
    QTest::newRow("kit 0") << kitIniFile(0, {}) << 0;
    // The number comes back as a signed byte, so 200 reads as 200 - 256 = -56.
    QTest::newRow("kit 200 reads negative") << kitIniFile(200, {}) << -56;
    // 255 reads as -1, the same value as a refusal.
    QTest::newRow("kit 255 looks outdated") << kitIniFile(255, {}) << -1;
    QTest::newRow("BIN") << binFile(binSounds(2, 4)) << -1;
    QByteArray other = kitIniFile(7, {});
    // The kit INI index is 16 + 2 × 8 = 32 bytes long, so SKIT starts at 32 and its size field is
    // at 36. A size of 2000 there is refused.
    putU16(other, 36, 2000);
    QTest::newRow("other SKIT size") << other << -1;
    // 60 bytes cut the SKIT chunk short.
    QTest::newRow("short file") << kitIniFile(7, {}).left(60) << -1;
}

void TestCodecContainer::readKitNum()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, number);
    auto c = std::make_unique<percussionpadfile>();
    std::unique_ptr<QBuffer> f(reader(&bytes));
    QCOMPARE(int(c->readKitNum(f.get())), number);
}

// Kit numbers 1 to 100 map to slots 0 to 99, and 0 also maps to slot 0. Anything above 100, or
// negative, gives -1.
void TestCodecContainer::kitSlotFromNumber_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("slot");
    QTest::newRow("0 is kit 1") << 0 << 0;
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("7") << 7 << 6;
    QTest::newRow("100") << 100 << 99;
    QTest::newRow("101") << 101 << -1;
    QTest::newRow("127") << 127 << -1;
    // -56 is how kit 200 arrives from readKitNum.
    QTest::newRow("200 as read") << -56 << -1;
    QTest::newRow("-1") << -1 << -1;
}

void TestCodecContainer::kitSlotFromNumber()
{
    QFETCH(int, number);
    QFETCH(int, slot);
    QCOMPARE(KitModel::kitSlotFromNumber(number), slot);
}

// getChunkIndex reads the INDE entries and stores each address in the slot whose id matches, so
// the order of entries in the file does not matter.
void TestCodecContainer::getChunkIndexSlots()
{
    auto c = std::make_unique<percussionpadfile>();

    // A BIN: five entries, index after the identity record.
    QByteArray bin = binFile(binSounds(3, 8));
    const BinLayout l = binLayout(binSounds(3, 8));
    {
        std::unique_ptr<QBuffer> f(reader(&bin));
        fileKind->set(FileKind::Bin);
        c->initFileChunk();
        QVERIFY(c->getChunkIndex(f.get()));
        // 56 is the 16-byte header plus five 8-byte entries.
        QCOMPARE(c->indexChunk.size, 56u);
        QCOMPARE(c->indexChunk.chunkCount, quint16(5));
        // GLOB follows the 8-byte identity record and the 56-byte index: 8 + 56 = 64.
        QCOMPARE(c->indexChunk.chunkIndex[percussionpadfile::GLOB_INDEX_NUM].address, 64u);
        QCOMPARE(c->indexChunk.chunkIndex[percussionpadfile::SKIT_INDEX_NUM].address, 907u);
        QCOMPARE(c->indexChunk.chunkIndex[percussionpadfile::SOUN_INDEX_NUM].address, l.soun);
        QCOMPARE(c->indexChunk.chunkIndex[percussionpadfile::WAVE1_INDEX_NUM].address, l.wav1);
        QCOMPARE(c->indexChunk.chunkIndex[percussionpadfile::WAVE2_INDEX_NUM].address, l.wav2);

        // With curFlag 2 the index is looked for at 0, where a BIN has its
        // identity record.
        fileKind->set(FileKind::KitIni);
        // Set up again under the kit INI kind before reading the same BIN buffer a second time.
        c->initFileChunk();
        QVERIFY(!c->getChunkIndex(f.get()));
    }

    // A kit INI listing SOUN before SKIT, plus an unknown entry.
    Bytes b;
    // Header with size 40 = 16 + three 8-byte entries, count 3, then the six-byte tag.
    b.id("INDE").u32(40).u16(3).text("ZELTOR", 6);
    // SOUN is listed before SKIT, and ABCD matches no slot.
    b.id("SOUN").u32(2031).id("ABCD").u32(77).id("SKIT").u32(32);
    QByteArray ini = b.data();
    std::unique_ptr<QBuffer> f(reader(&ini));
    c = std::make_unique<percussionpadfile>();
    fileKind->set(FileKind::KitIni);
    c->initFileChunk();
    QVERIFY(c->getChunkIndex(f.get()));
    QCOMPARE(c->indexChunk.chunkIndex[percussionpadfile::SKIT_INDEX_NUM].address, 32u);
    QCOMPARE(c->indexChunk.chunkIndex[percussionpadfile::SOUN_INDEX_NUM].address, 2031u);
    // GLOB is not in this file, so it keeps the zero address initFileChunk gave it.
    QCOMPARE(c->indexChunk.chunkIndex[percussionpadfile::GLOB_INDEX_NUM].address, 0u);
    // The unknown entry's address, 77, must not land in any slot.
    for (const auto& slot : c->indexChunk.chunkIndex)
        QVERIFY(slot.address != 77u);

    // A count of 4 leaves the slot ids as they are.
    Bytes four;
    // An 8-byte identity record, then an INDE of size 48 = 16 + four 8-byte entries.
    four.u16(257).zeros(6).id("INDE").u32(48).u16(4).zeros(6);
    four.id("WAV2").u32(500).id("SKIT").u32(907).id("GLOB").u32(64).id("SOUN").u32(600);
    QByteArray fourBytes = four.data();
    std::unique_ptr<QBuffer> f4(reader(&fourBytes));
    fileKind->set(FileKind::Bin);
    c->initFileChunk();
    // With its id renamed, the WAV2 slot matches no entry, and its address stays 0.
    c->indexChunk.chunkIndex[percussionpadfile::WAVE2_INDEX_NUM].id = percussionpadfile::str2int("XXXX");
    QVERIFY(c->getChunkIndex(f4.get()));
    QCOMPARE(c->indexChunk.chunkIndex[percussionpadfile::WAVE2_INDEX_NUM].address, 0u);
    QCOMPARE(c->indexChunk.chunkIndex[percussionpadfile::SOUN_INDEX_NUM].address, 600u);
}

// Each row is a BIN that getChunkIndex must refuse.
void TestCodecContainer::getChunkIndexRefusals_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray bin = binFile(binSounds(1, 4));
    QByteArray six = bin;
    // Offset 16 is the index count (8 identity bytes + 4 id bytes + 4 size bytes). A count of 6
    // exceeds the five slots.
    putU16(six, 16, 6);
    QTest::newRow("count 6") << six;
    QByteArray big = bin;
    putU16(big, 16, 0xFFFF);
    QTest::newRow("count 65535") << big;
    QByteArray none = bin;
    putU16(none, 16, 0);
    QTest::newRow("count 0") << none;
    // 8 + 16 + 8 × 4 + 3 ends three bytes into the fifth entry.
    QTest::newRow("entries cut short") << bin.left(8 + 16 + 8 * 4 + 3);
    // 20 bytes end inside the 16-byte index header, which starts at 8.
    QTest::newRow("header cut short") << bin.left(20);
    QByteArray id = bin;
    // Offset 8 is where the INDE id starts.
    id.replace(8, 4, "INDX");
    QTest::newRow("wrong id") << id;
}

void TestCodecContainer::getChunkIndexRefusals()
{
    QFETCH(QByteArray, bytes);
    auto c = std::make_unique<percussionpadfile>();
    fileKind->set(FileKind::Bin);
    c->initFileChunk();
    // A nonzero marker shows that a refused read leaves the addresses alone rather than zeroing
    // them.
    c->indexChunk.chunkIndex[0].address = 1234;
    const FILE_INDEX_CHUNK before = c->indexChunk;
    std::unique_ptr<QBuffer> f(reader(&bytes));
    // After a refusal the count, size and every address must match the earlier snapshot, so a
    // failed read never leaves the index half filled.
    QVERIFY(!c->getChunkIndex(f.get()));
    QCOMPARE(c->indexChunk.chunkCount, before.chunkCount);
    QCOMPARE(c->indexChunk.size, before.size);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(c->indexChunk.chunkIndex[i].address, before.chunkIndex[i].address);
}

void TestCodecContainer::writeIdentityAndIndex()
{
    auto c = std::make_unique<percussionpadfile>();
    fileKind->set(FileKind::Bin);
    c->initFileChunk();
    bool ok = false;
    // written() gives the bytes the writer produced, and ok takes the writer's result.
    QByteArray id = written([&](QIODevice* d) { return c->writeIdentityChunk(d); }, &ok);
    QVERIFY(ok);
    // 257 written little-endian is 01 01, followed by six reserved bytes.
    QCOMPARE(id, QByteArray("\x01\x01\0\0\0\0\0\0", 8));
    // reserved + 2 lands at record offset 4, because the version takes the first two bytes.
    std::memcpy(c->identityChunk.reserved + 2, "BACK", 4);
    id = written([&](QIODevice* d) { return c->writeIdentityChunk(d); });
    QCOMPARE(id.mid(4, 4), QByteArray("BACK"));

    // BIN index: five entries in slot order.
    c->indexChunk.size = 56;
    // The six tag bytes are written from reserved as they stand.
    std::memcpy(c->indexChunk.reserved, "ZELTOR", 6);
    for (int i = 0; i < 5; ++i)
        c->indexChunk.chunkIndex[i].address = quint32(100 * (i + 1));
    QByteArray index = written([&](QIODevice* d) { return c->writeIndexChunk(d); }, &ok);
    QVERIFY(ok);
    QCOMPARE(index.size(), 56);
    QCOMPARE(index.left(4), QByteArray("INDE"));
    QCOMPARE(getU32(index, 4), 56u);
    QCOMPARE(getU16(index, 8), quint16(5));
    QCOMPARE(index.mid(10, 6), QByteArray("ZELTOR"));
    QCOMPARE(index.mid(16, 4), QByteArray("GLOB"));
    QCOMPARE(getU32(index, 20), 100u);
    QCOMPARE(index.mid(32, 4), QByteArray("SOUN"));
    QCOMPARE(index.mid(48, 4), QByteArray("WAV2"));
    QCOMPARE(getU32(index, 52), 500u);

    // A count above the five slots is never written past the table.
    c->indexChunk.chunkCount = 6;
    // A false result and empty output show that the count is checked before any byte is written.
    QByteArray bad = written([&](QIODevice* d) { return c->writeIndexChunk(d); }, &ok);
    QVERIFY(!ok);
    QVERIFY(bad.isEmpty());

    // Kit INI: slots 1 and 2.
    fileKind->set(FileKind::KitIni);
    // A kit INI writes two entries, 16 + 2 × 8 = 32 bytes, with SKIT first. SOUN's address lands
    // at 16 + 8 + 4 = 28.
    c->initFileChunk();
    c->indexChunk.chunkIndex[1].address = 32;
    c->indexChunk.chunkIndex[2].address = 2031;
    index = written([&](QIODevice* d) { return c->writeIndexChunk(d); });
    QCOMPARE(index.size(), 32);
    QCOMPARE(index.mid(16, 4), QByteArray("SKIT"));
    QCOMPARE(getU32(index, 28), 2031u);

    // Index and sounds: slot 2 only.
    fileKind->set(FileKind::IndexAndSounds);
    c->initFileChunk();
    // A single entry gives 16 + 8 = 24 bytes.
    index = written([&](QIODevice* d) { return c->writeIndexChunk(d); });
    QCOMPARE(index.size(), 24);
    QCOMPARE(index.mid(16, 4), QByteArray("SOUN"));
}

// str2int packs four characters with the first in the lowest byte. Any other length, including an
// empty string, gives 0.
void TestCodecContainer::str2int()
{
    QCOMPARE(percussionpadfile::str2int("INDE"), 0x45444E49u);
    QCOMPARE(percussionpadfile::str2int("RIFF"), 0x46464952u);
    QCOMPARE(percussionpadfile::str2int("ABC"), 0u);
    QCOMPARE(percussionpadfile::str2int("ABCDE"), 0u);
    QCOMPARE(percussionpadfile::str2int(QString()), 0u);
}

void TestCodecContainer::textFields()
{
    char field[20];
    // Filling with Z shows whether any byte is written past the field.
    std::memset(field, 'Z', sizeof field);
    KitModel::str2CharArray("Snare", field, 16);
    QCOMPARE(QByteArray(field, 16), QByteArray("Snare").append(QByteArray(11, '\0')));
    QCOMPARE(field[16], 'Z');  // nothing beyond the field

    // Text longer than the field is cut to its 16 bytes.
    KitModel::str2CharArray("ABCDEFGHIJKLMNOPQRST", field, 16);
    QCOMPARE(QByteArray(field, 16), QByteArray("ABCDEFGHIJKLMNOP"));
    QCOMPARE(field[16], 'Z');  // full field: no terminator

    // A name with a character outside Latin-1 is not cut at that character:
    // the fallback name takes its place (an empty field without one).
    KitModel::str2CharArray(QString::fromUtf8("Ab\u4e2dCd"), field, 16, QStringLiteral("Sound 3"));
    QCOMPARE(QByteArray(field, 16), QByteArray("Sound 3").append(QByteArray(9, '\0')));
    KitModel::str2CharArray(QString::fromUtf8("Ab\u4e2dCd"), field, 16);
    QCOMPARE(QByteArray(field, 16), QByteArray(16, '\0'));

    // A Latin-1 letter above 127 is written as Latin-1 and read back as
    // the same letter; UTF-8 from other writers reads as UTF-8.
    KitModel::str2CharArray(QString::fromUtf8("Caf\u00e9"), field, 16);
    QCOMPARE(quint8(field[3]), quint8(0xE9));
    QCOMPARE(KitModel::charArray2String(field, 16), QString::fromUtf8("Caf\u00e9"));
    // The same é given as two UTF-8 bytes also reads back as é.
    QCOMPARE(KitModel::charArray2String("Caf\xc3\xa9", 5), QString::fromUtf8("Caf\u00e9"));

    // A 13-character kit name fills its 13-byte field and reads back whole.
    char name[13];
    // percussionpadfile has its own pair of helpers, and its reader takes the field as quint8.
    percussionpadfile::str2CharArray("ThirteenChars", name, 13);
    QCOMPARE(QByteArray(name, 13), QByteArray("ThirteenChars"));
    QCOMPARE(percussionpadfile::charArray2String(reinterpret_cast<const quint8*>(name), 13),
             QString("ThirteenChars"));

    // Reading stops at the first zero byte.
    QCOMPARE(KitModel::charArray2String("AB\0CD", 5), QString("AB"));
    const QByteArray longText(200, 'x');
    // Reading stops after 127 characters, even when the field is longer.
    QCOMPARE(KitModel::charArray2String(longText.constData(), 200), QString(127, 'x'));
    // A null pointer with length 0 gives an empty string.
    QCOMPARE(KitModel::charArray2String(nullptr, 0), QString());
}

// Copies of soundKit are separate values: changing strings in the copy leaves the original alone.
void TestCodecContainer::modelRecordsAreValues()
{
    auto kits = std::make_unique<KitModel::soundKit[]>(2);
    kits[0].kpadChunk[4].soundFile0 = "a.wav";
    KitModel::soundKit copy = kits[0];
    copy.kpadChunk[4].soundFile0 = "b.wav";
    copy.pedalChunk.hh_wave2_name = "HH";
    QCOMPARE(kits[0].kpadChunk[4].soundFile0, QString("a.wav"));
    QVERIFY(kits[0].pedalChunk.hh_wave2_name.isEmpty());
    // The wave_name array is exactly SOUND_NAME_LENGTH_MAX bytes long.
    QCOMPARE(int(sizeof(KitModel::SOUND_INDEX::wave_name)), KitModel::SOUND_NAME_LENGTH_MAX);
    // The pad total is the sum of normal pads, external triggers and external foot switches.
    QCOMPARE(KitModel::PAD_NUM_MAX, KitModel::NORMAL_PAD_NUM + KitModel::EXT_TRIG_NUM + KitModel::EXT_FOOT_SW_NUM);
    QCOMPARE(KitModel::EXTEND_INPUT_NUM, 17);
    QCOMPARE(KitModel::WAVE_MAX_COUNT1, 10240);
}

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(TestCodecContainer)
#include "tst_codec_container.moc"
