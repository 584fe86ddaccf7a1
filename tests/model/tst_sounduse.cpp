// Sound use in kits: a new name carried to pads and hi-hat layers, and the
// files of a sound list that the kits use.

#include "sounduse.h"

#include <QDir>
#include <QtTest>

using KitModel::soundKit;
using KitModel::SOUND_INDEX;

namespace {

// Several tests index kit 99, so they rely on KIT_MAX_COUNT being at least 100.
QVector<soundKit> kits100()
{
    return QVector<soundKit>(KitModel::KIT_MAX_COUNT);
}

// Only the file is set; every other field keeps its default value.
SOUND_INDEX soundOf(const QString& file)
{
    SOUND_INDEX s;
    s.file = file;
    return s;
}

QVector<SOUND_INDEX> table(const QStringList& files)
{
    QVector<SOUND_INDEX> t;
    for (const QString& f : files)
        t << soundOf(f);
    return t;
}

} // namespace

// Tests the SoundUse functions against a full vector of default kits, changing only the pad and
// hi-hat fields each case needs.
class TestSoundUse : public QObject {
    Q_OBJECT

private slots:
    // A sound on wave B of pad 3 in kit 7 and on hi-hat layers 1 and 4 of kit 2.
    void renameReachesEveryUse()
    {
        const QString file = QStringLiteral("/snd/Tom.wav");
        QVector<soundKit> kits = kits100();
        kits[6].kpadChunk[2].soundFile1 = file;
        kits[6].kpadChunk[2].soundName1 = QStringLiteral("Tom");
        kits[1].pedalChunk.hh_wave1_file = file;
        kits[1].pedalChunk.hh_wave4_file = file;
        // Layer 2 holds a different file in the same kit, so its name must survive the rename.
        kits[1].pedalChunk.hh_wave2_file = QStringLiteral("/snd/Other.wav");
        kits[1].pedalChunk.hh_wave2_name = QStringLiteral("Other");

        // File and name are both trimmed before use. changedKits holds zero-based indices in
        // ascending order, so the kits called 2 and 7 above appear as 1 and 6.
        const SoundUse::KitRename r =
            SoundUse::renameInKits(kits, 0, QStringLiteral("  /snd/Tom.wav "), QStringLiteral(" Tom Low "), true);
        QVERIFY(r.changed());
        QCOMPARE(r.changedKits, (QVector<int>{1, 6}));
        QCOMPARE(kits[6].kpadChunk[2].soundName1, QStringLiteral("Tom Low"));
        QCOMPARE(kits[6].kpadChunk[2].soundName0, QString());
        QCOMPARE(kits[1].pedalChunk.hh_wave1_name, QStringLiteral("Tom Low"));
        QCOMPARE(kits[1].pedalChunk.hh_wave4_name, QStringLiteral("Tom Low"));
        QCOMPARE(kits[1].pedalChunk.hh_wave2_name, QStringLiteral("Other"));
    }

    // From the rows: a pad of any kit is renamed and listed, but changed() is true only when that
    // pad is in currentKit or when a hi-hat layer changed. Hi-hat layers change only when
    // withHiHat is set, and -1 matches no kit.
    void result_data()
    {
        QTest::addColumn<int>("currentKit");
        QTest::addColumn<bool>("withHiHat");
        QTest::addColumn<bool>("onPad");      // kit 5, input FS2, wave A
        QTest::addColumn<bool>("onHiHat");    // kit 9, layer 5
        QTest::addColumn<bool>("changed");
        QTest::newRow("pad of the current kit") << 4 << false << true << false << true;
        QTest::newRow("pad of another kit") << 0 << false << true << false << false;
        QTest::newRow("no kit shown") << -1 << true << true << false << false;
        QTest::newRow("hi-hat of any kit") << 0 << true << false << true << true;
        QTest::newRow("hi-hat not asked for") << 8 << false << false << true << false;
        QTest::newRow("nowhere") << 4 << true << false << false << false;
    }

