// The sound-name rule, fallback names, names taken from files, the audio
// file check and the look-ups in two-level sound models.

#include "soundnames.h"

#include <QSet>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// Groups (or a list's top item) with sound rows; each row's cells as given.
void addGroup(QStandardItemModel& model, const QString& name, const QList<QStringList>& rows)
{
    // Each group is a top-level item in column 0 and its sound rows become that item's children,
    // so every look-up goes one level down. A row with fewer strings, such as {"Ride"}, leaves its
    // later columns with no item at all.
    auto* group = new QStandardItem(name);
    model.appendRow(group);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c)
            group->setChild(r, c, new QStandardItem(rows[r][c]));
    }
}

} // namespace

// Tests the SoundNames free functions on plain strings and on QStandardItemModel trees. No widget
// is built, so the guiless test main is enough.
class TestSoundNames : public QObject {
    Q_OBJECT

private slots:
    // The rows expect a name to begin and end with an ASCII letter or digit. Blank, hyphen, dot,
    // apostrophe, tilde and underscore pass only between those ends, while parentheses, non-ASCII
    // letters, tabs and line breaks fail anywhere.
    void nameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("one letter") << "a" << true;
        QTest::newRow("one digit") << "7" << true;
        QTest::newRow("underscore alone") << "_" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("Kick-01") << "Kick-01" << true;
        QTest::newRow("x.y") << "x.y" << true;
        QTest::newRow("a b") << "a b" << true;
        QTest::newRow("Tom 'Low'2") << "Tom 'Low'2" << true;
        QTest::newRow("tilde and underscore") << "SOUND~00001_b" << true;
        QTest::newRow("two letters") << "ab" << true;
        QTest::newRow("ends in a hyphen") << "Kick-" << false;
        QTest::newRow("begins with a blank") << " Kick" << false;
        QTest::newRow("ends with a blank") << "Kick " << false;
        QTest::newRow("ends with an apostrophe") << "Tom'" << false;
        QTest::newRow("parentheses") << "Snare (Room)" << false;
        QTest::newRow("non-ASCII letter") << "Kläng" << false;
        QTest::newRow("trailing line break") << "Kick\n" << false;
        QTest::newRow("inner line break") << "Ki\nck" << false;
        QTest::newRow("tab") << "Ki\tck" << false;
        // Length is not part of this check: eighteen characters pass here, and the limit is left
        // to callers, for example through fallbackName's len.
        QTest::newRow("longer than 16 (length is the caller's)") << "AcousticBassDrum01" << true;
    }

    void nameRule()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(SoundNames::checkDisplayName(name), valid);
    }

    // Traced from the rows: the prefix is the name's first len minus 6 characters, leaving room
    // for "~" and a five-digit counter. That prefix is used only if it passes the name rule;
    // otherwise, or when len is below 6, "SOUND" is used. The counter starts at 1 and stops at the
    // first candidate the predicate reports free.
    void fallbackNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("len");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("fallback");
        QTest::newRow("prefix breaks the rule") << "Snare (Room)" << 16 << QStringList() << "SOUND~00001";
        QTest::newRow("next free number") << "Snare (Room)" << 16 << QStringList{"SOUND~00001", "SOUND~00002"}
                                          << "SOUND~00003";
        QTest::newRow("first ten characters") << "AcousticBassDrum01" << 16 << QStringList() << "AcousticBa~00001";
        QTest::newRow("short name whole") << "Kick" << 16 << QStringList{"Kick~00001"} << "Kick~00002";
        // "Kick Drum " (ten characters) ends in a blank and so breaks the rule, which is why the
        // default prefix is used.
        QTest::newRow("prefix ends in a blank") << "Kick Drum X1" << 16 << QStringList() << "SOUND~00001";
        QTest::newRow("len below 6") << "Kick" << 3 << QStringList() << "SOUND~00001";
        QTest::newRow("empty name") << "" << 16 << QStringList() << "SOUND~00001";
    }

    void fallbackNames()
    {
        QFETCH(QString, name);
        QFETCH(int, len);
        QFETCH(QStringList, taken);
        QFETCH(QString, fallback);
        // The predicate is the only thing fallbackName learns about taken names, so a QSet built
        // from the row stands in for whatever store the caller holds.
        const QSet<QString> used(taken.cbegin(), taken.cend());
        const QString got = SoundNames::fallbackName(name, QStringLiteral("SOUND"), len,
                                                     [&](const QString& c) { return used.contains(c); });
        QCOMPARE(got, fallback);
        // Only the len 16 rows are held to the length, because the len 3 row still returns the
        // eleven-character "SOUND~00001".
        if (len == 16)
            QVERIFY(got.size() <= 16);
    }

    // The fallback names of the window look in one column of a model.
    void fallbackInModelColumns()
    {
        QStandardItemModel model;
        addGroup(model, QStringLiteral("G"), {{"SOUND~00001", "x"}, {"y", "SOUND~00002"}});
        // Each predicate searches a single column. Column 0 holds SOUND~00001, so the first free
        // name there is SOUND~00002. Column 1 holds SOUND~00002, so the first free name there is
        // SOUND~00001. The model is captured by reference and outlives both calls.
        auto takenIn = [&](int col) {
            return [&model, col](const QString& c) { return SoundNames::modelHasSound(&model, c, col); };
        };
        QCOMPARE(SoundNames::fallbackName(QStringLiteral("(x)"), QStringLiteral("SOUND"), 16, takenIn(0)),
                 QStringLiteral("SOUND~00002"));
        QCOMPARE(SoundNames::fallbackName(QStringLiteral("(x)"), QStringLiteral("SOUND"), 16, takenIn(1)),
                 QStringLiteral("SOUND~00001"));
    }

    // The rows expect the text after the last separator, cut at its last dot. So
    // "/kits/set.bin:U00012" gives "set": the ":U00012" after "bin" goes with the extension. A
    // leading dot, as in "/snd/.wav", leaves an empty name.
    void nameFromFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::newRow("path") << "/snd/Kick 01.wav" << "Kick 01";
        QTest::newRow("no dot") << "/snd/Snare" << "Snare";
        QTest::newRow("only an extension") << "/snd/.wav" << "";
        QTest::newRow("no separator") << "Kick.wav" << "Kick";
        QTest::newRow("last dot") << "/snd/a.b.wav" << "a.b";
        QTest::newRow("dot in a folder") << "/snd.d/Tom" << "Tom";
        QTest::newRow("kit-file reference") << "/kits/set.bin:U00012" << "set";
        QTest::newRow("empty") << "" << "";
    }

    void nameFromFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QCOMPARE(SoundNames::nameFromFile(file), name);
    }

    // One accepted row is generated per entry of soundFileSuffixes(), so a suffix added to that
    // list is tested without touching this table. The fixed rows show that case is ignored and
    // only the final suffix counts.
    void soundFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        for (const QString& s : SoundNames::soundFileSuffixes())
            QTest::addRow("%s", qPrintable(s)) << QStringLiteral("/s/x.") + s << true;
        QTest::newRow("upper case") << "/s/Kick.WAV" << true;
        QTest::newRow("mixed case") << "/s/loop.Flac" << true;
        QTest::newRow("kit file") << "/s/kit.bin" << false;
        QTest::newRow("no suffix") << "/s/Kick" << false;
        QTest::newRow("suffix of a folder") << "/s/dir.wav/Kick" << false;
        QTest::newRow("trailing blank") << "/s/Kick.mp3 " << false;
        QTest::newRow("double suffix") << "/s/Kick.wav.bak" << false;
        // ".ogg" counts as the suffix ogg even with nothing before the dot.
        QTest::newRow("only an extension") << "/s/.ogg" << true;
    }

    void soundFiles()
    {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        QCOMPARE(SoundNames::isSoundFile(path), accepted);
    }

    // Pins both the content and the order of the suffix list.
    void soundSuffixList()
    {
        QCOMPARE(SoundNames::soundFileSuffixes(),
                 (QStringList{"wav", "ape", "flac", "mp3", "wma", "aac", "aa3", "ac3", "ogg", "aif", "aiff", "aifc",
                              "w64", "m4a"}));
    }

    // Cells are trimmed before comparing, but the searched value is not, and the comparison is
    // case-sensitive and whole-string. Only child rows are searched, and an out-of-range column or
    // a null model gives false.
    void findInModel()
    {
        QStandardItemModel model;
        addGroup(model, QStringLiteral("Kick"), {{"  Snare ", "/s/snare.wav"}});
        addGroup(model, QStringLiteral("Other"), {{"Hat", "/s/hat.wav"}, {"Ride"}});
        QVERIFY(SoundNames::modelHasSound(&model, QStringLiteral("Snare"), 0));      // cell trimmed
        QVERIFY(!SoundNames::modelHasSound(&model, QStringLiteral(" Snare"), 0));    // value as given
        QVERIFY(!SoundNames::modelHasSound(&model, QStringLiteral("snare"), 0));     // case-sensitive
        QVERIFY(!SoundNames::modelHasSound(&model, QStringLiteral("Kick"), 0));      // groups are no sounds
        QVERIFY(SoundNames::modelHasSound(&model, QStringLiteral("/s/hat.wav"), 1));
        QVERIFY(!SoundNames::modelHasSound(&model, QStringLiteral("/s/hat.wav"), 0));
        QVERIFY(!SoundNames::modelHasSound(&model, QStringLiteral("/s/hat.wa"), 1)); // equal, not contained
        QVERIFY(!SoundNames::modelHasSound(&model, QStringLiteral("x"), 5));
        QVERIFY(!SoundNames::modelHasSound(nullptr, QStringLiteral("x"), 0));
    }

    // Group names are trimmed and compared case-sensitively, and the first match wins: row 1 beats
    // the identical row 2. With no match the result is the row count (3 here), and a null model
    // gives 0.
    void groupRows()
    {
        QStandardItemModel model;
        addGroup(model, QStringLiteral("Default"), {});
        addGroup(model, QStringLiteral("  Drums "), {});
        addGroup(model, QStringLiteral("Drums"), {});
        QCOMPARE(SoundNames::groupRow(&model, QStringLiteral("Default")), 0);
        QCOMPARE(SoundNames::groupRow(&model, QStringLiteral("Drums")), 1);
        QCOMPARE(SoundNames::groupRow(&model, QStringLiteral("drums")), 3);
        QCOMPARE(SoundNames::groupRow(&model, QStringLiteral("None")), 3);
        QCOMPARE(SoundNames::groupRow(nullptr, QStringLiteral("None")), 0);
    }
};

// Generates main() with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSoundNames)
#include "tst_soundnames.moc"
