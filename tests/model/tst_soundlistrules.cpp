// The widget-free rules of the sound list: the name checks, numbering after
// the largest number in use, the kit index behind the in-use message, the
// record look-ups and removal, the module's sound folder, and the fallback
// names handed out for many sounds at once.

#include "modulesoundqueue.h"
#include "namecodec.h"
#include "soundlistrules.h"
#include "soundnames.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using KitModel::SOUND_INDEX;
using KitModel::soundKit;

namespace {

SOUND_INDEX record(const QString& file, quint16 number)
{
    return SoundListRules::newRecord(QStringLiteral("S%1").arg(number), file, number);
}

QVector<SOUND_INDEX> records(const QVector<QPair<QString, quint16>>& list)
{
    QVector<SOUND_INDEX> r;
    for (const auto& p : list)
        r << record(p.first, p.second);
    return r;
}

QStringList filesOf(const QVector<SOUND_INDEX>& r)
{
    QStringList files;
    for (const SOUND_INDEX& s : r)
        files << s.file;
    return files;
}

} // namespace

class TestSoundListRules : public QObject {
    Q_OBJECT

private slots:
    void nameChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("fault");
        using F = SoundListRules::NameFault;
        QTest::newRow("good") << "Kick 01" << int(F::None);
        QTest::newRow("sixteen") << "ABCDEFGHIJKLMNOP" << int(F::None);
        QTest::newRow("blank") << "" << int(F::Blank);
        QTest::newRow("leading hyphen") << "-Kick" << int(F::BadCharacters);
        QTest::newRow("exclamation mark") << "Kick!" << int(F::BadCharacters);
        QTest::newRow("bad and long: characters first") << "(ABCDEFGHIJKLMNOPQ)" << int(F::BadCharacters);
        QTest::newRow("seventeen") << "ABCDEFGHIJKLMNOPQ" << int(F::TooLong);
    }

    void nameChecks()
    {
        QFETCH(QString, name);
        QFETCH(int, fault);
        QCOMPARE(int(SoundListRules::checkName(name)), fault);
    }

    // A new sound takes the largest number in use plus one, not the last
    // record's.
    void largestNumberNotLast()
    {
        QCOMPARE(SoundListRules::largestNumber({}), quint16(0));
        const QVector<SOUND_INDEX> r = records({{"a", 3}, {"b", 12}, {"c", 7}});
        QCOMPARE(SoundListRules::largestNumber(r), quint16(12));
    }

    void newRecordFields()
    {
        const SOUND_INDEX r = SoundListRules::newRecord(QStringLiteral("Snare"), QStringLiteral("/s/snare.wav"), 42);
        QCOMPARE(r.wave_No, quint16(42));
        QCOMPARE(r.wave_lock, quint8(1));
        QCOMPARE(r.file, QStringLiteral("/s/snare.wav"));
        QCOMPARE(SoundListRules::recordName(r), QStringLiteral("Snare"));
        QCOMPARE(r.wave_name[5], '\0');
        // Sixteen characters fill the field without a terminator.
        const SOUND_INDEX full = SoundListRules::newRecord(QStringLiteral("ABCDEFGHIJKLMNOP"), QString(), 1);
        QCOMPARE(QByteArray(full.wave_name, 16), QByteArray("ABCDEFGHIJKLMNOP"));
    }

    // Pads first (ascending), then kits that use the sound only on hi-hat
    // layers (ascending), each kit once.
    void kitUseOrder()
    {
        QVector<soundKit> kits(KitModel::KIT_MAX_COUNT);
        const QString f = QStringLiteral("/s/tom.wav");
        kits[6].kpadChunk[2].soundFile0 = f;   // kit 7, pad 3
        kits[1].pedalChunk.hh_wave2_file = f;  // kit 2, layer 2
        kits[29].kpadChunk[0].soundFile1 = f;  // kit 30, wave B
        kits[29].pedalChunk.hh_wave5_file = f; // kit 30 again: listed once
        kits[29].kpadChunk[18].soundFile0 = f;
        kits[99].pedalChunk.hh_wave1_file = f; // kit 100
        kits[0].kpadChunk[0].soundFile0 = QStringLiteral("/s/TOM.wav");  // case differs: other sound
        const SoundListRules::KitUseIndex use(kits);
        QVERIFY(use.inUse(f));
        QCOMPARE(use.kitNumbers(f), (QVector<int>{7, 30, 2, 100}));
        QCOMPARE(SoundListRules::kitNumberList(use.kitNumbers(f)), QString::fromUtf8("7、30、2、100"));
        QVERIFY(!use.inUse(QStringLiteral("/s/other.wav")));
        QVERIFY(use.kitNumbers(QStringLiteral("/s/other.wav")).isEmpty());
        // An empty file is never in use, though every empty pad holds one.
        QVERIFY(!use.inUse(QString()));
    }

    // Several rows of one file take its records in turn.
    void recordIndexTakesInTurn()
    {
        const QVector<SOUND_INDEX> r = records({{"a", 1}, {"b", 2}, {"a", 3}});
        SoundListRules::RecordIndex index(r);
        QCOMPARE(index.take(QStringLiteral("a")), 0);
        QCOMPARE(index.take(QStringLiteral("b")), 1);
        QCOMPARE(index.take(QStringLiteral("a")), 2);
        QCOMPARE(index.take(QStringLiteral("a")), -1);
        QCOMPARE(index.take(QStringLiteral("A")), -1);
    }

    void numberIndexFirst()
    {
        const QVector<SOUND_INDEX> r = records({{"a", 5}, {"b", 9}, {"c", 5}});
        const SoundListRules::NumberIndex index(r);
        QCOMPARE(index.first(5), 0);
        QCOMPARE(index.first(9), 1);
        QCOMPARE(index.first(6), -1);
    }

    void lockedFiles()
    {
        QVector<SOUND_INDEX> r = records({{"a", 1}, {"b", 2}, {"c", 3}});
        r[1].wave_lock = 0;
        r[2].wave_lock = 7;  // any value but 0 is unlocked
        QCOMPARE(SoundListRules::lockedFiles(r), (QSet<QString>{QStringLiteral("b")}));
    }

    void removeRecordsKeepsOrder()
    {
        QVector<SOUND_INDEX> r = records({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}});
        SoundListRules::removeRecords(r, {3, 0, 3, -1, 99});
        QCOMPARE(filesOf(r), (QStringList{"b", "c", "e"}));
        SoundListRules::removeRecords(r, {});
        QCOMPARE(r.size(), 3);
    }

    void moduleSoundFolder()
    {
        ModuleSoundQueue q;
        QVERIFY(!q.online());
        QVERIFY(q.soundFolder().isEmpty());
        QVERIFY(!q.inSoundFolder(QStringLiteral("/media/m/RM415/WAV_DATA/001/1.wav")));
        q.currentDirPath = QStringLiteral("/media/m");
        QCOMPARE(QDir::fromNativeSeparators(q.soundFolder()), QStringLiteral("/media/m/RM415/WAV_DATA"));
        QVERIFY(q.inSoundFolder(QStringLiteral("/media/m/rm415/wav_data/001/1.wav")));
        QVERIFY(q.inSoundFolder(QStringLiteral("/media/m/RM415/WAV_DATA/../WAV_DATA/001/1.wav")));
        QVERIFY(!q.inSoundFolder(QStringLiteral("/media/m/RM415/WAV_PRM/001/1.prm")));
        QVERIFY(!q.inSoundFolder(QStringLiteral("/media/m/RM415/WAV_DATA2/1.wav")));
        QVERIFY(!q.inSoundFolder(QStringLiteral("/home/u/kick.wav")));
#ifndef Q_OS_WIN
        // On disk, a ".." after a linked folder is where the folder leads.
        QTemporaryDir root;
        const QDir r(root.path());
        QVERIFY(r.mkpath(QStringLiteral("RM415/WAV_DATA/001")) && r.mkpath(QStringLiteral("elsewhere/sub")));
        for (const char* name : {"RM415/WAV_DATA/x.wav", "elsewhere/x.wav", "RM415/WAV_DATA/001/1.wav"}) {
            QFile f(r.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(r.filePath(QStringLiteral("elsewhere/sub")), r.filePath(QStringLiteral("RM415/WAV_DATA/link"))));
        QVERIFY(QFile::link(r.filePath(QStringLiteral("RM415/WAV_DATA/001")), r.filePath(QStringLiteral("into"))));
        q.currentDirPath = root.path();
        QVERIFY(!q.inSoundFolder(r.filePath(QStringLiteral("RM415/WAV_DATA/link/../x.wav"))));
        QVERIFY(q.inSoundFolder(r.filePath(QStringLiteral("into/1.wav"))));
        QVERIFY(q.inSoundFolder(r.filePath(QStringLiteral("RM415/WAV_DATA/x.wav"))));
#endif
    }

    // The namer gives the names fallbackName gives, one after another, for
    // the names in use.
    void fallbackNamerMatchesOneByOne()
    {
        QSet<QString> used{QStringLiteral("SOUND~00001"), QStringLiteral("SOUND~00003"),
                           QStringLiteral("AcousticBa~00001")};
        SoundNames::FallbackNamer namer;
        for (const QString& n : qAsConst(used))
            namer.take(n);
        const QStringList wanted{"Snare (Room)", "", "AcousticBassDrum01", "(x)", "AcousticBassDrum02", "-"};
        for (const QString& w : wanted) {
            const QString expected = SoundNames::fallbackName(w, QStringLiteral("SOUND"), 16,
                                                              [&](const QString& c) { return used.contains(c); });
            const QString got = namer.next(w, QStringLiteral("SOUND"), 16);
            QCOMPARE(got, expected);
            used.insert(got);
            namer.take(got);
        }
        QVERIFY(used.contains(QStringLiteral("SOUND~00005")));
        QVERIFY(used.contains(QStringLiteral("AcousticBa~00003")));
    }

    // Thousands of refused names: every name is found once, in order
    // (the old search checked every candidate against the whole model).
    void fallbackNamerManyNames()
    {
        SoundNames::FallbackNamer namer;
        for (int i = 1; i <= 9999; ++i) {
            const QString name = namer.next(QStringLiteral("(bad)"), QStringLiteral("SOUND"), 16);
            QCOMPARE(name, QStringLiteral("SOUND~%1").arg(i, 5, 10, QLatin1Char('0')));
            namer.take(name);
        }
        // A name taken below the counter is no obstacle; one above it is.
        namer.take(QStringLiteral("SOUND~10000"));
        QCOMPARE(namer.next(QString(), QStringLiteral("SOUND"), 16), QStringLiteral("SOUND~10001"));
    }
};

QTEST_GUILESS_MAIN(TestSoundListRules)
#include "tst_soundlistrules.moc"