    void result()
    {
        QFETCH(int, currentKit);
        QFETCH(bool, withHiHat);
        QFETCH(bool, onPad);
        QFETCH(bool, onHiHat);
        QFETCH(bool, changed);
        const QString file = QStringLiteral("/snd/x.wav");
        QVector<soundKit> kits = kits100();
        if (onPad)
            kits[4].kpadChunk[18].soundFile0 = file;
        if (onHiHat)
            kits[8].pedalChunk.hh_wave5_file = file;
        const SoundUse::KitRename r = SoundUse::renameInKits(kits, currentKit, file, QStringLiteral("X"), withHiHat);
        QCOMPARE(r.changed(), changed);
        // The expected list is kept ascending by putting the pad kit 4 before the hi-hat kit 8.
        QVector<int> touched;
        if (onHiHat && withHiHat)
            touched << 8;
        if (onPad)
            touched.prepend(4);
        QCOMPARE(r.changedKits, touched);
        if (onPad)
            QCOMPARE(kits[4].kpadChunk[18].soundName0, QStringLiteral("X"));
        QCOMPARE(kits[8].pedalChunk.hh_wave5_name, onHiHat && withHiHat ? QStringLiteral("X") : QString());
    }

    // A file that differs only in case, or that merely ends with the searched path, is not the
    // same sound.
    void comparedExactly()
    {
        QVector<soundKit> kits = kits100();
        kits[0].kpadChunk[0].soundFile0 = QStringLiteral("/snd/kick.wav");
        kits[0].kpadChunk[0].soundName0 = QStringLiteral("Kick");
        kits[0].kpadChunk[1].soundFile0 = QStringLiteral("/old/snd/Kick.wav");
        kits[0].kpadChunk[1].soundName0 = QStringLiteral("Old");
        QVERIFY(SoundUse::renameInKits(kits, 0, QStringLiteral("/snd/Kick.wav"), QStringLiteral("New"), true)
                    .changedKits.isEmpty());
        QCOMPARE(kits[0].kpadChunk[0].soundName0, QStringLiteral("Kick"));
        QCOMPARE(kits[0].kpadChunk[1].soundName0, QStringLiteral("Old"));
        // An empty file means no sound and matches nothing.
        QVERIFY(SoundUse::renameInKits(kits, 0, QStringLiteral("  "), QStringLiteral("New"), true).changedKits.isEmpty());
        // A blank file trims to empty and must not match the empty file of every unused pad, so
        // pad 5 keeps its empty name.
        QCOMPARE(kits[0].kpadChunk[5].soundName0, QString());
    }

    // Only surrounding whitespace is trimmed and separators are made native. The case and the
    // ":U00003" reference stay as given.
    void comparableFiles()
    {
        QCOMPARE(SoundUse::comparableFile(QStringLiteral(" /kits/set.BIN:U00003 ")),
                 QDir::toNativeSeparators(QStringLiteral("/kits/set.BIN:U00003")));
        QCOMPARE(SoundUse::comparableFile(QStringLiteral("\t/s/a b.wav\n")), QDir::toNativeSeparators(QStringLiteral("/s/a b.wav")));
    }

    // The files used on pads (c and d) come before the one used only on a hi-hat layer (a). The
    // duplicate d is listed once, unused.wav is omitted, and "/s/B.wav" does not count as
    // "/s/b.wav".
    void filesInUse()
    {
        QVector<soundKit> kits = kits100();
        kits[8].kpadChunk[0].soundFile1 = QStringLiteral("/s/c.wav");       // pad of kit 9 ...
        kits[2].pedalChunk.hh_wave3_file = QStringLiteral("/s/c.wav");      // ... and a hi-hat elsewhere
        kits[3].pedalChunk.hh_wave1_file = QStringLiteral("/s/a.wav");      // only a hi-hat
        kits[99].kpadChunk[16].soundFile0 = QStringLiteral("/s/d.wav");
        kits[50].kpadChunk[3].soundFile0 = QStringLiteral("/s/B.wav");      // other case than the table
        const QVector<SOUND_INDEX> sounds =
            table({"/s/a.wav", "/s/b.wav", "/s/c.wav", "/s/d.wav", "/s/unused.wav", "/s/d.wav"});
        QCOMPARE(SoundUse::soundFilesInUse(kits, sounds), (QVector<QString>{"/s/c.wav", "/s/d.wav", "/s/a.wav"}));
    }

