// Repair of kit and sound names read from kit files, and the reports.

#include "namerules.h"

#include <QRandomGenerator>
#include <QRegExp>
#include <QtTest>

using namespace NameRules;

// The slots go from single predicates up to whole kit and sound repairs and the rename reports.
class TestNameRules : public QObject
{
    Q_OBJECT

private slots:
    void isLastCharAlnum_data();
    void isLastCharAlnum();
    void detectWaveName_data();
    void detectWaveName();
    void kitNamePatternMatchesTheRegularExpression();
    void kitFallbackName_data();
    void kitFallbackName();
    void repairKitName_data();
    void repairKitName();
    void repairSoundName_data();
    void repairSoundName();
    void stripWavExtension_data();
    void stripWavExtension();
    void reports_data();
    void reports();
};

// Only ASCII letters and digits count. The e acute and the full-width digit are rejected, although
// Unicode calls them a letter and a digit, and the empty string gives false.
void TestNameRules::isLastCharAlnum_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("alnum");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("letter") << "Kick" << true;
    QTest::newRow("digit") << "Tom1" << true;
    QTest::newRow("underscore") << "Tom_" << false;
    QTest::newRow("blank") << "Tom " << false;
    QTest::newRow("latin-1 letter") << QString::fromUtf8("Caf\xc3\xa9") << false;
    QTest::newRow("full-width digit") << QString::fromUtf8("A\xef\xbc\x91") << false;
}

void TestNameRules::isLastCharAlnum()
{
    QFETCH(QString, text);
    QFETCH(bool, alnum);
    QCOMPARE(NameRules::isLastCharAlnum(text), alnum);
}

// detectWaveName cuts the name to length characters, then drops trailing characters that are not
// ASCII letters or digits. Examples: Snare__ loses both underscores, !!! becomes empty, and a
// length past the name's end keeps it whole before trimming.
void TestNameRules::detectWaveName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("result");
    QTest::newRow("trailing underscores") << "Snare__" << 7 << "Snare";
    QTest::newRow("cut to ten") << "VeryLongKitName" << 10 << "VeryLongKi";
    QTest::newRow("trailing blank") << "Kick 1 " << 10 << "Kick 1";
    QTest::newRow("nothing left") << "!!!" << 3 << QString();
    QTest::newRow("empty, length 0") << QString() << 0 << QString();
    QTest::newRow("length beyond the name") << "Tom_" << 16 << "Tom";
    QTest::newRow("cut leaves blanks at the end") << "ABCDEFGHIJKLMN  XY" << 16 << "ABCDEFGHIJKLMN";
}

void TestNameRules::detectWaveName()
{
    QFETCH(QString, name);
    QFETCH(int, length);
    QFETCH(QString, result);
    QCOMPARE(NameRules::detectWaveName(name, length), result);
}

void TestNameRules::kitNamePatternMatchesTheRegularExpression()
{
    // The rule as the kit-name field states it, as a classic Qt expression.
    const QRegExp one(QStringLiteral("^[a-zA-Z0-9]$"));
    // many needs at least two characters: an alphanumeric start, then any mix of dash, tilde,
    // letters, digits, underscore, dot, apostrophe and blank, then an alphanumeric end.
    const QRegExp many(QStringLiteral("^[a-zA-Z0-9]+[-~a-zA-Z0-9_\\.' ]*[a-zA-Z0-9]$"));
    auto reference = [&](const QString& s) {
        if (s.isEmpty())
            return false;
        // Single characters are tested with one because many cannot match fewer than two.
        return s.size() == 1 ? one.exactMatch(s) : many.exactMatch(s);
    };
    // The fixed cases cover the edges: a lone symbol, a leading blank, a trailing dash or symbol,
    // a blank-only name, a non-ASCII letter and an ampersand.
    const QStringList fixed{"A", "7", "-", "My Kit 1", "Kick_2.b'x~y", "Kick!", " Kick", "Kick-", "  ", "a b",
                            QString::fromUtf8("Caf\xc3\xa9"), "Rock & Rol"};
    for (const QString& s : fixed)
        QCOMPARE(checkDisplayKitName(s), reference(s));
    QRandomGenerator rng(42);
    // The alphabet adds characters outside the allowed set (!, &, #, e acute, a CJK character).
    // Random strings of length 0 to 7 therefore hit rejection as well as acceptance.
    const QString alphabet = QStringLiteral("aZ09 -~_.'!&#") + QChar(0xE9) + QChar(0x4E2D);
    for (int round = 0; round < 20000; ++round) {
        QString s;
        const int n = int(rng.bounded(0, 8));
        for (int i = 0; i < n; ++i)
            s += alphabet.at(int(rng.bounded(alphabet.size())));
        // The failing string is printed as the message.
        QVERIFY2(checkDisplayKitName(s) == reference(s), qPrintable(s));
    }
}

