// The hi-hat pedal's velocity thresholds: which entries are accepted, the
// band labels, and the value a refused entry puts back.
#include "model/hihatthresholds.h"

#include <QtTest>

using namespace HiHatThresholds;

class TestHiHatThresholds : public QObject {
    Q_OBJECT

private slots:
    // Layers are indexed from 0 but named from 1. The three adjustable layers step down by two at
    // both ends (6 to 126, 4 to 124, 2 to 122), and their start values 100, 80 and 40 are what a
    // fresh Check restores.
    void ranges_data()
    {
        QTest::addColumn<int>("layer");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("start");
        QTest::newRow("layer 1") << 0 << 6 << 126 << 100;
        QTest::newRow("layer 2") << 1 << 4 << 124 << 80;
        QTest::newRow("layer 3") << 2 << 2 << 122 << 40;
        QTest::newRow("layer 4 is always 0") << 3 << 0 << 0 << 0;
        QTest::newRow("layer 5") << 4 << 0 << 127 << 0;
    }
    void ranges()
    {
        QFETCH(int, layer);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, start);
        const Range r = range(layer);
        QCOMPARE(r.minimum, minimum);
        QCOMPARE(r.maximum, maximum);
        QCOMPARE(r.start, start);
    }

    // Each row: the thresholds before, the layer edited, the value entered,
    // whether it is accepted, and the band label that changes.
    void thresholdTable_data()
    {
        QTest::addColumn<int>("l1");
        QTest::addColumn<int>("l2");
        QTest::addColumn<int>("l3");
        QTest::addColumn<int>("layer");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("label");
        // An entry is accepted only when it stays at least two above the layer below and two below
        // the layer above: 82 over 80 leaves 80 and 81 in the band, while 81 leaves only 80. The
        // label is the new value minus one, the upper end of the band beneath it.
        QTest::newRow("layer 1: 82 over 80 leaves a band of two") << 100 << 80 << 40 << 0 << 82 << true << "81";
        QTest::newRow("layer 1: 81 over 80 leaves a band of one") << 100 << 80 << 40 << 0 << 81 << false << "";
        QTest::newRow("layer 1: 126 is the highest") << 100 << 80 << 40 << 0 << 126 << true << "125";
        QTest::newRow("layer 1: 127 is refused") << 100 << 80 << 40 << 0 << 127 << false << "";
        QTest::newRow("layer 2: 98 under 100") << 100 << 80 << 40 << 1 << 98 << true << "97";
        QTest::newRow("layer 2: 99 under 100") << 100 << 80 << 40 << 1 << 99 << false << "";
        QTest::newRow("layer 2: 42 over 40") << 100 << 80 << 40 << 1 << 42 << true << "41";
        QTest::newRow("layer 2: 41 over 40") << 100 << 80 << 40 << 1 << 41 << false << "";
        QTest::newRow("layer 3: 2 under 4") << 100 << 4 << 2 << 2 << 2 << true << "1";
        QTest::newRow("layer 3: 3 under 4") << 100 << 4 << 2 << 2 << 3 << false << "";
        // 1 lies below layer 3's minimum of 2.
        QTest::newRow("layer 3: 1 is below the range") << 100 << 80 << 40 << 2 << 1 << false << "";
        QTest::newRow("layer 3: 78 under 80") << 100 << 80 << 40 << 2 << 78 << true << "77";
        QTest::newRow("layer 3: 79 under 80") << 100 << 80 << 40 << 2 << 79 << false << "";
    }
    void thresholdTable()
    {
        QFETCH(int, l1);
        QFETCH(int, l2);
        QFETCH(int, l3);
        QFETCH(int, layer);
        QFETCH(int, value);
        QFETCH(bool, accepted);
        QFETCH(QString, label);
        // v is the kit as it would be after the entry, so accepts() and edited() both judge the
        // entered value against its unchanged neighbours.
        int v[3] = {l1, l2, l3};
        v[layer] = value;
        QCOMPARE(accepts(layer, value, v[0], v[1], v[2]), accepted);

        Check check;
        // showKit records the shown kit's thresholds as the values a refused entry gives back.
        check.showKit(l1, l2, l3);
        const Check::Result r = check.edited(layer, v[0], v[1], v[2]);
        QCOMPARE(r.accepted, accepted);
        QCOMPARE(r.label, label);
        // When accepted, the value stands, band layer + 1 is the band whose upper end changed, and
        // the value becomes what a later refusal restores. When refused, the shown kit's value
        // comes back, and band -1 means no label changes.
        if (accepted) {
            QCOMPARE(r.value, value);
            QCOMPARE(r.band, layer + 1);
            QCOMPARE(check.restoreValue(layer), value);
        } else {
            const int before[3] = {l1, l2, l3};
            QCOMPARE(r.value, before[layer]);
            QCOMPARE(r.band, -1);
        }
    }

    // Band b's label is its upper end: 127 for the top band, otherwise the threshold at layer
    // index b - 1 minus one (100 gives 99). Band 4 has no label.
    void bandLabels()
    {
        QCOMPARE(upperEnd(0, 100, 80, 40), QStringLiteral("127"));
        QCOMPARE(upperEnd(1, 100, 80, 40), QStringLiteral("99"));
        QCOMPARE(upperEnd(2, 100, 80, 40), QStringLiteral("79"));
        QCOMPARE(upperEnd(3, 100, 80, 40), QStringLiteral("39"));
        QVERIFY(upperEnd(4, 100, 80, 40).isEmpty());
    }

    void refusalRestoresTheShownKitsOwnValue()
    {
        Check check;
        // Before any showKit, refusals give back the start values that range() reports.
        QCOMPARE(check.restoreValue(0), 100);
        QCOMPARE(check.restoreValue(1), 80);
        QCOMPARE(check.restoreValue(2), 40);

        // Kit A: an accepted entry is what a refusal puts back.
        check.showKit(100, 80, 40);
        QVERIFY(check.edited(0, 110, 80, 40).accepted);
        // 81 is refused (only one above 80), and what comes back is the accepted 110, not the 100
        // the kit was shown with.
        QCOMPARE(check.edited(0, 81, 80, 40).value, 110);

        // Kit B with 60/40/20: a refused entry gives back 60, not kit A's
        // 110 nor the start value 100.
        check.showKit(60, 40, 20);
        Check::Result r = check.edited(0, 41, 40, 20);
        QVERIFY(!r.accepted);
        QCOMPARE(r.value, 60);
        // 59 is one below layer 0's 60, and 39 one below layer 1's 40. Each refusal returns that
        // layer's own value from kit B.
        r = check.edited(1, 60, 59, 20);
        QVERIFY(!r.accepted);
        QCOMPARE(r.value, 40);
        r = check.edited(2, 60, 40, 39);
        QVERIFY(!r.accepted);
        QCOMPARE(r.value, 20);
    }

    void otherLayersAreNotChecked()
    {
        Check check;
        // Only layer indices 0 to 2 can be edited. -1, the fixed layer 3 and layer 4 are refused
        // by both accepts() and edited(), even though range(4) spans 0 to 127.
        for (int layer : {-1, 3, 4}) {
            QVERIFY(!accepts(layer, 50, 100, 80, 40));
            QVERIFY(!check.edited(layer, 100, 80, 40).accepted);
        }
    }
};

QTEST_GUILESS_MAIN(TestHiHatThresholds)
#include "tst_hihatthresholds.moc"
