// The one walk over a kit's sound slots: which slots it visits, in which
// order, and which fields of the kit each slot stands for.

#include "model/kitsoundslots.h"

#include <QStringList>
#include <QtTest>

using namespace KitModel;

namespace {

// Marks that tell a field's slot: file "A7", name "A7 name", wave number and
// positions numbered by slot.
int slotIndex(LayerKind kind, int number)
{
    // Each kind gets its own band of numbers, so a mark found in a field names exactly one slot:
    // hi-hat 1 to 5, pad A 10 + j, pad B 40 + j.
    switch (kind) {
    case LayerKind::HiHat:
        return number;           // 1 to 5
    case LayerKind::PadA:
        return 10 + number;      // 10 to 28
    case LayerKind::PadB:
        return 40 + number;      // 40 to 58
    }
    // Reached only for a value outside the three kinds.
    return -1;
}

QString tag(LayerKind kind, int number)
{
    // Any kind other than HiHat and PadA gets "B"; numbers are not padded, so pad 0 of layer A is
    // "A0".
    const char* letter = kind == LayerKind::HiHat ? "H" : kind == LayerKind::PadA ? "A" : "B";
    return QLatin1String(letter) + QString::number(number);
}

// The kit with every sound field marked, written field by field.
soundKit markedKit()
{
    soundKit kit;
    PEDAL_SETTING& p = kit.pedalChunk;
    // The pedal chunk keeps its five hi-hat sounds in separately named fields, so the lambda takes
    // references to one group of seven and is called once per group.
    auto hiHat = [](QString& file, QString& name, quint16& no, quint32& cluster, quint32& length, quint32& start,
                    quint32& end, int n) {
        const int i = slotIndex(LayerKind::HiHat, n);
        file = tag(LayerKind::HiHat, n);
        name = file + QStringLiteral(" name");
        no = quint16(i);
        // With slot marks up to 58 the four bands 1000, 2000, 3000 and 4000 never overlap: B18
        // gets 1058, 2058, 3058 and 4058, so a field read from the wrong position shows at once.
        cluster = quint32(1000 + i);
        length = quint32(2000 + i);
        start = quint32(3000 + i);
        end = quint32(4000 + i);
    };
    hiHat(p.hh_wave1_file, p.hh_wave1_name, p.hh_wave1_no, p.hh_wave1_startCluster, p.hh_wave1_length,
          p.hh_wave1_start, p.hh_wave1_end, 1);
    hiHat(p.hh_wave2_file, p.hh_wave2_name, p.hh_wave2_no, p.hh_wave2_startCluster, p.hh_wave2_length,
          p.hh_wave2_start, p.hh_wave2_end, 2);
    hiHat(p.hh_wave3_file, p.hh_wave3_name, p.hh_wave3_no, p.hh_wave3_startCluster, p.hh_wave3_length,
          p.hh_wave3_start, p.hh_wave3_end, 3);
    hiHat(p.hh_wave4_file, p.hh_wave4_name, p.hh_wave4_no, p.hh_wave4_startCluster, p.hh_wave4_length,
          p.hh_wave4_start, p.hh_wave4_end, 4);
    hiHat(p.hh_wave5_file, p.hh_wave5_name, p.hh_wave5_no, p.hh_wave5_startCluster, p.hh_wave5_length,
          p.hh_wave5_start, p.hh_wave5_end, 5);
    // Every pad record carries both layers, A in soundFile0 and the aWave fields, B in soundFile1
    // and the bWave fields.
    for (int j = 0; j < PAD_NUM_MAX; ++j) {
        KIT_PAD_SETTING& s = kit.kpadChunk[j];
        const int a = slotIndex(LayerKind::PadA, j);
        s.soundFile0 = tag(LayerKind::PadA, j);
        s.soundName0 = s.soundFile0 + QStringLiteral(" name");
        s.aWaveNo = quint16(a);
        s.aWaveStartCluster = quint32(1000 + a);
        s.aWaveLength = quint32(2000 + a);
        s.aWaveStart = quint32(3000 + a);
        s.aWaveEnd = quint32(4000 + a);
        const int b = slotIndex(LayerKind::PadB, j);
        s.soundFile1 = tag(LayerKind::PadB, j);
        s.soundName1 = s.soundFile1 + QStringLiteral(" name");
        s.bWaveNo = quint16(b);
        s.bWaveStartCluster = quint32(1000 + b);
        s.bWaveLength = quint32(2000 + b);
        s.bWaveStart = quint32(3000 + b);
        s.bWaveEnd = quint32(4000 + b);
    }
    return kit;
}

// The slot's tag when every field carries that slot's mark; otherwise a
// text naming the first field that does not.
template<class Slot>
QString checked(const Slot& s)
{
    // An invalid slot is reported before any of its pointers is dereferenced.
    if (!s.isValid())
        return QStringLiteral("invalid");
    const QString t = tag(s.kind, s.number);
    const int i = slotIndex(s.kind, s.number);
    if (*s.file != t)
        return t + QStringLiteral(": file ") + *s.file;
    if (*s.name != t + QStringLiteral(" name"))
        return t + QStringLiteral(": name ") + *s.name;
    // The wave number and the four positions are judged together; one wrong value fails the slot
    // without saying which.
    if (*s.waveNo != i || *s.startCluster != quint32(1000 + i) || *s.length != quint32(2000 + i)
        || *s.start != quint32(3000 + i) || *s.end != quint32(4000 + i))
        return t + QStringLiteral(": number or positions");
    return t;
}

QStringList hiHatTags()
{
    QStringList t;
    for (int n = 1; n <= HH_NUM_MAX; ++n)
        t << tag(LayerKind::HiHat, n);
    return t;
}

QStringList padTags()
{
    QStringList t;
    // Pads interleave as A0, B0, A1, B1 and so on, the order the pad walks are expected to take.
    for (int j = 0; j < PAD_NUM_MAX; ++j)
        t << tag(LayerKind::PadA, j) << tag(LayerKind::PadB, j);
    return t;
}

enum class Walk { HiHatFirst, PadsFirst, HiHat, Pads };

// A template so the same walk runs over a soundKit and over a const soundKit, each picking its own
// overload of the walk functions.
template<class Kit>
QStringList walk(Kit& kit, Walk w)
{
    QStringList seen;
    // A generic lambda, so it accepts whichever slot type the mutable or const overload hands it.
    auto visit = [&seen](const auto& s) { seen << checked(s); };
    switch (w) {
    case Walk::HiHatFirst:
        forEachSoundSlot(kit, SlotOrder::HiHatFirst, visit);
        break;
    case Walk::PadsFirst:
        forEachSoundSlot(kit, SlotOrder::PadsFirst, visit);
        break;
    case Walk::HiHat:
        forEachHiHatSlot(kit, visit);
        break;
    case Walk::Pads:
        forEachPadSlot(kit, visit);
        break;
    }
    return seen;
}

} // namespace