// The expected names are K and the number padded to three digits for 0 to 100. For 101 the
// expected text is K0101, which plain three-digit padding would not give.
void TestNameRules::kitFallbackName_data()
{
    QTest::addColumn<int>("kit");
    QTest::addColumn<QString>("name");
    QTest::newRow("1") << 1 << "K001";
    QTest::newRow("9") << 9 << "K009";
    QTest::newRow("10") << 10 << "K010";
    QTest::newRow("42") << 42 << "K042";
    QTest::newRow("99") << 99 << "K099";
    QTest::newRow("100") << 100 << "K100";
    QTest::newRow("0") << 0 << "K000";
    QTest::newRow("101") << 101 << "K0101";
}

void TestNameRules::kitFallbackName()
{
    QFETCH(int, kit);
    QFETCH(QString, name);
    QCOMPARE(NameRules::kitFallbackName(kit), name);
}

// A name longer than 10 characters is cut to 10, and trailing characters that are not alphanumeric
// are dropped. If the rest is empty or fails the kit-name pattern, the kit's fallback is used.
// renamed is true whenever the result differs from the stored text.
void TestNameRules::repairKitName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("kit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("renamed");
    QTest::newRow("empty") << QString() << 1 << "K001" << true;
    QTest::newRow("empty, kit 100") << QString() << 100 << "K100" << true;
    QTest::newRow("valid, kept") << "My Kit 1" << 5 << "My Kit 1" << false;
    QTest::newRow("ten characters, kept") << "ABCDEFGHIJ" << 5 << "ABCDEFGHIJ" << false;
    QTest::newRow("ten, ends in !") << "ABCDEFGHI!" << 5 << "ABCDEFGHI" << true;
    QTest::newRow("ten, ends in _") << "ABCDEFGHI_" << 5 << "ABCDEFGHI" << true;
    QTest::newRow("twelve, cut") << "ABCDEFGHIJKL" << 100 << "ABCDEFGHIJ" << true;
    // ABCDEFGH__KLM is cut to ABCDEFGH__, then its two underscores are dropped, leaving eight
    // letters.
    QTest::newRow("thirteen, cut and trimmed") << "ABCDEFGH__KLM" << 3 << "ABCDEFGH" << true;
    QTest::newRow("eleven symbols") << "!!!!!!!!!!!" << 12 << "K012" << true;
    // Cut to 10, Rock & Roll becomes Rock & Rol. That ends in a letter but contains &, which the
    // pattern refuses, so the fallback K007 is used.
    QTest::newRow("Rock & Roll") << "Rock & Roll" << 7 << "K007" << true;
    QTest::newRow("only punctuation") << "!!!" << 7 << "K007" << true;
    QTest::newRow("one letter") << "A" << 7 << "A" << false;
    QTest::newRow("one symbol") << "#" << 7 << "K007" << true;
    QTest::newRow("trailing blank") << "Kick 1 " << 2 << "Kick 1" << true;
    QTest::newRow("nine, fails the pattern") << "AB!DEFGHI" << 42 << "K042" << true;
    QTest::newRow("leading blank") << " Kick" << 42 << "K042" << true;
    // A trailing e acute is not ASCII alphanumeric, so it is dropped like a symbol. Inside a name
    // it fails the pattern and brings the fallback.
    QTest::newRow("latin-1 letter at the end") << QString::fromUtf8("Caf\xc3\xa9") << 4 << "Caf" << true;
    QTest::newRow("latin-1 letter inside") << QString::fromUtf8("\xc3\xa9t\xc3\xa9" "1") << 4 << "K004" << true;
}

void TestNameRules::repairKitName()
{
    QFETCH(QString, stored);
    QFETCH(int, kit);
    QFETCH(QString, name);
    QFETCH(bool, renamed);
    const Repair r = NameRules::repairKitName(stored, kit);
    QCOMPARE(r.name, name);
    QCOMPARE(r.renamed, renamed);
    // Every repaired name must pass the kit-name pattern, fallbacks included.
    QVERIFY(checkDisplayKitName(r.name));
    // The length limit allows only the fallback as an exception.
    QVERIFY(r.name.size() <= KIT_NAME_MAX || r.name == NameRules::kitFallbackName(kit));
}