    // A file is listed when it is in use, even when an earlier listed file
    // contains its text.
    void filesComparedForEquality()
    {
        QVector<soundKit> kits = kits100();
        kits[0].kpadChunk[0].soundFile0 = QStringLiteral("/old/snd/Kick.wav");
        kits[0].kpadChunk[1].soundFile0 = QStringLiteral("/snd/Kick.wav");
        kits[0].pedalChunk.hh_wave1_file = QStringLiteral("/k/set.bin:U00012");
        kits[0].pedalChunk.hh_wave2_file = QStringLiteral("/k/set.bin:U0001");
        const QVector<SOUND_INDEX> sounds =
            table({"/old/snd/Kick.wav", "/snd/Kick.wav", "/k/set.bin:U00012", "/k/set.bin:U0001"});
        QCOMPARE(SoundUse::soundFilesInUse(kits, sounds),
                 (QVector<QString>{"/old/snd/Kick.wav", "/snd/Kick.wav", "/k/set.bin:U00012", "/k/set.bin:U0001"}));
    }

    // The empty table entry is not in use even though every layer holds an empty file, and an
    // empty kit vector yields nothing.
    void emptyFileIsNeverInUse()
    {
        QVector<soundKit> kits = kits100();  // every layer empty
        QVERIFY(SoundUse::soundFilesInUse(kits, table({"", "/s/a.wav"})).isEmpty());
        QVERIFY(SoundUse::soundFilesInUse({}, table({"/s/a.wav"})).isEmpty());
    }

    // --- the report of a sound whose file is gone

    // Pads of kits 5 and 2 and hi-hat layers of kits 9 and 2 use it: kits
    // with a pad first, ascending, then the others with a hi-hat layer.
    void kitsUsingFileInReportOrder()
    {
        // Unlike changedKits, these numbers count from 1. Kits 2 and 5, which use the file on a
        // pad, come first in ascending order; kits 9 and 100, which use it only on a hi-hat layer,
        // follow. Kit 2 uses it both ways but appears once.
        const QString f = QStringLiteral("/snd/Gone.wav");
        QVector<soundKit> kits = kits100();
        kits[4].kpadChunk[0].soundFile0 = f;
        kits[1].kpadChunk[18].soundFile1 = f;
        kits[8].pedalChunk.hh_wave3_file = f;
        kits[1].pedalChunk.hh_wave1_file = f;
        kits[99].pedalChunk.hh_wave5_file = f;
        kits[0].kpadChunk[2].soundFile0 = f + QLatin1Char(' ');  // compared exactly
        kits[3].kpadChunk[2].soundFile0 = QStringLiteral("/SND/Gone.wav");
        QCOMPARE(SoundUse::kitsUsingFile(kits, f), (QVector<int>{2, 5, 9, 100}));
        QVERIFY(SoundUse::kitsUsingFile(kits, QStringLiteral("/snd/Other.wav")).isEmpty());
    }

    // The text starts with the bare file name with no space before "sound", joins the kit numbers
    // with U+3001, uses CRLF line breaks, and ends with the full path.
    void missingSoundText()
    {
        const QString f = QStringLiteral("/snd/sub/Gone.wav");
        QCOMPARE(SoundUse::missingSoundText(f, {2, 5, 9}),
                 QString::fromUtf8("Gone.wavsound exists in Kit 2\u30015\u30019\r\n"
                                   "If you want to delete a sound, please find it in the right list and press 'OK' "
                                   "to confirm.\r\nFile not found:/snd/sub/Gone.wav"));
        // No kit uses it: nothing between the sentence and the line break.
        QCOMPARE(SoundUse::missingSoundText(f, {}),
                 QString::fromUtf8("Gone.wavsound exists in Kit \r\nIf you want to delete a sound, please find it "
                                   "in the right list and press 'OK' to confirm.\r\nFile not found:/snd/sub/Gone.wav"));
    }
};

// Generates main() with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSoundUse)
#include "tst_sounduse.moc"
