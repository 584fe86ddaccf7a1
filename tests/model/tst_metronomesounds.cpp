// The metronome list: exactly five sounds, each larger than 4,096 bytes.

#include "fixtures.h"
#include "metronomesounds.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace KitModel;

// Registers MetronomeCount so the data table can carry it.
Q_DECLARE_METATYPE(KitModel::MetronomeCount)

namespace {

// One candidate per size, named click1.wav, click2.wav and so on under dir, so a check can tell
// which input became which entry.
QVector<MetronomeCandidate> candidates(const QList<qint64>& sizes, const QString& dir = QStringLiteral("/c"))
{
    QVector<MetronomeCandidate> out;
    for (int i = 0; i < sizes.size(); ++i)
        out.append({QStringLiteral("click%1.wav").arg(i + 1), dir + QStringLiteral("/click%1.wav").arg(i + 1),
                    sizes.at(i)});
    return out;
}

QStringList files(const QVector<SOUND_LIST_INFO>& list)
{
    QStringList out;
    for (const SOUND_LIST_INFO& c : list)
        out << c.file;
    return out;
}

} // namespace

class TestMetronomeSounds : public QObject
{
    Q_OBJECT

private slots:
    void count_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<MetronomeCount>("count");
        // The rows encode the rule: listed plus chosen must be exactly five; below is TooFew,
        // above is TooMany, and a list already holding five is Full whatever is chosen.
        QTest::newRow("five into an empty list") << 0 << 5 << MetronomeCount::Exact;
        QTest::newRow("cancelled dialog") << 0 << 0 << MetronomeCount::TooFew;
        QTest::newRow("four into an empty list") << 0 << 4 << MetronomeCount::TooFew;
        QTest::newRow("six into an empty list") << 0 << 6 << MetronomeCount::TooMany;
        QTest::newRow("two to three") << 3 << 2 << MetronomeCount::Exact;
        QTest::newRow("one to three") << 3 << 1 << MetronomeCount::TooFew;
        // 3 + 3 = 6 is TooMany.
        QTest::newRow("three to three") << 3 << 3 << MetronomeCount::TooMany;
        QTest::newRow("full list") << 5 << 0 << MetronomeCount::Full;
        QTest::newRow("full list, more chosen") << 5 << 2 << MetronomeCount::Full;
    }
    void count()
    {
        QFETCH(int, listed);
        QFETCH(int, chosen);
        QFETCH(MetronomeCount, count);
        QCOMPARE(metronomeCount(listed, chosen), count);
    }

    // Five files of which one has exactly 4,096 bytes: four are imported,
    // the list is not complete; 4,097 bytes is accepted.
    void smallFileIsRefused()
    {
        QVector<SOUND_LIST_INFO> list;
        QVector<SOUND_INDEX> records;
        const MetronomeImport r = importMetronomeSounds(list, records, candidates({5000, 4096, 4097, 6000, 7000}),
                                                        false);
        // The count is judged on all five chosen files; the size check comes afterwards and drops
        // one.
        QCOMPARE(r.count, MetronomeCount::Exact);
        // Refused holds candidate positions: index 1, the file of exactly 4,096 bytes.
        QCOMPARE(r.refused, QVector<int>{1});
        QCOMPARE(r.accepted, 4);
        QCOMPARE(r.listed, 4);
        QVERIFY(!r.complete);
        QCOMPARE(files(list), (QStringList{"/c/click1.wav", "/c/click3.wav", "/c/click4.wav", "/c/click5.wav"}));
        // Offsets are running sums of the accepted sizes: 0, 5000, 5000 + 4097 = 9097, 9097 + 6000
        // = 15097; the refused file takes no room.
        QCOMPARE(list.at(0).offset, quint32(0));
        QCOMPARE(list.at(1).offset, quint32(5000));
        QCOMPARE(list.at(2).offset, quint32(9097));
        QCOMPARE(list.at(3).offset, quint32(15097));
        QCOMPARE(list.at(1).size, quint32(4097));
        QCOMPARE(list.at(1).name, QStringLiteral("click3.wav"));
        // With the last argument false no module records are written.
        QVERIFY(records.isEmpty());
    }

    void completeSet()
    {
        QVector<SOUND_LIST_INFO> list(3);
        for (int i = 0; i < 3; ++i)
            list[i].file = QStringLiteral("/old/%1.wav").arg(i);
        QVector<SOUND_INDEX> records;
        // 3 listed plus 2 chosen make 5, so the import goes ahead and completes the set.
        const MetronomeImport r = importMetronomeSounds(list, records, candidates({5000, 6000}), false);
        QVERIFY(r.complete);
        QCOMPARE(r.listed, 5);
        // New sounds are appended after the three existing ones; click2's offset of 5000 equals
        // click1's size.
        QCOMPARE(list.at(3).file, QStringLiteral("/c/click1.wav"));
        QCOMPARE(list.at(4).offset, quint32(5000));
    }

    // A refused count changes nothing, also for an import from the
    // module's click folder, whose records used to stay behind.
    void refusedCountChangesNothing_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("chosen");
        QTest::newRow("too few") << 2 << 2;
        QTest::newRow("too many") << 2 << 4;
        QTest::newRow("full") << 5 << 1;
    }
    void refusedCountChangesNothing()
    {
        QFETCH(int, listed);
        QFETCH(int, chosen);
        // The list and records start with the given number of entries each, so any change in their
        // sizes would show.
        QVector<SOUND_LIST_INFO> list(listed);
        QVector<SOUND_INDEX> records(listed);
        QList<qint64> sizes;
        for (int i = 0; i < chosen; ++i)
            sizes << 9000;
        // With true, module records are written as well; these too must stay as they were.
        const MetronomeImport r = importMetronomeSounds(list, records, candidates(sizes), true);
        QVERIFY(r.count != MetronomeCount::Exact);
        QCOMPARE(list.size(), listed);
        QCOMPARE(records.size(), listed);
        QCOMPARE(r.accepted, 0);
    }

    void moduleRecords()
    {
        QVector<SOUND_LIST_INFO> list;
        QVector<SOUND_INDEX> records;
        // The second file, 100 bytes, is refused, so records are made for click1, click3, click4
        // and click5 in that order.
        QVector<MetronomeCandidate> c = candidates({9000, 100, 9100, 9200, 9300}, QStringLiteral("/m/SYS/CLICK"));
        c[0].name = QStringLiteral("AVeryLongClickName.wav");
        const MetronomeImport r = importMetronomeSounds(list, records, c, true);
        QCOMPARE(r.accepted, 4);
        QCOMPARE(records.size(), 4);
        // The name is cut to SOUND_NAME_LENGTH_MAX bytes; the expected text is the first 16
        // characters of the long name.
        QCOMPARE(QByteArray(records.at(0).wave_name, SOUND_NAME_LENGTH_MAX), QByteArray("AVeryLongClickNa"));
        QCOMPARE(records.at(0).file, QStringLiteral("/m/SYS/CLICK/click1.wav"));
        QCOMPARE(records.at(1).file, QStringLiteral("/m/SYS/CLICK/click3.wav"));
        // The fourth record carries wave number 3, its place among the records, not its candidate
        // position 4.
        QCOMPARE(records.at(3).wave_No, quint16(3));
        QCOMPARE(records.at(3).wave_lock, quint8(1));
        QCOMPARE(records.at(3).wave_length, quint32(9300));
        // Length and end both equal the file size, while start and start cluster stay 0.
        QCOMPARE(records.at(3).wave_end, quint32(9300));
        QCOMPARE(records.at(3).wave_start, quint32(0));
        QCOMPARE(records.at(3).start_cluster, quint32(0));
    }

    // A delete removes the sound from both lists, compares whole files and
    // reports that the set is no longer complete.
    void deleteOne()
    {
        QVector<SOUND_LIST_INFO> list;
        QVector<SOUND_INDEX> records;
        importMetronomeSounds(list, records, candidates({9000, 9001, 9002, 9003, 9004}), true);
        // The last entry is renamed in both lists to a name that begins with the deleted one, so a
        // partial match would remove it too.
        list[4].file = QStringLiteral("/c/click2.wav.bak");
        records[4].file = list[4].file;
        // The spaces around the path do not stop the match, and only the exact "/c/click2.wav"
        // entry goes.
        const MetronomeDelete d = deleteMetronomeSound(list, records, QStringLiteral(" /c/click2.wav "));
        QCOMPARE(d.removed, 1);
        QCOMPARE(d.records, 1);
        QCOMPARE(d.listed, 4);
        QVERIFY(!d.complete);
        QCOMPARE(files(list), (QStringList{"/c/click1.wav", "/c/click3.wav", "/c/click4.wav", "/c/click2.wav.bak"}));
        QCOMPARE(records.size(), 4);
        QCOMPARE(records.at(3).file, QStringLiteral("/c/click2.wav.bak"));

        // An empty path removes nothing.
        const MetronomeDelete none = deleteMetronomeSound(list, records, QString());
        QCOMPARE(none.removed, 0);
        QCOMPARE(list.size(), 4);
    }

    void folderCandidates()
    {
        QTemporaryDir tmp;
        // QFile closes when it goes out of scope at the end of each call, so each file is complete
        // before the folder is listed.
        auto write = [&](const QString& name, int size) {
            QFile f(tmp.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(size, 'x'));
        };
        write(QStringLiteral("b.wav"), 5000);
        write(QStringLiteral("a.wav"), 4097);
        QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("folder")));
        // The subfolder is left out and the two files come back in name order, a.wav before b.wav,
        // though b.wav was written first.
        const QVector<MetronomeCandidate> c = metronomeFolderCandidates(tmp.path(), true);
        QCOMPARE(c.size(), 2);
        QCOMPARE(c.at(0).name, QStringLiteral("a.wav"));
        QCOMPARE(c.at(0).size, qint64(4097));
        // Paths use the platform's native separators.
        QCOMPARE(c.at(1).path, QDir::toNativeSeparators(tmp.filePath(QStringLiteral("b.wav"))));
        // With false this folder still gives the same two files.
        QCOMPARE(metronomeFolderCandidates(tmp.path(), false).size(), 2);
        // A folder that does not exist gives no candidates.
        QVERIFY(metronomeFolderCandidates(tmp.filePath(QStringLiteral("none")), true).isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestMetronomeSounds)
#include "tst_metronomesounds.moc"
