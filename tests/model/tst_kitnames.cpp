// The kit-name rule and its three messages, checked in the order blank,
// characters, length.
#include "model/kitnamerule.h"

#include <QtTest>

using V = KitNameRule::Verdict;

namespace {

const QString blankMessage = QStringLiteral("Kit name can't be blank!");
const QString ruleMessage = QStringLiteral(
    "The kit name must begin and end with an alphanumeric character and can be interspersed with an "
    "alphanumeric character, a space, and the following symbols:\r\n- _ . ~");
const QString lengthMessage = QStringLiteral("The maximum number of kit name's character can't exceed 10!");

} // namespace

// Data-driven: Qt runs each slot once per row that the `_data` slot of the same name adds, and
// `QFETCH` reads that row's columns.
class TestKitNames : public QObject {
    Q_OBJECT

private slots:
    void kitName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("message");
        QTest::newRow("letter") << "A" << int(V::Ok) << "";
        QTest::newRow("digit") << "7" << int(V::Ok) << "";
        QTest::newRow("My Kit 1") << "My Kit 1" << int(V::Ok) << "";
        // `"Kick_2.b'x"` is ten characters and passes; adding `"~y"` makes twelve and the verdict
        // becomes `TooLong`, so these characters are accepted and only the length fails.
        QTest::newRow("symbols") << "Kick_2.b'x" << int(V::Ok) << "";
        QTest::newRow("every symbol") << "Kick_2.b'x~y" << int(V::TooLong) << lengthMessage;
        QTest::newRow("tilde and hyphen") << "a~b-c" << int(V::Ok) << "";
        QTest::newRow("inner blanks") << "a  b" << int(V::Ok) << "";
        QTest::newRow("ten characters") << "ABCDEFGHIJ" << int(V::Ok) << "";
        QTest::newRow("eleven characters") << "ABCDEFGHIJK" << int(V::TooLong) << lengthMessage;
        // Only the empty string is `Blank`; the rows below show that a string made of spaces is
        // judged by its characters and gets the rule message.
        QTest::newRow("empty") << "" << int(V::Blank) << blankMessage;
        QTest::newRow("one blank is not blank") << " " << int(V::BadCharacters) << ruleMessage;
        QTest::newRow("only blanks") << "     " << int(V::BadCharacters) << ruleMessage;
        QTest::newRow("lone hyphen") << "-" << int(V::BadCharacters) << ruleMessage;
        QTest::newRow("ends with hyphen") << "Kit-" << int(V::BadCharacters) << ruleMessage;
        QTest::newRow("starts with blank") << " Kit" << int(V::BadCharacters) << ruleMessage;
        QTest::newRow("ends with blank") << "Kit " << int(V::BadCharacters) << ruleMessage;
        QTest::newRow("exclamation") << "Kit!1" << int(V::BadCharacters) << ruleMessage;
        // Twelve characters with a `'!'` give `BadCharacters`, not `TooLong`, so the character
        // check is decided before the length check.
        QTest::newRow("long with bad character") << "ABCDEFGHIJ!K" << int(V::BadCharacters) << ruleMessage;
        // Refused although it is a letter, so the alphanumeric test here is narrower than the
        // Unicode letter classes.
        QTest::newRow("non-ASCII letter") << QString::fromUtf8("Kit\xC3\xA9") << int(V::BadCharacters)
                                          << ruleMessage;
        QTest::newRow("line break") << "Kit\n1" << int(V::BadCharacters) << ruleMessage;
    }
    void kitName()
    {
        QFETCH(QString, name);
        QFETCH(int, verdict);
        QFETCH(QString, message);
        // `check` runs twice on the same name, so it must give the same verdict each time;
        // `message` gives an empty text for `Ok`.
        QCOMPARE(int(KitNameRule::check(name)), verdict);
        QCOMPARE(KitNameRule::message(KitNameRule::check(name)), message);
        // `matchesPattern` is expected to be true for `Ok` and `TooLong` alike, so the pattern
        // test ignores length and only blank or bad characters fail it.
        QCOMPARE(KitNameRule::matchesPattern(name), verdict != int(V::Blank) && verdict != int(V::BadCharacters));
    }

    void title() { QCOMPARE(KitNameRule::messageTitle(), QStringLiteral("Error")); }

    void uniqueName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("len");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        // The rows show the kept prefix is `len` minus four characters, followed by a tilde and a
        // five-digit counter from `00001`: `len` 9 keeps all of `Drums`, `len` 8 cuts `Drumset` to
        // `Drum`.
        QTest::newRow("first free") << "Drums" << 9 << QStringList{} << "Drums~00001";
        QTest::newRow("two taken") << "Drums" << 9 << QStringList{"Drums~00001", "Drums~00002"} << "Drums~00003";
        QTest::newRow("prefix cut") << "Drumset" << 8 << QStringList{} << "Drum~00001";
        // `len` 7 keeps `"Ab-"`, which ends in a hyphen and breaks the kit-name rule, so the
        // fallback prefix `Kit` is used instead.
        QTest::newRow("cut prefix breaks the rule") << "Ab-cd" << 7 << QStringList{} << "Kit~00001";
        // `len` 4 keeps no characters, so the fallback is used; `Kit~00001` is taken, so the
        // counter moves on to `00002`.
        QTest::newRow("no prefix left") << "Drums" << 4 << QStringList{"Kit~00001"} << "Kit~00002";
    }
    void uniqueName()
    {
        QFETCH(QString, name);
        QFETCH(int, len);
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        // The predicate tells `uniqueName` whether a candidate is taken; the counter grows until
        // it answers false.
        const QString got = KitNameRule::uniqueName(
            name, QStringLiteral("Kit"), len, [&taken](const QString& c) { return taken.contains(c); });
        QCOMPARE(got, expected);
    }

    void uniqueNameEndsAtTheLastCounter()
    {
        int asked = 0;
        // The predicate counts its calls and reports every candidate as taken.
        const QString got = KitNameRule::uniqueName(QStringLiteral("Drums"), QStringLiteral("Kit"), 9,
            [&asked](const QString&) { return ++asked > 0; });
        // With every candidate taken, the last one is returned anyway after exactly 99999
        // questions, so the search always ends.
        QCOMPARE(got, QStringLiteral("Drums~99999"));
        QCOMPARE(asked, 99999);
    }
};

QTEST_GUILESS_MAIN(TestKitNames)
#include "tst_kitnames.moc"
