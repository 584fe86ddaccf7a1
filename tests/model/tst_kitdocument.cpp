// The kit document: start values, swap and assignment of every area, and
// references bound to the live document across a swap.
#include "model/kitdocument.h"
#include "model/unsavededits.h"

#include <QSignalSpy>
#include <QTest>

// Each private slot runs as one test case under QTest; a slot ending in _data supplies the rows
// for the slot of the same name, which then runs once per row.
class TestKitDocument : public QObject
{
    Q_OBJECT

private slots:
    void startValues();
    void swapExchangesEveryArea();
    void referencesStayBoundAcrossSwap();
    void assignCopiesAndLeavesSourceAlone();
    void notifyAllChangedEmitsEveryAreaSignal();
    void everyChangeIsAnUnsavedEdit_data();
    void everyChangeIsAnUnsavedEdit();
};

namespace {

// A document with a mark in every area.
void mark(KitDocumentData& d, int seed)
{
    // The list is grown to three entries so that index 2 exists; the swap and assign tests read
    // the name back from index 2.
    d.kitAttrList.resize(3);
    d.kitAttrList[2].kit_name = QStringLiteral("Kit%1").arg(seed);
    d.kitIndexList = {seed, 0, 1};
    KitModel::KIT_CHAIN chain{};
    chain.kit_chain_No = quint8(seed);
    chain.curKitChain[8][19] = 100;
    d.kitChainList.clear();
    d.kitChainList.append(chain);
    d.kitChainNameList = {QStringLiteral("Name%1").arg(seed)};
    // The version carries the seed in its low byte; seed 9 gives 0x109, which
    // swapExchangesEveryArea expects after the swap.
    d.version = quint16(0x100 + seed);
    d.curEditEffect = quint8(seed);
    // Entry 63 is read back through the array reference in referencesStayBoundAcrossSwap, so
    // MASTER_EFFECT_COUNT has to exceed 63.
    d.meffChunk1[63].param3 = quint16(seed);
    d.clckChunk.volume = quint8(seed);
    d.audoChunk.output = 1;
    d.midiChunk.fx_ctrl2_cc = quint8(seed);
    d.lcedChunk.led_logo = quint8(seed);
    d.padTrigList1.resize(19);
    d.curRecPad = quint8(seed);
    // The three wave lists get sizes seed, seed + 1 and seed + 2 (9, 10 and 11 for seed 9), so
    // each list can only pass the size checks if it was exchanged as a whole.
    d.waveList.resize(seed);
    d.waveAttrList.resize(seed + 1);
    d.waveLoadKitAttrList.resize(seed + 2);
    d.clickList.resize(5);
    d.clickWaveList.resize(4);
    d.clickSetList.resize(seed);
    d.clickFlag = true;
    d.totalList = QStringList{QStringLiteral("0*a")};
    d.kitOrderList = {quint16(seed)};
}

} // namespace

void TestKitDocument::startValues()
{
    // A default-built document supplies the start values; curRecLevel 60 and the loop settings of
    // 1 come from the document's own initialisers, not from this test.
    KitDocument doc;
    QVERIFY(doc.kitAttrList.isEmpty());
    QVERIFY(doc.kitIndexList.isEmpty());
    QVERIFY(doc.kitChainList.isEmpty());
    QVERIFY(doc.waveList.isEmpty());
    QVERIFY(doc.clickSetList.isEmpty());
    QCOMPARE(doc.clickFlag, false);
    QCOMPARE(doc.version, quint16(0));
    QCOMPARE(doc.curRecLevel, quint8(60));
    QCOMPARE(doc.curAutoState, quint8(1));
    QCOMPARE(doc.curLoopClick, quint8(1));
    QCOMPARE(doc.curLoopQtz, quint8(1));
    QCOMPARE(doc.curLoopMeas, quint8(1));
    QCOMPARE(doc.curLoopMeasIndex, quint8(0));
    QCOMPARE(doc.curRecPad, quint8(0));
    QCOMPARE(doc.meffChunk1[0].param1, quint16(0));
    QCOMPARE(doc.clckChunk.clickSoundNo, quint8(0));
}

void TestKitDocument::swapExchangesEveryArea()
{
    KitDocument live;
    KitDocument staging;
    mark(live, 7);
    mark(staging, 9);
    // After the swap, live must hold every seed-9 mark and staging every seed-7 mark.
    live.swap(staging);
    QCOMPARE(live.kitAttrList.at(2).kit_name, QStringLiteral("Kit9"));
    QCOMPARE(live.kitIndexList.first(), 9);
    QCOMPARE(live.kitChainList.first().kit_chain_No, quint8(9));
    QCOMPARE(live.kitChainNameList.first(), QStringLiteral("Name9"));
    QCOMPARE(live.version, quint16(0x109));
    QCOMPARE(live.meffChunk1[63].param3, quint16(9));
    QCOMPARE(live.clckChunk.volume, quint8(9));
    QCOMPARE(live.midiChunk.fx_ctrl2_cc, quint8(9));
    QCOMPARE(live.lcedChunk.led_logo, quint8(9));
    QCOMPARE(live.curRecPad, quint8(9));
    QCOMPARE(live.waveList.size(), 9);
    QCOMPARE(live.waveAttrList.size(), 10);
    QCOMPARE(live.waveLoadKitAttrList.size(), 11);
    QCOMPARE(live.clickSetList.size(), 9);
    QCOMPARE(live.kitOrderList.first(), quint16(9));
    // These reads of staging show that swap is a two-way exchange and not a one-way move that
    // leaves the source empty.
    QCOMPARE(staging.kitAttrList.at(2).kit_name, QStringLiteral("Kit7"));
    QCOMPARE(staging.meffChunk1[63].param3, quint16(7));
    QCOMPARE(staging.version, quint16(0x107));
}

