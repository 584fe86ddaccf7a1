// The order modes of the sound list, wave_sort.txt and renumbering.

#include "fixtures.h"
#include "soundlistorder.h"

#include <QtTest>

using namespace KitModel;

namespace {

SOUND_INDEX sound(const QByteArray& name, quint16 number, const QString& file = QString(), quint8 lock = 1)
{
    SOUND_INDEX s;
    const int n = qMin(name.size(), SOUND_NAME_LENGTH_MAX);
    memcpy(s.wave_name, name.constData(), size_t(n));
    s.wave_No = number;
    s.file = file.isEmpty() ? QStringLiteral("/s/%1.wav").arg(number) : file;
    s.wave_lock = lock;
    return s;
}

// "name (number)" of each row, for short comparisons.
QStringList shown(const QVector<SoundRow>& rows)
{
    QStringList out;
    for (const SoundRow& r : rows)
        out << r.name + QStringLiteral(" (") + r.number + QLatin1Char(')');
    return out;
}

QStringList numbers(const QVector<SoundRow>& rows)
{
    QStringList out;
    for (const SoundRow& r : rows)
        out << r.number;
    return out;
}

QVector<SOUND_INDEX> kickTable()
{
    return {sound("Kick", 3), sound("Kick", 12), sound("kick2", 5), sound("Kick 2", 7)};
}

} // namespace

class TestSoundListOrder : public QObject
{
    Q_OBJECT

private slots:
    void defaultIsRecordOrder()
    {
        QVector<SOUND_INDEX> s{sound("B", 4), sound("A", 2, QString(), 0), sound("C", 9)};
        const QVector<SoundRow> rows = soundRows(SoundOrderMode::Default, s, {});
        QCOMPARE(shown(rows), (QStringList{"B (4)", "A (2)", "C (9)"}));
        QCOMPARE(rows.at(1).locked, true);
        QCOMPARE(rows.at(0).locked, false);
        QCOMPARE(rows.at(2).file, QStringLiteral("/s/9.wav"));
        QCOMPARE(rows.at(2).record, 2);
    }

    void ascendingAndDescending()
    {
        const QVector<SOUND_INDEX> s = kickTable();
        const QStringList asc{"Kick 2 (7)", "Kick (12)", "Kick (3)", "kick2 (5)"};
        QCOMPARE(shown(soundRows(SoundOrderMode::Ascending, s, {})), asc);
        QStringList desc = asc;
        std::reverse(desc.begin(), desc.end());
        QCOMPARE(shown(soundRows(SoundOrderMode::Descending, s, {})), desc);
        // Each row keeps its own record's file.
        for (const SoundRow& r : soundRows(SoundOrderMode::Ascending, s, {}))
            QCOMPARE(r.file, s.at(r.record).file);
    }

