// The shared name rule: UTF-8 when valid, else Latin-1 on reading; Latin-1
// or the fallback name on writing.

#include "kitmodel.h"
#include "namecodec.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cstring>

// Each slot is a Qt Test case; a slot ending in _data only fills rows, which the slot of the same
// name reads with QFETCH and runs once per row.
class TestNameCodec : public QObject
{
    Q_OBJECT

private slots:
    void validUtf8_data();
    void validUtf8();
    void fromField_data();
    void fromField();
    void asciiKeepsTheOlderBytes();
    void toField_data();
    void toField();
    void latin1RoundTrip();
    void everyWrittenNameReadsBack();
    void storedName();
};

// Each row pairs bytes with whether NameCodec::isValidUtf8 must accept them. The empty array and
// well-formed sequences of one to four bytes pass. Stray or missing continuation bytes, overlong
// forms, a surrogate, a value above U+10FFFF, a sequence truncated at the end and a lone 0xFF all
// fail.
void TestNameCodec::validUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("ascii") << QByteArray("Snare 1") << true;
    QTest::newRow("e acute, two bytes") << QByteArray("Caf\xc3\xa9") << true;
    QTest::newRow("cjk, three bytes") << QByteArray("\xe4\xb8\xad") << true;
    QTest::newRow("emoji, four bytes") << QByteArray("\xf0\x9f\x8e\xb5") << true;
    QTest::newRow("latin-1 e acute") << QByteArray("Caf\xe9") << false;
    QTest::newRow("stray continuation") << QByteArray("A\x80") << false;
    QTest::newRow("overlong two bytes") << QByteArray("\xc0\x80") << false;
    QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\x80") << false;
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("truncated at end") << QByteArray("Kick\xe4\xb8") << false;
    QTest::newRow("continuation missing") << QByteArray("\xe4" "AB") << false;
    QTest::newRow("0xFF") << QByteArray("\xff") << false;
}

void TestNameCodec::validUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(NameCodec::isValidUtf8(bytes), valid);
}

// Each row gives a raw field, the length passed to fromField and the expected text. Reading stops
// at the first zero byte or at len. Bytes after that zero are ignored, even ones that are not
// valid UTF-8. A length of 0 reads nothing, so it yields an empty string even though the array
// holds two letters.
void TestNameCodec::fromField_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("len");
    QTest::addColumn<QString>("name");
    QTest::newRow("zero-padded") << QByteArray("Snare\0\0\0\0\0\0\0\0\0\0\0", 16) << 16 << QString("Snare");
    QTest::newRow("fills the field") << QByteArray("ABCDEFGHIJKLMNOP") << 16 << QString("ABCDEFGHIJKLMNOP");
    QTest::newRow("utf-8 written by another tool") << QByteArray("Caf\xc3\xa9\0", 6) << 6
                                                   << QString::fromUtf8("Caf\xc3\xa9");
    // The lone e-acute byte is not valid UTF-8, so the field reads as Latin-1 and gives the same
    // text as the UTF-8 row above.
    QTest::newRow("latin-1 written by the older editor") << QByteArray("Caf\xe9\0", 5) << 5
                                                         << QString::fromUtf8("Caf\xc3\xa9");
    QTest::newRow("cjk in a 20-byte sound name") << QByteArray("Kick\xe4\xb8\xad\0", 8) << 8
                                                 << QString::fromUtf8("Kick\xe4\xb8\xad");
    QTest::newRow("stops at the first zero") << QByteArray("AB\0CD", 5) << 5 << QString("AB");
    QTest::newRow("bytes after the zero do not count") << QByteArray("Caf\xc3\xa9\0\xff", 7) << 7
                                                       << QString::fromUtf8("Caf\xc3\xa9");
    QTest::newRow("length 0") << QByteArray("AB") << 0 << QString();
    // A multi-byte sequence cut by the field's width reads as Latin-1.
    QTest::newRow("cut sequence") << QByteArray("ABCDEFGHIJKLMNO\xc3") << 16
                                  << QString::fromLatin1("ABCDEFGHIJKLMNO\xc3");
}