void TestKitDocument::referencesStayBoundAcrossSwap()
{
    KitDocument live;
    // The references are taken before the swap and read after it, so swap has to exchange contents
    // inside the existing members rather than rebind them.
    QVector<KitModel::soundKit>& kits = live.kitAttrList;
    KitModel::M_NEW_MASTER_EFFECT(&effects)[KitModel::MASTER_EFFECT_COUNT] = live.meffChunk1;
    quint8& recLevel = live.curRecLevel;

    KitDocumentData staging;
    mark(staging, 4);
    staging.curRecLevel = 99;
    // staging is a plain KitDocumentData, so swap accepts the bare data as its partner.
    live.swap(staging);
    QCOMPARE(kits.size(), 3);
    QCOMPARE(kits.at(2).kit_name, QStringLiteral("Kit4"));
    QCOMPARE(effects[63].param3, quint16(4));
    QCOMPARE(recLevel, quint8(99));
    QVERIFY(staging.kitAttrList.isEmpty());
    // staging receives live's start values, so its rec level reads back as the default 60.
    QCOMPARE(staging.curRecLevel, quint8(60));
}

void TestKitDocument::assignCopiesAndLeavesSourceAlone()
{
    KitDocument live;
    KitDocumentData source;
    mark(source, 3);
    // assign copies every area from source into live.
    live.assign(source);
    QCOMPARE(live.kitAttrList.at(2).kit_name, QStringLiteral("Kit3"));
    QCOMPARE(live.clickFlag, true);
    QCOMPARE(source.kitAttrList.at(2).kit_name, QStringLiteral("Kit3"));
    // Writing to live's copy must leave source's name unchanged, so the two documents share no
    // storage that a write can reach.
    live.kitAttrList[2].kit_name = QStringLiteral("Changed");
    QCOMPARE(source.kitAttrList.at(2).kit_name, QStringLiteral("Kit3"));
}

void TestKitDocument::notifyAllChangedEmitsEveryAreaSignal()
{
    KitDocument doc;
    // The spies are attached before notifyAllChanged runs, so they record every emission that call
    // makes.
    QSignalSpy kits(&doc, &KitDocument::kitsReset);
    QSignalSpy kit(&doc, &KitDocument::kitChanged);
    QSignalSpy chains(&doc, &KitDocument::kitChainsChanged);
    QSignalSpy global(&doc, &KitDocument::globalChanged);
    QSignalSpy sounds(&doc, &KitDocument::soundsChanged);
    QSignalSpy clicks(&doc, &KitDocument::clickSoundsChanged);
    QSignalSpy order(&doc, &KitDocument::orderChanged);
    doc.notifyAllChanged();
    QCOMPARE(kits.count(), 1);
    // notifyAllChanged leaves kitChanged alone; that signal names a single kit and is emitted only
    // by notifyKitChanged.
    QCOMPARE(kit.count(), 0);
    QCOMPARE(chains.count(), 1);
    QCOMPARE(global.count(), 1);
    QCOMPARE(sounds.count(), 1);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(order.count(), 1);
    doc.notifyKitChanged(42);
    QCOMPARE(kit.count(), 1);
    // kit.first() holds the arguments of the first emission, and its first argument is the kit
    // index that was passed, 42.
    QCOMPARE(kit.first().first().toInt(), 42);
}

void TestKitDocument::everyChangeIsAnUnsavedEdit_data()
{
    // The area number picks one notify call in the switch below; any value past 5 falls to the
    // default branch, which is orderChanged.
    QTest::addColumn<int>("area");
    QTest::newRow("one kit") << 0;
    QTest::newRow("the kit list") << 1;
    QTest::newRow("kit chains") << 2;
    QTest::newRow("global settings") << 3;
    QTest::newRow("sounds") << 4;
    QTest::newRow("metronome sounds") << 5;
    QTest::newRow("sound order") << 6;
}

void TestKitDocument::everyChangeIsAnUnsavedEdit()
{
    QFETCH(int, area);
    KitDocument doc;
    // edits watches doc's signals; a fresh document starts with nothing unsaved.
    UnsavedEdits edits(&doc);
    QVERIFY(!edits.any());
    switch (area) {
    case 0: doc.notifyKitChanged(7); break;
    case 1: doc.notifyKitsReset(); break;
    case 2: doc.notifyKitChainsChanged(); break;
    case 3: doc.notifyGlobalChanged(); break;
    case 4: doc.notifySoundsChanged(); break;
    case 5: doc.notifyClickSoundsChanged(); break;
    default: doc.notifyOrderChanged(); break;
    }
    QVERIFY(edits.any());
    edits.clear();  // a load or a save of everything
    QVERIFY(!edits.any());
    // After clear, any new change has to set the flag again; index 0 checks that the first kit
    // counts as well.
    doc.notifyKitChanged(0);
    QVERIFY(edits.any());
}

QTEST_GUILESS_MAIN(TestKitDocument)
#include "tst_kitdocument.moc"