// Lets the data table carry Walk values for QFETCH.
Q_DECLARE_METATYPE(Walk)

class TestKitSoundSlots : public QObject {
    Q_OBJECT

private slots:
    // Every slot once, in the walk's order, each standing for its own fields;
    // the same through a kit and through a const kit.
    void order_data()
    {
        QTest::addColumn<Walk>("how");
        QTest::addColumn<QStringList>("expected");
        // Hi-hat slots H1 to H5 come before all pad slots; the next row swaps the two blocks while
        // keeping each block's own order.
        QTest::newRow("hi-hat first") << Walk::HiHatFirst << hiHatTags() + padTags();
        QTest::newRow("pads first") << Walk::PadsFirst << padTags() + hiHatTags();
        QTest::newRow("hi-hat") << Walk::HiHat << hiHatTags();
        QTest::newRow("pads") << Walk::Pads << padTags();
    }
    void order()
    {
        QFETCH(Walk, how);
        QFETCH(QStringList, expected);
        soundKit kit = markedKit();
        // Both walks run over the same marked kit, so the const path is checked against identical
        // fields.
        const soundKit& constKit = kit;
        QCOMPARE(walk(kit, how), expected);
        QCOMPARE(walk(constKit, how), expected);
    }

    void everySlotOnce()
    {
        soundKit kit = markedKit();
        const QStringList all = walk(kit, Walk::HiHatFirst);
        // Five hi-hat slots and two layers on each of pads 0 to 18: 5 + 2 × 19 = 43 tags.
        QCOMPARE(all.size(), HH_NUM_MAX + 2 * PAD_NUM_MAX);
        // A set of the same size proves no tag was visited twice.
        QCOMPARE(all.size(), QSet<QString>(all.begin(), all.end()).size());
        // Layer B of the foot switches FS1 and FS2 is visited; the rules that
        // leave it out ask hasLayerB.
        QVERIFY(all.contains(QStringLiteral("B17")));
        QVERIFY(all.contains(QStringLiteral("B18")));
    }