void TestNameCodec::fromField()
{
    QFETCH(QByteArray, field);
    QFETCH(int, len);
    QFETCH(QString, name);
    QCOMPARE(NameCodec::fromField(field.constData(), quint32(len)), name);
    // The char and quint8 pointer overloads must give the same text for the same bytes.
    QCOMPARE(NameCodec::fromField(reinterpret_cast<const quint8*>(field.constData()), quint32(len)), name);
}

void TestNameCodec::asciiKeepsTheOlderBytes()
{
    // Every caller of the older helpers may switch: ASCII names give the
    // same bytes, and the same text back.
    const QStringList names{QString(), "A", "Snare", "Kick 1", "New Kit", "ABCDEFGHIJKLMNOPQRST",
                            "Rock & Roll", "x~y_z.w'v-u", QString(127, 'a')};
    for (const QString& name : names) {
        for (int len : {1, 10, 13, 16, 20}) {
            char older[32];
            char newer[32];
            // Both buffers start as 0x55 and memcmp compares all 32 bytes, so any difference in
            // padding, or in bytes past len written or left alone, is caught.
            std::memset(older, 0x55, sizeof older);
            std::memset(newer, 0x55, sizeof newer);
            KitModel::str2CharArray(name, older, quint8(len));
            // K001 is only the fallback: for each of these ASCII names toField must report true,
            // meaning it stored the name itself.
            QVERIFY(NameCodec::toField(name, newer, len, QStringLiteral("K001")));
            QVERIFY2(std::memcmp(older, newer, sizeof older) == 0, qPrintable(name));
            QCOMPARE(NameCodec::fromField(newer, quint32(len)), KitModel::charArray2String(older, quint32(len)));
        }
    }
}

// The columns are the name, the field width, the fallback, the exact bytes expected in the whole
// field, and own, which says whether toField stored the name itself rather than the fallback.
void TestNameCodec::toField_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("len");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("own");
    // The e acute fits Latin-1, so it is written as one byte and the two bytes left in the 6-byte
    // field are zero-filled.
    QTest::newRow("latin-1 letter") << QString::fromUtf8("Caf\xc3\xa9") << 6 << "S1" << QByteArray("Caf\xe9\0\0", 6)
                                    << true;
    QTest::newRow("cjk takes the fallback") << QString::fromUtf8("Kick\xe4\xb8\xad") << 8 << "Sound 3"
                                            << QByteArray("Sound 3\0", 8) << false;
    // One non-Latin-1 character within the first 13 characters sends the whole field to the
    // fallback, so the leading AB is not kept on its own.
    QTest::newRow("the whole name, not a cut one") << QString::fromUtf8("AB\xe4\xb8\xad" "CD") << 13 << "K042"
                                                   << QByteArray("K042\0\0\0\0\0\0\0\0\0", 13) << false;
    // As the row name says, these Latin-1 bytes would form valid UTF-8, so fromField would decode
    // them to other text; the fallback is written instead.
    QTest::newRow("latin-1 that reads as utf-8") << QString::fromUtf8("\xc3\x83\xc2\xa9") << 4 << "K001"
                                                 << QByteArray("K001") << false;
    // A zero character would end the name when it is read back, so the fallback is stored.
    QTest::newRow("zero character") << QString::fromUtf8("A\0B", 3) << 4 << "K001" << QByteArray("K001") << false;
    // The fallback is cut to the width: Sound 12 in 3 bytes becomes Sou, with no zero byte after
    // it.
    QTest::newRow("fallback longer than the field") << QString::fromUtf8("\xe4\xb8\xad") << 3 << "Sound 12"
                                                    << QByteArray("Sou") << false;
    // When the fallback cannot be stored either, the field is all zeros and own is false.
    QTest::newRow("no usable fallback") << QString::fromUtf8("\xe4\xb8\xad") << 4 << QString::fromUtf8("\xe4\xb8\xad")
                                        << QByteArray(4, '\0') << false;
    // Only the part within the 16-byte width is checked. The CJK character lies past it, so the
    // ASCII prefix fills the field with no zero byte and own stays true.
    QTest::newRow("the part cut off does not count") << QString::fromUtf8("ABCDEFGHIJKLMNOP\xe4\xb8\xad") << 16
                                                     << "S" << QByteArray("ABCDEFGHIJKLMNOP") << true;
}

