// The module's small binary files, checked byte by byte at their offsets:
// the .prm record, add.bin, del.bin, list1.ini, list2.ini; and the division
// of the sound jobs between workers.

#include "modulerecords.h"

#include <QBuffer>
#include <QtEndian>
#include <QtTest>

#include <cstring>

using namespace ModuleRecords;

// QTest keeps each data column in a QVariant, so QVector<quint16> and QVector<int> must be
// registered as metatypes before addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(QVector<quint16>)
Q_DECLARE_METATYPE(QVector<int>)

namespace {

// Reads the little-endian 16-bit value that starts at byte offset at; b must hold at least at+2
// bytes.
quint16 u16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

// Same as u16 for 32-bit fields, such as the frame length at offset 26 and the byte length at
// offset 38 of a .prm record.
quint32 u32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

// Spreads v over four bytes, lowest byte first, so the result can be spliced into hand-made
// headers at a field's offset.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// A stored sound's header for `dataBytes` bytes of samples, written by hand.
QByteArray header(quint32 dataBytes)
{
    // Layout: "RIFF", a RIFF size of dataBytes+36 (the file length minus the first 8 bytes), the
    // fixed format bytes, "data" at offset 36 and dataBytes at offset 40: 44 bytes in all, so
    // header(192000) describes a 192,044-byte file.
    return QByteArray("RIFF") + le32(dataBytes + 36) + QByteArray::fromHex("57415645666d7420" "10000000" "0100" "0200"
                                                                          "80bb0000" "00ee0200" "0400" "1000")
           + QByteArray("data") + le32(dataBytes);
}

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Duplicates collapse in the set; the change-list functions only ask whether a number is still in
// the list.
QSet<quint16> setOf(std::initializer_list<quint16> v)
{
    return QSet<quint16>(v.begin(), v.end());
}

} // namespace

class TestModuleRecords : public QObject
{
    Q_OBJECT

private slots:
    // --- the stored WAV that a record describes ----------------------------------------