    // The sort folds each key once; the order is Qt's case-insensitive
    // comparison of the whole keys, for every Latin-1 character and for
    // characters beyond the BMP.
    void ascendingFollowsQtComparison()
    {
        QVector<SOUND_INDEX> s;
        quint32 seed = 1;
        auto next = [&] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) & 0xFFFF;
        };
        for (int i = 0; i < 2000; ++i) {
            QByteArray name;
            const int len = 1 + int(next() % 6);
            for (int k = 0; k < len; ++k)
                name += char(0x20 + next() % 0xE0);
            s.append(sound(name, quint16(next() % 50)));
        }
        s.append(sound("\xf0\x90\x90\x80x", 1)); // U+10400, folds to U+10428
        s.append(sound("\xf0\x90\x90\xa8y", 1));
        QVector<int> expected(s.size());
        for (int i = 0; i < expected.size(); ++i)
            expected[i] = i;
        std::sort(expected.begin(), expected.end(), [&](int a, int b) {
            const QString ka = soundSortKey(s.at(a));
            const QString kb = soundSortKey(s.at(b));
            const int c = QString::compare(ka, kb, Qt::CaseInsensitive);
            if (c != 0)
                return c < 0;
            const int exact = QString::compare(ka, kb, Qt::CaseSensitive);
            return exact != 0 ? exact < 0 : a < b;
        });
        QCOMPARE(soundOrder(SoundOrderMode::Ascending, s, {}), expected);
    }

    // Two records with the same name and number both get a row, each with
    // its own file (look-ups by first or last match lost one of them).
    void equalKeysKeepTheirRecords()
    {
        QVector<SOUND_INDEX> s{sound("Tom", 4, "/a/tom.wav"), sound("Tom", 4, "/b/tom.wav"), sound("Hat", 1)};
        for (SoundOrderMode m : {SoundOrderMode::Ascending, SoundOrderMode::Descending}) {
            const QVector<SoundRow> rows = soundRows(m, s, {});
            QCOMPARE(rows.size(), 3);
            QSet<QString> files;
            for (const SoundRow& r : rows)
                files.insert(r.file);
            QCOMPARE(files.size(), 3);
        }
    }

    // A name with "*" is shown whole, with its own number.
    void starInAName()
    {
        QVector<SOUND_INDEX> s{sound("a*b", 5), sound("a", 6)};
        QCOMPARE(soundSortKey(s.at(0)), QStringLiteral("a*b*5"));
        QCOMPARE(shown(soundRows(SoundOrderMode::Ascending, s, {})), (QStringList{"a (6)", "a*b (5)"}));
    }

    // Kit 1 uses sound 7 on pad 5 and sound 4 on hi-hat layer 1, kit 2
    // sound 9 on pad 1; sounds 2 and 11 are used by no kit.
    void kitOrder()
    {
        QVector<SOUND_INDEX> s{sound("S11", 11), sound("S9", 9), sound("S7", 7), sound("S4", 4), sound("S2", 2)};
        QVector<soundKit> kits(KIT_MAX_COUNT);
        kits[0].kpadChunk[4].soundFile0 = QStringLiteral("/s/7.wav");
        kits[0].pedalChunk.hh_wave1_file = QStringLiteral("/s/4.wav");
        kits[1].kpadChunk[0].soundFile1 = QStringLiteral("/s/9.wav");
        kits[1].kpadChunk[2].soundFile0 = QStringLiteral("/s/7.wav");      // used before: no second row
        kits[2].kpadChunk[0].soundFile0 = QStringLiteral("/s/missing.wav"); // no record: no row
        QCOMPARE(numbers(soundRows(SoundOrderMode::Kit, s, kits)), (QStringList{"7", "4", "9", "2", "11"}));
        QCOMPARE(soundFilesInKitOrder(kits),
                 (QStringList{"/s/7.wav", "/s/4.wav", "/s/9.wav", "/s/missing.wav"}));
    }

    // Files are compared whole: a file whose text lies inside another used
    // file is placed at its own first use.
    void kitOrderComparesWholeFiles()
    {
        QVector<SOUND_INDEX> s{sound("Low", 1), sound("Kick", 9, "/s/Kick.wav"), sound("Kick2", 5, "/s/Kick.wav2")};
        QVector<soundKit> kits(2);
        kits[0].kpadChunk[0].soundFile0 = QStringLiteral("/s/Kick.wav2");
        kits[1].kpadChunk[0].soundFile0 = QStringLiteral("/s/Kick.wav");
        QCOMPARE(numbers(soundRows(SoundOrderMode::Kit, s, kits)), (QStringList{"5", "9", "1"}));
    }

    // Every record is listed once, also a second record of a used file; the
    // lock icon is that of the last record of the row's file.
    void kitOrderListsEveryRecord()
    {
        QVector<SOUND_INDEX> s{sound("A", 1, "/s/x.wav"), sound("B", 2), sound("C", 3, "/s/x.wav", 0)};
        QVector<soundKit> kits(1);
        kits[0].kpadChunk[0].soundFile0 = QStringLiteral("/s/x.wav");
        const QVector<SoundRow> rows = soundRows(SoundOrderMode::Kit, s, kits);
        QCOMPARE(numbers(rows), (QStringList{"1", "2", "3"}));
        QCOMPARE(rows.at(0).locked, true);
        QCOMPARE(rows.at(1).locked, false);
    }

    void emptyList()
    {
        for (SoundOrderMode m : {SoundOrderMode::Default, SoundOrderMode::Kit, SoundOrderMode::Ascending,
                                 SoundOrderMode::Descending})
            QVERIFY(soundRows(m, {}, QVector<soundKit>(KIT_MAX_COUNT)).isEmpty());
    }

    void namesByTheNameRule()
    {
        QCOMPARE(soundRecordName(sound("Caf\xe9", 1)), QStringLiteral("Caf\u00e9"));
        QCOMPARE(soundRecordName(sound("Caf\xc3\xa9", 1)), QStringLiteral("Caf\u00e9"));
        QCOMPARE(soundRecordName(sound("SixteenCharsLong", 1)), QStringLiteral("SixteenCharsLong"));
    }

    void renumber()
    {
        QVector<SOUND_INDEX> s{sound("A", 1), sound("B", 3, "/m/RM415/WAV_DATA/001/003.wav"),
                               sound("C", 4, "/k/a.bin:U00002"), sound("D", 6)};
        renumberSounds(s);
        QCOMPARE(numbers(soundRows(SoundOrderMode::Default, s, {})), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(s.at(2).file, QStringLiteral("/k/a.bin:U00002"));
    }

    // --- wave_sort.txt -------------------------------------------------------

    void orderFileBytes_()
    {
        const QStringList names{"Kick", "Snare 1 ", "Caf\u00e9", "\u9f13", "\u00c3\u00a9"};
        const QByteArray bytes = orderFileBytes(names);
        // Latin-1 where it reads back unchanged, else UTF-8: every name
        // comes back as it was written.
        QCOMPARE(bytes, QByteArray("Kick\nSnare 1 \nCaf\xe9\n\xe9\xbc\x93\n\xc3\x83\xc2\xa9\n"));
        QCOMPARE(orderFileNames(bytes), names);
        QCOMPARE(orderFileBytes({}), QByteArray());
    }

    void orderFileNames__data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        const QStringList ab{"A", "B"};
        QTest::newRow("LF") << QByteArray("A\nB\n") << ab;
        QTest::newRow("CR LF") << QByteArray("A\r\nB\r\n") << ab;
        QTest::newRow("blank lines") << QByteArray("\nA\n\n\r\nB\n\n") << ab;
        QTest::newRow("no final line end") << QByteArray("A\nB") << ab;
        QTest::newRow("CR cuts the line") << QByteArray("A\rjunk\nB\n") << ab;
        QTest::newRow("NUL ends the text") << QByteArray("A\0junk\nB\n", 9) << ab;
        QTest::newRow("blanks kept") << QByteArray(" A \nB\n") << QStringList{" A ", "B"};
        QTest::newRow("latin-1") << QByteArray("Caf\xe9\n") << QStringList{"Caf\u00e9"};
        QTest::newRow("utf-8") << QByteArray("Caf\xc3\xa9\n") << QStringList{"Caf\u00e9"};
        QTest::newRow("empty") << QByteArray() << QStringList();
    }
    void orderFileNames_()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        QCOMPARE(orderFileNames(bytes), names);
    }

    void importMatches()
    {
        const QVector<SOUND_INDEX> s{sound("Kick", 3), sound("Snare", 4, QString(), 0), sound("Kick", 12)};
        const OrderFileMatch m = matchOrderFile({"Snare", "Kick", "Kick"}, s, 3);
        QCOMPARE(m.status, OrderFileMatch::Ok);
        QCOMPARE(shown(m.rows), (QStringList{"Snare (4)", "Kick (3)", "Kick (12)"}));
        QCOMPARE(m.rows.at(0).locked, true);
        QCOMPARE(m.rows.at(2).file, QStringLiteral("/s/12.wav"));
    }

    void importRefusals_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("shownRows");
        QTest::addColumn<int>("status");
        QTest::newRow("one line too few") << QStringList{"Kick", "Snare"} << 3 << int(OrderFileMatch::CountMismatch);
        QTest::newRow("count of the rows shown") << QStringList{"Kick", "Snare"} << 2 << int(OrderFileMatch::Ok);
        QTest::newRow("trailing blank") << QStringList{"Kick", "Snare ", "Tom"} << 3
                                        << int(OrderFileMatch::NotFound);
        QTest::newRow("one twice, one left out") << QStringList{"Kick", "Kick", "Tom"} << 3
                                                 << int(OrderFileMatch::NotFound);
        QTest::newRow("case differs") << QStringList{"kick", "Snare", "Tom"} << 3 << int(OrderFileMatch::NotFound);
    }
    void importRefusals()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, shownRows);
        QFETCH(int, status);
        const QVector<SOUND_INDEX> s{sound("Kick", 1), sound("Snare", 2), sound("Tom", 3)};
        const OrderFileMatch m = matchOrderFile(lines, s, shownRows);
        QCOMPARE(int(m.status), status);
        if (m.status != OrderFileMatch::Ok)
            QVERIFY(m.rows.isEmpty());
    }

    // No line of an order file can name a sound by a name with "*"; only
    // the name part before it matches.
    void starNamesMatchTheirNamePart()
    {
        const QVector<SOUND_INDEX> s{sound("a*b", 5)};
        QCOMPARE(matchOrderFile({"a*b"}, s, 1).status, OrderFileMatch::NotFound);
        QCOMPARE(matchOrderFile({"a"}, s, 1).status, OrderFileMatch::Ok);
    }

    // Exporting the order shown and importing it again gives the same
    // rows, Latin-1 names included.
    void roundTrip()
    {
        const QVector<SOUND_INDEX> s{sound("Kick", 3), sound("Caf\xe9", 8), sound("kick2", 5), sound("Kick 2", 7)};
        const QVector<SoundRow> asc = soundRows(SoundOrderMode::Ascending, s, {});
        QStringList names;
        for (const SoundRow& r : asc)
            names << r.name;
        const OrderFileMatch m = matchOrderFile(orderFileNames(orderFileBytes(names)), s, asc.size());
        QCOMPARE(m.status, OrderFileMatch::Ok);
        QCOMPARE(shown(m.rows), shown(asc));
    }
};

QTEST_APPLESS_MAIN(TestSoundListOrder)
#include "tst_soundlistorder.moc"