void TestNameCodec::toField()
{
    QFETCH(QString, name);
    QFETCH(int, len);
    QFETCH(QString, fallback);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, own);
    // Filling with 0x55 exposes any byte that toField leaves unwritten, because the expected array
    // covers the whole field.
    QByteArray field(len, '\x55');
    QCOMPARE(NameCodec::toField(name, field.data(), len, fallback), own);
    QCOMPARE(field, bytes);
}

void TestNameCodec::latin1RoundTrip()
{
    // A name of any one Latin-1 character after an ASCII letter survives a
    // save and a load unchanged (the older pair turned it into U+FFFD).
    for (ushort u = 1; u <= 0xFF; ++u) {
        // u starts at 1 because a zero character would make toField fall back.
        const QString name = QStringLiteral("x") + QChar(u) + QStringLiteral("y");
        char field[16];
        // The code point is the failure message, so the character that fails is named in the
        // output.
        QVERIFY2(NameCodec::toField(name, field, 16, QStringLiteral("F")), qPrintable(QString::number(u)));
        QCOMPARE(NameCodec::fromField(field, 16), name);
    }
}

void TestNameCodec::everyWrittenNameReadsBack()
{
    // Whatever the name, what is written reads back as the name (cut to the
    // field) or as the fallback: never as a third text.
    QRandomGenerator rng(20240613);
    // The alphabet mixes ASCII, Latin-1 characters that lead or continue UTF-8 sequences, a CJK
    // character outside Latin-1 and a zero. This lets random names reach the fallback through each
    // of these.
    const ushort alphabet[] = {'A', 'z', '0', ' ', 0xC3, 0xA9, 0x83, 0xC2, 0xE9, 0xFF, 0x80, 0xBF, 0x4E2D, 0x00};
    for (int round = 0; round < 5000; ++round) {
        QString name;
        // bounded excludes its upper end, so lengths run from 1 to 21; longer names test the cut
        // at the 16-byte field.
        const int n = int(rng.bounded(1, 22));
        for (int i = 0; i < n; ++i)
            name += QChar(alphabet[rng.bounded(int(sizeof alphabet / sizeof alphabet[0]))]);
        char field[16];
        const bool own = NameCodec::toField(name, field, 16, QStringLiteral("Sound 7"));
        const QString back = NameCodec::fromField(field, 16);
        if (own)
            QCOMPARE(back, name.left(16));
        else
            QCOMPARE(back, QStringLiteral("Sound 7"));
        // isStorable on the cut name must agree with toField's result, so it tells in advance
        // whether a save keeps the name.
        QCOMPARE(NameCodec::isStorable(name.left(16)), own);
    }
}

// storedName gives the name when it is storable, else the fallback, else an empty string when
// neither can be stored. encode gives Latin-1 bytes, or an empty array for a non-Latin-1 name.
// decode reads bytes that are not valid UTF-8 as Latin-1.
void TestNameCodec::storedName()
{
    QCOMPARE(NameCodec::storedName(QStringLiteral("Kick"), QStringLiteral("K001")), QStringLiteral("Kick"));
    QCOMPARE(NameCodec::storedName(QString::fromUtf8("\xe4\xb8\xad"), QStringLiteral("K001")), QStringLiteral("K001"));
    QCOMPARE(NameCodec::storedName(QString::fromUtf8("\xe4\xb8\xad"), QString::fromUtf8("\xe4\xb8\xad")), QString());
    QCOMPARE(NameCodec::encode(QString::fromUtf8("Caf\xc3\xa9")), QByteArray("Caf\xe9"));
    QCOMPARE(NameCodec::encode(QString::fromUtf8("\xe4\xb8\xad")), QByteArray());
    QCOMPARE(NameCodec::decode(QByteArray("Caf\xe9")), QString::fromUtf8("Caf\xc3\xa9"));
}

// Runs the slots without creating a GUI application object.
QTEST_GUILESS_MAIN(TestNameCodec)
#include "tst_namecodec.moc"