    void storedWavCheck_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("check");
        // Each row pairs a file's first bytes with the size the file is said to have;
        // checkStoredWav must judge from both together.
        const QByteArray good = header(192000);
        QTest::newRow("one second") << good << qint64(192044) << int(WavCheck::Ok);
        // No sample bytes at all is still a valid stored WAV: 44 bytes is the minimum, and one
        // byte less (the 43-byte row) is TooShort.
        QTest::newRow("header alone") << header(0) << qint64(44) << int(WavCheck::Ok);
        QTest::newRow("empty file") << QByteArray() << qint64(0) << int(WavCheck::TooShort);
        QTest::newRow("43 bytes") << good.left(43) << qint64(43) << int(WavCheck::TooShort);
        QByteArray notRiff = good;
        notRiff[0] = 'X';
        QTest::newRow("no RIFF") << notRiff << qint64(192044) << int(WavCheck::NotWav);
        QByteArray list = good;
        // Replacing the four bytes at offset 36 puts another chunk id where "data" must stand, and
        // that file is refused as NotWav.
        std::memcpy(list.data() + 36, "LIST", 4);
        QTest::newRow("another chunk before data") << list << qint64(192044) << int(WavCheck::NotWav);
        QByteArray mono = good;
        // Byte 22 is the channel-count field of the standard WAV header; a count of 1 is refused
        // as WrongFormat.
        mono[22] = 1;
        QTest::newRow("mono") << mono << qint64(192044) << int(WavCheck::WrongFormat);
        QByteArray rate = good;
        // Offset 24 is the sample-rate field; 44100 there is refused as WrongFormat.
        rate.replace(24, 4, le32(44100));
        QTest::newRow("44.1 kHz") << rate << qint64(192044) << int(WavCheck::WrongFormat);
        // The header still claims 192,000 data bytes, which need a 192,044-byte file, but only
        // 100,044 bytes are given, so SizeMismatch.
        QTest::newRow("data length larger than the file") << good << qint64(100044) << int(WavCheck::SizeMismatch);
        // 2^32 bytes cannot be stated in the 32-bit RIFF size fields; TooLarge wins here although
        // the sizes disagree as well.
        QTest::newRow("beyond 32 bits") << good << qint64(0x100000000LL) << int(WavCheck::TooLarge);
    }

    void storedWavCheck()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, size);
        QFETCH(int, check);
        // The enum is compared as int because the data column holds int.
        QCOMPARE(int(checkStoredWav(head, size)), check);
    }

    void storedWavCheckOnDevice()
    {
        // A 44-byte header for 8 sample bytes, followed by those 8 bytes: 52 bytes, with the size
        // taken from the device.
        QByteArray wav = header(8) + QByteArray(8, '\x11');
        QBuffer b(&wav);
        QVERIFY(b.open(QIODevice::ReadOnly));
        // Starting at position 5 shows that the device overload still judges the header from byte
        // 0 and then returns the device to where it was.
        QVERIFY(b.seek(5));
        QCOMPARE(checkStoredWav(&b), WavCheck::Ok);
        QCOMPARE(b.pos(), qint64(5));
        // 30 bytes are fewer than the 44 a header needs.
        QByteArray shortWav = wav.left(30);
        QBuffer s(&shortWav);
        QVERIFY(s.open(QIODevice::ReadOnly));
        QCOMPARE(checkStoredWav(&s), WavCheck::TooShort);
    }

    // --- the .prm record ------------------------------------------------------------------

    // A converted sound of one second: 192,044 bytes.
    void prmRecordOfOneSecond()
    {
        // 192,044 bytes are 44 of header and 192,000 of samples; at 4 bytes per frame that is
        // 48,000 frames, written as both length and end while the start cluster and start stay 0.
        const QByteArray r = buildPrmRecordLatin1(42, QStringLiteral("Kick01"), 192044);
        QCOMPARE(r.size(), 64);
        QCOMPARE(u16(r, 0), quint16(42));
        QCOMPARE(r.mid(2, 20), QByteArray("Kick01") + QByteArray(14, '\0'));
        QCOMPARE(u32(r, 22), quint32(0));      // start cluster
        QCOMPARE(u32(r, 26), quint32(48000));  // length in frames
        QCOMPARE(u32(r, 30), quint32(0));      // start
        QCOMPARE(u32(r, 34), quint32(48000));  // end
        QCOMPARE(u32(r, 38), quint32(192044)); // byte length
        // With the lock argument left out the byte at 42 is 1; prmRecordWholeBytes passes 0 and
        // gets 0.
        QCOMPARE(quint8(r.at(42)), quint8(1)); // not locked
        QCOMPARE(r.mid(43), QByteArray(21, '\0'));
    }

    void prmRecordWholeBytes()
    {
        // 44 + 400 bytes: (444 - 44) / 4 = 100 frames, so the number field and both frame fields
        // hold 100, and the byte length holds 444.
        const QByteArray r = buildPrmRecordLatin1(100, QStringLiteral("Snare"), 44 + 400, 0);
        QCOMPARE(r, hex("6400" "536e617265000000000000000000000000000000" "00000000" "64000000" "00000000"
                        "64000000" "bc010000" "00" "000000000000000000000000000000000000000000"));
    }

    void prmNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("16 characters fill bytes 2 to 17")
            << "ABCDEFGHIJKLMNOP" << QByteArray("ABCDEFGHIJKLMNOP") + QByteArray(4, '\0');
        // Exactly 20 bytes fill the field with no zero byte after them; longer names are cut to
        // 20.
        QTest::newRow("20 characters, no terminator") << "ABCDEFGHIJKLMNOPQRST" << QByteArray("ABCDEFGHIJKLMNOPQRST");
        QTest::newRow("longer names are cut") << "ABCDEFGHIJKLMNOPQRSTUVWX" << QByteArray("ABCDEFGHIJKLMNOPQRST");
        // The two-byte UTF-8 character becomes its single Latin-1 byte, so four name bytes and 16
        // zeros fill the field.
        QTest::newRow("Latin-1 keeps its code") << QString::fromUtf8("Caf\xc3\xa9") << QByteArray("Caf\xe9") + QByteArray(16, '\0');
        // One character outside Latin-1 makes the whole name unusable: with number 1 the field
        // holds the fallback name rather than a partly converted one.
        QTest::newRow("outside Latin-1: the fallback name")
            << QString::fromUtf8("A\xe9\xbc\x93" "B") << QByteArray("Sound 1") + QByteArray(13, '\0');
        QTest::newRow("empty") << "" << QByteArray(20, '\0');
    }

    void prmNames()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, field);
        // 44 bytes means a header without samples, so the frame length at offset 26 must be 0.
        const QByteArray r = buildPrmRecordLatin1(1, name, 44);
        QCOMPARE(r.mid(2, 20), field);
        QCOMPARE(u32(r, 26), quint32(0));
    }

    // No record for a number without a place or a file that is no stored WAV.
    void prmRefusals_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<qint64>("size");
        // Sizes below 44 or from 2^32 up, and the numbers 0 and 10000, are each refused; 9999 is
        // the largest accepted number (prmLargestSize).
        QTest::newRow("WAV under 44 bytes") << 1 << qint64(43);
        QTest::newRow("empty WAV") << 1 << qint64(0);
        QTest::newRow("number 0") << 0 << qint64(44);
        QTest::newRow("number 10000") << 10000 << qint64(44);
        QTest::newRow("4 GiB") << 1 << qint64(0x100000000LL);
    }

    void prmRefusals()
    {
        QFETCH(int, number);
        QFETCH(qint64, size);
        // Both builders refuse the same inputs, and each returns an empty array rather than a
        // partial record.
        QVERIFY(buildPrmRecordLatin1(quint16(number), QStringLiteral("x"), size).isEmpty());
        QVERIFY(buildPrmRecord(quint16(number), "x", size).isEmpty());
    }

    void prmLargestSize()
    {
        // The largest 32-bit size is accepted: 0xFFFFFFFF - 44 = 4,294,967,251, and dividing by 4
        // with the remainder dropped gives 1,073,741,812 frames.
        const QByteArray r = buildPrmRecord(9999, "Big", qint64(0xFFFFFFFFu));
        QCOMPARE(r.size(), 64);
        QCOMPARE(u32(r, 38), 0xFFFFFFFFu);
        QCOMPARE(u32(r, 26), (0xFFFFFFFFu - 44) / 4);
    }

    void prmParse()
    {
        QByteArray bytes = buildPrmRecordLatin1(204, QStringLiteral("Hat"), 44 + 4000, 0);
        // The parser reads only the first 64 bytes and ignores what follows.
        bytes.append("trailing");
        PrmRecord r;
        QCOMPARE(parsePrmRecord(bytes, &r), PrmCheck::Ok);
        QCOMPARE(r.number, quint16(204));
        // The name is read up to its first zero byte, so the padding never appears in it.
        QCOMPARE(r.name, QByteArray("Hat"));
        QCOMPARE(r.length, quint32(1000));
        QCOMPARE(r.end, quint32(1000));
        QCOMPARE(r.byteLength, quint32(4044));
        QCOMPARE(r.lock, quint8(0));

        // A full 20-byte name has no terminator.
        bytes = buildPrmRecordLatin1(1, QStringLiteral("ABCDEFGHIJKLMNOPQRST"), 44);
        QCOMPARE(parsePrmRecord(bytes, &r), PrmCheck::Ok);
        QCOMPARE(r.name, QByteArray("ABCDEFGHIJKLMNOPQRST"));
    }

    void prmParseRefusals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("check");
        QByteArray r = buildPrmRecordLatin1(5, QStringLiteral("x"), 44);
        // 63 bytes are one short of a whole record.
        QTest::newRow("63 bytes") << r.left(63) << int(PrmCheck::TooShort);
        QTest::newRow("empty") << QByteArray() << int(PrmCheck::TooShort);
        QByteArray zero = r;
        zero[0] = 0;
        QTest::newRow("number 0") << zero << int(PrmCheck::BadNumber);
        QByteArray big = r;
        // These two bytes are 10000 in little-endian order, one above the largest number.
        big.replace(0, 2, hex("1027"));
        QTest::newRow("number 10000") << big << int(PrmCheck::BadNumber);
        big.replace(0, 2, hex("ffff"));
        QTest::newRow("number 65535") << big << int(PrmCheck::BadNumber);
    }

    void prmParseRefusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, check);
        PrmRecord r;
        // The sentinel 77 shows that a refused parse leaves the output record untouched.
        r.number = 77;
        QCOMPARE(int(parsePrmRecord(bytes, &r)), check);
        QCOMPARE(r.number, quint16(77));
    }

    // --- add.bin and del.bin ----------------------------------------------------------------

    // Sounds 12 and 13 added, then 12 deleted.
    void addedThenDeleted()
    {
        const QSet<quint16> inList = setOf({1, 2, 13});
        // 12 has left the list, so add.bin carries only 13; 12 stays a deletion because no listed
        // sound uses that number.
        QCOMPARE(addBinBytes({12, 13}, inList), hex("0d00"));
        const QVector<quint16> pruned = pruneDeleted({12}, inList);
        QCOMPARE(pruned, QVector<quint16>{12});
        QCOMPARE(delBinBytes(pruned), hex("0c00"));
    }

    // Sound 5 deleted and a new sound numbered 5 added.
    void deletedThenAddedAgain()
    {
        const QSet<quint16> inList = setOf({1, 5});
        // 5 is listed again, so deleting it would remove the new sound; pruneDeleted drops it and
        // del.bin stays empty.
        const QVector<quint16> pruned = pruneDeleted({5}, inList);
        QVERIFY(pruned.isEmpty());
        QCOMPARE(delBinBytes(pruned), QByteArray());
        QCOMPARE(addBinBytes({5}, inList), hex("0500"));
    }

    void addBin_data()
    {
        QTest::addColumn<QVector<quint16>>("added");
        QTest::addColumn<QByteArray>("bytes");
        // add.bin keeps the adding order, two little-endian bytes per number, unsorted.
        QTest::newRow("adding order") << QVector<quint16>{7, 3, 9} << hex("070003000900");
        // 8 is not in the list set used by addBin below, so it is left out.
        QTest::newRow("gone sounds are skipped") << QVector<quint16>{7, 8, 3} << hex("07000300");
        QTest::newRow("a number added twice is written twice") << QVector<quint16>{3, 7, 3} << hex("030007000300");
        QTest::newRow("none left") << QVector<quint16>{8} << QByteArray();
        // 9999 needs both bytes; the low byte comes first.
        QTest::newRow("above 255") << QVector<quint16>{9999} << hex("0f27");
    }

    void addBin()
    {
        QFETCH(QVector<quint16>, added);
        QFETCH(QByteArray, bytes);
        QCOMPARE(addBinBytes(added, setOf({3, 7, 9, 9999})), bytes);
    }

    void delBinIsLastToFirst()
    {
        const QSet<quint16> inList = setOf({4});
        // Only entries still in the list are dropped (4); the repeated 2 stays twice, in deleting
        // order.
        const QVector<quint16> pruned = pruneDeleted({1, 4, 2, 3, 2}, inList);
        QCOMPARE(pruned, (QVector<quint16>{1, 2, 3, 2}));
        // Every remaining entry, the last deleted first.
        QCOMPARE(delBinBytes(pruned), hex("0200" "0300" "0200" "0100"));
    }

    // More numbers than the module's own buffers held: no fixed capacity.
    void changeListsHaveNoFixedCapacity()
    {
        QVector<quint16> added;
        QSet<quint16> inList;
        for (int i = 1; i <= 9999; ++i) {
            added << quint16(i);
            inList.insert(quint16(i));
        }
        // 9999 numbers at 2 bytes each, in adding order, so the last one sits at offset 19,996.
        const QByteArray add = addBinBytes(added, inList);
        QCOMPARE(add.size(), 9999 * 2);
        QCOMPARE(u16(add, 2 * 9998), quint16(9999));

        QVector<quint16> deleted;
        for (int i = 1; i <= 9999; ++i)
            deleted << quint16(i);
        // With an empty list nothing is pruned, and del.bin reverses the order: 9999 first, 1
        // last.
        const QByteArray del = delBinBytes(pruneDeleted(deleted, {}));
        QCOMPARE(del.size(), 9999 * 2);
        QCOMPARE(u16(del, 0), quint16(9999));
        QCOMPARE(u16(del, 2 * 9998), quint16(1));
    }

    // --- list1.ini and list2.ini ----------------------------------------------------------------

    void list1_data()
    {
        QTest::addColumn<QVector<quint16>>("numbers");
        QTest::addColumn<QByteArray>("bytes");
        // Read as little-endian words: an opening word, each number minus one written twice (0, 1,
        // 2), the last number written twice (3), then the closing word: (3 + 2) × 4 = 20 bytes.
        QTest::newRow("sounds 1, 2, 3")
            << QVector<quint16>{1, 2, 3} << hex("fefe0000" "00000100" "01000200" "02000300" "0300fcfe");
        QTest::newRow("one sound numbered 7") << QVector<quint16>{7} << hex("fefe0600" "06000700" "0700fcfe");
        // For 5 then 2 the words are 4, 1 and then 2, following the list's order.
        QTest::newRow("list order, not number order")
            << QVector<quint16>{5, 2} << hex("fefe0400" "04000100" "01000200" "0200fcfe");
    }

    void list1()
    {
        QFETCH(QVector<quint16>, numbers);
        QFETCH(QByteArray, bytes);
        QByteArray out;
        QVERIFY(list1Bytes(numbers, &out));
        QCOMPARE(out, bytes);
        // Every valid list gives one 4-byte cell per number plus two more.
        QCOMPARE(out.size(), (numbers.size() + 2) * 4);
    }

    void list1Refusals()
    {
        QByteArray out("old");
        // An empty list is refused and also clears whatever out held before.
        QVERIFY(!list1Bytes({}, &out));
        QVERIFY(out.isEmpty());
        // A 0 anywhere in the list, or a number above 9999, is refused.
        QVERIFY(!list1Bytes({1, 0}, &out));
        QVERIFY(!list1Bytes({10000}, &out));
    }

    void list1Full()
    {
        QVector<quint16> numbers;
        for (int i = 1; i <= 9999; ++i)
            numbers << quint16(i);
        QByteArray out;
        QVERIFY(list1Bytes(numbers, &out));
        // (9999 + 2) × 4 = 40,004 bytes; the last number sits at offset 40,000 and CHAIN_END
        // closes the chain at 40,002.
        QCOMPARE(out.size(), 40004);
        QCOMPARE(u16(out, 40000), quint16(9999));
        QCOMPARE(u16(out, 40002), CHAIN_END);
    }

    // Kit order 2, 0, 1 with the list's last number 3.
    void list2()
    {
        QByteArray out;
        // The kit-order entries are written as given, each twice, then the last list number 3
        // twice, between the same opening and closing words as list1.
        QVERIFY(list2Bytes({2, 0, 1}, 3, &out));
        QCOMPARE(out, hex("fefe0200" "02000000" "00000100" "01000300" "0300fcfe"));
    }

    void list2Refusals()
    {
        QByteArray out("old");
        QVERIFY(!list2Bytes({}, 3, &out));  // the chain would have no first element
        QVERIFY(out.isEmpty());
        // A kit-order entry of 9999 is refused, and so is a last number of 10000.
        QVERIFY(!list2Bytes({9999}, 3, &out));
        QVERIFY(!list2Bytes({1}, 10000, &out));
    }

    // --- division between workers --------------------------------------------------------------

    void workerShares_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<int>("count");
        QTest::addColumn<QVector<int>>("shares");
        // Adding splits the count over two workers, the first taking count/2 rounded down: 1 gives
        // 0 and 1, 3 gives 1 and 2, 9999 gives 4999 and 5000.
        QTest::newRow("add 1") << true << 1 << QVector<int>{0, 1};
        QTest::newRow("add 2") << true << 2 << QVector<int>{1, 1};
        QTest::newRow("add 3") << true << 3 << QVector<int>{1, 2};
        QTest::newRow("add 9999") << true << 9999 << QVector<int>{4999, 5000};
        QTest::newRow("add nothing") << true << 0 << QVector<int>{};
        // Up to 100 deletions go to one worker; from 101 they split like adding (101 gives 50 and
        // 51); 0 and 10000 give no shares.
        QTest::newRow("delete 1") << false << 1 << QVector<int>{1};
        QTest::newRow("delete 100: one worker") << false << 100 << QVector<int>{100};
        QTest::newRow("delete 101: two workers") << false << 101 << QVector<int>{50, 51};
        QTest::newRow("delete 9999") << false << 9999 << QVector<int>{4999, 5000};
        QTest::newRow("delete nothing") << false << 0 << QVector<int>{};
        QTest::newRow("delete 10000") << false << 10000 << QVector<int>{};
    }

    void workerShares()
    {
        QFETCH(bool, adding);
        QFETCH(int, count);
        QFETCH(QVector<int>, shares);
        QCOMPARE(adding ? addWorkerShares(count) : deleteWorkerShares(count), shares);
    }
};

// The slots run without a GUI application; the .moc include below is needed because the QObject
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestModuleRecords)
#include "tst_modulerecords.moc"