    // A slot writes into the kit's own fields.
    void writesThrough()
    {
        soundKit kit = markedKit();
        // The slot is passed as const, yet its pointers still write into the kit's own fields.
        forEachSoundSlot(kit, SlotOrder::PadsFirst, [](const SoundSlot& s) {
            if ((s.kind == LayerKind::PadB && s.number == 18) || (s.kind == LayerKind::HiHat && s.number == 4)) {
                s.file->clear();
                s.name->clear();
                *s.waveNo = 0xFFFF;
                *s.end = 7;
            }
        });
        QVERIFY(kit.kpadChunk[18].soundFile1.isEmpty());
        QVERIFY(kit.kpadChunk[18].soundName1.isEmpty());
        QCOMPARE(kit.kpadChunk[18].bWaveNo, quint16(0xFFFF));
        QCOMPARE(kit.kpadChunk[18].bWaveEnd, quint32(7));
        // The untouched layer A of the same pad and, below, the next hi-hat show that only the
        // chosen slots changed.
        QCOMPARE(kit.kpadChunk[18].soundFile0, QStringLiteral("A18"));
        QVERIFY(kit.pedalChunk.hh_wave4_file.isEmpty());
        QVERIFY(kit.pedalChunk.hh_wave4_name.isEmpty());
        QCOMPARE(kit.pedalChunk.hh_wave4_no, quint16(0xFFFF));
        QCOMPARE(kit.pedalChunk.hh_wave4_end, quint32(7));
        QCOMPARE(kit.pedalChunk.hh_wave5_file, QStringLiteral("H5"));
    }

    // One slot by kind and number, of a kit or of one input record.
    void oneSlot_data()
    {
        // LayerKind has no declared meta-type here, so the kind travels as an int and is cast back
        // when used.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("hi-hat 1") << int(LayerKind::HiHat) << 1 << "H1";
        QTest::newRow("hi-hat 5") << int(LayerKind::HiHat) << 5 << "H5";
        QTest::newRow("hi-hat 0") << int(LayerKind::HiHat) << 0 << "invalid";
        QTest::newRow("hi-hat 6") << int(LayerKind::HiHat) << 6 << "invalid";
        QTest::newRow("A 0") << int(LayerKind::PadA) << 0 << "A0";
        QTest::newRow("B 18") << int(LayerKind::PadB) << 18 << "B18";
        QTest::newRow("A -1") << int(LayerKind::PadA) << -1 << "invalid";
        QTest::newRow("B 19") << int(LayerKind::PadB) << 19 << "invalid";
    }
    void oneSlot()
    {
        QFETCH(int, kind);
        QFETCH(int, number);
        QFETCH(QString, expected);
        soundKit kit = markedKit();
        const soundKit& constKit = kit;
        QCOMPARE(checked(soundSlot(kit, LayerKind(kind), number)), expected);
        QCOMPARE(checked(soundSlot(constKit, LayerKind(kind), number)), expected);
        // A single pad record has only pad slots, so the record overload is tried only for pad
        // kinds with an index inside the pad array.
        if (LayerKind(kind) != LayerKind::HiHat && number >= 0 && number < PAD_NUM_MAX) {
            KIT_PAD_SETTING& pad = kit.kpadChunk[number];
            const KIT_PAD_SETTING& constPad = pad;
            QCOMPARE(checked(soundSlot(pad, LayerKind(kind), number)), expected);
            QCOMPARE(checked(soundSlot(constPad, LayerKind(kind), number)), expected);
        }
    }

    void padRecordHasNoHiHat()
    {
        KIT_PAD_SETTING pad;
        // A pad record holds no hi-hat fields, so asking it for one gives an invalid slot.
        QVERIFY(!soundSlot(pad, LayerKind::HiHat, 1).isValid());
    }

    void layerB_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<bool>("hasB");
        // Inputs 0 to 16 have a layer B; 17 and 18, the foot switches, do not, nor does -1.
        QTest::newRow("PAD1") << 0 << true;
        QTest::newRow("TRIG8") << 16 << true;
        QTest::newRow("FS1") << 17 << false;
        QTest::newRow("FS2") << 18 << false;
        QTest::newRow("no input") << -1 << false;
    }
    void layerB()
    {
        QFETCH(int, input);
        QFETCH(bool, hasB);
        QCOMPARE(hasLayerB(input), hasB);
    }
};

QTEST_APPLESS_MAIN(TestKitSoundSlots)
#include "tst_kitsoundslots.moc"