// Sound names are cut to 16 characters and trimmed at the end, with no pattern check. A leading
// symbol is kept, and an all-symbol name becomes empty, not a fallback.
void TestNameRules::repairSoundName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("renamed");
    QTest::newRow("kept") << "HiHat.open" << "HiHat.open" << false;
    QTest::newRow("trailing underscores") << "Crash 2__" << "Crash 2" << true;
    QTest::newRow("sixteen, kept") << "ABCDEFGHIJKLMNOP" << "ABCDEFGHIJKLMNOP" << false;
    QTest::newRow("sixteen, ends in _") << "ABCDEFGHIJKLMNO_" << "ABCDEFGHIJKLMNO" << true;
    QTest::newRow("seventeen") << "ABCDEFGHIJKLMNOPQ" << "ABCDEFGHIJKLMNOP" << true;
    QTest::newRow("twenty") << "ABCDEFGHIJKLMNOPQRST" << "ABCDEFGHIJKLMNOP" << true;
    // Cut to 16, this is ABCDEFGHIJKLMN followed by two blanks. Trimming the blanks leaves 14
    // letters, and the XY past the cut is lost.
    QTest::newRow("cut leaves blanks") << "ABCDEFGHIJKLMN  XY" << "ABCDEFGHIJKLMN" << true;
    QTest::newRow("no letter or digit") << "!!!" << QString() << true;
    QTest::newRow("empty") << QString() << QString() << true;
    QTest::newRow("pattern is not checked") << "#Kick" << "#Kick" << false;
}

void TestNameRules::repairSoundName()
{
    QFETCH(QString, stored);
    QFETCH(QString, name);
    QFETCH(bool, renamed);
    const Repair r = NameRules::repairSoundName(stored);
    QCOMPARE(r.name, name);
    QCOMPARE(r.renamed, renamed);
}

// Only lower-case .wav is matched, and everything from its first occurrence onward is removed,
// even where it starts a longer word such as .wavy.
void TestNameRules::stripWavExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("result");
    QTest::newRow("lower case") << "Tom1.wav" << "Tom1";
    QTest::newRow("upper case stays") << "Tom1.WAV" << "Tom1.WAV";
    QTest::newRow("first occurrence") << "Tom.wav.wav" << "Tom";
    QTest::newRow("inside the name") << "My.wavy" << "My";
    QTest::newRow("none") << "Tom1" << "Tom1";
}

void TestNameRules::stripWavExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, result);
    QCOMPARE(NameRules::stripWavExtension(name), result);
}

// The numbers are listed in the given order, commas join all but the last two, and and joins
// those. One number takes the singular phrase and more take the plural. No numbers gives an empty
// string, and from five numbers on a CRLF follows the list.
void TestNameRules::reports_data()
{
    const QString kitOne = QStringLiteral("is automatically renamed, as it exceeds 10 characters or contains special symbol.");
    const QString kitMany =
        QStringLiteral("are automatically renamed, as they exceed 10 characters or contain special symbol.");
    const QString soundOne =
        QStringLiteral("item is automatically renamed, as it exceeds 16 characters or ends with special symbol.");
    const QString soundMany =
        QStringLiteral("item are automatically renamed, as they exceed 16 characters or end with special symbol.");

    QTest::addColumn<bool>("kits");
    QTest::addColumn<QVector<int>>("numbers");
    QTest::addColumn<QString>("text");
    QTest::newRow("no kit") << true << QVector<int>{} << QString();
    QTest::newRow("one kit") << true << QVector<int>{7} << "Kit 7 " + kitOne;
    QTest::newRow("two kits") << true << QVector<int>{3, 9} << "Kit 3 and 9 " + kitMany;
    QTest::newRow("three kits") << true << QVector<int>{3, 5, 9} << "Kit 3, 5 and 9 " + kitMany;
    QTest::newRow("four kits") << true << QVector<int>{1, 2, 3, 4} << "Kit 1, 2, 3 and 4 " + kitMany;
    QTest::newRow("five kits") << true << QVector<int>{1, 2, 3, 4, 5} << "Kit 1, 2, 3, 4 and 5 \r\n" + kitMany;
    // The list is not sorted: 40, 3 and 100 keep their order in the text.
    QTest::newRow("list order kept") << true << QVector<int>{40, 3, 100, 7, 12, 8}
                                     << "Kit 40, 3, 100, 7, 12 and 8 \r\n" + kitMany;
    QTest::newRow("no sound") << false << QVector<int>{} << QString();
    QTest::newRow("one sound") << false << QVector<int>{12} << "The 12 " + soundOne;
    QTest::newRow("two sounds") << false << QVector<int>{3, 9} << "The 3 and 9 " + soundMany;
    QTest::newRow("five sounds") << false << QVector<int>{1, 2, 3, 4, 5} << "The 1, 2, 3, 4 and 5 \r\n" + soundMany;
}

void TestNameRules::reports()
{
    QFETCH(bool, kits);
    QFETCH(QVector<int>, numbers);
    QFETCH(QString, text);
    // kits picks the report function, so the kit and sound texts are checked against the same
    // kinds of number lists.
    QCOMPARE(kits ? kitRenameReport(numbers) : soundRenameReport(numbers), text);
}

// Runs the slots without creating a GUI application object.
QTEST_GUILESS_MAIN(TestNameRules)
#include "tst_namerules.moc"
